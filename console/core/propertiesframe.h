#pragma once
// The frame the console's properties dialogs share (users, recording and storage, one camera): a
// banner "top" over a splitter holding the page tree and the page stack, over a row with "OK" and
// "Cancel". Each tree item carries its page's index in the user role. Cancel closes the dialog;
// the dialog connects OK and the tree itself.

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

class QDialog;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QWidget;

class PropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(PropertiesFrame)
public:
    struct Parts
    {
        QTreeWidget *tree;
        QStackedWidget *pages;
        QSplitter *splitter;
        QPushButton *ok;
        QPushButton *cancel;
    };

    PropertiesFrame() = delete;

    // Lays `dialog` out with `pages` (name in the tree, page) in order; the stack is named
    // `stackName`. No tree item is current yet.
    static Parts layOut(
        QDialog *dialog, const QString &stackName, const QList<QPair<QString, QWidget *>> &pages);
};
