#pragma once
// What the tests of the two recording template rows (the video and recording wizard's and the
// recording page's) share: a fresh database (SQLite in a fresh data root) that holds the schedule
// "Night" beside the built-in "ALWAYS", a table of eight columns for the row, the names of the
// stored schedules, and the row's cells and defaults. `Row` is the row's class; the test makes it.

#include "celleditor.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "testdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <memory>

template<typename Row>
class TemplateRowFixture
{
protected:
    // A new schedule record of that name with a key of its own.
    static DT_SCHEDULES_INFO scheduleRecord(const QString &name)
    {
        DT_SCHEDULES_INFO record;
        std::memset(&record, 0, sizeof record);
        CSystemInfo::GetGuid(record.key, sizeof record.key);
        DtText::set(record.name, name);
        return record;
    }

    void init()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Engine::Sqlite);
        QString error;
        QVERIFY2(m_db->open(&error), qPrintable(error));
        const DT_SCHEDULES_INFO night = scheduleRecord("Night");
        QCOMPARE(m_db->info()->SetSchedulesInfo(DT_REQ_SCHEDULE_ADD, &night, 1), 0);
        m_table = std::make_unique<QTableWidget>(0, 8);
        m_table->resize(800, 120);
    }
    void cleanup()
    {
        m_row.reset();
        m_table.reset();
        m_db.reset();
    }

    QStringList scheduleNames() const
    {
        DT_SCHEDULES_INFO filter;
        std::memset(&filter, 0, sizeof filter);
        QStringList names;
        if (DT_SCHEDULES_INFO_LIST *list
            = m_db->info()->GetSchedulesInfo(DT_REQ_SCHEDULE_GET_ALL, &filter, 0, false)) {
            for (int i = 0; i < list->count; ++i)
                names << DtText::get(list->items[i].name);
            m_db->info()->ReleaseSchedulesInfoList(list);
        }
        return names;
    }

    // The row, named "Template->" and made in a table that held one row, went below that row:
    // its name cells take no edit, its editors sit in the other cells, it is hidden, and it
    // starts on motion detection on "ALWAYS" with both boxes clear and 3 seconds in each field.
    void checkRowCellsAndDefaults() const
    {
        QCOMPARE(m_table->rowCount(), 2);
        QCOMPARE(m_table->item(1, 0)->text(), QString());
        QCOMPARE(m_table->item(1, 1)->text(), QString("Template->"));
        QCOMPARE(m_table->item(1, 0)->flags(), Qt::ItemIsEnabled);
        QCOMPARE(m_table->item(1, 1)->flags(), Qt::ItemIsEnabled);
        QCOMPARE(m_table->cellWidget(1, 2), m_row->modeEditor());
        QCOMPARE(m_table->cellWidget(1, 3), m_row->scheduleEditor());
        QCOMPARE(m_table->cellWidget(1, 4), m_row->preBox());
        QCOMPARE(m_table->cellWidget(1, 5), m_row->preEdit());
        QCOMPARE(m_table->cellWidget(1, 6), m_row->postBox());
        QCOMPARE(m_table->cellWidget(1, 7), m_row->postEdit());
        QVERIFY(!m_row->isVisible());

        QCOMPARE(itemsOf(m_row->modeEditor()),
            QStringList({ "Always", "Never", "Motion detection", "Timer recording" }));
        QCOMPARE(itemsOf(m_row->scheduleEditor()), QStringList({ "Edit", "ALWAYS", "Night" }));
        QCOMPARE(m_row->mode(), int(DT_RECORD_MODE_MOTION));
        QCOMPARE(m_row->schedule(), QString("ALWAYS"));
        QVERIFY(m_row->scheduleEditor()->isEnabled());
        QVERIFY(!m_row->preRecord() && !m_row->postRecord());
        QVERIFY(m_row->preBox()->isEnabled() && m_row->postBox()->isEnabled());
        QCOMPARE(m_row->preEdit()->text(), QString("3"));
        QCOMPARE(m_row->postEdit()->text(), QString("3"));
        QVERIFY(!m_row->preEdit()->isEnabled() && !m_row->postEdit()->isEnabled());
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTableWidget> m_table;
    std::unique_ptr<Row> m_row;
};
