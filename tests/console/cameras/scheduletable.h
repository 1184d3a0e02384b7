#pragma once
// What the tests of the two per-camera tables with a schedule column (the storage page's and the
// recording page's) share: a model beside its delegate, whose schedule list is "Edit", "ALWAYS"
// and "Night"; the cases of a new recording mode, which fills or empties a row's schedule alike in
// both; and the removal of every row.

#include "celleditor.h"

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

// The delegate's schedules: its "Edit" entry, the built-in schedule and one stored schedule.
inline const QStringList DelegateSchedules { "Edit", "ALWAYS", "Night" };

template<typename Model, typename Delegate>
struct ScheduleTable
{
    Model model;
    Delegate delegate;

    explicit ScheduleTable(const QStringList &headers)
        : model(headers)
    {
        delegate.setScheduleList(DelegateSchedules);
    }
    template<typename Editor>
    std::unique_ptr<Editor> open(int rowIndex, int column)
    {
        return openCellEditor<Editor>(delegate, model.index(rowIndex, column));
    }
};

// A row recording in mode `from` on `schedule`, with `stored` as the schedule of its stored
// record, is set to mode `to`: the schedule it shows then is `shown`.
inline void addModeScheduleCases()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("shown");
    QTest::newRow("never to motion, nothing stored") << 1 << ""
                                                     << "" << 2 << "ALWAYS";
    QTest::newRow("never to motion, ALWAYS stored") << 1 << ""
                                                    << "ALWAYS" << 2 << "ALWAYS";
    QTest::newRow("never to timer, Night stored") << 1 << ""
                                                  << "Night" << 3 << "Night";
    QTest::newRow("motion to timer keeps the schedule") << 2 << "Night"
                                                        << "ALWAYS" << 3 << "Night";
    QTest::newRow("motion to always empties") << 2 << "Night"
                                              << "Night" << 0 << "";
    QTest::newRow("timer to never empties") << 3 << "ALWAYS"
                                            << "" << 1 << "";
}

// An empty table and one of three rows.
inline void addRemoveAllCases()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("empty") << 0;
    QTest::newRow("three rows") << 3;
}

// Removes every row of `model`: one announcement of them all (none from an empty table) and no
// row left behind.
template<typename Model>
void checkRemoveAllItems(Model &model)
{
    const int rows = model.rowCount();
    QSignalSpy removing(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    QVERIFY(model.removeAllItems());
    QCOMPARE(removing.count(), rows ? 1 : 0);
    if (rows) {
        QCOMPARE(removing.at(0).at(1).toInt(), 0);
        QCOMPARE(removing.at(0).at(2).toInt(), rows - 1);
    }
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.item(0), nullptr);
}
