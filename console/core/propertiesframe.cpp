/*
 * Assembles a dialog's shared skeleton and returns pointers to the parts its caller still has to
 * wire up. Widgets start without a parent and pass to the dialog through the layouts and the
 * splitter, so the caller must not delete them.
 */
#include "propertiesframe.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

PropertiesFrame::Parts PropertiesFrame::layOut(
    QDialog *dialog, const QString &stackName, const QList<QPair<QString, QWidget *>> &pages)
{
    Parts parts {};
    auto *top = new QLabel;
    top->setObjectName(QStringLiteral("top"));

    parts.tree = new QTreeWidget;
    parts.tree->setFocusPolicy(Qt::NoFocus);
    parts.tree->setHeaderHidden(true);
    parts.pages = new QStackedWidget;
    parts.pages->setObjectName(stackName);
    parts.pages->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < pages.size(); ++index) {
        auto *item = new QTreeWidgetItem(parts.tree, QStringList { pages[index].first });
        // Links the item to its page: the third entry stores 2 and its widget lands at stack index
        // 2, because the stack starts empty and both are filled in the same pass.
        item->setData(0, Qt::UserRole, index);
        parts.pages->addWidget(pages[index].second);
    }

    parts.splitter = new QSplitter;
    parts.splitter->setContentsMargins(0, 0, 0, 0);
    parts.splitter->setHandleWidth(0);
    parts.splitter->addWidget(parts.tree);
    parts.splitter->addWidget(parts.pages);
    for (int side = 0; side < 2; ++side) {
        parts.splitter->setStretchFactor(side, 1);
        // Keeps the user from dragging either side down to nothing.
        parts.splitter->setCollapsible(side, false);
    }

    parts.ok = new QPushButton(tr("OK"));
    parts.cancel = new QPushButton(tr("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 5, 10, 5);
    buttons->setSpacing(10);
    // The stretch takes up the spare width and pushes both buttons to the right.
    buttons->addStretch(10);
    buttons->addWidget(parts.ok);
    buttons->addWidget(parts.cancel);

    // Installs itself on the dialog, which must not have a layout yet.
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(parts.splitter);
    layout->addLayout(buttons);

    QObject::connect(parts.cancel, &QPushButton::clicked, dialog, &QDialog::close);
    return parts;
}
