#pragma once
// The monitor client's main window: the login, then the left bar beside the pages.
//
// login() runs LoginDlg and, once a user verified, starts that user's session in the monitor
// logic (Fennick: the user's trees, the alarm feed) and builds the window: a splitter with the
// left bar (Zentaro) on the left and a tab widget holding the alarm page (Movrel) on the right.
// Alarms reach the alarm page's store through this window (the monitor logic never links the
// pages); the pages' notifications show, as plain text, in the status bar. The alarm feed opens
// in the background once the window is built; when it has tried every device, the status bar
// says how many could not be reached (their names are in the log).
//
// "Log out" ends the event loop with 773 (the program then starts again at the login), "Exit"
// with 0. The destructor ends the session, so that the alarm tasks and connections are closed
// before the program cleans the SDK up. GUI thread only.

#include "dunmiraglobal.h"

#include <dtrecords.h>
#include <pvtypes.h>

#include <QMainWindow>
#include <QMetaObject>

class Movrel;
class QAction;
class QPushButton;
class QSplitter;
class QToolBar;
class TabWidget;
class Zentaro;

class DUNMIRA_EXPORT MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The exit code of the event loop that asks the program to start again at the login.
    static constexpr int LogoutExitCode = 773;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Asks for the password (the name field prefilled with `user` unless it is empty or a
    // restart marker) and builds the window for the user who logged in. 1 on success, 0 when the
    // dialog was cancelled (or the session could not start). A window logs in once; a second
    // call answers 0 and changes nothing.
    virtual int login(const QString &user);

    QAction *logoutAction() const { return m_logoutAction; }
    QAction *exitAction() const { return m_exitAction; }

private:
    void buildPages();
    void showNotification(PV::_NOTIFY_PARAM *param);
    void showUnreachable(int count);
    void setToolBarShown(bool shown);

    QToolBar *m_toolBar = nullptr;
    QAction *m_logoutAction = nullptr;
    QAction *m_exitAction = nullptr;
    QPushButton *m_showToolBarBtn = nullptr;
    QPushButton *m_hideToolBarBtn = nullptr;
    QSplitter *m_splitter = nullptr;
    Zentaro *m_leftBar = nullptr;
    TabWidget *m_pages = nullptr;
    Movrel *m_alarmPage = nullptr;
    QMetaObject::Connection m_alarmConnection;
    bool m_sessionStarted = false;
};
