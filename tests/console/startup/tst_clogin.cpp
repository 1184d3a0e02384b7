/*
 * Drives the login dialog with simulated input against a real database and checks what it shows,
 * stores and reports. Each case builds a Fixture, adds the users and remembered names it needs,
 * and only then makes the dialog, because the dialog's mode and name list depend on them. The
 * input then goes through fill and press, which choose fields and button by the dialog's current
 * mode. Results are read from the dialog, the current-user globals, the database and the
 * configuration file. The Fixture is declared before the dialog so that it outlives it.
 */
#include "startup/clogin.h"

#include "core/currentuser.h"
#include "csysteminfo.h"
#include "service/cdeviceoperation.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <cstring>

namespace {

// A fresh SQLite database in a temporary data root, and a configuration file of its own.
class Fixture
{
public:
    explicit Fixture(const char *engine = "")
    {
        // The data layer is one shared instance, which the other helpers fetch again through
        // GetInstence. It is set up here and destroyed with the fixture, so only one fixture can
        // exist at a time.
        CSystemInfo *system = CSystemInfo::CreateInstence();
        system->SetEngine(engine);
        system->ConnectDatabase("", 0, "", "", "velmora");
        system->LoadSystemInfo();
        // These globals outlive a case. Without the reset, a user left from an earlier login could
        // satisfy or spoil the checks of the next one.
        currentUserKey.clear();
        currentUserName.clear();
        currentUserType = 0;
    }
    ~Fixture() { CSystemInfo::DestroyInstence(); }

    QString configPath() const { return root.filePath(QStringLiteral("TarvexConfig.ini")); }

    // Adds a user directly; returns its key.
    QString addUser(const QString &name, const QString &password, int type)
    {
        DT_USER_INFO user;
        std::memset(&user, 0, sizeof user);
        // The record goes straight to the data layer, past the service's addUser, so the key has
        // to be made here.
        CSystemInfo::GetGuid(user.guid, sizeof user.guid);
        DtText::set(user.name, name);
        DtText::set(user.password, password);
        user.userType = type;
        CSystemInfo::GetInstence()->SetUserInfo(DT_REQ_USER_ADD, &user, 1);
        return DtText::get(user.guid);
    }

    int userCount() const
    {
        DT_USER_INFO_LIST *users
            = CSystemInfo::GetInstence()->GetUserInfo(DT_REQ_USER_GET_ALL, nullptr, 0, false);
        // The count is read before the list is released, and a null list counts as no users.
        const int count = users ? users->count : 0;
        CSystemInfo::GetInstence()->ReleaseUserInfo(users);
        return count;
    }

    void remember(const QStringList &names)
    {
        // The settings object is local: its destructor writes pending changes, so the file is
        // complete before a dialog is opened on it.
        QSettings settings(configPath(), QSettings::IniFormat);
        settings.beginWriteArray(QStringLiteral("UserName"));
        for (int i = 0; i < names.size(); ++i) {
            // The index is 0-based here but 1-based in the file, so the first name is stored as
            // "1/Name".
            settings.setArrayIndex(i);
            settings.setValue(QStringLiteral("Name"), names.at(i));
        }
        settings.endArray();
    }

    QStringList remembered() const
    {
        QSettings settings(configPath(), QSettings::IniFormat);
        QStringList names;
        // Returns the stored size of the array. Elements left in the file beyond that size are not
        // seen here, which is why rememberedKeys looks at the raw keys.
        const int size = settings.beginReadArray(QStringLiteral("UserName"));
        for (int i = 0; i < size; ++i) {
            settings.setArrayIndex(i);
            names << settings.value(QStringLiteral("Name")).toString();
        }
        settings.endArray();
        return names;
    }

    // The element keys of the array as written in the file ("1/Name", ...), whatever its size
    // says.
    QStringList rememberedKeys() const
    {
        QSettings settings(configPath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("UserName"));
        QStringList keys = settings.allKeys();
        keys.removeAll(QStringLiteral("size"));
        // The order is by text, which equals the numeric order up to nine names; "10/Name" would
        // come before "2/Name".
        keys.sort();
        return keys;
    }

    // As a member it is destroyed after the destructor's body, so the database instance is gone
    // before its data root is.
    TestSupport::TempDataRoot root;
};

// Finds an input by object name, so the dialog must keep these names. The result is null when
// there is none, and the callers use it unchecked.
QLineEdit *field(CLogin &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(QLatin1String(name));
}

// Finds a button by its exact visible text and gives null when none has it. The text differs by
// mode, so this also tells the modes apart.
QPushButton *button(CLogin &dialog, const QString &text)
{
    const auto buttons = dialog.findChildren<QPushButton *>();
    for (QPushButton *candidate : buttons) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Fills the dialog's fields; the name goes to the list or to the first-run field.
void fill(CLogin &dialog, const QString &name, const QString &password, const QString &confirm)
{
    if (dialog.isFirstRun())
        field(dialog, "firstRunName")->setText(name);
    else
        dialog.findChild<QComboBox *>(QStringLiteral("userName"))->setEditText(name);
    field(dialog, "password")->setText(password);
    field(dialog, "confirmPassword")->setText(confirm);
}

// Clicks the Login (or Add) button and gives back the boxes the dialog showed meanwhile.
QStringList press(CLogin &dialog, int expectedBoxes)
{
    // The answers are queued before the click, because a modal box holds up the click call until
    // it is closed.
    TestSupport::ModalResponder responder;
    for (int i = 0; i < expectedBoxes; ++i)
        responder.pressButton(QStringLiteral("OK"));
    QPushButton *login
        = button(dialog, dialog.isFirstRun() ? QStringLiteral("Add") : QStringLiteral("Login"));
    // A missing button gives a marker text, so the caller's comparison fails with a readable
    // message.
    if (!login)
        return { QStringLiteral("<no login button>") };
    QTest::mouseClick(login, Qt::LeftButton);
    QStringList boxes;
    // A box with another caption is replaced by a marker, so callers check the caption simply by
    // comparing texts.
    for (const auto &seen : responder.seen())
        boxes << (seen.caption == QStringLiteral("Quillmar") ? seen.text
                                                             : QStringLiteral("<caption>"));
    return boxes;
}

} // namespace

class TestCLogin : public QObject
{
    Q_OBJECT
private slots:
    void modeFollowsTheUserTable_data();
    void modeFollowsTheUserTable();
    void validationKeepsTheDialogOpen_data();
    void validationKeepsTheDialogOpen();
    void firstRunAddsASuperUser();
    void unreadableDatabaseOffersFirstRunThatFails();
    void cancelCreatesNothing();
    void loginOutcomes_data();
    void loginOutcomes();
    void firstOfTwoEqualAccountsIsTaken();
    void rememberedNames_data();
    void rememberedNames();
};

void TestCLogin::modeFollowsTheUserTable_data()
{
    QTest::addColumn<bool>("withUser");
    QTest::newRow("empty database: first run") << false;
    QTest::newRow("a user: login") << true;
}

void TestCLogin::modeFollowsTheUserTable()
{
    QFETCH(bool, withUser);
    Fixture fixture;
    if (withUser)
        fixture.addUser(QStringLiteral("root"), QStringLiteral("pw"), DT_USER_SUPER);
    CLogin dialog(nullptr, fixture.configPath());
    // A child widget counts as visible only once its window is shown, so the visibility checks
    // below need this.
    dialog.show();
    QCOMPARE(dialog.isFirstRun(), !withUser);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Login to Management Application"));
    QVERIFY(button(dialog, withUser ? QStringLiteral("Login") : QStringLiteral("Add")));
    QCOMPARE(field(dialog, "confirmPassword")->isVisible(), !withUser);
    QCOMPARE(field(dialog, "firstRunName")->isVisible(), !withUser);
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("userName"))->isVisible(), withUser);
    QCOMPARE(dialog.styleSheet(),
        withUser ? QStringLiteral("CLogin{min-height:200;max-height:200;}")
                 : QStringLiteral("CLogin{min-height:250;max-height:250;}"));
    // The length limit is the same for every text input, including the editable name list checked
    // next.
    for (const char *name : { "firstRunName", "password", "confirmPassword" })
        QCOMPARE(field(dialog, name)->maxLength(), 21);
    QCOMPARE(
        dialog.findChild<QComboBox *>(QStringLiteral("userName"))->lineEdit()->maxLength(), 21);
    QCOMPARE(field(dialog, "password")->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.findChild<QCheckBox *>()->focusPolicy(), Qt::NoFocus);
}

void TestCLogin::validationKeepsTheDialogOpen_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("text");
    QTest::newRow("login, no name") << false << ""
                                    << "pw"
                                    << ""
                                    << "Please input user name!";
    QTest::newRow("login, no password") << false << "root"
                                        << ""
                                        << ""
                                        << "Please input password!";
    QTest::newRow("first run, no name") << true << ""
                                        << "pw"
                                        << "pw"
                                        << "Please input user name!";
    // The two entries also differ here, so the row shows that the missing password is reported
    // before the mismatch. The next row does the same for a missing confirmation.
    QTest::newRow("first run, no password") << true << "root"
                                            << ""
                                            << "pw"
                                            << "Please input password!";
    QTest::newRow("first run, no confirmation") << true << "root"
                                                << "pw"
                                                << ""
                                                << "Please input Confirm password!";
    // The entries differ only in case, so the comparison has to be case-sensitive.
    QTest::newRow("first run, mismatch") << true << "root"
                                         << "pw"
                                         << "pW"
                                         << "Password mismatch!";
}

void TestCLogin::validationKeepsTheDialogOpen()
{
    QFETCH(bool, firstRun);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, text);
    Fixture fixture;
    // One stored user is enough to put the dialog in login mode; without one it opens as first
    // run.
    if (!firstRun)
        fixture.addUser(QStringLiteral("root"), QStringLiteral("pw"), DT_USER_SUPER);
    CLogin dialog(nullptr, fixture.configPath());
    dialog.show();
    fill(dialog, name, password, confirm);
    QCOMPARE(press(dialog, 1), QStringList { text });
    QVERIFY(dialog.isVisible());
    // A cancelled dialog also has the result 0, so it is the visibility check above that shows the
    // dialog was not closed.
    QCOMPARE(dialog.result(), 0);
    // What was typed is kept, so the user can correct one field without entering the others again.
    QCOMPARE(field(dialog, "password")->text(), password);
    QCOMPARE(fixture.userCount(), firstRun ? 0 : 1);
}

void TestCLogin::firstRunAddsASuperUser()
{
    Fixture fixture;
    CLogin dialog(nullptr, fixture.configPath());
    dialog.show();
    QVERIFY(dialog.isFirstRun());
    fill(dialog, QStringLiteral("Jürgen"), QStringLiteral("geheim"), QStringLiteral("geheim"));
    QCOMPARE(press(dialog, 0), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    // The name holds a letter outside ASCII, so this also checks that the dialog stored it in the
    // encoding the data layer is asked with.
    QCOMPARE(CSystemInfo::GetInstence()->VerifyUser("Jürgen", "geheim", &user), 1);
    QCOMPARE(user.userType, int(DT_USER_SUPER));
    QCOMPARE(fixture.userCount(), 1);
    QCOMPARE(currentUserKey, DtText::get(user.guid));
    QCOMPARE(currentUserName, QStringLiteral("Jürgen"));
    QCOMPARE(currentUserType, int(DT_USER_SUPER));
    // Nothing was remembered before, so "Save Username" started unchecked: nothing is stored.
    QCOMPARE(fixture.remembered(), QStringList());
}

void TestCLogin::unreadableDatabaseOffersFirstRunThatFails()
{
    // With an unusable engine no users can be read, which looks the same to the dialog as an empty
    // table. It therefore offers first run, and the failure shows only when the account is added.
    Fixture fixture("no-such-engine");
    CLogin dialog(nullptr, fixture.configPath());
    dialog.show();
    QVERIFY(dialog.isFirstRun());
    fill(dialog, QStringLiteral("root"), QStringLiteral("pw"), QStringLiteral("pw"));
    QCOMPARE(press(dialog, 1), QStringList { QStringLiteral("Add user failure") });
    QVERIFY(dialog.isVisible());
    QCOMPARE(currentUserType, 0);
    QVERIFY(fixture.remembered().isEmpty());
}

void TestCLogin::cancelCreatesNothing()
{
    Fixture fixture;
    CLogin dialog(nullptr, fixture.configPath());
    dialog.show();
    // The input is complete and valid, so only the Cancel button keeps the account from being
    // created.
    fill(dialog, QStringLiteral("root"), QStringLiteral("pw"), QStringLiteral("pw"));
    QTest::mouseClick(button(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(fixture.userCount(), 0);
}

void TestCLogin::loginOutcomes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("box");
    // The type expected in currentUserType afterwards. 0 means that nobody is logged in, so the
    // basic user has 0 in spite of the right password.
    QTest::addColumn<int>("type");
    const QString failed = QStringLiteral("Failed to login.Check your user name and password.");
    QTest::newRow("super user") << "root"
                                << "rootpw"
                                << "" << 1;
    QTest::newRow("administrator") << "admin"
                                   << "adminpw"
                                   << "" << 2;
    QTest::newRow("basic user, right password") << "basic"
                                                << "basicpw"
                                                << "Basic users can not login." << 0;
    // The password is the administrator's: name and password have to belong to the same account.
    QTest::newRow("right name, wrong password") << "root"
                                                << "adminpw" << failed << 0;
    QTest::newRow("password in other case") << "root"
                                            << "ROOTPW" << failed << 0;
    QTest::newRow("name in other case") << "Root"
                                        << "rootpw" << failed << 0;
    QTest::newRow("unknown name") << "nobody"
                                  << "rootpw" << failed << 0;
}

void TestCLogin::loginOutcomes()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, box);
    QFETCH(int, type);
    Fixture fixture;
    const QString rootKey
        = fixture.addUser(QStringLiteral("root"), QStringLiteral("rootpw"), DT_USER_SUPER);
    const QString adminKey
        = fixture.addUser(QStringLiteral("admin"), QStringLiteral("adminpw"), DT_USER_ADMIN);
    fixture.addUser(QStringLiteral("basic"), QStringLiteral("basicpw"), DT_USER_BASIC);
    CLogin dialog(nullptr, fixture.configPath());
    dialog.show();
    fill(dialog, name, password, QString());
    // An empty box text marks the rows where the login succeeds. Those must show no box at all,
    // the others exactly one.
    QCOMPARE(
        press(dialog, box.isEmpty() ? 0 : 1), box.isEmpty() ? QStringList() : QStringList { box });
    QCOMPARE(dialog.result(), box.isEmpty() ? int(QDialog::Accepted) : 0);
    QCOMPARE(currentUserType, type);
    if (type) {
        // Type 1 is the super user "root" and type 2 the administrator, so the type also picks the
        // key to expect.
        QCOMPARE(currentUserKey, type == 1 ? rootKey : adminKey);
        QCOMPARE(currentUserName, name);
    } else {
        QVERIFY(currentUserKey.isEmpty());
        QVERIFY(dialog.isVisible());
    }
}

void TestCLogin::firstOfTwoEqualAccountsIsTaken()
{
    Fixture fixture;
    // The two accounts share name and password but differ in key and type, which makes it visible
    // which one was taken.
    const QString first
        = fixture.addUser(QStringLiteral("twin"), QStringLiteral("pw"), DT_USER_ADMIN);
    fixture.addUser(QStringLiteral("twin"), QStringLiteral("pw"), DT_USER_SUPER);
    CLogin dialog(nullptr, fixture.configPath());
    dialog.show();
    fill(dialog, QStringLiteral("twin"), QStringLiteral("pw"), QString());
    QCOMPARE(press(dialog, 0), QStringList());
    QCOMPARE(currentUserKey, first);
    QCOMPARE(currentUserType, int(DT_USER_ADMIN));
}

void TestCLogin::rememberedNames_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QStringList>("expected");
    // The name is taken out of its old place before it goes to the front, so a, b, c becomes b, a,
    // c and not b, a, b, c.
    QTest::newRow("known name kept: moves first")
        << QStringList { "a", "b", "c" } << "b" << true << QStringList { "b", "a", "c" };
    QTest::newRow("known name not kept: dropped")
        << QStringList { "a", "b", "c" } << "b" << false << QStringList { "a", "c" };
    QTest::newRow("new name kept: first")
        << QStringList { "a", "b", "c" } << "d" << true << QStringList { "d", "a", "b", "c" };
    QTest::newRow("only name not kept: none left")
        << QStringList { "a" } << "a" << false << QStringList();
    QTest::newRow("nothing stored: box starts unchecked")
        << QStringList() << "a" << false << QStringList();
}

void TestCLogin::rememberedNames()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, name);
    QFETCH(bool, keep);
    QFETCH(QStringList, expected);
    Fixture fixture;
    // All four names are real accounts with the same password, so every row logs in and only the
    // remembering differs. "d" has an account but is not in the stored list.
    for (const QString &user :
        { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") })
        fixture.addUser(user, QStringLiteral("pw"), DT_USER_SUPER);
    // Written before the dialog is made, which fills its name list from this file.
    fixture.remember(stored);
    CLogin dialog(nullptr, fixture.configPath());
    dialog.show();
    auto *names = dialog.findChild<QComboBox *>(QStringLiteral("userName"));
    QCOMPARE(names->count(), stored.size());
    // For an empty list value(0) is an empty string, so the same check covers the row with nothing
    // stored.
    QCOMPARE(names->currentText(), stored.value(0));
    auto *box = dialog.findChild<QCheckBox *>();
    QCOMPARE(box->isChecked(), !stored.isEmpty());
    // Set only after its starting state has been checked, since the dialog derives that state from
    // the stored names.
    box->setChecked(keep);
    fill(dialog, name, QStringLiteral("pw"), QString());
    QCOMPARE(press(dialog, 0), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(fixture.remembered(), expected);
    // No name outlives its removal in the file, beyond the array's size.
    QStringList keys;
    // Going from a, b, c to a, c must leave only "1/Name" and "2/Name". A leftover "3/Name" would
    // not show in remembered(), but fails here.
    for (int i = 1; i <= expected.size(); ++i)
        keys << QStringLiteral("%1/Name").arg(i);
    QCOMPARE(fixture.rememberedKeys(), keys);
}

ORVANE_TEST_MAIN(TestCLogin)
#include "tst_clogin.moc"
