// The monitor client's main frame on a real SQLite database: the login dialog (answered by the
// modal responder as a person would), the window it builds, its actions and the way alarms and
// notifications reach it.

#include "logindlg.h"
#include "mainwindow.h"

#include "cclient.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "fennick.h"

#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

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

void addUser(const QString &name, const QString &password, int type)
{
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    CSystemInfo::GetGuid(user.guid, sizeof user.guid);
    std::memcpy(user.accessGuid, user.guid, sizeof user.guid);
    DtText::set(user.name, name);
    DtText::set(user.password, password);
    user.userType = type;
    QVERIFY(CSystemInfo::GetInstence()->SetUserInfo(DT_REQ_USER_ADD, &user, 1) >= 0);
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
    void cleanup();
    void cleanupTestCase();

    void login_data();
    void login();
    void loginSurvivesAnUnreadableDatabase();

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

ORVANE_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
