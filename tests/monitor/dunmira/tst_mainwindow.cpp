// The monitor client's main frame on a real SQLite database: the login dialog (answered by the
// modal responder as a person would), the window it builds, its actions and the way alarms and
// notifications reach it.

#include "logindlg.h"
#include "mainwindow.h"

#include "alarmdatamanager.h"
#include "cclient.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "fennick.h"
#include "movrel.h"
#include "service/cdeviceoperation.h"
#include "tabwidget.h"
#include "zentaro.h"

#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <cstring>
#include <memory>

namespace {

const QString AlicePassword = QStringLiteral("pw-Alice-1");
const QString RootPassword = QStringLiteral("r00t-Pw!");

// What the dialog showed and did while one login ran.
struct LoginTrace
{
    bool seen = false;
    QString prefilled;
    QStringList messages; // the dialog's message after each refused Connect ("" while accepted)
    bool openAfterRefusal = true;
};

// Answers the next login dialog: records its name field, then for each attempt types the name
// (unless null) and the password and presses Connect; a dialog still open at the end is cancelled.
void answerLogin(TestSupport::ModalResponder &responder, LoginTrace &trace,
    const QList<QPair<QString, QString>> &attempts)
{
    responder.handleWith([&trace, attempts](QWidget *modal) {
        auto *dialog = qobject_cast<LoginDlg *>(modal);
        if (!dialog)
            return;
        trace.seen = true;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("loginUserName"));
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("loginPassword"));
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("loginMessage"));
        trace.prefilled = name->text();
        for (const auto &attempt : attempts) {
            if (!attempt.first.isNull())
                name->setText(attempt.first);
            password->setText(attempt.second);
            dialog->findChild<QPushButton *>(QStringLiteral("loginConnectBtn"))->click();
            if (!dialog->isVisible())
                return;
            trace.messages << (message->isVisible() ? message->text() : QString());
            trace.openAfterRefusal
                = trace.openAfterRefusal && dialog->isVisible() && password->text().isEmpty();
        }
        dialog->findChild<QPushButton *>(QStringLiteral("loginCancelBtn"))->click();
    });
}

// As the console adds a user: with its private view group "Private" and its view "Default".
void addUser(const QString &name, const QString &password, int type)
{
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    DtText::set(user.name, name);
    DtText::set(user.password, password);
    user.userType = type;
    QCOMPARE(CDeviceOperation().addUser(&user), 0);
}

// A window that alice logged in to.
std::unique_ptr<MainWindow> loggedIn()
{
    TestSupport::ModalResponder responder;
    LoginTrace trace;
    answerLogin(responder, trace, { { QString(), AlicePassword } });
    auto window = std::make_unique<MainWindow>();
    if (window->login(QStringLiteral("alice")) != 1)
        return nullptr;
    return window;
}

QAction *actionNamed(QWidget *window, const QString &text)
{
    const auto actions = window->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QString paramsFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("params.ini"));
}

bool connectDatabase()
{
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine("");
    return system->ConnectDatabase("", 0, "", "", "velmora") == 0 && system->LoadSystemInfo() >= 0;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void login_data();
    void login();
    void loginSurvivesAnUnreadableDatabase();
    void refusalKeepsThePlaceAndFocusesTheMissingField_data();
    void refusalKeepsThePlaceAndFocusesTheMissingField();
    void actionsEndTheEventLoop_data();
    void actionsEndTheEventLoop();
    void notificationsShowInTheStatusBar();
    void leftBarClickShowsAndIsSelectedAgain();
    void alarmsBecomeRowsWhileTheWindowLives();
    void toolBarButtonsHideAndShowIt();

private:
    std::unique_ptr<TestSupport::TempDataRoot> m_root;
};

// One database for every case (the users' password hashes are slow on purpose); no case writes.
void TestMainWindow::initTestCase()
{
    m_root = std::make_unique<TestSupport::TempDataRoot>();
    QVERIFY(connectDatabase());
    addUser(QStringLiteral("alice"), AlicePassword, DT_USER_BASIC);
    addUser(QStringLiteral("root"), RootPassword, DT_USER_SUPER);
}

void TestMainWindow::init()
{
    QFile::remove(paramsFile());
}

void TestMainWindow::cleanup()
{
    QVERIFY(!CClient::GetInstence());
}

void TestMainWindow::cleanupTestCase()
{
    CSystemInfo::DestroyInstence();
    m_root.reset();
}

void TestMainWindow::login_data()
{
    using Attempts = QList<QPair<QString, QString>>;
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("prefilled");
    QTest::addColumn<Attempts>("attempts");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("messages");

    const QString wrong = QStringLiteral("Wrong user name or password.");
    const QString noPassword = QStringLiteral("Please enter the password.");
    const QString noName = QStringLiteral("Please enter the user name.");
    const QString keep; // a null name leaves the name field as it is

    QTest::newRow("basic user, right password")
        << QStringLiteral("alice") << QStringLiteral("alice")
        << Attempts { { keep, AlicePassword } } << 1 << QStringList();
    QTest::newRow("super user typed in")
        << QString() << QString() << Attempts { { QStringLiteral("root"), RootPassword } } << 1
        << QStringList();
    QTest::newRow("wrong password, then cancel")
        << QStringLiteral("alice") << QStringLiteral("alice")
        << Attempts { { keep, QStringLiteral("pw-alice-1") } } << 0 << QStringList { wrong };
    QTest::newRow("wrong, then right password")
        << QStringLiteral("alice") << QStringLiteral("alice")
        << Attempts { { keep, QStringLiteral("nope") }, { keep, AlicePassword } } << 1
        << QStringList { wrong };
    QTest::newRow("another user's password")
        << QStringLiteral("alice") << QStringLiteral("alice") << Attempts { { keep, RootPassword } }
        << 0 << QStringList { wrong };
    QTest::newRow("unknown user") << QStringLiteral("mallory") << QStringLiteral("mallory")
                                  << Attempts { { keep, AlicePassword } } << 0
                                  << QStringList { wrong };
    QTest::newRow("nothing typed") << QString() << QString() << Attempts { { keep, QString() } }
                                   << 0 << QStringList { noName };
    // A restart marker is no user name: nothing is prefilled and nothing logs in without the
    // password, not even the marker typed as a name.
    for (const QString &marker :
        { QStringLiteral("user_restart"), QStringLiteral("crash_restart") }) {
        QTest::addRow("%s, no password", qPrintable(marker))
            << marker << QString() << Attempts { { QStringLiteral("alice"), QString() } } << 0
            << QStringList { noPassword };
        QTest::addRow("%s as a name", qPrintable(marker))
            << marker << QString() << Attempts { { marker, QString() }, { marker, marker } } << 0
            << QStringList { noPassword, wrong };
        QTest::addRow("%s, then the password", qPrintable(marker))
            << marker << QString() << Attempts { { QStringLiteral("alice"), AlicePassword } } << 1
            << QStringList();
    }
    QTest::newRow("cancelled at once")
        << QStringLiteral("alice") << QStringLiteral("alice") << Attempts {} << 0 << QStringList();
}

void TestMainWindow::login()
{
    using Attempts = QList<QPair<QString, QString>>;
    QFETCH(QString, argument);
    QFETCH(QString, prefilled);
    QFETCH(Attempts, attempts);
    QFETCH(int, result);
    QFETCH(QStringList, messages);

    TestSupport::ModalResponder responder;
    LoginTrace trace;
    answerLogin(responder, trace, attempts);
    {
        MainWindow window;
        QCOMPARE(window.login(argument), result);
        QVERIFY(trace.seen);
        QCOMPARE(trace.prefilled, prefilled);
        QCOMPARE(trace.messages, messages);
        QVERIFY(trace.openAfterRefusal);
        QCOMPARE(responder.unexpected(), 0);
        QCOMPARE(bool(CClient::GetInstence()), result == 1);
        if (result == 1) {
            // The left bar beside the tab widget holding the alarm page.
            QVERIFY(window.findChild<Zentaro *>());
            auto *pages = window.findChild<TabWidget *>();
            QVERIFY(pages);
            QVERIFY(qobject_cast<Movrel *>(pages->widget(0)));
            QCOMPARE(QByteArray(CClient::GetInstence()->user().name),
                attempts.last().first.isNull() ? argument.toUtf8()
                                               : attempts.last().first.toUtf8());
        }
    }
    QVERIFY(!CClient::GetInstence());
}

void TestMainWindow::loginSurvivesAnUnreadableDatabase()
{
    // The users cannot be read: the dialog says so and stays, and nobody gets in.
    CSystemInfo::DestroyInstence();
    CSystemInfo::CreateInstence(); // neither connected nor loaded: every read fails
    TestSupport::ModalResponder responder;
    LoginTrace trace;
    answerLogin(responder, trace, { { QStringLiteral("alice"), AlicePassword } });
    const int result = MainWindow().login(QStringLiteral("alice"));
    CSystemInfo::DestroyInstence();
    QVERIFY(connectDatabase());
    QCOMPARE(result, 0);
    QCOMPARE(trace.messages, QStringList { QStringLiteral("The user database cannot be read.") });
}

void TestMainWindow::refusalKeepsThePlaceAndFocusesTheMissingField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("focused"); // the field the user types into next
    QTest::newRow("no name") << QString() << QStringLiteral("pw") << "loginUserName";
    QTest::newRow("no name, no password") << QString() << QString() << "loginUserName";
    QTest::newRow("no password") << QStringLiteral("alice") << QString() << "loginPassword";
    QTest::newRow("wrong password")
        << QStringLiteral("alice") << QStringLiteral("nope") << "loginPassword";
}

// A refused Connect puts the cursor where the user must type next, so a name typed after "Please
// enter the user name." does not vanish into the masked field; the dialog starts in the middle of
// the screen (the main window is not shown yet) and stays there while its message appears.
void TestMainWindow::refusalKeepsThePlaceAndFocusesTheMissingField()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, focused);
    TestSupport::ModalResponder responder;
    QPoint shownAt;
    QPoint windowAt;
    QPoint refusedAt;
    QPoint centre;
    QPoint screenCentre;
    QString focusedAfter;
    QString message;
    responder.handleWith([&](QWidget *modal) {
        auto *dialog = qobject_cast<LoginDlg *>(modal);
        if (!dialog)
            return;
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        shownAt = dialog->pos();
        // Where the window system has it is where the dialog thinks it is: a later resize
        // keeps that place.
        windowAt = dialog->windowHandle()->position();
        centre = dialog->frameGeometry().center();
        screenCentre = dialog->screen()->availableGeometry().center();
        dialog->findChild<QLineEdit *>(QStringLiteral("loginUserName"))->setText(name);
        dialog->findChild<QLineEdit *>(QStringLiteral("loginPassword"))->setText(password);
        dialog->findChild<QPushButton *>(QStringLiteral("loginConnectBtn"))->click();
        // The message grows the dialog; the window system gets its say.
        QTest::qWait(50);
        refusedAt = dialog->pos();
        message = dialog->findChild<QLabel *>(QStringLiteral("loginMessage"))->text();
        focusedAfter = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        dialog->reject();
    });
    MainWindow window; // not shown, as at start-up
    window.move(0, 0);
    QCOMPARE(window.login(QString()), 0);
    QVERIFY(!message.isEmpty());
    QCOMPARE(focusedAfter, focused);
    QCOMPARE(windowAt, shownAt);
    QCOMPARE(refusedAt, shownAt);
    // Centred on the screen's free area (integer halves: a pixel either way).
    QVERIFY2((centre - screenCentre).manhattanLength() <= 2,
        qPrintable(QStringLiteral("centre %1,%2, screen centre %3,%4")
                       .arg(centre.x())
                       .arg(centre.y())
                       .arg(screenCentre.x())
                       .arg(screenCentre.y())));
}

void TestMainWindow::actionsEndTheEventLoop_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("log out") << QStringLiteral("Log out") << 773;
    QTest::newRow("exit") << QStringLiteral("Exit") << 0;
}

void TestMainWindow::actionsEndTheEventLoop()
{
    QFETCH(QString, action);
    QFETCH(int, exitCode);
    const auto window = loggedIn();
    QVERIFY(window);
    window->show();
    QAction *command = actionNamed(window.get(), action);
    QVERIFY(command);
    QTimer::singleShot(0, command, &QAction::trigger);
    // The loop the program runs: its result decides between restart and end.
    QCOMPARE(QCoreApplication::exec(), exitCode);
}

void TestMainWindow::notificationsShowInTheStatusBar()
{
    // One window for the whole table: every login checks a password hash, which is slow on
    // purpose.
    const auto window = loggedIn();
    QVERIFY(window);
    struct Case
    {
        const char *name;
        int code;
        TREE_NODE_TYPE nodeType;
        int nodes;
        QString message;
    };
    // A stored name is shown as its characters, never as markup.
    const Case cases[] = {
        { "view clicked", 8, TREE_NODE_VIEW, 0, QStringLiteral("View: <b>Lobby</b>") },
        { "view opened", 30, TREE_NODE_VIEW, 0, QStringLiteral("View: <b>Lobby</b>") },
        { "camera opened", 10, TREE_NODE_CAMERA, 0, QStringLiteral("Camera: <b>Lobby</b>") },
        { "device opened", 10, TREE_NODE_DEVICE, 0, QStringLiteral("Device: <b>Lobby</b>") },
        { "auto fill", 11, TREE_NODE_CAMERA, 3, QStringLiteral("Fill the view with 3 camera(s)") },
        { "flagged views", 12, TREE_NODE_VIEW, 1, QStringLiteral("1 view(s) marked") },
        { "no flagged view", 12, TREE_NODE_VIEW, 0, QStringLiteral("0 view(s) marked") },
        { "unknown code", 99, TREE_NODE_VIEW, 0, QStringLiteral("before") },
        { "no data", 8, TREE_NODE_VIEW, -1, QStringLiteral("before") },
    };
    for (const Case &test : cases) {
        window->statusBar()->showMessage(QStringLiteral("before"));
        CTreeNodeInfo root(TREE_NODE_ROOT);
        auto *node = new CTreeNodeInfo(
            test.nodeType, QStringLiteral("<b>Lobby</b>"), QByteArrayLiteral("KEY-1"), &root);
        QVector<CTreeNodeInfo *> list(qMax(test.nodes, 0), node);
        void *data = (test.code == 11 || test.code == 12) ? static_cast<void *>(&list) : node;
        PV::_NOTIFY_PARAM param { test.code, test.nodes < 0 ? nullptr : data };
        Fennick::instance()->notify(&param);
        QVERIFY2(window->statusBar()->currentMessage() == test.message, test.name);
    }
}

void TestMainWindow::leftBarClickShowsAndIsSelectedAgain()
{
    {
        const auto window = loggedIn();
        QVERIFY(window);
        QCOMPARE(window->statusBar()->currentMessage(), QString()); // no view remembered yet
        // The user's one view, "Default" of the group "Private", in the left bar's view list.
        QListView *views = nullptr;
        for (QListView *list : window->findChildren<QListView *>()) {
            if (list->model() && list->model()->rowCount() == 1
                && list->model()->index(0, 0).data().toString() == QLatin1String("Default"))
                views = list;
        }
        QVERIFY(views);
        emit views->clicked(views->model()->index(0, 0));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("View: Default"));
    }
    // The next login selects the remembered view again, and the status bar says so.
    const auto window = loggedIn();
    QVERIFY(window);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("View: Default"));
}

void TestMainWindow::alarmsBecomeRowsWhileTheWindowLives()
{
    DT_ALARM_DATA alarm;
    std::memset(&alarm, 0, sizeof alarm);
    DtText::set(alarm.deviceGuid, QStringLiteral("DEV-1"));
    DtText::set(alarm.guid, QStringLiteral("ALARM-1"));
    alarm.alarmType = 3;
    const int before = int(AlarmDataManager::instance()->alarmDatas()->size());
    {
        const auto window = loggedIn();
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *table = window->findChild<Movrel *>()->findChild<QTableView *>();
        QVERIFY(table);
        emit Fennick::instance()->alarmReceived(alarm);
        QCOMPARE(AlarmDataManager::instance()->alarmDatas()->size(), before + 1);
        QCOMPARE(QByteArray(AlarmDataManager::instance()->alarmDatas()->last().guid),
            QByteArrayLiteral("ALARM-1"));
        QCOMPARE(table->model()->rowCount(), before + 1);
    }
    // Without a window no one feeds the store.
    emit Fennick::instance()->alarmReceived(alarm);
    QCOMPARE(AlarmDataManager::instance()->alarmDatas()->size(), before + 1);
}

void TestMainWindow::toolBarButtonsHideAndShowIt()
{
    const auto window = loggedIn();
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *toolBar = window->findChild<QToolBar *>();
    auto *hide = window->findChild<QPushButton *>(QStringLiteral("hideToolBarBtn"));
    auto *show = window->findChild<QPushButton *>(QStringLiteral("showToolBarBtn"));
    QVERIFY(toolBar && hide && show);
    QVERIFY(toolBar->isVisible() && hide->isVisible() && !show->isVisible());
    QTest::mouseClick(hide, Qt::LeftButton);
    QVERIFY(!toolBar->isVisible() && show->isVisible());
    QTest::mouseClick(show, Qt::LeftButton);
    QVERIFY(toolBar->isVisible() && hide->isVisible() && !show->isVisible());
}

ORVANE_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
