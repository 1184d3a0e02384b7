#pragma once
// What the manual way's entry and check tables share: their look (a header row above a scroll
// area of rows, lined up by object name through the application style sheet) and the rules that
// turn their rows into the reports the pages act on.

#include <QList>
#include <QString>
#include <QStringList>

class CCheckRow;
class CEntryRow;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace ManualTables {

struct HeaderLabel
{
    QString text;
    const char *objectName;
    bool centred = true;
    int leftMargin = 0;
};

// The fields every manual row has besides its key, named for the style sheet: user name and
// password (password echo), each of a typed credential's length; channel count ("1", 1 to 255);
// driver (the given list).
struct RowFields
{
    QLineEdit *user;
    QLineEdit *password;
    QLineEdit *channels;
    QComboBox *driver;
};
RowFields createRowFields(QWidget *row, const QStringList &drivers);

// Builds the header row and the scroll area "saTB" with its content "saTBW" into `table`; returns
// the content's layout, which ends in a stretch (rows go before it).
QVBoxLayout *build(QWidget *table, const QList<HeaderLabel> &headers);
// A group box around one table, as the manual way's pages show them.
QWidget *group(const QString &title, QWidget *table, QWidget *parent);
// Lets the style sheet paint a table's background (from its paintEvent).
void paintBackground(QWidget *table);
// Inserts a row before the stretch and names it for the style sheet.
void insertRow(QVBoxLayout *content, QWidget *row, int index);

// After a change of `sender`: renews the duplicate label of every other row that names a device,
// each against the rest of the table, then leaves the process-wide pending lists holding every row
// but the sender (`withPorts` false: the P2P rows, which fill the address list only). Returns
// whether the entry page may go on: no row names a device without being complete, and some row
// names one.
bool renewEntryRows(const QList<CEntryRow *> &rows, const CEntryRow *sender, bool withPorts);

// The rows that connected, and whether every row has finished its check.
int connectedRows(const QList<CCheckRow *> &rows);
bool allFinished(const QList<CCheckRow *> &rows);

} // namespace ManualTables
