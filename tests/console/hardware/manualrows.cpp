/*
 * Operates a table of manually entered device rows from the outside, finding rows and their fields
 * by Qt object name and type. The other helpers reach a row through its position among the widgets
 * named "AutoTableModel". typeRows() combines focusKey() and fill() for each row in turn, the text
 * helpers read what a row currently displays, and the last two functions watch the device checks
 * running in the background.
 */
#include "manualrows.h"

#include "hardware/ccheckthreads.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

namespace ManualRows {

QList<QWidget *> rows(QWidget *table)
{
    QList<QWidget *> found;
    for (QWidget *w : table->findChildren<QWidget *>(QStringLiteral("AutoTableModel")))
        found.append(w);
    return found;
}

// value() gives null for an index outside the list, which fill() reports as false.
QWidget *row(QWidget *table, int index)
{
    return rows(table).value(index);
}

// An assignment is "name=value", split at the first equals sign only, so "edit=a=b" enters "a=b".
// An unknown name stops the work with false, and the assignments before it stay applied.
bool fill(QWidget *table, int index, const QStringList &assignments)
{
    QWidget *r = row(table, index);
    if (!r)
        return false;
    for (const QString &assignment : assignments) {
        const QString name = assignment.section(QLatin1Char('='), 0, 0);
        const QString text = assignment.section(QLatin1Char('='), 1);
        if (auto *box = r->findChild<QComboBox *>(name)) {
            // For a combo box the value is an index, not the entry's text; anything that is no
            // number selects index 0.
            box->setCurrentIndex(text.toInt());
        } else if (auto *edit = r->findChild<QLineEdit *>(name)) {
            edit->setText(text);
        } else {
            return false;
        }
    }
    return true;
}

bool typeRows(QWidget *table, const QList<QStringList> &rowsTyped)
{
    for (int i = 0; i < rowsTyped.size(); ++i) {
        // Focus comes before the text, as with a user, so whatever a row does on focus is done
        // before its fields change. The row has to exist by then.
        focusKey(table, i);
        if (!fill(table, i, rowsTyped.at(i)))
            return false;
    }
    return true;
}

void focusKey(QWidget *table, int index)
{
    QWidget *r = row(table, index);
    for (const char *name : { "edtHeadIP", "edtP2PNo" }) {
        if (auto *edit = r->findChild<QLineEdit *>(QString::fromLatin1(name))) {
            // The event is sent straight to the field, so its focus handling runs even in an
            // inactive window. The actual keyboard focus does not move.
            QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(edit, &event);
        }
    }
}

QString duplicateText(QWidget *table, int index)
{
    auto *label = part<QLabel>(table, index, "lbRepeat");
    return label && !label->isHidden() ? label->text() : QString();
}

// A label and a progress bar may share the name "HeadStatus", so the type tells them apart and a
// label that is not hidden wins. For the bar the result is its format string, with placeholders
// such as %p not filled in.
QString stateText(QWidget *table, int index)
{
    QWidget *r = row(table, index);
    for (QLabel *label : r->findChildren<QLabel *>(QStringLiteral("HeadStatus"))) {
        if (!label->isHidden())
            return label->text();
    }
    auto *progress = r->findChild<QProgressBar *>(QStringLiteral("HeadStatus"));
    return progress && !progress->isHidden() ? progress->format() : QString();
}

int liveChecks()
{
    return CCheckThreads::liveCount();
}

bool checksEnded(int timeoutMs)
{
    // A check leaves the registry when its run() returns; its object is deleted by the event
    // loop right after, which the wait also runs.
    return QTest::qWaitFor([] { return CCheckThreads::liveCount() == 0; }, timeoutMs);
}

} // namespace ManualRows
