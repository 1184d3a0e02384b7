// Who may see which account, and the per-type icon every user list shows.

#include "core/currentuser.h"
#include "core/tarvexglobals.h"
#include "dtshared.h"
#include "testmain.h"

#include <QImage>

// The login that mayShowUser() judges by is global, so each row writes both globals before the
// call and cleanup() clears them afterwards.
class TestCurrentUser : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void mayShowUserByLoggedInType_data();
    void mayShowUserByLoggedInType();
    void userIconByType_data();
    void userIconByType();
};

void TestCurrentUser::cleanup()
{
    currentUserName.clear();
    currentUserType = 0;
}

void TestCurrentUser::mayShowUserByLoggedInType_data()
{
    QTest::addColumn<QString>("loggedInName");
    QTest::addColumn<int>("loggedInType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("shown");

    const int super = DT_USER_SUPER;
    const int admin = DT_USER_ADMIN;
    const int basic = DT_USER_BASIC;
    QTest::newRow("super sees another super") << "S" << super << "S2" << super << true;
    QTest::newRow("super sees an administrator") << "S" << super << "A" << admin << true;
    QTest::newRow("super sees a basic user") << "S" << super << "B" << basic << true;
    // Allowed by name alone: the same type under another name, "A2" below, is refused.
    QTest::newRow("administrator sees himself") << "A" << admin << "A" << admin << true;
    QTest::newRow("administrator sees a basic user") << "A" << admin << "B" << basic << true;
    QTest::newRow("administrator not another one") << "A" << admin << "A2" << admin << false;
    QTest::newRow("administrator not a super user") << "A" << admin << "S" << super << false;
    // Names compare exactly: a trailing blank or another case is another account.
    QTest::newRow("administrator not a look-alike") << "A" << admin << "A " << admin << false;
    QTest::newRow("administrator not another case") << "A" << admin << "a" << admin << false;
    // Without a login nobody is trusted beyond the basic users.
    QTest::newRow("no login sees basic users") << "" << 0 << "B" << basic << true;
    QTest::newRow("no login not an administrator") << "" << 0 << "A" << admin << false;
    QTest::newRow("no login not a super user") << "" << 0 << "S" << super << false;
}

// The name and type passed in describe the account in question; the logged-in user reaches the
// function only through the two globals.
void TestCurrentUser::mayShowUserByLoggedInType()
{
    QFETCH(QString, loggedInName);
    QFETCH(int, loggedInType);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(bool, shown);

    currentUserName = loggedInName;
    currentUserType = loggedInType;
    QCOMPARE(mayShowUser(name, type), shown);
}

void TestCurrentUser::userIconByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");

    QTest::newRow("super user") << int(DT_USER_SUPER) << "25-1.png";
    QTest::newRow("administrator") << int(DT_USER_ADMIN) << "27.png";
    QTest::newRow("basic user") << int(DT_USER_BASIC) << "25.png";
    // An empty file name stands for "no icon" and sends the case down the null check.
    QTest::newRow("unknown type") << 3 << "";
}

void TestCurrentUser::userIconByType()
{
    QFETCH(int, type);
    QFETCH(QString, file);

    const QIcon icon = userIcon(type);
    if (file.isEmpty()) {
        QVERIFY(icon.isNull());
        return;
    }
    const QImage expected(Tarvex::programFile(QStringLiteral("/Skin/Management/tree/") + file));
    // Without this a missing skin file would leave nothing meaningful to compare the icon with.
    QVERIFY(!expected.isNull());
    // The pixmap is requested at the file's own size so that no scaling alters pixels, and both
    // sides are brought to one format because images of different formats do not compare equal.
    // This way the case proves which picture was chosen, not just that there is one.
    QCOMPARE(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32),
        expected.convertToFormat(QImage::Format_ARGB32));
}

ORVANE_TEST_MAIN(TestCurrentUser)
#include "tst_currentuser.moc"
