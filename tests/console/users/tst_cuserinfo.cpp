// The user access summary page on the real data layer and configuration service: what each
// logged-in user sees, the two tables kept in step, saves that write exactly the changed records,
// the unsaved-changes bar and the leave question, and failed writes that keep the changes.

#include "core/csavetip.h"
#include "core/currentuser.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "hardwaretestcase.h"
#include "testmain.h"
#include "testrecords.h"
#include "users/cadduser.h"
#include "users/cuserinfo.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>

#include <cstring>
#include <utility>

namespace {

// The order matters: seed() stores the accounts in it and pairs each with a type by position. In
// the super user's view of all users the index is also the table row, so "Bo" is row 3.
const QStringList allNames { "Sue", "Adam", "Ann", "Bo", "Bea" };

void logIn(const QString &name, int type)
{
    currentUserName = name;
    currentUserType = type;
    // The key follows the same pattern as userKey(), so that it points to the stored record: "Sue"
    // gives "U-SUE". Without a name there is no key either.
    currentUserKey = name.isEmpty() ? QString() : QStringLiteral("U-") + name.toUpper();
}

// "Bo" gives "U-BO". Since case is lost, two test accounts must not differ by case alone.
QByteArray userKey(const QString &name)
{
    return "U-" + name.toUpper().toUtf8();
}

// Every shown flag set unless the test says otherwise; the other bytes patterned.
DT_USER_INFO userRecord(const QString &name, int type, int seed)
{
    // The pattern goes in first and the fields the tests rely on are written over it. What remains
    // lets a byte comparison notice if a save disturbs something it should leave alone.
    auto user = TestRecords::patterned<DT_USER_INFO>(seed);
    DtText::setBytes(user.guid, userKey(name));
    DtText::set(user.name, name);
    DtText::setBytes(user.password, QByteArray());
    user.userType = type;
    DtText::setBytes(user.accessGuid, userKey(name));
    // Writes six bytes starting at editSharedViews, so it relies on the flags lying next to each
    // other in the record.
    std::memset(&user.editSharedViews, 1, 6);
    return user;
}

DT_USER_CHANNEL_RIGHTS rightsRecord(
    const QByteArray &key, const QByteArray &channel, const QString &user, int seed)
{
    // Patterned: the twelve bytes nobody shows must come back exactly as they were.
    auto rights = TestRecords::patterned<DT_USER_CHANNEL_RIGHTS>(seed);
    DtText::setBytes(rights.key, key);
    DtText::setBytes(rights.channelGuid, channel);
    DtText::setBytes(rights.userGuid, userKey(user));
    return rights;
}

// Both tables are found by position among the page's table views: the users come first, the
// cameras second. value() gives null, not a failed index, if one is missing.
QTableView *usersView(CUserInfo &page)
{
    return page.findChildren<QTableView *>().value(0);
}

QTableView *cameraView(CUserInfo &page)
{
    return page.findChildren<QTableView *>().value(1);
}

QStringList column(QTableView *view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// Asks the model for the state, so it also works for rows that are scrolled out of sight.
bool checked(QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Sends a real mouse click and does not set the model's data, so the page's own rules on what may
// be changed apply. The cell is scrolled into view first because the click needs a position inside
// the viewport.
void click(QTableView *view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

CSaveTip *bar(CUserInfo &page)
{
    return page.findChild<CSaveTip *>();
}

void answerBar(CUserInfo &page, bool yes)
{
    page.findChild<QPushButton *>(yes ? QStringLiteral("SaveYes") : QStringLiteral("SaveNo"))
        ->click();
}

// Takes the first label directly under the page. simplified() trims the text and folds runs of
// blanks into one, so a title for "Bo " reads the same as one for "Bo".
QString titleText(CUserInfo &page)
{
    // What a reader sees of the rich-text title.
    QTextDocument document;
    document.setHtml(page.findChildren<QLabel *>(Qt::FindDirectChildrenOnly).value(0)->text());
    return document.toPlainText().simplified();
}

const char questionText[]
    = "You have made changes to the configuration. Save the changes to apply them to the system?";

} // namespace

// Each case calls seed() or stores its own account, then opens a page and works it by mouse
// clicks. The outcome is read back from the database, not from the page alone.
class TestUserInfo : public HardwareTestCase
{
    Q_OBJECT
public:
    TestUserInfo()
        : HardwareTestCase({}, {})
    {
    }

private:
    // The cameras as stored, in order; seed() fills the list and the cases take channel keys and
    // names from it.
    QList<DT_CHANNEL_PARAM> m_channels;

    // Users of every type, three cameras, Bo's and Ann's rights on each of them (patterned), and
    // a rights record of Bo's whose channel is gone; the super user Sue logged in.
    void seed()
    {
        logIn(QStringLiteral("Sue"), DT_USER_SUPER);
        const int types[]
            = { DT_USER_SUPER, DT_USER_ADMIN, DT_USER_ADMIN, DT_USER_BASIC, DT_USER_BASIC };
        for (int i = 0; i < allNames.size(); ++i) {
            // A different seed for each account, 10 to 14, so that records mixed up with one
            // another would not compare equal.
            DT_USER_INFO user = userRecord(allNames.at(i), types[i], 10 + i);
            // These two start switched off so that the cases can switch them on and tell a saved
            // change from the initial state.
            if (allNames.at(i) == QLatin1String("Bo")) {
                user.playback = 0;
                user.managementAccess = 0;
            }
            QVERIFY(fx().db()->SetUserInfo(DT_REQ_USER_ADD, &user, 1) >= 0);
        }
        storeDevice(QStringLiteral("Cam"), 3);
        m_channels = fx().channels();
        QCOMPARE(m_channels.size(), 3);
        QList<DT_USER_CHANNEL_RIGHTS> rights;
        // Bo's three records get 40 to 42 and Ann's 43 to 45. The number also goes into the record
        // key, which keeps the keys distinct.
        int seed = 40;
        for (const QString &user : { QStringLiteral("Bo"), QStringLiteral("Ann") }) {
            for (const DT_CHANNEL_PARAM &channel : std::as_const(m_channels)) {
                rights << rightsRecord("R-" + user.toUtf8() + QByteArray::number(seed),
                    DtText::bytes(channel.key), user, seed);
                ++seed;
            }
        }
        rights[1].ptzControl = 0; // Bo on "Cam 2"
        // This lands at index 6, behind Ann's three records, so Bo's rights are not one unbroken
        // run in the list.
        rights << rightsRecord("R-ORPHAN", "C-GONE", QStringLiteral("Bo"), 99);
        QVERIFY(
            fx().db()->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, rights.data(), int(rights.size()))
            >= 0);
    }

    void showPage(CUserInfo &page, const QString &name)
    {
        page.resize(1000, 700);
        page.show();
        // The cases click at positions in the tables, so the window has to be on screen before
        // they start.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.showInfo(name);
    }

    DT_USER_INFO storedUser(const QString &name)
    {
        for (const DT_USER_INFO &user : fx().users()) {
            if (DtText::get(user.name) == name)
                return user;
        }
        // An unknown name gives a zeroed record; a case can recognise it by a userType of 0, which
        // none of the seeded accounts has.
        return DT_USER_INFO {};
    }

    // Deletes the account as a user would: the add-users wizard's user list, "Delete", "Yes".
    void deleteInTheWizard(const QString &name)
    {
        CAddUser wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        buttonNamed(&wizard, QStringLiteral("Next"))->click();
        auto *list = wizard.findChild<QTableWidget *>(QStringLiteral("trUserList"));
        QVERIFY(list);
        const QList<QTableWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        // Exactly one match, or the click below could hit the row of another account.
        QCOMPARE(found.size(), 1);
        QTableWidgetItem *remove = list->item(found.first()->row(), 2);
        // Queued first, as the question appears in response to the click.
        responder().pressButton(QStringLiteral("Yes"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
            list->visualItemRect(remove).center());
        QVERIFY(responder().waitUntilAnswered());
        buttonNamed(&wizard, QStringLiteral("Cancel"))->click();
    }

    // The list grows over the whole case. A later check therefore has to name the earlier boxes
    // again, or compare only the number.
    QStringList shownQuestions()
    {
        QStringList texts;
        for (const auto &seen : responder().seen())
            texts << seen.text;
        return texts;
    }

private slots:
    // Who sees which account, and the management-access flag shown but out of reach.
    void allUsersViewByLoggedInUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("super user") << "Sue" << int(DT_USER_SUPER) << allNames;
        QTest::newRow("administrator")
            << "Adam" << int(DT_USER_ADMIN) << QStringList { "Adam", "Bo", "Bea" };
    }
    void allUsersViewByLoggedInUser()
    {
        QFETCH(QString, user);
        QFETCH(int, type);
        QFETCH(QStringList, listed);
        seed();
        // Has to follow seed(), which logs in Sue itself.
        logIn(user, type);
        CUserInfo page;
        showPage(page, QString());
        QTableView *users = usersView(page);
        QCOMPARE(column(users, 0), listed);
        QVERIFY(cameraView(page)->isHidden());
        QVERIFY(users->isColumnHidden(5) && users->isColumnHidden(6));
        // The row depends on who is looking: 3 for Sue, who sees all five accounts, and 1 for
        // Adam, who sees three.
        const int bo = int(listed.indexOf(QStringLiteral("Bo")));
        QCOMPARE(column(users, 1).at(bo), QStringLiteral("Basic"));
        QCOMPARE(column(users, 7).at(bo), QStringLiteral("All Cameras"));
        QVERIFY(!checked(users, bo, 7));
        QVERIFY(checked(users, 0, 7));
        QVERIFY(!checked(users, bo, 3));

        fx().log().clear();
        // In the list of all users this box only displays the flag; it can be changed in the view
        // of a single user, as the next case does.
        click(users, bo, 7);
        QVERIFY(!checked(users, bo, 7));
        QVERIFY(!bar(page)->isVisible());
        // With nothing changed, leaving neither asks nor writes.
        page.saveInfo(true);
        QCOMPARE(fx().log().count(QStringLiteral("SetUserInfo")), 0);
    }

    void oneUserViewKeepsCamerasAndAccessInStep()
    {
        seed();
        CUserInfo page;
        showPage(page, QStringLiteral("Bo"));
        QTableView *users = usersView(page);
        QTableView *cameras = cameraView(page);
        QCOMPARE(column(users, 0), QStringList { "Bo" });
        QVERIFY(cameras->isVisible());
        // In the rights' order; the record whose channel is gone has no name.
        QCOMPARE(column(cameras, 0), (QStringList { "Cam 1", "Cam 2", "Cam 3", "" }));
        QVERIFY(checked(cameras, 0, 2));
        QVERIFY(!checked(cameras, 1, 2));
        QVERIFY(!checked(users, 0, 7));

        // The user's box drives the whole access column: on sets it for every camera row, off
        // clears it for every row.
        click(users, 0, 7);
        for (int row = 0; row < 4; ++row)
            QVERIFY(checked(cameras, row, 0));
        click(users, 0, 7);
        for (int row = 0; row < 4; ++row)
            QVERIFY(!checked(cameras, row, 0));
        // Now the other direction: three of the four rows are not enough, and only the last one
        // turns the user's box on. The row without a channel counts like the rest.
        for (int row = 0; row < 3; ++row)
            click(cameras, row, 0);
        QVERIFY(!checked(users, 0, 7));
        click(cameras, 3, 0); // the last one without access
        QVERIFY(checked(users, 0, 7));
        // Taking access from a single camera is enough to clear the user's box again.
        click(cameras, 1, 0);
        QVERIFY(!checked(users, 0, 7));
        QVERIFY(bar(page)->isVisible());
    }

    // The camera rows are the shown user's rights records and no one else's, in the order of the
    // list of all rights, also when the two users' records are interleaved; a record whose
    // channel is gone has an empty name.
    void cameraRowsAreTheUsersOwnRights_data() { addEngineRows(); }
    void cameraRowsAreTheUsersOwnRights()
    {
        seed();
        // Ann's record, then one more of Bo's: the two users' records alternate in the list.
        QList<DT_USER_CHANNEL_RIGHTS> more { rightsRecord("R-ANN-MORE",
                                                 DtText::bytes(m_channels[0].key), "Ann", 120),
            rightsRecord("R-BO-MORE", DtText::bytes(m_channels[2].key), "Bo", 121) };
        // Gives this second record for "Cam 3" a known live view and alarms flag, so part of its
        // row does not hang on the pattern.
        more[1].liveView = 0;
        more[1].alarms = 1;
        QVERIFY(fx().db()->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, more.data(), 2) >= 0);

        QStringList names;
        QList<QList<bool>> flags;
        // The expected rows are built from the stored records without the page's help: the list is
        // walked in its own order, Ann's records are skipped, and a name stays empty if no channel
        // has the key.
        for (const DT_USER_CHANNEL_RIGHTS &record : fx().rights()) {
            if (DtText::bytes(record.userGuid) != userKey(QStringLiteral("Bo")))
                continue;
            QString name;
            for (const DT_CHANNEL_PARAM &channel : std::as_const(m_channels)) {
                if (DtText::bytes(channel.key) == DtText::bytes(record.channelGuid))
                    name = DtText::get(channel.name);
            }
            names << name;
            // In the order of the table's columns 0 to 6; the loop over the page below relies on
            // it.
            flags << QList<bool> { record.cameraAccess != 0, record.liveView != 0,
                record.ptzControl != 0, record.manualRecord != 0, record.playback != 0,
                record.aviExport != 0, record.alarms != 0 };
        }
        // Checks the expectation before the page is measured by it: Bo's three cameras, the record
        // without a channel, then the one added last.
        QCOMPARE(names, (QStringList { "Cam 1", "Cam 2", "Cam 3", "", "Cam 3" }));

        CUserInfo page;
        showPage(page, QStringLiteral("Bo"));
        QTableView *cameras = cameraView(page);
        QCOMPARE(column(cameras, 0), names);
        QList<QList<bool>> shown;
        for (int row = 0; row < cameras->model()->rowCount(); ++row) {
            QList<bool> rowFlags;
            for (int column = 0; column < 7; ++column)
                rowFlags << checked(cameras, row, column);
            shown << rowFlags;
        }
        QCOMPARE(shown, flags);
    }

    // Only the records that differ are written, and each exactly: the shown flags changed, every
    // other byte as it was.
    void saveWritesTheChangedRecordsOnly_data() { addEngineRows(); }
    void saveWritesTheChangedRecordsOnly()
    {
        seed();
        // Taken before the page opens. The expected result is this copy with just the intended
        // flags changed, so any other altered byte fails the comparison.
        const QList<DT_USER_INFO> usersBefore = fx().users();
        const QList<DT_USER_CHANNEL_RIGHTS> rightsBefore = fx().rights();
        // Counting starts before the clicks, so that rewriting an unchanged record, invisible in
        // the bytes, is still noticed.
        QVERIFY(fx().countUpdates(QStringLiteral("users")));
        QVERIFY(fx().countUpdates(QStringLiteral("channel_rights")));

        CUserInfo page;
        showPage(page, QStringLiteral("Bo"));
        click(usersView(page), 0, 7); // byte 457 on; every camera had access already
        click(cameraView(page), 1, 2); // PTZ on "Cam 2" on
        click(cameraView(page), 3, 1); // the orphan's live view: not saved
        answerBar(page, true);
        QVERIFY(responder().seen().isEmpty());
        QVERIFY(!bar(page)->isVisible());

        QList<DT_USER_INFO> usersExpected = usersBefore;
        usersExpected[int(allNames.indexOf(QStringLiteral("Bo")))].managementAccess = 1;
        QList<DT_USER_CHANNEL_RIGHTS> rightsExpected = rightsBefore;
        // Index 1 is Bo's record for "Cam 2", the second one seed() adds.
        rightsExpected[1].ptzControl = 1;
        QCOMPARE(TestRecords::bytesOf(fx().users()), TestRecords::bytesOf(usersExpected));
        QCOMPARE(TestRecords::bytesOf(fx().rights()), TestRecords::bytesOf(rightsExpected));
        // One account and one rights record: the other accounts and the record without a channel
        // are not written at all.
        QCOMPARE(fx().updatedRows(QStringLiteral("users")).size(), 1);
        QCOMPARE(fx().updatedRows(QStringLiteral("channel_rights")).size(), 1);
    }

    void toggledBackWritesNothing()
    {
        seed();
        CUserInfo page;
        showPage(page, QStringLiteral("Bo"));
        click(usersView(page), 0, 2);
        click(usersView(page), 0, 2);
        click(cameraView(page), 2, 4);
        click(cameraView(page), 2, 4);
        // The bar reports that something was clicked, even though the values are back where they
        // began. Whether there is anything to write is settled only at the save.
        QVERIFY(bar(page)->isVisible());
        fx().log().clear();
        responder().pressButton(QStringLiteral("Yes"));
        page.saveInfo(false);
        QCOMPARE(shownQuestions(), QStringList { questionText });
        // Yes was answered, yet no write call is made, because no record differs from what is
        // stored.
        QCOMPARE(fx().log().count(QStringLiteral("SetUserInfo")), 0);
        QCOMPARE(fx().log().count(QStringLiteral("SetChannelRightsParam")), 0);
    }

    void editViewsWritesTheTwoViewRights()
    {
        seed();
        // The seeded account has these three flags set, so they are cleared in the database first,
        // before the page reads it.
        DT_USER_INFO bo = storedUser(QStringLiteral("Bo"));
        bo.editViews = bo.editSharedViews = bo.editPrivateViews = 0;
        QVERIFY(fx().db()->SetUserInfo(DT_REQ_USER_MODIFY, &bo, 1) >= 0);
        CUserInfo page;
        showPage(page, QString());
        const int row = int(allNames.indexOf(QStringLiteral("Bo")));
        click(usersView(page), row, 4);
        answerBar(page, true);
        const DT_USER_INFO stored = storedUser(QStringLiteral("Bo"));
        QCOMPARE(int(stored.editViews), 1);
        QCOMPARE(int(stored.editSharedViews), 1);
        QCOMPARE(int(stored.editPrivateViews), 1);
        // The single click on the edit views column has to set all three flags. The byte
        // comparison then shows that nothing else in the record moved.
        bo.editViews = bo.editSharedViews = bo.editPrivateViews = 1;
        QCOMPARE(TestRecords::bytesOf(stored), TestRecords::bytesOf(bo));
    }

    // The bar's answers and the question when the page is left with changes.
    void barAndLeaveQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::newRow("bar Yes saves") << "bar Yes" << false << true;
        QTest::newRow("bar No reloads") << "bar No" << false << false;
        QTest::newRow("left, Yes saves") << "leave Yes" << true << true;
        QTest::newRow("left, No writes nothing") << "leave No" << true << false;
    }
    void barAndLeaveQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        seed();
        CUserInfo page;
        showPage(page, QString());
        const int row = int(allNames.indexOf(QStringLiteral("Bo")));
        click(usersView(page), row, 3); // playback on
        QVERIFY(bar(page)->isVisible());
        if (answer.startsWith(QLatin1String("bar"))) {
            answerBar(page, answer.endsWith(QLatin1String("Yes")));
        } else {
            // The answer is queued before saveInfo(), which asks the question and waits for it.
            responder().pressButton(answer.endsWith(QLatin1String("Yes")) ? QStringLiteral("Yes")
                                                                          : QStringLiteral("No"));
            page.saveInfo(true);
        }
        QCOMPARE(shownQuestions(), asked ? QStringList { questionText } : QStringList());
        // Bo starts without playback, so a stored 1 can only come from this save.
        QCOMPARE(int(storedUser(QStringLiteral("Bo")).playback), saved ? 1 : 0);
        QVERIFY(!bar(page)->isVisible());
        // Answering No on the bar brings the stored values back into the table, while the leave
        // question is only checked for writing nothing.
        if (answer == QLatin1String("bar No"))
            QVERIFY(!checked(usersView(page), row, 3));
        // Settled either way: leaving now neither asks nor writes.
        fx().log().clear();
        page.saveInfo(true);
        // The count stays where it was, so no second question appeared.
        QCOMPARE(shownQuestions().size(), asked ? 1 : 0);
        QCOMPARE(fx().log().count(QStringLiteral("SetUserInfo")), 0);
    }

    // A write the database refuses, or a read the save needs that fails, is reported; the
    // changes stay with the bar shown, and leaving asks again. Once the database takes writes
    // again, Yes saves them.
    void failedSaveKeepsTheChanges_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("write"); // else the table cannot be read
        QTest::addColumn<QString>("message");
        const QString users = QStringLiteral("Database error, modify user failure!");
        const QString rights = QStringLiteral("Database error, modify channel rights failure!");
        // In the refused rows the tables can still be read, so the stored records are compared
        // too; the unreadable rows can only check the messages and the bar.
        QTest::newRow("users refused") << "users" << true << users;
        QTest::newRow("rights refused") << "channel_rights" << true << rights;
        QTest::newRow("users unreadable") << "users" << false << users;
        QTest::newRow("rights unreadable") << "channel_rights" << false << rights;
    }
    void failedSaveKeepsTheChanges()
    {
        QFETCH(QString, table);
        QFETCH(bool, write);
        QFETCH(QString, message);
        seed();
        const QList<DT_USER_CHANNEL_RIGHTS> rightsBefore = fx().rights();
        CUserInfo page;
        showPage(page, QStringLiteral("Bo"));
        // One change in each table, so that whichever of the two fails, the other also has
        // something pending.
        click(usersView(page), 0, 3); // playback on
        click(cameraView(page), 0, 1); // live view on "Cam 1" off
        // Armed only after the page has loaded and the clicks are done, so that the failure meets
        // the save and not the display.
        QVERIFY(write ? fx().failWrites(table, QStringLiteral("UPDATE")) : fx().failReads(table));

        responder().pressButton(QStringLiteral("OK"));
        answerBar(page, true);
        QCOMPARE(shownQuestions(), QStringList { message });
        // Retried for a while, since the bar may come back only once the event loop has run.
        QTRY_VERIFY(bar(page)->isVisible());
        if (!write) {
            // Leaving asks again; the answer No leaves the page clean.
            responder().pressButton(QStringLiteral("No"));
            page.saveInfo(false);
            QCOMPARE(shownQuestions(), (QStringList { message, questionText }));
            return;
        }
        // Holds in both refused rows: refused rights stay as they were, and after a refused user
        // write the rights must not have been written either.
        QCOMPARE(TestRecords::bytesOf(fx().rights()), TestRecords::bytesOf(rightsBefore));
        // Checked for the users table only; when just the rights are refused, the user record
        // itself may already have been stored.
        if (table == QLatin1String("users"))
            QCOMPARE(int(storedUser(QStringLiteral("Bo")).playback), 0);

        QVERIFY(fx().allowWrites(table, QStringLiteral("UPDATE")));
        responder().pressButton(QStringLiteral("Yes"));
        page.saveInfo(false);
        QCOMPARE(shownQuestions(), (QStringList { message, questionText }));
        // Both pending changes arrive with the second attempt: playback in the account and live
        // view in the first rights record, Bo's for "Cam 1".
        QCOMPARE(int(storedUser(QStringLiteral("Bo")).playback), 1);
        QCOMPARE(int(fx().rights().at(0).liveView), 0);
        QVERIFY(!bar(page)->isVisible());
    }

    // The account was deleted while its page held changes: leaving with Yes writes nothing, to
    // nobody, and shows nothing.
    void deletedUserGetsNothingWritten()
    {
        seed();
        CUserInfo page;
        showPage(page, QStringLiteral("Bo"));
        // Leaves a change pending for the account and one for a camera, so either kind of write
        // could go wrong after the delete.
        click(usersView(page), 0, 7);
        click(cameraView(page), 1, 2);
        deleteInTheWizard(QStringLiteral("Bo"));
        QCOMPARE(storedUser(QStringLiteral("Bo")).userType, 0);
        // Taken after the delete, so that any difference found later comes from the save.
        const QStringList before = fx().everything();
        fx().log().clear();
        responder().pressButton(QStringLiteral("Yes"));
        page.saveInfo(false);
        // The first text is the wizard's own question, since the list covers the whole case. No
        // error message may follow the second.
        QCOMPARE(shownQuestions(), (QStringList { "Delete this user?", questionText }));
        QCOMPARE(fx().everything(), before);
        QCOMPARE(fx().log().count(QStringLiteral("SetUserInfo")), 0);
        QCOMPARE(fx().log().count(QStringLiteral("SetChannelRightsParam")), 0);
    }

    // Whatever the name, nothing of the previous user stays on screen; an account the logged-in
    // user may not see shows as one that does not exist, and nothing is written for it.
    void otherNamesShowNothingOfThePreviousUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("no such user") << "Sue" << int(DT_USER_SUPER) << "Nobody";
        QTest::newRow("trailing space is another name") << "Sue" << int(DT_USER_SUPER) << "Bo ";
        QTest::newRow("administrator, another administrator")
            << "Adam" << int(DT_USER_ADMIN) << "Ann";
    }
    void otherNamesShowNothingOfThePreviousUser()
    {
        QFETCH(QString, user);
        QFETCH(int, type);
        QFETCH(QString, name);
        seed();
        logIn(user, type);
        CUserInfo page;
        showPage(page, QStringLiteral("Bo"));
        // Makes sure there is something to leave behind: Bo's four camera rows are on screen
        // before the next name is shown.
        QCOMPARE(cameraView(page)->model()->rowCount(), 4);
        page.showInfo(name);
        QCOMPARE(usersView(page)->model()->rowCount(), 0);
        QCOMPARE(cameraView(page)->model()->rowCount(), 0);
        // The expected title is trimmed because titleText() folds the blanks: "Bo " reads as "Bo
        // Access Summary:".
        QCOMPARE(titleText(page), name.trimmed() + QStringLiteral(" Access Summary:"));
        fx().log().clear();
        page.saveInfo(false);
        QCOMPARE(fx().log().count(QStringLiteral("SetChannelRightsParam")), 0);
    }

    // The title is rich text, so an unescaped name would lose its tags and turn bold. Both the
    // table and the title have to show the characters as typed.
    void markupInANameShowsAsText()
    {
        logIn(QStringLiteral("Sue"), DT_USER_SUPER);
        DT_USER_INFO user = userRecord(QStringLiteral("<b>x</b>"), DT_USER_BASIC, 1);
        QVERIFY(fx().db()->SetUserInfo(DT_REQ_USER_ADD, &user, 1) >= 0);
        CUserInfo page;
        showPage(page, QStringLiteral("<b>x</b>"));
        QCOMPARE(column(usersView(page), 0), QStringList { "<b>x</b>" });
        QCOMPARE(titleText(page), QStringLiteral("<b>x</b> Access Summary:"));
    }

    void screenshots()
    {
        seed();
        ConsoleStyle style;
        QVERIFY(style.isValid());
        CUserInfo page;
        showPage(page, QString());
        // Row 3 is Bo, whose playback is off; the click brings up the bar so that the picture
        // includes it.
        click(usersView(page), 3, 3);
        QVERIFY(bar(page)->isVisible());
        QVERIFY(saveScreenshot(&page, QStringLiteral("user-access-all.png")));
        page.showInfo(QStringLiteral("Bo"));
        click(cameraView(page), 1, 2);
        QVERIFY(saveScreenshot(&page, QStringLiteral("user-access-one.png")));
        // Settles the pending change with No, so that the page is not destroyed with the bar still
        // open.
        responder().pressButton(QStringLiteral("No"));
        page.saveInfo(false);
    }
};

ORVANE_TEST_MAIN(TestUserInfo)
#include "tst_cuserinfo.moc"
