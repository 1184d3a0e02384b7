#pragma once
// What the two camera pages of the storage dialog share: their frame (a group box holding the
// template table, the camera table and the row of "Select All", "Clear All" and "Set") and the
// rule for which cameras they list.

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <initializer_list>

class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

class StoragePageFrame
{
    Q_DECLARE_TR_FUNCTIONS(StoragePageFrame)
public:
    struct Buttons
    {
        QPushButton *selectAll;
        QPushButton *clearAll;
        QPushButton *set;
    };

    StoragePageFrame() = delete;

    // Lays `page` out: the group box `title` with the label "Template", both tables and the
    // buttons, which are returned for the page to connect.
    static Buttons layOut(
        QWidget *page, const QString &title, QTableWidget *templateTable, QTableView *cameraTable);
    // What both tables of a page have: no row numbers, the last column stretched, rows 21 pixels
    // high and these column widths.
    static void setUpTable(QTableView *table, std::initializer_list<int> widths);
    static void setColumnWidths(QTableView *table, std::initializer_list<int> widths);

    // Calls `add` with the key and name of every channel in list order, or only of the first
    // channel named `cameraName` when that is not empty. `count` is handed to the read as it is.
    static void forEachChannel(const QString &cameraName, int count,
        const std::function<void(const QString &key, const QString &name)> &add);
};
