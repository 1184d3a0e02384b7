#pragma once
// The strip at the top of the main window: the menu bar above the tool bar. It only builds the
// entries; the main window connects them to its commands, so the entries are reachable here the
// way a form class offers its widgets.

#include <QWidget>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

class CMenuAndToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit CMenuAndToolBar(QWidget *parent = nullptr);
    ~CMenuAndToolBar() override;

    QMenuBar *menuBar;
    QMenu *fileMenu;
    QMenu *servicesMenu;
    QMenu *wizardsMenu;
    QMenu *optionsMenu;
    QMenu *helpMenu;

    // File
    QAction *importAction;
    QAction *exportAction;
    QAction *logOutAction;
    QAction *exitAction;
    // Services
    QAction *restartServiceAction;
    // Wizards
    QAction *addHardwareAction;
    QAction *configureStorageAction;
    QAction *manageUsersAction;
    // Options
    QAction *resetLayoutAction;
    QAction *settingAction;
    // Help
    QAction *helpAction;
    QAction *aboutAction;

    QToolBar *toolBar;
    QToolButton *collapseButton;
    QToolButton *importButton;
    QToolButton *exportButton;
    QToolButton *logOutButton;
    QToolButton *helpButton;

private:
    QToolButton *addToolButton(const QString &icon, const QString &toolTip);
};
