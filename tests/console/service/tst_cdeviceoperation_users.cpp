// The configuration service's user, rights and archive operations end to end: the data layer on
// SQLite, devsim as the recording server for the archive pushes.

#include "service/cdeviceoperation.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "servicefixture.h"
#include "testmain.h"

#include <QDateTime>
#include <QTest>

#include <cstring>
#include <ctime>
#include <memory>

namespace {

// The view groups carry a local-time stamp: every case runs 14 hours east of UTC (a POSIX zone,
// which needs no zone database), so a stamp taken in UTC cannot pass. Set before anything reads
// the zone.
const bool FarFromUtc = [] {
    // POSIX zone strings count hours west of Greenwich as positive, so "XXX-14" is UTC+14. tzset
    // makes the C library take up the new value at once, and as the initialiser of a namespace
    // constant this runs before main.
    qputenv("TZ", "XXX-14");
    tzset();
    return true;
}();

// Seconds from 1970-01-01 00:00:00 to the local date and time now, both read as plain calendar
// values.
qint64 localSecondsNow()
{
    // The local date and time are relabelled as UTC, so no offset is taken off in the conversion.
    // At UTC+14, local 1970-01-02 14:00 gives 86400 + 50400 = 136800, while the true epoch value
    // would be 86400.
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}

// The parameter is a reference to an array of exactly 48 chars, so a plain pointer or a field of
// another width does not compile.
QByteArray keyOf(const char (&field)[48])
{
    return DtText::bytes(field);
}

// A text field of a stored row, read at its offset in the record.
QString textAt(const QByteArray &record, int offset, int width)
{
    // A record that ends too early gives a readable marker, so a comparison with a real value
    // fails instead of reading past the buffer.
    if (record.size() < offset + width)
        return QStringLiteral("<short record>");
    return DtText::get(record.constData() + offset, static_cast<std::size_t>(width));
}

// Reads a four-byte integer in host byte order. A record too short to hold it reads as 0.
qint32 intAt(const QByteArray &record, int offset)
{
    // The bytes are copied because a position inside a byte array need not be aligned for an int.
    qint32 value = 0;
    if (record.size() >= offset + 4)
        std::memcpy(&value, record.constData() + offset, sizeof value);
    return value;
}

// All fields not set here stay zero, including both keys and the access flags, so whatever addUser
// is expected to fill in can be told from what the caller supplied.
DT_USER_INFO newUser(const QString &name, const QString &password, int type)
{
    DT_USER_INFO user {};
    DtText::set(user.name, name);
    DtText::set(user.password, password);
    user.userType = type;
    return user;
}

// Each record gets a generated key, and everything except key and time stays zero. The same
// records can therefore be added, deleted and compared byte for byte with what the server
// received.
DT_ARCHIVE_INFO archiveRecord(const QString &time)
{
    DT_ARCHIVE_INFO archive {};
    CSystemInfo::GetGuid(archive.key, int(sizeof archive.key));
    DtText::set(archive.time, time);
    return archive;
}

} // namespace

class TestDeviceOperationUsers : public ServiceTestCase
{
    Q_OBJECT
public:
    TestDeviceOperationUsers()
        : ServiceTestCase({},
            { QStringLiteral("Secret-Pw-1"), QStringLiteral("changed-Pw-2"),
                QStringLiteral("device-secret-1"), QStringLiteral("wrong-server-pw") })
    {
    }

private slots:
    // ---- addUser ----

    void addUserWritesTheWholeChain_data()
    {
        QTest::addColumn<int>("channelCount");
        QTest::newRow("5 channels") << 5;
        // Without channels the user and the view chain are still expected, but the rights write
        // must not be called at all.
        QTest::newRow("no channels") << 0;
    }
    void addUserWritesTheWholeChain()
    {
        QFETCH(int, channelCount);
        addChannels(channelCount);
        // Cleared after the channels are stored, so the log counts below cover addUser alone.
        fx().log().clear();

        DT_USER_INFO user
            = newUser(QStringLiteral("operator"), QStringLiteral("Secret-Pw-1"), DT_USER_BASIC);
        QVERIFY(FarFromUtc);
        // Confirms that the zone setting took effect. With an offset of 0 the stamp check further
        // down could not tell local time from UTC.
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 14 * 3600);
        // The two readings bracket the call, so the stored stamp can be checked as a range even
        // when the clock ticks over a second in between.
        const qint64 before = localSecondsNow();
        CDeviceOperation operation;
        QCOMPARE(operation.addUser(&user), 0);
        const qint64 after = localSecondsNow();

        // The caller's record comes back with its key in both places and every access flag.
        const QByteArray key = keyOf(user.guid);
        // Checked first, because two empty keys would also pass the equality check that follows.
        QVERIFY(!key.isEmpty());
        QCOMPARE(keyOf(user.accessGuid), key);
        for (const uint8_t flag : { user.editSharedViews, user.editPrivateViews, user.liveView,
                 user.playback, user.editViews, user.managementAccess })
            QCOMPARE(int(flag), 1);

        // The user, with the password handed to the data layer as typed.
        const QList<DT_USER_INFO> users = fx().users();
        QCOMPARE(users.size(), 1);
        QCOMPARE(keyOf(users[0].guid), key);
        QCOMPARE(users[0].userType, int(DT_USER_BASIC));
        DT_USER_INFO verified {};
        // Logging in with the plain text works only if the service passed the password on
        // unchanged. Had it been transformed before the data layer got it, this would not match.
        QCOMPARE(fx().db()->VerifyUser("operator", "Secret-Pw-1", &verified), 1);

        // One rights record per channel, all flags set.
        const QList<DT_USER_CHANNEL_RIGHTS> rights = fx().rights();
        QCOMPARE(rights.size(), channelCount);
        const QList<DT_CHANNEL_PARAM> channels = fx().channels();
        // Rights and channels are paired by index, so the check also relies on both lists coming
        // back in the same order.
        for (int i = 0; i < rights.size(); ++i) {
            QCOMPARE(keyOf(rights[i].userGuid), key);
            QCOMPARE(keyOf(rights[i].channelGuid), keyOf(channels[i].key));
            // The flags are read as 19 consecutive single bytes starting at cameraAccess. Adding,
            // removing or moving a flag in the record means adapting this count or start.
            const auto *flags = reinterpret_cast<const unsigned char *>(&rights[i].cameraAccess);
            QVERIFY(std::all_of(flags, flags + 19, [](unsigned char f) { return f == 1; }));
        }
        // The rights go down in one batch: five channels still give one call, not five.
        QCOMPARE(
            fx().log().count(QStringLiteral("SetChannelRightsParam")), channelCount > 0 ? 1 : 0);

        // The view-group chain: group "Private" -> view "Default" -> one 2x2 layout -> 4 cells
        // whose sub-records point back to their cells.
        const QList<QByteArray> groups = fx().storedRecords(QStringLiteral("view_groups"));
        QCOMPARE(groups.size(), 1);
        // Layout as read here: own key at 0, user key at 48, one byte at 96, then a 67-byte name
        // from 97 to 163, so the integer after it starts at 164. The time stamp follows at 168 and
        // the user name at 172.
        const QByteArray &group = groups[0];
        QCOMPARE(textAt(group, 48, 48).toLatin1(), key);
        QCOMPARE(int(static_cast<unsigned char>(group.at(96))), 0);
        QCOMPARE(textAt(group, 97, 67), QStringLiteral("Private"));
        QCOMPARE(intAt(group, 164), 3);
        QVERIFY(intAt(group, 168) >= before && intAt(group, 168) <= after);
        QCOMPARE(textAt(group, 172, 48), QStringLiteral("operator"));

        const QList<QByteArray> views = fx().storedRecords(QStringLiteral("views"));
        QCOMPARE(views.size(), 1);
        // Each level holds its own key at 0 and its parent's key at 48, so view, layout and cells
        // are linked by comparing those two places.
        QCOMPARE(textAt(views[0], 48, 48), textAt(group, 0, 48));
        QCOMPARE(textAt(views[0], 96, 112), QStringLiteral("Default"));

        const QList<QByteArray> layouts = fx().storedRecords(QStringLiteral("view_layouts"));
        QCOMPARE(layouts.size(), 1);
        QCOMPARE(textAt(layouts[0], 48, 48), textAt(views[0], 0, 48));
        QCOMPARE(textAt(layouts[0], 96, 64), QStringLiteral("Default(2x2)"));
        QCOMPARE(intAt(layouts[0], 160), 1);
        QCOMPARE(intAt(layouts[0], 164), 0);

        const QList<QByteArray> cells = fx().storedRecords(QStringLiteral("view_cells"));
        QCOMPARE(cells.size(), 4);
        // The set starts with three keys and each of the four cells adds two, its own and its
        // sub-record's, giving 3 + 4 * 2 = 11. A key used twice would make the set smaller.
        QSet<QString> keys { textAt(group, 0, 48), textAt(views[0], 0, 48),
            textAt(layouts[0], 0, 48) };
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(textAt(cells[i], 48, 48), textAt(layouts[0], 0, 48));
            // Cells must come back in position order, 0 to 3.
            QCOMPARE(intAt(cells[i], 160), i);
            // The sub-record starts inside the cell record at 168 with its own key, and its back
            // reference to the cell sits 48 bytes later, at 216.
            QCOMPARE(textAt(cells[i], 216, 48), textAt(cells[i], 0, 48));
            keys << textAt(cells[i], 0, 48) << textAt(cells[i], 168, 48);
        }
        QCOMPARE(keys.size(), 11); // every record of the chain has a key of its own
        // An empty key would count as one of the 11 distinct values, so it is ruled out
        // separately.
        QVERIFY(!keys.contains(QString()));
    }

    // A failed write gives -1. The view group written first stays; rights written before a
    // failed user write are removed again. Channels that cannot be read stop it before it
    // writes anything (the user would have no rights on them).
    void addUserFailures_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("groupsLeft");
        QTest::newRow("view group") << QStringLiteral("view_groups") << false << 0;
        // The cells are the last level of the chain, yet no group is left when they fail: the
        // group does not survive a chain that could not be completed.
        QTest::newRow("view cells") << QStringLiteral("view_cells") << false << 0;
        QTest::newRow("rights") << QStringLiteral("channel_rights") << false << 1;
        QTest::newRow("user") << QStringLiteral("users") << false << 1;
        QTest::newRow("channels unreadable") << QStringLiteral("channels") << true << 0;
    }
    void addUserFailures()
    {
        QFETCH(QString, table);
        QFETCH(bool, read);
        QFETCH(int, groupsLeft);
        // Channels are needed for the "rights" row, because with none addUser skips the rights
        // write and nothing would fail.
        addChannels(3);
        QVERIFY(read ? fx().failReads(table) : fx().failWrites(table, QStringLiteral("INSERT")));

        DT_USER_INFO user
            = newUser(QStringLiteral("operator"), QStringLiteral("Secret-Pw-1"), DT_USER_ADMIN);
        CDeviceOperation operation;
        QCOMPARE(operation.addUser(&user), -1);
        QCOMPARE(fx().users().size(), 0);
        // In the "user" row three rights records have already been written when the user insert
        // fails, so 0 here shows that they were taken back.
        QCOMPARE(fx().rights().size(), 0);
        QCOMPARE(fx().rowCount(QStringLiteral("view_groups")), groupsLeft);
    }

    // ---- deleteUser ----

    void deleteUserRemovesUserRightsAndViews()
    {
        addChannels(3);
        DT_USER_INFO gone {};
        DT_USER_INFO kept {};
        QVERIFY(storeUser(gone, QStringLiteral("gone"), DT_USER_BASIC));
        QVERIFY(storeUser(kept, QStringLiteral("kept"), DT_USER_BASIC));
        // Two users times three channels. Deleting one user must leave exactly the other one's
        // three.
        QCOMPARE(fx().rights().size(), 6);

        CDeviceOperation operation;
        QCOMPARE(operation.deleteUser(QString::fromLatin1(keyOf(gone.guid))), 0);
        const QList<DT_USER_INFO> users = fx().users();
        QCOMPARE(users.size(), 1);
        QCOMPARE(keyOf(users[0].guid), keyOf(kept.guid));
        const QList<DT_USER_CHANNEL_RIGHTS> rights = fx().rights();
        QCOMPARE(rights.size(), 3);
        for (const DT_USER_CHANNEL_RIGHTS &r : rights)
            QCOMPARE(keyOf(r.userGuid), keyOf(kept.guid));
        const QList<QByteArray> groups = fx().storedRecords(QStringLiteral("view_groups"));
        QCOMPARE(groups.size(), 1);
        QCOMPARE(textAt(groups[0], 48, 48).toLatin1(), keyOf(kept.guid));
        // Each user starts with a group of four cells, so eight become four: deleting the group
        // takes its cells along.
        QCOMPARE(fx().rowCount(QStringLiteral("view_cells")), 4);
    }

    // 0 once the user delete went through, whatever the rights and view-group deletes gave
    // (they are still asked for); -1 and nothing more when the user delete fails.
    void deleteUserResults_data()
    {
        QTest::addColumn<QString>("failTable");
        QTest::addColumn<bool>("unknownKey");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("restAttempted");
        // Deleting a key that matches no row counts as success, so the rights and view-group
        // deletes are still asked for.
        QTest::newRow("unknown key") << QString() << true << 0 << true;
        QTest::newRow("rights delete fails")
            << QStringLiteral("channel_rights") << false << 0 << true;
        QTest::newRow("view delete fails") << QStringLiteral("view_groups") << false << 0 << true;
        QTest::newRow("user delete fails") << QStringLiteral("users") << false << -1 << false;
    }
    void deleteUserResults()
    {
        QFETCH(QString, failTable);
        QFETCH(bool, unknownKey);
        QFETCH(int, result);
        QFETCH(bool, restAttempted);
        addChannels(2);
        DT_USER_INFO user {};
        QVERIFY(storeUser(user, QStringLiteral("someone"), DT_USER_BASIC));
        // Installed only after the user is stored, and for DELETE only, so the preparation above
        // is not affected.
        if (!failTable.isEmpty())
            QVERIFY(fx().failWrites(failTable, QStringLiteral("DELETE")));
        // addUser makes calls of the same kinds while preparing the user. Without this they would
        // be counted as part of the delete.
        fx().log().clear();

        const QString key = unknownKey ? QStringLiteral("00000000-0000-0000-0000-000000000000")
                                       : QString::fromLatin1(keyOf(user.guid));
        CDeviceOperation operation;
        QCOMPARE(operation.deleteUser(key), result);
        QCOMPARE(fx().log().count(QStringLiteral("SetUserInfo: ")), 1);
        QCOMPARE(
            fx().log().count(QStringLiteral("SetChannelRightsParam: ")), restAttempted ? 1 : 0);
        QCOMPARE(fx().log().count(QStringLiteral("SetViewGroupData: ")), restAttempted ? 1 : 0);
        // The user is gone only when the delete succeeded and the key was its own. With an unknown
        // key the result is also 0, but the row stays.
        QCOMPARE(fx().users().size(), result == 0 && !unknownKey ? 0 : 1);
        // One user on two channels has two rights records. They stay when the user delete fails,
        // the key is unknown or the rights delete itself fails. When only the view delete fails
        // they are gone, because that failure does not hold up the rights.
        QCOMPARE(fx().rights().size(),
            failTable == QLatin1String("users") || unknownKey
                    || failTable == QLatin1String("channel_rights")
                ? 2
                : 0);
    }

    // ---- modifyUser, modifyChannelRights ----

    void modifyUserAndRights_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("done") << false;
        QTest::newRow("database refuses") << true;
    }
    void modifyUserAndRights()
    {
        QFETCH(bool, fail);
        addChannels(1);
        DT_USER_INFO user {};
        QVERIFY(storeUser(user, QStringLiteral("someone"), DT_USER_ADMIN));
        if (fail) {
            // Both tables refuse UPDATE only, so the earlier inserts went through and the rows can
            // still be read below.
            QVERIFY(fx().failWrites(QStringLiteral("users"), QStringLiteral("UPDATE")));
            QVERIFY(fx().failWrites(QStringLiteral("channel_rights"), QStringLiteral("UPDATE")));
        }
        DtText::set(user.password, QStringLiteral("changed-Pw-2"));
        user.playback = 0;
        // Taken from the store rather than built here, so the record carries the keys that the
        // update has to match.
        DT_USER_CHANNEL_RIGHTS rights = fx().rights().first();
        rights.playback = 0;

        CDeviceOperation operation;
        QCOMPARE(operation.modifyUser(&user, 1), fail ? -1 : 0);
        QCOMPARE(operation.modifyChannelRights(&rights, 1), fail ? -1 : 0);
        // addUser set playback to 1 and this case asks for 0. A stored 1 therefore means that the
        // refused update left the row alone.
        QCOMPARE(int(fx().users().first().playback), fail ? 1 : 0);
        QCOMPARE(int(fx().rights().first().playback), fail ? 1 : 0);
        DT_USER_INFO verified {};
        // Exactly one password is expected to work: the new one after a successful change, the old
        // one after a refused change.
        QCOMPARE(
            fx().db()->VerifyUser("someone", fail ? "Secret-Pw-1" : "changed-Pw-2", &verified), 1);
    }

    // ---- archives ----

    void archives_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        // Add and delete share the same four outcomes: -1 when the database refuses, -2 when the
        // database change went through but the server could not be told.
        for (const bool add : { true, false }) {
            const char *what = add ? "add" : "delete";
            QTest::addRow("%s: done", what) << add << QString() << 2 << 0;
            QTest::addRow("%s: database refuses", what)
                << add << QStringLiteral("database") << 2 << -1;
            QTest::addRow("%s: server down", what) << add << QStringLiteral("no server") << 2 << -2;
            QTest::addRow("%s: wrong server password", what)
                << add << QStringLiteral("password") << 2 << -2;
        }
        // An empty delete is still a success, and the server is still contacted and receives a
        // push with count 0.
        QTest::newRow("delete: none") << false << QString() << 0 << 0;
    }
    void archives()
    {
        QFETCH(bool, add);
        QFETCH(QString, failure);
        QFETCH(int, count);
        QFETCH(int, result);

        QList<DT_ARCHIVE_INFO> records { archiveRecord(QStringLiteral("01:30:00")),
            archiveRecord(QStringLiteral("13:00:00")) };
        // The delete rows need stored records. They are added while database and server still
        // work, before the failure is set up.
        if (!add) {
            CDeviceOperation operation;
            QCOMPARE(operation.addArchive(records.data(), 2), 0);
        }
        const int storedBefore = fx().archives().size();
        if (failure == QLatin1String("database"))
            QVERIFY(fx().failWrites(QStringLiteral("archives"),
                add ? QStringLiteral("INSERT") : QStringLiteral("DELETE")));
        else if (!failure.isEmpty())
            QVERIFY(fx().cutServer(failure));
        // Drops the log lines of the preparing add, so that the counts below belong to the
        // operation under test.
        fx().log().clear();

        CDeviceOperation operation;
        const int got = add ? operation.addArchive(records.data(), count)
                            : operation.deleteArchive(records.data(), count);
        QCOMPARE(got, result);
        QCOMPARE(
            fx().log().count(add ? QStringLiteral("add Archive") : QStringLiteral("dleArchive")),
            1);
        // The server is contacted only after the database accepted the change. A result of -2
        // still counts one connection attempt.
        QCOMPARE(fx().log().count(QStringLiteral("DtSdkConnectServer:")), result == -1 ? 0 : 1);

        // Only -1 leaves the store as it was. With -2 the change stays: deleting two of two stored
        // records with the server down leaves 0.
        const int expectedStored
            = result == -1 ? storedBefore : (add ? storedBefore + count : storedBefore - count);
        QCOMPARE(fx().archives().size(), expectedStored);
        if (result == 0) {
            const QList<DevSimPush> pushes
                = fx().sim().pushes(0, add ? DT_REQ_ARCHIVE_ADD : DT_REQ_ARCHIVE_DELETE);
            QVERIFY(!pushes.isEmpty());
            QCOMPARE(pushes.last().count, count);
            // The push must hold exactly the raw bytes of the records handed in, in the same
            // order.
            QCOMPARE(pushes.last().records, bytesOf(records.constData(), count));
            QCOMPARE(fx().log().count(add ? QStringLiteral("add DtSdkSetArchiveParam: ")
                                          : QStringLiteral("delete DtSdkSetArchiveParam: ")),
                1);
        }
    }

private:
    // A user added through the service, with the password "Secret-Pw-1".
    static bool storeUser(DT_USER_INFO &user, const QString &name, int type)
    {
        // The caller's record is overwritten and then completed by addUser, so its key can be used
        // afterwards to find the user.
        user = newUser(name, QStringLiteral("Secret-Pw-1"), type);
        CDeviceOperation operation;
        return operation.addUser(&user) == 0;
    }

    // One device with `count` channels, written straight through the data layer.
    void addChannels(int count)
    {
        // For a count of 0 not even the device is written.
        if (count == 0)
            return;
        DT_DEVICE_PARAM device
            = deviceRecord(QStringLiteral("Cam"), QStringLiteral("192.168.7.10"), 80, count);
        QList<DT_CHANNEL_PARAM> channels;
        for (int i = 0; i < count; ++i)
            channels.append(channelRecord(device, i, QStringLiteral("Camera %1").arg(i + 1)));
        QVERIFY(
            fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, channels.data(), count) >= 0);
    }
};

ORVANE_TEST_MAIN(TestDeviceOperationUsers)
#include "tst_cdeviceoperation_users.moc"
