/*
 * Runs the login and then joins the session to the pages. login() goes from dialog to session to
 * pages to connections, and only then fills the left bar; alarms go on to the alarm store, while
 * notifications and the count of unreachable devices end up in the status bar. The destructor
 * takes this down with the pages first and the session last. m_sessionStarted records whether
 * there is anything to take down and blocks a second login.
 */
#include "mainwindow.h"

#include "logindlg.h"

#include "alarmdatamanager.h"
#include "cclient.h"
#include "fennick.h"
#include "movrel.h"
#include "tabwidget.h"
#include "zentaro.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVector>
#include <QWidget>

namespace {

// Needs a non-null node; showNotification checks that first. A type that is neither camera nor
// device is worded as a view.
QString nodeText(const CTreeNodeInfo *node)
{
    switch (node->GetTreeNodeType()) {
    case TREE_NODE_CAMERA:
        return MainWindow::tr("Camera: %1").arg(node->name());
    case TREE_NODE_DEVICE:
        return MainWindow::tr("Device: %1").arg(node->name());
    default:
        return MainWindow::tr("View: %1").arg(node->name());
    }
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("Orvane Client"));

    m_logoutAction = new QAction(tr("Log out"), this);
    m_logoutAction->setObjectName(QStringLiteral("logoutAction"));
    m_exitAction = new QAction(tr("Exit"), this);
    m_exitAction->setObjectName(QStringLiteral("exitAction"));
    // exit() only makes the event loop return this code; the session stays open until the window
    // is destroyed.
    connect(m_logoutAction, &QAction::triggered, qApp, [] { QApplication::exit(LogoutExitCode); });
    connect(m_exitAction, &QAction::triggered, qApp, [] { QApplication::exit(0); });

    QMenu *system = menuBar()->addMenu(tr("System"));
    system->addAction(m_logoutAction);
    system->addAction(m_exitAction);

    m_toolBar = new QToolBar(tr("Tool bar"), this);
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    // The action also appears in the main window's context menu, where hiding the bar would bypass
    // setToolBarShown and leave no show button.
    m_toolBar->toggleViewAction()->setEnabled(false); // the two buttons below show and hide it
    m_toolBar->addAction(m_logoutAction);
    m_toolBar->addAction(m_exitAction);
    auto *spacer = new QWidget(m_toolBar);
    // Takes up the free width and so pushes the hide button to the right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_hideToolBarBtn = new QPushButton(m_toolBar);
    m_hideToolBarBtn->setObjectName(QStringLiteral("hideToolBarBtn"));
    m_hideToolBarBtn->setToolTip(tr("Hide the tool bar"));
    m_hideToolBarBtn->setFixedSize(48, 48);
    m_toolBar->addWidget(m_hideToolBarBtn);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // While the tool bar is hidden, its show button waits at the right of the status bar.
    m_showToolBarBtn = new QPushButton(this);
    m_showToolBarBtn->setObjectName(QStringLiteral("showToolBarBtn"));
    m_showToolBarBtn->setToolTip(tr("Show the tool bar"));
    m_showToolBarBtn->setFixedSize(48, 48);
    statusBar()->addPermanentWidget(m_showToolBarBtn);
    m_showToolBarBtn->hide();
    connect(m_hideToolBarBtn, &QPushButton::clicked, this, [this] { setToolBarShown(false); });
    connect(m_showToolBarBtn, &QPushButton::clicked, this, [this] { setToolBarShown(true); });

    resize(1280, 800);
}

MainWindow::~MainWindow()
{
    // Without a session no pages were built and no handler was set.
    if (!m_sessionStarted)
        return;
    // The pages hold nodes of the user's trees: they go before the session that owns the trees.
    disconnect(m_alarmConnection);
    // The handler holds a bare pointer to this window and, unlike a connection with a receiver, is
    // not dropped when the window dies.
    Fennick::instance()->setNotifyHandler(nullptr);
    if (m_leftBar)
        m_leftBar->unInit(nullptr);
    // takeCentralWidget() passes ownership to the caller, so this deletes the splitter together
    // with the left bar and the pages now, rather than in the base destructor after the session
    // has ended.
    delete takeCentralWidget();
    // Closes the alarm tasks and connections while the SDK still runs.
    Fennick::instance()->endSession();
}

int MainWindow::login(const QString &user)
{
    if (m_sessionStarted)
        return 0;
    // Lives until login() returns, so its record is still intact when startSession reads it.
    LoginDlg dialog(user, this);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    if (!Fennick::instance()->startSession(dialog.user()))
        return 0;
    // Set only after both steps succeeded: a cancelled dialog or a failed start leaves the window
    // empty and login() may be called again.
    m_sessionStarted = true;

    buildPages();
    m_alarmConnection = connect(Fennick::instance(), &Fennick::alarmReceived, this,
        // The record lives for the emission only; the store keeps a copy.
        [](const DT_ALARM_DATA &alarm) { AlarmDataManager::instance()->addAlarm(&alarm); });
    // The feed opens in the background; once every device was tried, the status bar says how
    // many could not be reached (their names are in the log).
    connect(Fennick::instance(), &Fennick::alarmFeedOpened, this,
        [this](int, int unreachable) { showUnreachable(unreachable); });
    Fennick::instance()->setNotifyHandler(
        [this](PV::_NOTIFY_PARAM *param) { showNotification(param); });
    // Comes after the handler is set, so a notification raised while the bar fills or selects its
    // view can already be shown.
    m_leftBar->init(PV::TabLive, PV::StateNone, nullptr);
    m_leftBar->selectLastViewNode();
    return 1;
}

void MainWindow::buildPages()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("mainSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_leftBar = new Zentaro(m_splitter);
    m_leftBar->setMinimumWidth(220);
    m_pages = new TabWidget(m_splitter);
    m_alarmPage = new Movrel(m_pages);
    m_pages->addTab(m_alarmPage, tr("Alarm"));
    m_splitter->addWidget(m_leftBar);
    m_splitter->addWidget(m_pages);
    // Index 1 is the pages, so they take the extra width when the window grows. At the initial
    // width of 1280 the split below is 260 to 1020.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 260, width() - 260 });
    setCentralWidget(m_splitter);
}

// The code decides what data points at: a single node for the first three codes, a vector of nodes
// for the next two. A new code needs a cast that matches its sender, and one not listed leaves the
// current message standing.
void MainWindow::showNotification(PV::_NOTIFY_PARAM *param)
{
    if (!param->data)
        return;
    QString text;
    switch (param->code) {
    case Zentaro::NotifyViewClicked:
    case Zentaro::NotifyViewOpened:
    case Zentaro::NotifyCameraActivated:
        text = nodeText(static_cast<const CTreeNodeInfo *>(param->data));
        break;
    case Zentaro::NotifyAutoFill: {
        // The number also picks the plural form in a translation; with 3 cameras the untranslated
        // text reads "Fill the view with 3 camera(s)".
        const int count = int(static_cast<const QVector<CTreeNodeInfo *> *>(param->data)->size());
        text = tr("Fill the view with %n camera(s)", nullptr, count);
        break;
    }
    case Zentaro::NotifyFlaggedViews: {
        const int count = int(static_cast<const QVector<CTreeNodeInfo *> *>(param->data)->size());
        text = tr("%n view(s) marked", nullptr, count);
        break;
    }
    default:
        return;
    }
    // The status bar draws its message as plain text: a stored name shows as its characters.
    statusBar()->showMessage(text);
}

// A count of 0 leaves the current message in place.
void MainWindow::showUnreachable(int count)
{
    if (count > 0)
        statusBar()->showMessage(tr("%n device(s) cannot be reached", nullptr, count));
}

// Switches both together: the hide button vanishes with the bar it sits on, so the status bar
// button is then the way back.
void MainWindow::setToolBarShown(bool shown)
{
    m_toolBar->setVisible(shown);
    m_showToolBarBtn->setVisible(!shown);
}

#include "moc_mainwindow.cpp"
