/*
 * Builds the shared layout of the storage pages, sizes their tables and lists the channels a page
 * shows. The functions keep no state between calls. A page passes in its own tables and gets the
 * buttons back to connect.
 */
#include "storagepageframe.h"

#include "dttextfield.h"
#include "service/cdatalist.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

StoragePageFrame::Buttons StoragePageFrame::layOut(
    QWidget *page, const QString &title, QTableWidget *templateTable, QTableView *cameraTable)
{
    // Needs no parent here: a layout gives its widgets the widget it sits on as parent. The page
    // so comes to own the group, and the group both tables and the buttons.
    auto *group = new QGroupBox(title);
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(0, 10, 10, 10);
    pageLayout->addWidget(group);

    const Buttons buttons { new QPushButton(tr("Select All")), new QPushButton(tr("Clear All")),
        new QPushButton(tr("Set")) };
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(buttons.selectAll);
    buttonRow->addWidget(buttons.clearAll);
    buttonRow->addStretch(10);
    buttonRow->addWidget(new QLabel(tr("Set all template values on selected cameras:")));
    buttonRow->addWidget(buttons.set);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(tr("Template")));
    groupLayout->addWidget(templateTable);
    groupLayout->addWidget(cameraTable);
    groupLayout->addLayout(buttonRow);
    return buttons;
}

void StoragePageFrame::setUpTable(QTableView *table, std::initializer_list<int> widths)
{
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(21);
    setColumnWidths(table, widths);
}

void StoragePageFrame::setColumnWidths(QTableView *table, std::initializer_list<int> widths)
{
    int column = 0;
    // Widths go to the columns from 0 on. A column the header does not have yet is skipped, so the
    // table needs its columns before this call.
    for (const int width : widths)
        table->horizontalHeader()->resizeSection(column++, width);
}

void StoragePageFrame::forEachChannel(const QString &cameraName, int count,
    const std::function<void(const QString &key, const QString &name)> &add)
{
    DT_CHANNEL_PARAM filter {};
    const auto channels = DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, count);
    for (const DT_CHANNEL_PARAM &channel : channels) {
        const QString name = DtText::get(channel.name);
        if (cameraName.isEmpty()) {
            add(DtText::get(channel.key), name);
        } else if (name == cameraName) {
            // The loop ends at this first match, so a later channel of the same name is not added;
            // with no match `add` is not called at all.
            add(DtText::get(channel.key), name);
            break;
        }
    }
}
