/*
 * Creates a menu bar and a tool bar in one column and stores each entry in a public member for the
 * owner to connect. Nothing here reacts to a click. A command present in both bars has two
 * independent objects, such as importAction and importButton, so disabling or connecting one
 * leaves the other as it was.
 */
#include "cmenuandtoolbar.h"

#include "core/tarvexglobals.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Menu icons are made from the file; a missing file gives an empty icon.
QIcon menuIcon(const QString &name)
{
    // The name is a bare file name such as "14.png", appended to the folder of the menu icons.
    return QIcon(Tarvex::programFile(QStringLiteral("/Skin/Management/menubar/") + name));
}

} // namespace

CMenuAndToolBar::CMenuAndToolBar(QWidget *parent)
    : QWidget(parent)
    , menuBar(new QMenuBar(this))
    , toolBar(new QToolBar(this))
{
    // Both bars already exist here, made in the initializer list as children of this widget; the
    // layout just places them, the first one added on top.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar->setObjectName(QStringLiteral("menubar"));
    toolBar->setObjectName(QStringLiteral("toolBar"));
    layout->addWidget(menuBar);
    layout->addWidget(toolBar);

    fileMenu = menuBar->addMenu(tr("File"));
    // The menu owns the actions that addAction() creates, so they are destroyed with it and need
    // no delete here.
    importAction
        = fileMenu->addAction(menuIcon(QStringLiteral("14.png")), tr("Import Configuration..."));
    exportAction
        = fileMenu->addAction(menuIcon(QStringLiteral("15.png")), tr("Export Configuration..."));
    fileMenu->addSeparator();
    logOutAction = fileMenu->addAction(menuIcon(QStringLiteral("16.png")), tr("log Out"));
    fileMenu->addSeparator();
    exitAction = fileMenu->addAction(tr("Exit"));

    servicesMenu = menuBar->addMenu(tr("Services"));
    restartServiceAction = servicesMenu->addAction(
        menuIcon(QStringLiteral("9.png")), tr("Restart Recording Server service"));

    wizardsMenu = menuBar->addMenu(tr("Wizards"));
    addHardwareAction
        = wizardsMenu->addAction(menuIcon(QStringLiteral("5.png")), tr("Add Hardware..."));
    configureStorageAction
        = wizardsMenu->addAction(menuIcon(QStringLiteral("6.png")), tr("Configure storage..."));
    manageUsersAction
        = wizardsMenu->addAction(menuIcon(QStringLiteral("8.png")), tr("Manage user access..."));

    optionsMenu = menuBar->addMenu(tr("Options"));
    resetLayoutAction
        = optionsMenu->addAction(menuIcon(QStringLiteral("4.png")), tr("Reset Application Layout"));
    settingAction = optionsMenu->addAction(tr("Setting..."));

    helpMenu = menuBar->addMenu(tr("Help"));
    helpAction = helpMenu->addAction(menuIcon(QStringLiteral("1.png")), tr("Help..."));
    helpMenu->addSeparator();
    aboutAction = helpMenu->addAction(tr("About..."));

    // The same numbers name other pictures here: "4.png" is the import button's icon in the
    // toolbar folder, while "Reset Application Layout" takes "4.png" from the menubar folder.
    collapseButton
        = addToolButton(QStringLiteral("1.png"), tr("Collapse All Nodes in Navigation Pane"));
    toolBar->addSeparator();
    importButton = addToolButton(QStringLiteral("4.png"), tr("Import Configuration"));
    exportButton = addToolButton(QStringLiteral("5.png"), tr("Export Configuration"));
    toolBar->addSeparator();
    logOutButton = addToolButton(QStringLiteral("6.png"), tr("Log Out"));
    toolBar->addSeparator();
    helpButton = addToolButton(QStringLiteral("7.png"), tr("Help..."));
}

CMenuAndToolBar::~CMenuAndToolBar() = default;

QToolButton *CMenuAndToolBar::addToolButton(const QString &icon, const QString &toolTip)
{
    auto *button = new QToolButton(toolBar);
    // Tool-button icons come from a pixmap loaded from the file.
    button->setIcon(
        QIcon(QPixmap(Tarvex::programFile(QStringLiteral("/Skin/Management/toolbar/") + icon))));
    button->setToolTip(toolTip);
    // The tool bar wraps the button in an action of its own. Code that wants to hide the button
    // later has to hide that action, which addWidget() returns.
    toolBar->addWidget(button);
    return button;
}

#include "moc_cmenuandtoolbar.cpp"
