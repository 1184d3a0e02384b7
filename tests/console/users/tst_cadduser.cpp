// The add-users wizard: its page flow, which endings report a change, that accounts made on its
// editor page stay, and how both pages look with the console's style sheet.

#include "core/ctextinfo.h"
#include "core/currentuser.h"
#include "dtshared.h"
#include "modalresponder.h"
#include "testmain.h"
#include "users/cadduser.h"
#include "users/cuseredit.h"
#include "usersfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// Used for the accounts init() makes and for the one typed into the editor page; cleanup() also
// hands it to the fixture's finish().
const QString Password = QStringLiteral("Pw-Lapwing-9");

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every row starts from a new fixture.
// The cases build the wizard on the stack, so it is gone before cleanup() releases the fixture.
class TestCAddUser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void endings_data();
    void endings();
    void userAddedStaysAfterCancel();
    void screenshots();

private:
    static QPushButton *button(CAddUser &wizard, const QString &text);
    static QStackedWidget *pages(CAddUser &wizard);

    std::unique_ptr<UsersFixture> m_fx;
};

void TestCAddUser::init()
{
    m_fx = UsersFixture::openForCase(QString());
    if (!m_fx)
        return;
    m_fx->addUser("S", DT_USER_SUPER, Password);
    m_fx->addUser("Bob", DT_USER_BASIC, Password);
    m_fx->addChannels(2);
    // The login is process-wide state. It has to be in place before a case constructs the wizard,
    // because the account list on the editor page depends on who is logged in.
    currentUserName = QStringLiteral("S");
    currentUserType = DT_USER_SUPER;
}

void TestCAddUser::cleanup()
{
    // Cleared ahead of the early return, so the login never leaks into the next case even when no
    // fixture was opened.
    currentUserName.clear();
    currentUserType = 0;
    if (!m_fx)
        return;
    // The result is kept and checked last: a failing QVERIFY2 returns at once, and the old fixture
    // would then still be open while init() opens the next one.
    const QString problem = m_fx->finish({ Password });
    m_fx.reset();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Searches only the strip named "bottomwg", so a button on a page cannot match. The text is
// compared as it reads at the time of the call: on the editor page "Next" gives null, since the
// button says "Finish" there.
QPushButton *TestCAddUser::button(CAddUser &wizard, const QString &text)
{
    for (QPushButton *candidate :
        wizard.findChild<QWidget *>(QStringLiteral("bottomwg"))->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

QStackedWidget *TestCAddUser::pages(CAddUser &wizard)
{
    return wizard.findChild<QStackedWidget *>();
}

void TestCAddUser::navigation_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("backEnabled");
    QTest::addColumn<QString>("nextText");

    // Each press names the text the button shows at that moment. In the last row the third press
    // is found only if Back has turned "Finish" into "Next" again.
    QTest::newRow("at start") << QStringList() << 0 << false << "Next";
    QTest::newRow("Next") << QStringList { "Next" } << 1 << true << "Finish";
    QTest::newRow("Next, Back") << QStringList { "Next", "Back" } << 0 << false << "Next";
    QTest::newRow("Next, Back, Next")
        << QStringList { "Next", "Back", "Next" } << 1 << true << "Finish";
}

void TestCAddUser::navigation()
{
    QFETCH(QStringList, presses);
    QFETCH(int, page);
    QFETCH(bool, backEnabled);
    QFETCH(QString, nextText);

    CAddUser wizard;
    QSignalSpy changes(&wizard, &CAddUser::dataChange);
    wizard.show();
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Add New Users"));
    // Fixes the page order that the index checks below and the other cases build on: 0 is the text
    // page, 1 the editor.
    QVERIFY(qobject_cast<CTextInfo *>(pages(wizard)->widget(0)));
    QVERIFY(qobject_cast<CUserEdit *>(pages(wizard)->widget(1)));
    for (const QString &press : presses) {
        QPushButton *pressed = button(wizard, press);
        QVERIFY2(pressed, qPrintable(press));
        pressed->click();
    }
    QCOMPARE(pages(wizard)->currentIndex(), page);
    QPushButton *back = button(wizard, "Back");
    QVERIFY(back);
    QCOMPARE(back->isEnabled(), backEnabled);
    QVERIFY(button(wizard, nextText));
    QVERIFY(wizard.isVisible());
    // Moving between the pages is not a change, so no listener is told to reload.
    QCOMPARE(changes.count(), 0);
}

void TestCAddUser::endings_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("changes");

    // The "how" text is a small script read by endings(): "Next Cancel" starts with Next and ends
    // with Cancel, so it moves to the editor first. "close" matches no named branch and falls to
    // the last one.
    QTest::newRow("Finish") << "Finish" << 1;
    QTest::newRow("Cancel on the first page") << "Cancel" << 1;
    QTest::newRow("Cancel on the editor") << "Next Cancel" << 1;
    QTest::newRow("Escape") << "Escape" << 0;
    QTest::newRow("window frame") << "close" << 0;
}

void TestCAddUser::endings()
{
    QFETCH(QString, how);
    QFETCH(int, changes);

    CAddUser wizard;
    QSignalSpy spy(&wizard, &CAddUser::dataChange);
    const int usersBefore = m_fx->rowCount("users");
    TestSupport::ModalResponder responder;
    // Set up before exec(), which blocks until the wizard closes; the handler does its clicks from
    // inside that call. Capturing by reference is fine because exec() returns before these locals
    // go.
    responder.handleWith([&](QWidget *) {
        if (how == QLatin1String("Finish")) {
            button(wizard, "Next")->click();
            button(wizard, "Finish")->click();
        } else if (how.endsWith(QLatin1String("Cancel"))) {
            if (how.startsWith(QLatin1String("Next")))
                button(wizard, "Next")->click();
            button(wizard, "Cancel")->click();
        } else if (how == QLatin1String("Escape")) {
            QTest::keyClick(&wizard, Qt::Key_Escape);
        } else {
            wizard.close();
        }
    });
    wizard.exec();
    QCOMPARE(responder.unexpected(), 0);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(spy.count(), changes);
    // No ending stores an account by itself, not even those that emit dataChange.
    QCOMPARE(m_fx->rowCount("users"), usersBefore);
}

void TestCAddUser::userAddedStaysAfterCancel()
{
    CAddUser wizard;
    QSignalSpy changes(&wizard, &CAddUser::dataChange);
    wizard.show();
    button(wizard, "Next")->click();
    auto *editor = qobject_cast<CUserEdit *>(pages(wizard)->currentWidget());
    QVERIFY(editor);
    const QList<QLineEdit *> fields = editor->findChildren<QLineEdit *>();
    // The fields are taken by position: name, password, confirmation. Reordering them in the
    // editor would break this case.
    fields[0]->setText("Cara");
    fields[1]->setText(Password);
    fields[2]->setText(Password);
    TestSupport::ModalResponder responder;
    // Queued before the click, since the success message opens inside click() and needs its answer
    // ready.
    responder.pressButton("OK");
    editor->findChild<QPushButton *>(QStringLiteral("btnAddBasicUser"))->click();
    QCOMPARE(responder.unexpected(), 0);
    button(wizard, "Cancel")->click();
    QCOMPARE(changes.count(), 1);
    QVERIFY(m_fx->verifies("Cara", Password));
}

void TestCAddUser::screenshots()
{
    QVERIFY(UsersFixture::loadStyleSheet());
    QTemporaryDir fallback;
    CAddUser wizard;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QVERIFY(!UsersFixture::screenshot(&wizard, "adduser-welcome.png", fallback.path()).isEmpty());
    button(wizard, "Next")->click();
    // Gives the event loop a moment to lay out and paint the new page before it is captured.
    QTest::qWait(20);
    QVERIFY(!UsersFixture::screenshot(&wizard, "adduser-editor.png", fallback.path()).isEmpty());
    // The style sheet belongs to the application, not to the wizard, so it would otherwise affect
    // the cases that follow.
    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestCAddUser)
#include "tst_cadduser.moc"
