// The user list editor on the real data layer and the real configuration service: the form's
// checks, what an add stores, duplicates, failed writes, who sees and may delete which account
// (the stored record decides, not the table), and the Editor cell.

#include "core/currentuser.h"
#include "core/tarvexglobals.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "service/cdeviceoperation.h"
#include "testmain.h"
#include "users/cuseredit.h"
#include "users/cuserset.h"
#include "usersfixture.h"
#include "window/management.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <cstring>

namespace {

// Given to the accounts openDatabase() makes. It differs from the passwords typed into the form,
// so a check against it concerns an account that was there before.
const QString Password = QStringLiteral("Pw-Osprey-42");

} // namespace

// A case normally finds an open database with four accounts and three channels, and the super user
// logged in. Rows for mariadb open theirs in the case body instead, so those cases must do that
// before they construct an editor or touch m_fx.
class TestCUserEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rolesAreTheTreesRoles();
    void formChecks_data();
    void formChecks();
    void duplicates_data();
    void duplicates();
    void addStoresTheAccount_data();
    void addStoresTheAccount();
    void failedAddLeavesNothing();
    void rowsByLoggedInUser_data();
    void rowsByLoggedInUser();
    void deleteRules_data();
    void deleteRules();
    void failedDeleteKeepsTheTable();
    void editorOpensThePropertiesDialog();

private:
    void openDatabase(const QString &engine);
    static void logIn(const QString &name);
    static QTableWidget *table(CUserEdit &editor);
    static QStringList names(CUserEdit &editor);
    static int rowOf(CUserEdit &editor, const QString &name);
    static void clickCell(CUserEdit &editor, int row, int column);
    // Fills the form and presses "Add User".
    static void add(CUserEdit &editor, const QString &name, const QString &password,
        const QString &confirmation, bool administrator = false);
    static QList<QLineEdit *> fields(CUserEdit &editor);

    std::unique_ptr<UsersFixture> m_fx;
    // Account name to the key addUser() gave it. The keys belong to one database, so
    // openDatabase() refills the table each time.
    QHash<QString, QString> m_keys;
    // Keys of the three channels. Their number is also how many rights records an account owns,
    // which the delete checks count on.
    QStringList m_channels;
};

void TestCUserEdit::init()
{
    // A case without data rows has a null tag, which becomes an empty array and passes. Tags of
    // mariadb rows must start with exactly this word; otherwise the default database is opened
    // here and a second one in the case body.
    if (!QByteArray(QTest::currentDataTag()).startsWith("mariadb"))
        openDatabase(QString());
}

void TestCUserEdit::openDatabase(const QString &engine)
{
    m_fx = UsersFixture::openForCase(engine);
    if (!m_fx)
        return;
    m_keys.clear();
    // The channels come before the accounts, because adding an account also creates its rights on
    // the channels that exist by then.
    m_channels = m_fx->addChannels(3);
    // Made as the console makes them, with their rights and view groups.
    const std::pair<const char *, int> accounts[] = { { "S", DT_USER_SUPER },
        { "A", DT_USER_ADMIN }, { "A2", DT_USER_ADMIN }, { "Bob", DT_USER_BASIC } };
    for (const auto &[name, type] : accounts) {
        DT_USER_INFO user {};
        DtText::set(user.name, QString::fromLatin1(name));
        DtText::set(user.password, Password);
        user.userType = type;
        // Zero means success. The record starts zeroed and addUser() writes the new key into it,
        // which is why the key can be read from the same record on the next line.
        QCOMPARE(CDeviceOperation().addUser(&user), 0);
        m_keys.insert(name, DtText::get(user.guid));
    }
    logIn("S");
    // Drops the writes made by this set-up, so that a later log count of 0 speaks for the case
    // alone.
    m_fx->clearLog();
}

void TestCUserEdit::cleanup()
{
    // Comes before the early return, so the login is reset even when no database was opened.
    logIn(QString());
    if (!m_fx)
        return;
    // Besides the common password this names the one failedAddLeavesNothing() types for an account
    // that must not be stored.
    const QString problem = m_fx->finish({ Password, QStringLiteral("Pw-Wren-17") });
    m_fx.reset();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The type follows from the name: empty means nobody, "S" the super user, and any other name an
// administrator. Passing "Bob" would therefore log him in as an administrator.
void TestCUserEdit::logIn(const QString &name)
{
    currentUserName = name;
    currentUserType = name.isEmpty() ? 0
        : name == QLatin1String("S") ? DT_USER_SUPER
                                     : DT_USER_ADMIN;
}

QTableWidget *TestCUserEdit::table(CUserEdit &editor)
{
    return editor.findChild<QTableWidget *>(QStringLiteral("trUserList"));
}

// Reads the first column from top to bottom, so comparing the result checks the order of the rows
// as well as their content.
QStringList TestCUserEdit::names(CUserEdit &editor)
{
    QStringList shown;
    for (int row = 0; row < table(editor)->rowCount(); ++row)
        shown << table(editor)->item(row, 0)->text();
    return shown;
}

// Gives -1 when the name is not listed, which the delete cases use as proof that a row is gone.
int TestCUserEdit::rowOf(CUserEdit &editor, const QString &name)
{
    return int(names(editor).indexOf(name));
}

void TestCUserEdit::clickCell(CUserEdit &editor, int row, int column)
{
    QTableWidget *users = table(editor);
    QTableWidgetItem *item = users->item(row, column);
    // The click goes to a position in the viewport, so the cell has to be scrolled into view
    // first. Callers show the editor and wait for the window beforehand, or the cell would have no
    // dependable position.
    users->scrollToItem(item);
    QTest::mouseClick(users->viewport(), Qt::LeftButton, {}, users->visualItemRect(item).center());
}

// The order matters to the callers: 0 is the name, 1 the password, 2 the confirmation.
QList<QLineEdit *> TestCUserEdit::fields(CUserEdit &editor)
{
    return editor.findChildren<QLineEdit *>();
}

void TestCUserEdit::add(CUserEdit &editor, const QString &name, const QString &password,
    const QString &confirmation, bool administrator)
{
    const QList<QLineEdit *> edits = fields(editor);
    edits[0]->setText(name);
    edits[1]->setText(password);
    edits[2]->setText(confirmation);
    // The choice of account type is made by the radio button's text. The message that follows
    // opens inside the click at the end, so callers queue their answer with the responder before
    // calling this.
    for (QRadioButton *radio : editor.findChildren<QRadioButton *>()) {
        if (radio->text() == (administrator ? "Administrator Users" : "Basic Users"))
            radio->setChecked(true);
    }
    editor.findChild<QPushButton *>(QStringLiteral("btnAddBasicUser"))->click();
}

// The two classes define these item roles separately, yet the numbers have to agree: a key or type
// stored under one must be found under the other. Changing either enum alone fails here.
void TestCUserEdit::rolesAreTheTreesRoles()
{
    QCOMPARE(int(CUserEdit::KeyRole), int(Management::KeyRole));
    QCOMPARE(int(CUserEdit::TypeRole), int(Management::ValueRole));
}

void TestCUserEdit::formChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");

    QTest::newRow("no name") << ""
                             << "pw"
                             << "pw"
                             << "Please input user name!";
    QTest::newRow("blanks for a name") << "   "
                                       << "pw"
                                       << "pw"
                                       << "Please input user name!";
    QTest::newRow("no password") << "Cara"
                                 << ""
                                 << "pw"
                                 << "Please input password!";
    QTest::newRow("blanks for a password") << "Cara"
                                           << "  "
                                           << "  "
                                           << "Please input password!";
    // The password and its confirmation differ here too, yet the message asks for a password: the
    // check for empty fields comes before the comparison.
    QTest::newRow("no confirmation") << "Cara"
                                     << "pw"
                                     << ""
                                     << "Please input password!";
    QTest::newRow("mismatch") << "Cara"
                              << "ab"
                              << "abc"
                              << "Password mismatch!";
}

void TestCUserEdit::formChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);

    CUserEdit editor;
    const int usersBefore = m_fx->rowCount("users");
    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    add(editor, name, password, confirmation);
    QCOMPARE(responder.unexpected(), 0);
    // Exactly one message: the first failed check ends the add, without a second box for another
    // field.
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen()[0].caption, QStringLiteral("Quillmar"));
    QCOMPARE(responder.seen()[0].text, message);
    QCOMPARE(m_fx->rowCount("users"), usersBefore);
    // The row count alone would miss a write that changed nothing. The log shows that the refused
    // form did not even reach the write call.
    QCOMPARE(m_fx->logCount("SetUserInfo"), 0);
    // A refused form keeps what was typed.
    QCOMPARE(fields(editor)[0]->text(), name);
}

void TestCUserEdit::duplicates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("added");

    // Names are compared exactly, so only the identical spelling counts as a duplicate; a change
    // of case or a trailing blank makes a separate account.
    QTest::newRow("the same name") << "Bob" << false;
    QTest::newRow("another case") << "bob" << true;
    QTest::newRow("a trailing blank") << "Bob " << true;
}

void TestCUserEdit::duplicates()
{
    QFETCH(QString, name);
    QFETCH(bool, added);

    CUserEdit editor;
    const int usersBefore = m_fx->rowCount("users");
    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    add(editor, name, "pw", "pw");
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen()[0].text,
        added ? QStringLiteral("Add user successfully")
              : QStringLiteral("The user already exists!"));
    // With four accounts to begin with, "bob" leads to five rows and the repeated "Bob" stays at
    // four.
    QCOMPARE(m_fx->rowCount("users"), usersBefore + (added ? 1 : 0));
    // Holds in both outcomes: a refused name is still listed once from before, and an added one
    // appears once. The comparison is exact, so "Bob" is not counted for "bob".
    QCOMPARE(names(editor).count(name), 1);
    // Cleared either way.
    for (QLineEdit *edit : fields(editor))
        QVERIFY(edit->text().isEmpty());
}

void TestCUserEdit::addStoresTheAccount_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("mariadb") << "mariadb";
}

void TestCUserEdit::addStoresTheAccount()
{
    QFETCH(QString, engine);
    // init() left this row without a database, so it is opened here, ahead of the editor that
    // reads it.
    if (engine == QLatin1String("mariadb"))
        openDatabase(engine);
    if (!m_fx)
        return;

    CUserEdit editor;
    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    // Trimmed for the checks only: the account keeps the trailing blank.
    add(editor, "Cara", "ab ", "ab", true);
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen()[0].text, QStringLiteral("Add user successfully"));

    DT_USER_INFO stored {};
    // If no account matches, the record stays zeroed and the check for an empty key below fails.
    for (const DT_USER_INFO &user : m_fx->users()) {
        if (DtText::get(user.name) == QLatin1String("Cara"))
            stored = user;
    }
    const QString key = DtText::get(stored.guid);
    QVERIFY(!key.isEmpty());
    QCOMPARE(stored.userType, int32_t(DT_USER_ADMIN));
    // A new account refers to itself for its access rights.
    QCOMPARE(DtText::get(stored.accessGuid), key);
    const uint8_t flags[] = { stored.editSharedViews, stored.editPrivateViews, stored.liveView,
        stored.playback, stored.editViews, stored.managementAccess };
    for (uint8_t flag : flags)
        QCOMPARE(flag, uint8_t(1));
    // Checked from both sides: the password with its blank is accepted and the trimmed one is not,
    // so nothing trimmed it on the way to the database.
    QVERIFY(m_fx->verifies("Cara", "ab "));
    QVERIFY(!m_fx->verifies("Cara", "ab"));

    // Full rights on every channel: the 19 bytes from camera access to alarms all set.
    QStringList channels;
    for (const DT_USER_CHANNEL_RIGHTS &rights : m_fx->rights()) {
        // The list holds the rights of all accounts, including the four made in the set-up.
        if (DtText::get(rights.userGuid) != key)
            continue;
        channels << DtText::get(rights.channelGuid);
        const auto *bytes = reinterpret_cast<const uint8_t *>(&rights);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes)
                         + offsetof(DT_USER_CHANNEL_RIGHTS, cameraAccess),
                     19),
            QByteArray(19, '\1'));
    }
    // The order of the records is not part of the rule, so both lists are sorted. A channel that
    // is missing or stored twice still shows up as a difference.
    channels.sort();
    QStringList expected = m_channels;
    expected.sort();
    QCOMPARE(channels, expected);
    QCOMPARE(m_fx->viewGroups(key), QStringList { "Private" });

    // The new row carries key and type; the form is empty again.
    const int row = rowOf(editor, "Cara");
    QVERIFY(row >= 0);
    QCOMPARE(table(editor)->item(row, 0)->data(CUserEdit::KeyRole).toString(), key);
    QCOMPARE(table(editor)->item(row, 0)->data(CUserEdit::TypeRole).toInt(), int(DT_USER_ADMIN));
    for (QLineEdit *edit : fields(editor))
        QVERIFY(edit->text().isEmpty());
}

void TestCUserEdit::failedAddLeavesNothing()
{
    CUserEdit editor;
    // Armed once the editor has been built, so that only the add meets the refused insert.
    QVERIFY(m_fx->failWrites("users", "INSERT"));
    const int usersBefore = m_fx->rowCount("users");
    const int rightsBefore = m_fx->rowCount("channel_rights");
    const QStringList shownBefore = names(editor);
    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    add(editor, "Cara", "Pw-Wren-17", "Pw-Wren-17");
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen()[0].text, QStringLiteral("Add user failure"));
    QVERIFY(!m_fx->verifies("Cara", "Pw-Wren-17"));
    QCOMPARE(m_fx->rowCount("users"), usersBefore);
    // The rights are counted too: an add that stored them but not the account would leave records
    // without an owner.
    QCOMPARE(m_fx->rowCount("channel_rights"), rightsBefore);
    QCOMPARE(names(editor), shownBefore);
    for (QLineEdit *edit : fields(editor))
        QVERIFY(edit->text().isEmpty());
}

void TestCUserEdit::rowsByLoggedInUser_data()
{
    QTest::addColumn<QString>("loggedIn");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("administratorOffered");

    QTest::newRow("super user") << "S" << QStringList { "S", "A", "A2", "Bob" } << true;
    // The other administrator and the super user are missing from the list, and the form does not
    // offer the administrator type either.
    QTest::newRow("administrator") << "A" << QStringList { "A", "Bob" } << false;
}

void TestCUserEdit::rowsByLoggedInUser()
{
    QFETCH(QString, loggedIn);
    QFETCH(QStringList, shown);
    QFETCH(bool, administratorOffered);

    // Must come before the editor is constructed, which fills its table for whoever is logged in
    // at that time.
    logIn(loggedIn);
    CUserEdit editor;
    QCOMPARE(names(editor), shown);
    const QHash<QString, QString> icons
        = { { "S", "25-1.png" }, { "A", "27.png" }, { "A2", "27.png" }, { "Bob", "25.png" } };
    QTableWidget *users = table(editor);
    for (int row = 0; row < users->rowCount(); ++row) {
        const QString name = users->item(row, 0)->text();
        QCOMPARE(users->item(row, 0)->data(CUserEdit::KeyRole).toString(), m_keys.value(name));
        QCOMPARE(users->item(row, 1)->text(), QStringLiteral("Editor"));
        QCOMPARE(users->item(row, 2)->text(), QStringLiteral("Delete"));
        // The exact flag value means the cells can be neither selected nor edited in place; the
        // Editor and Delete cells react to clicks only.
        for (int column = 0; column < 3; ++column)
            QCOMPARE(users->item(row, column)->flags(), Qt::ItemIsEnabled);
        const QImage expected(
            Tarvex::programFile(QStringLiteral("/Skin/Management/tree/") + icons.value(name)));
        QVERIFY(!expected.isNull());
        QCOMPARE(users->item(row, 0)
                     ->icon()
                     .pixmap(expected.size())
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32),
            expected.convertToFormat(QImage::Format_ARGB32));
    }
    QRadioButton *administrator = nullptr;
    for (QRadioButton *radio : editor.findChildren<QRadioButton *>()) {
        if (radio->text() == QLatin1String("Administrator Users"))
            administrator = radio;
    }
    // The button has to be there for both logins; for an administrator it is disabled, not
    // removed.
    QVERIFY(administrator);
    QCOMPARE(administrator->isEnabled(), administratorOffered);
}

void TestCUserEdit::deleteRules_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("loggedIn");
    QTest::addColumn<QString>("row");
    // The key the row is made to carry, when it is not the row's own.
    QTest::addColumn<QString>("forgedKey");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("deleted");

    const QStringList yes { "Yes" };
    const QStringList ok { "Ok" };
    // The one rule that needs real removal in both engines runs twice. The engine name leads the
    // tag because init() decides by it whether to open the default database.
    for (const QString engine : { "sqlite", "mariadb" }) {
        const QByteArray tag = engine.toUtf8() + ": ";
        QTest::newRow(tag + "super user deletes an administrator, Yes")
            << engine << "S"
            << "A"
            << "" << yes << QStringList { "Delete this user?" } << true;
    }
    QTest::newRow("super user deletes a basic user, No")
        << "sqlite"
        << "S"
        << "Bob"
        << "" << QStringList { "No" } << QStringList { "Delete this user?" } << false;
    // The super user gets a message of his own here, while an administrator on his own row is told
    // he has no permission.
    QTest::newRow("super user's own kind")
        << "sqlite"
        << "S"
        << "S"
        << "" << ok << QStringList { "Super users can not delete!" } << false;
    QTest::newRow("administrator's own row")
        << "sqlite"
        << "A"
        << "A"
        << "" << ok << QStringList { "No permission!" } << false;
    QTest::newRow("administrator deletes a basic user")
        << "sqlite"
        << "A"
        << "Bob"
        << "" << yes << QStringList { "Delete this user?" } << true;
    // The table says basic user; the stored account is a super user.
    QTest::newRow("administrator, a basic row with a super user's key")
        << "sqlite"
        << "A"
        << "Bob"
        << "S" << ok << QStringList { "No permission!" } << false;
    QTest::newRow("administrator, a basic row with another administrator's key")
        << "sqlite"
        << "A"
        << "Bob"
        << "A2" << ok << QStringList { "No permission!" } << false;
    QTest::newRow("administrator, a basic row with an unknown key")
        << "sqlite"
        << "A"
        << "Bob"
        << "no-such-key" << ok << QStringList { "No permission!" } << false;
}

void TestCUserEdit::deleteRules()
{
    QFETCH(QString, engine);
    QFETCH(QString, loggedIn);
    QFETCH(QString, row);
    QFETCH(QString, forgedKey);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, deleted);

    if (engine == QLatin1String("mariadb"))
        openDatabase(engine);
    if (!m_fx)
        return;
    logIn(loggedIn);
    CUserEdit editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const int index = rowOf(editor, row);
    QVERIFY(index >= 0);
    // With no forged key the row keeps its own. Otherwise the name is looked up among the
    // accounts, and if it is unknown the text itself becomes the key: "A2" turns into A2's key,
    // while "no-such-key" is used as it stands.
    const QString target
        = forgedKey.isEmpty() ? m_keys.value(row) : m_keys.value(forgedKey, forgedKey);
    // Changes only the key behind the cell; name and type still say what they did. The delete must
    // therefore judge by the account stored under the key.
    table(editor)->item(index, 0)->setData(CUserEdit::KeyRole, target);
    const int usersBefore = m_fx->rowCount("users");
    const int rightsBefore = m_fx->rowCount("channel_rights");
    const int groupsBefore = m_fx->rowCount("view_groups");
    m_fx->clearLog();

    TestSupport::ModalResponder responder;
    // One answer per expected box, queued before the click that opens the first.
    for (const QString &answer : answers)
        responder.pressButton(answer);
    clickCell(editor, index, 2);
    QVERIFY(responder.waitUntilAnswered());
    QCOMPARE(responder.unexpected(), 0);
    QStringList seen;
    for (const auto &box : responder.seen()) {
        seen << box.text;
        QCOMPARE(box.caption, QStringLiteral("Quillmar"));
    }
    QCOMPARE(seen, texts);

    if (deleted) {
        // A delete takes everything the account owned: one account row, its three rights records
        // and its one view group.
        QCOMPARE(m_fx->rowCount("users"), usersBefore - 1);
        QVERIFY(m_fx->user(target).guid[0] == 0);
        QCOMPARE(m_fx->rowCount("channel_rights"), rightsBefore - m_channels.size());
        QVERIFY(m_fx->viewGroups(target).isEmpty());
        QCOMPARE(m_fx->rowCount("view_groups"), groupsBefore - 1);
        QCOMPARE(rowOf(editor, row), -1);
    } else {
        // A refusal, or the answer No, has to stop before the write call, not merely leave the
        // counts as they were.
        QCOMPARE(m_fx->logCount("SetUserInfo"), 0);
        QCOMPARE(m_fx->rowCount("users"), usersBefore);
        QCOMPARE(m_fx->rowCount("channel_rights"), rightsBefore);
        QCOMPARE(m_fx->rowCount("view_groups"), groupsBefore);
        QVERIFY(rowOf(editor, row) >= 0);
    }
}

void TestCUserEdit::failedDeleteKeepsTheTable()
{
    CUserEdit editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(m_fx->failWrites("users", "DELETE"));
    const QStringList shownBefore = names(editor);
    const int rightsBefore = m_fx->rowCount("channel_rights");
    TestSupport::ModalResponder responder;
    // Two boxes are expected in this order: the question, then the report of the failure.
    responder.pressButton("Yes");
    responder.pressButton("OK");
    clickCell(editor, rowOf(editor, "A"), 2);
    QVERIFY(responder.waitUntilAnswered());
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), 2);
    QCOMPARE(responder.seen()[1].text, QStringLiteral("Remove user failed!"));
    QCOMPARE(names(editor), shownBefore);
    // The rights survive together with the account, so a failed delete does not leave an
    // administrator stripped of his cameras.
    QCOMPARE(m_fx->rowCount("channel_rights"), rightsBefore);
    QVERIFY(m_fx->verifies("A", Password));
}

void TestCUserEdit::editorOpensThePropertiesDialog()
{
    CUserEdit editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    TestSupport::ModalResponder responder;
    QString opened;
    // Runs while the dialog is open and the click on the Editor cell is still being handled.
    // Closing the dialog at the end is what lets the editor carry on and reload its list.
    responder.handleWith([&](QWidget *modal) {
        opened = modal->windowTitle();
        QVERIFY(qobject_cast<CUserSet *>(modal));
        QVERIFY(!modal->parentWidget());
        // An account made while the dialog is open shows once it closes.
        m_fx->addUser("Dora", DT_USER_BASIC, Password);
        modal->close();
    });
    clickCell(editor, rowOf(editor, "Bob"), 1);
    QVERIFY(responder.waitUntilAnswered());
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(opened, QStringLiteral("User Properties - Bob"));
    QVERIFY(rowOf(editor, "Dora") >= 0);
}

ORVANE_TEST_MAIN(TestCUserEdit)
#include "tst_cuseredit.moc"
