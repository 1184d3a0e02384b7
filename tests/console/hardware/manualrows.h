#pragma once
// Driving the manual way's tables as a user does: typing into a row's fields by object name, the
// first focus of a key field, and reading what a row shows.

#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <utility>

class QLabel;
class QLineEdit;
class QWidget;

namespace ManualRows {

// The rows of a table, in display order (entry or check rows, whichever it holds).
QList<QWidget *> rows(QWidget *table);
QWidget *row(QWidget *table, int index);
template<typename W>
W *part(QWidget *table, int index, const char *objectName);

// Types "objectName=text" assignments into the row's fields in the order given (a combo box
// takes the index); a missing row is an error of the test.
bool fill(QWidget *table, int index, const QStringList &assignments);
// Types the rows one after another (row i's assignments into row i), each key field entered
// first as the user would, which adds the next row.
bool typeRows(QWidget *table, const QList<QStringList> &rowsTyped);
// Gives the row's key field (address or serial number) its focus-in.
void focusKey(QWidget *table, int index);
// The duplicate label's text when it shows, else an empty text.
QString duplicateText(QWidget *table, int index);
// The check row's status text when it shows, "Connecting..."/"Connected" from its progress bar
// when that shows.
QString stateText(QWidget *table, int index);

// Connection checks running now.
int liveChecks();
// Waits until no connection check is running (each deletes itself at its end).
bool checksEnded(int timeoutMs = 20000);

// An entry table as its page builds it (one row, shown), with its reports to the page recorded.
template<typename Table>
struct EntryTable
{
    template<typename... Args>
    explicit EntryTable(Args &&...args)
        : table(std::forward<Args>(args)...)
        , states(&table, &Table::btnState)
    {
        table.addItem();
        table.show();
    }
    bool type(const QList<QStringList> &rowsTyped) { return typeRows(&table, rowsTyped); }
    // The last report: whether the page may go on.
    bool lastState() const { return !states.isEmpty() && states.last().at(0).toBool(); }

    Table table;
    QSignalSpy states;
};

} // namespace ManualRows

#include <QWidget>

template<typename W>
W *ManualRows::part(QWidget *table, int index, const char *objectName)
{
    QWidget *r = row(table, index);
    return r ? r->findChild<W *>(QString::fromLatin1(objectName)) : nullptr;
}
