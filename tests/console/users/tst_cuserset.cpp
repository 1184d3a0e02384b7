// The user properties dialog on the real data layer: what it loads, the password rules of OK
// (checked with the login's own check, never with stored bytes), the access flags it writes,
// failed writes, and accounts the logged-in user may not see.

#include "core/currentuser.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "testmain.h"
#include "users/cuserset.h"
#include "usersfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstring>

namespace {

// Every account made by openDatabase() starts with OldPassword, and the tests type NewPassword, so
// checking both with verifies() tells a kept password from a replaced one.
const QString OldPassword = QStringLiteral("Old-Pw-Kestrel");
const QString NewPassword = QStringLiteral("New-Pw-Heron");

} // namespace

// Qt Test runs init() and cleanup() around each data row, so every row gets its own fixture, its
// own accounts and its own login. Rows may therefore change accounts without regard to the next
// row.
class TestCUserSet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadShowsTheAccount_data();
    void loadShowsTheAccount();
    void okPasswords_data();
    void okPasswords();
    void saveWritesTheFlagsOnly_data();
    void saveWritesTheFlagsOnly();
    void failedWriteStaysOpen();
    void closingWritesNothing_data();
    void closingWritesNothing();
    void accountsOutOfSight_data();
    void accountsOutOfSight();
    void screenshots();

private:
    // An empty engine is what the rows without a MariaDB tag pass. m_fx may still be null
    // afterwards, so a test that calls this itself must check it before going on.
    void openDatabase(const QString &engine);
    // Stores the six access flags of an account (452..457).
    void setFlags(const QString &key, const QList<int> &flags);
    // Sets process-wide globals, not a state of the fixture, so cleanup() has to set them back.
    static void logIn(const QString &name, int type);
    static QList<QLineEdit *> edits(CUserSet &dialog);
    // Compares the whole label, case included, and gives null when no check box carries it.
    static QCheckBox *box(CUserSet &dialog, const QString &text);
    static void pressOk(CUserSet &dialog);

    // Null before the database is open, after cleanup(), and when opening did not succeed.
    std::unique_ptr<UsersFixture> m_fx;
    // Maps the short account name to the key addUser() returned. The dialog and user() take the
    // key, verifies() takes the name.
    QHash<QString, QString> m_keys;
};

void TestCUserSet::init()
{
    // A test without data rows has a null tag, which becomes an empty array and so opens the
    // default database here. A row such as "mariadb: nothing changed" is left alone, because the
    // test body opens its database with the engine from the row.
    if (!QByteArray(QTest::currentDataTag()).startsWith("mariadb"))
        openDatabase(QString());
}

void TestCUserSet::openDatabase(const QString &engine)
{
    m_fx = UsersFixture::openForCase(engine);
    if (!m_fx)
        return;
    // Keys of the previous row belong to a fixture that is gone.
    m_keys.clear();
    m_keys.insert("S", m_fx->addUser("S", DT_USER_SUPER, OldPassword));
    m_keys.insert("A", m_fx->addUser("A", DT_USER_ADMIN, OldPassword));
    m_keys.insert("A2", m_fx->addUser("A2", DT_USER_ADMIN, OldPassword));
    m_keys.insert("B", m_fx->addUser("B", DT_USER_BASIC, OldPassword));
    // Tests start as the super user unless they log in otherwise. The log is cleared last, so that
    // logCount() covers only what happens after the set-up.
    logIn("S", DT_USER_SUPER);
    m_fx->clearLog();
}

void TestCUserSet::cleanup()
{
    // Done before the null check, so that the login is reset even when no database was opened.
    logIn(QString(), 0);
    if (!m_fx)
        return;
    // The result is kept and the fixture released before the check, since a failing QVERIFY2
    // returns at once and would leave m_fx alive.
    const QString problem = m_fx->finish({ OldPassword, NewPassword });
    m_fx.reset();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestCUserSet::logIn(const QString &name, int type)
{
    currentUserName = name;
    currentUserType = type;
}

void TestCUserSet::setFlags(const QString &key, const QList<int> &flags)
{
    // The stored record is read first and only six bytes of it are replaced, so the write carries
    // all other fields back as they were.
    DT_USER_INFO user = m_fx->user(key);
    // This order gives the flag lists their meaning: index 2 is live, index 4 is edit views.
    // saveWritesTheFlagsOnly() repeats it, and the two must stay alike.
    uint8_t *fields[] = { &user.editSharedViews, &user.editPrivateViews, &user.liveView,
        &user.playback, &user.editViews, &user.managementAccess };
    for (int i = 0; i < 6; ++i)
        *fields[i] = uint8_t(flags.at(i));
    // A failing QVERIFY leaves only this helper; the test is marked as failed but the caller runs
    // on.
    QVERIFY(CSystemInfo::GetInstence()->SetUserInfo(DT_REQ_USER_MODIFY, &user, 1) >= 0);
    // The write above must not count as one made by the dialog.
    m_fx->clearLog();
}

// Callers pick fields by position, 1 and 2 being the passwords, so a line edit added to the dialog
// can shift them. loadShowsTheAccount() pins the count at 4.
QList<QLineEdit *> TestCUserSet::edits(CUserSet &dialog)
{
    // Name, password, repeat, type, in the order of the page.
    return dialog.findChildren<QLineEdit *>();
}

QCheckBox *TestCUserSet::box(CUserSet &dialog, const QString &text)
{
    for (QCheckBox *check : dialog.findChildren<QCheckBox *>()) {
        if (check->text() == text)
            return check;
    }
    return nullptr;
}

void TestCUserSet::pressOk(CUserSet &dialog)
{
    // Returns after the first match, so OK is clicked once; the failure below is reached only when
    // no button has this text.
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("OK")) {
            button->click();
            return;
        }
    }
    QFAIL("no OK button");
}

void TestCUserSet::loadShowsTheAccount_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typeText");

    QTest::newRow("super user") << int(DT_USER_SUPER) << "Super Administrator Users";
    QTest::newRow("administrator") << int(DT_USER_ADMIN) << "Administrator Users";
    QTest::newRow("basic user") << int(DT_USER_BASIC) << "Basic Users";
    // A type outside the three above falls back to the basic text.
    QTest::newRow("unknown type") << 7 << "Basic Users";
}

void TestCUserSet::loadShowsTheAccount()
{
    QFETCH(int, type);
    QFETCH(QString, typeText);

    // Letters outside ASCII have to survive both the storage and the window title.
    const QString name = QString::fromUtf8("Zoë Østergård");
    const QString key = m_fx->addUser(name, type, OldPassword);
    // Edit shared, edit private, live, playback, edit views, administrator access.
    setFlags(key, { 0, 1, 1, 0, 1, 1 });

    CUserSet dialog(key);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("User Properties - ") + name);
    const QList<QLineEdit *> fields = edits(dialog);
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields[0]->text(), name);
    QVERIFY(!fields[0]->isEnabled());
    // No password is read back: both fields start empty and hide what is typed.
    for (QLineEdit *password : { fields[1], fields[2] }) {
        QVERIFY(password->text().isEmpty());
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // QLineEdit cuts text from setText() at this length too, so passwords the tests enter must
        // fit; NewPassword has 12 characters.
        QCOMPARE(password->maxLength(), 21);
    }
    QCOMPARE(fields[3]->text(), typeText);
    QVERIFY(!fields[3]->isEnabled());

    // From { 0, 1, 1, 0, 1, 1 }, live is index 2 and set, playback index 3 and clear, edit views
    // index 4 and set. Neighbours that differ reveal swapped flags.
    QVERIFY(box(dialog, "Live")->isChecked());
    QVERIFY(!box(dialog, "Playback")->isChecked());
    QVERIFY(box(dialog, "Edit views")->isChecked());
    QCheckBox *management = box(dialog, "Administrator Access");
    QVERIFY(management->isChecked());
    QVERIFY(!management->isEnabled());
    // The dialog is never shown here, so isVisible() would be false for every child. isVisibleTo()
    // asks whether the box would appear if the dialog did.
    QVERIFY(!box(dialog, "Edit shared views")->isVisibleTo(&dialog));
    QVERIFY(!box(dialog, "Edit private views")->isVisibleTo(&dialog));
}

void TestCUserSet::okPasswords_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    // An empty refusal means OK must succeed. The next two columns name a password that must log
    // in afterwards and one that must not; an empty last one skips that check.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("verifying");
    QTest::addColumn<QString>("failing");

    QTest::newRow("both empty keep the stored one") << ""
                                                    << ""
                                                    << "" << OldPassword << "";
    QTest::newRow("a new one replaces it")
        << NewPassword << NewPassword << "" << NewPassword << OldPassword;
    QTest::newRow("repeat only") << ""
                                 << "x"
                                 << "Password mismatch!" << OldPassword << "x";
    QTest::newRow("password only") << "x"
                                   << ""
                                   << "Password mismatch!" << OldPassword << "x";
    // Trimming would make "ab" and "ab " equal and store "ab"; the refusal shows that the raw
    // texts are compared.
    QTest::newRow("nothing trimmed") << "ab"
                                     << "ab "
                                     << "Password mismatch!" << OldPassword << "ab";
    // Trimmed, these would count as both empty and keep the old password. Two blanks must replace
    // it instead.
    QTest::newRow("blanks only are a password") << "  "
                                                << "  "
                                                << ""
                                                << "  " << OldPassword;
}

void TestCUserSet::okPasswords()
{
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    QFETCH(QString, refusal);
    QFETCH(QString, verifying);
    QFETCH(QString, failing);

    const DT_USER_INFO before = m_fx->user(m_keys["A"]);
    CUserSet dialog(m_keys["A"]);
    QSignalSpy changes(&dialog, &CUserSet::dataChange);
    dialog.show();
    edits(dialog)[1]->setText(password);
    edits(dialog)[2]->setText(repeat);
    // The answer is queued before OK is pressed, because a modal message box keeps click() from
    // returning until it is closed.
    TestSupport::ModalResponder responder;
    if (!refusal.isEmpty())
        responder.pressButton("OK");
    pressOk(dialog);

    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.pending(), 0);
    if (refusal.isEmpty()) {
        QCOMPARE(changes.count(), 1);
        QVERIFY(!dialog.isVisible());
    } else {
        QCOMPARE(responder.seen().size(), 1);
        QCOMPARE(responder.seen()[0].caption, QStringLiteral("Quillmar"));
        QCOMPARE(responder.seen()[0].text, refusal);
        QCOMPARE(changes.count(), 0);
        QVERIFY(dialog.isVisible());
        // A refusal comes before any write: the data layer is not even called.
        QCOMPARE(m_fx->logCount("SetUserInfo"), 0);
    }
    QVERIFY(m_fx->verifies("A", verifying));
    if (!failing.isEmpty())
        QVERIFY(!m_fx->verifies("A", failing));
    // Type and administrator access are never changed here.
    const DT_USER_INFO after = m_fx->user(m_keys["A"]);
    QCOMPARE(after.userType, before.userType);
    QCOMPARE(after.managementAccess, before.managementAccess);
}

void TestCUserSet::saveWritesTheFlagsOnly_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("untick");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<int>>("expected");

    // Flags in the order 452..457: edit shared, edit private, live, playback, edit views,
    // administrator access.
    const QList<int> mixed { 0, 1, 1, 1, 1, 0 };
    // Each row runs once per engine. init() looks at the tag prefix and the test body at the
    // engine column, so the two must agree.
    for (const QString engine : { "sqlite", "mariadb" }) {
        const QByteArray tag = engine.toUtf8() + ": ";
        QTest::newRow(tag + "nothing changed") << engine << QStringList() << mixed << mixed;
        // Edit views left alone: the hidden flags keep their stored values, even unlike it.
        QTest::newRow(tag + "live and playback off") << engine << QStringList { "Live", "Playback" }
                                                     << mixed << QList<int> { 0, 1, 0, 0, 1, 0 };
        // Clicking edit views off takes indexes 0, 1 and 4 to zero: { 0, 1, 1, 1, 1, 0 } becomes {
        // 0, 0, 1, 1, 0, 0 }, with live and playback untouched.
        QTest::newRow(tag + "edit views off clears the hidden two")
            << engine << QStringList { "Edit views" } << mixed << QList<int> { 0, 0, 1, 1, 0, 0 };
    }
    // The column lists boxes to click, and a click toggles. Edit views is stored as 0 here, so the
    // click ticks it and sets indexes 0 and 1 as well.
    QTest::newRow("sqlite: edit views on sets the hidden two")
        << "sqlite" << QStringList { "Edit views" } << QList<int> { 0, 0, 1, 1, 0, 1 }
        << QList<int> { 1, 1, 1, 1, 1, 1 };
}

void TestCUserSet::saveWritesTheFlagsOnly()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, untick);
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, expected);

    if (engine == QLatin1String("mariadb"))
        openDatabase(engine);
    if (!m_fx)
        return; // skipped or failed while opening
    setFlags(m_keys["B"], stored);
    // Built from the record as stored after setFlags(), with only the expected flags laid over it,
    // so that any other field the dialog alters shows up as a difference.
    DT_USER_INFO wanted = m_fx->user(m_keys["B"]);
    uint8_t *fields[] = { &wanted.editSharedViews, &wanted.editPrivateViews, &wanted.liveView,
        &wanted.playback, &wanted.editViews, &wanted.managementAccess };
    for (int i = 0; i < 6; ++i)
        *fields[i] = uint8_t(expected.at(i));

    CUserSet dialog(m_keys["B"]);
    QSignalSpy changes(&dialog, &CUserSet::dataChange);
    dialog.show();
    for (const QString &text : untick)
        box(dialog, text)->click();
    TestSupport::ModalResponder responder;
    pressOk(dialog);
    QCOMPARE(responder.seen().size(), 0);
    QCOMPARE(changes.count(), 1);

    // Every byte as read before, but for the flags the dialog changed.
    const DT_USER_INFO after = m_fx->user(m_keys["B"]);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&after), sizeof after).toHex(),
        QByteArray(reinterpret_cast<const char *>(&wanted), sizeof wanted).toHex());
    // The password fields were left empty, so saving flags must keep the old password working.
    QVERIFY(m_fx->verifies("B", OldPassword));
}

void TestCUserSet::failedWriteStaysOpen()
{
    // Only updates of the users table are made to fail, and this has to be in place before OK is
    // pressed.
    QVERIFY(m_fx->failWrites("users", "UPDATE"));
    CUserSet dialog(m_keys["A"]);
    QSignalSpy changes(&dialog, &CUserSet::dataChange);
    dialog.show();
    edits(dialog)[1]->setText(NewPassword);
    edits(dialog)[2]->setText(NewPassword);
    TestSupport::ModalResponder responder;
    // This box is answered with "Ok", while the password mismatch box takes "OK"; the spelling
    // differs between the dialog's messages.
    responder.pressButton("Ok");
    pressOk(dialog);
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen()[0].caption, QStringLiteral("Quillmar"));
    QCOMPARE(responder.seen()[0].text, QStringLiteral("Modify the user fails!"));
    QCOMPARE(responder.seen()[0].pressed, QStringLiteral("Ok"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(changes.count(), 0);
    QVERIFY(m_fx->verifies("A", OldPassword));

    // The same OK again once the database takes writes.
    QVERIFY(m_fx->allowWrites("users", "UPDATE"));
    // Nothing is typed again. The fields must still hold the new password after the failure, since
    // empty ones would succeed and keep the old one.
    pressOk(dialog);
    // Still one box, the earlier failure; the second attempt shows none.
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(changes.count(), 1);
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_fx->verifies("A", NewPassword));
}

void TestCUserSet::closingWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("window frame") << "close";
}

void TestCUserSet::closingWritesNothing()
{
    QFETCH(QString, how);

    CUserSet dialog(m_keys["A"]);
    QSignalSpy changes(&dialog, &CUserSet::dataChange);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Both a password and a flag are changed first, so that there is something closing could
    // wrongly save.
    edits(dialog)[1]->setText(NewPassword);
    edits(dialog)[2]->setText(NewPassword);
    box(dialog, "Live")->click();
    if (how == QLatin1String("Cancel")) {
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Cancel"))
                button->click();
        }
    } else if (how == QLatin1String("Escape")) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        dialog.close();
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_fx->logCount("SetUserInfo"), 0);
    QVERIFY(m_fx->verifies("A", OldPassword));
    // Accounts from addUser() start with live set, and the click above cleared it in the dialog
    // only.
    QCOMPARE(m_fx->user(m_keys["A"]).liveView, uint8_t(1));
}

void TestCUserSet::accountsOutOfSight_data()
{
    QTest::addColumn<QString>("loggedIn");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("refusal");

    // An administrator may open himself and basic users, but neither another administrator nor a
    // super user.
    QTest::newRow("administrator opens himself") << "A"
                                                 << "A" << true << "";
    QTest::newRow("administrator opens a basic user") << "A"
                                                      << "B" << true << "";
    QTest::newRow("administrator opens another administrator") << "A"
                                                               << "A2" << false << "No permission!";
    QTest::newRow("administrator opens a super user") << "A"
                                                      << "S" << false << "No permission!";
    QTest::newRow("super user opens an administrator") << "S"
                                                       << "A2" << true << "";
    // The name is missing from m_keys, so the test falls back to a key no account has. The message
    // differs from the one for a forbidden account.
    QTest::newRow("unknown key") << "S"
                                 << "nobody" << false << "Please input user name!";
}

void TestCUserSet::accountsOutOfSight()
{
    QFETCH(QString, loggedIn);
    QFETCH(QString, account);
    QFETCH(bool, shown);
    QFETCH(QString, refusal);

    // The dialog loads the account when it is constructed, so the login has to be set before that.
    logIn(loggedIn, loggedIn == QLatin1String("S") ? DT_USER_SUPER : DT_USER_ADMIN);
    const QString key = m_keys.value(account, QStringLiteral("no-such-key"));
    CUserSet dialog(key);
    QSignalSpy changes(&dialog, &CUserSet::dataChange);
    dialog.show();
    QCOMPARE(
        dialog.windowTitle(), QStringLiteral("User Properties - ") + (shown ? account : QString()));
    QCOMPARE(edits(dialog)[0]->text(), shown ? account : QString());
    // Nothing of the hidden account shows, not even its flags.
    QCOMPARE(box(dialog, "Live")->isChecked(), shown);

    // Matching passwords keep the mismatch rule out of the way, so a refusal can only come from
    // the account itself.
    edits(dialog)[1]->setText(NewPassword);
    edits(dialog)[2]->setText(NewPassword);
    TestSupport::ModalResponder responder;
    if (!refusal.isEmpty())
        responder.pressButton(refusal == QLatin1String("No permission!") ? "Ok" : "OK");
    pressOk(dialog);
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.pending(), 0);
    if (shown) {
        QCOMPARE(changes.count(), 1);
        QVERIFY(m_fx->verifies(account, NewPassword));
        return;
    }
    QCOMPARE(responder.seen()[0].text, refusal);
    QVERIFY(dialog.isVisible());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_fx->logCount("SetUserInfo"), 0);
    // The unknown key has no account whose password could be checked.
    if (m_keys.contains(account))
        QVERIFY(m_fx->verifies(account, OldPassword));
}

void TestCUserSet::screenshots()
{
    QVERIFY(UsersFixture::loadStyleSheet());
    // Handed to screenshot() as the fallback folder; it is deleted with its contents when the test
    // ends.
    QTemporaryDir fallback;
    CUserSet dialog(m_keys["A"]);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(
        !UsersFixture::screenshot(&dialog, "userset-information.png", fallback.path()).isEmpty());
    auto *tree = dialog.findChild<QTreeWidget *>();
    // Selecting the second entry of the tree must bring up the second page of the stack, which the
    // next check confirms before the picture is taken.
    tree->setCurrentItem(tree->topLevelItem(1));
    QCOMPARE(dialog.findChild<QStackedWidget *>(QStringLiteral("usWidget"))->currentIndex(), 1);
    // Runs the event loop briefly so that the new page can be laid out and painted.
    QTest::qWait(20);
    QVERIFY(!UsersFixture::screenshot(&dialog, "userset-access.png", fallback.path()).isEmpty());
    // A style sheet set on the application outlives the dialog, so it is removed again.
    qApp->setStyleSheet(QString());
}

ORVANE_TEST_MAIN(TestCUserSet)
#include "tst_cuserset.moc"
