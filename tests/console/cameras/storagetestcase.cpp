/*
 * Stores three cameras, a schedule and two storage records for a test, and reads them back
 * straight from the database so that a page can be compared with what is stored. init() works in a
 * fixed order: the device first, because its channels' keys go into the storage records, then
 * "Night", then the records, which embed whole schedules looked up by name. shuffleStorage() can
 * then reorder the records, while rowsReadPerChannel() still gives them in channel order. Lookups
 * by camera number depend on m_keys, which init() fills.
 */
#include "storagetestcase.h"

#include "dtshared.h"
#include "dttextfield.h"
#include "orvanepaths.h"
#include "videownd.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <cstring>

namespace {

// Sets the fields both cameras have in common; init() adds mode, schedule, stream and times. The
// non-zero reserved values matter because rows are compared as raw bytes: a copy that loses one of
// them no longer matches.
DT_STORAGE_INFO storageRecord(const DT_CHANNEL_PARAM &channel, int camera)
{
    DT_STORAGE_INFO s {};
    std::memcpy(s.channelGuid, channel.key, sizeof s.channelGuid);
    DtText::set(s.recordPath, Orvane::dataRoot() + QStringLiteral("/rec%1").arg(camera));
    DtText::set(s.recordPathNonUnc, QStringLiteral("DatabasePathNonUNC"));
    DtText::set(s.archivePath, Orvane::dataRoot() + QStringLiteral("/arc%1").arg(camera));
    DtText::set(s.archivePathNonUnc, QStringLiteral("archivePathNonUNC"));
    s.reservedValues1[0] = s.reservedValues1[1] = s.reservedValues1[2] = 10;
    for (int &value : s.reservedValues2)
        value = 10;
    s.reservedFlag1 = 1;
    s.reservedFlag2 = 1;
    DtText::set(s.reservedText1, QStringLiteral("kept %1").arg(camera));
    s.reservedValue3 = 300;
    s.reserved[3] = 0x5A; // a byte no page shows
    return s;
}

} // namespace

TwoVolumes::TwoVolumes()
    : VolumeTable({ VolumeTesting::volume(QStringLiteral("/"), "/dev/sda1", 500 * VolumeTesting::GB,
                        120 * VolumeTesting::GB),
        VolumeTesting::volume(QStringLiteral("/data"), "/dev/sdb1", 2000 * VolumeTesting::GB,
            1000 * VolumeTesting::GB) })
{
}

StorageTestCase::StorageTestCase()
    : HardwareTestCase({}, {})
{
}

StorageTestCase::StorageTestCase(const QList<DevSimDevice> &devices, const QStringList &secrets)
    : HardwareTestCase(devices, secrets)
{
}

bool StorageTestCase::setUpSkipped()
{
    // Without a data row the tag is null, which makes an empty QByteArray, so the case does not
    // count as a MariaDB one.
    const bool mariaDb
        = QByteArray(QTest::currentDataTag()).startsWith(QByteArrayLiteral("mariadb:"));
    return QTest::currentTestFailed() || (mariaDb && !TestDatabase::mariaDbConfigured());
}

void StorageTestCase::init()
{
    // A failed check in the base init() returns only from that function, so control comes back
    // here and setUpSkipped() has to be asked before the database is used.
    HardwareTestCase::init();
    // A failed or skipped set-up (a MariaDB row without the server) has no database to fill.
    if (setUpSkipped())
        return;
    // One test object serves all its cases, so the keys of the previous case must go before
    // cameraKey(1) can mean the first channel of this one.
    m_keys.clear();
    storeDevice(QStringLiteral("Cam"), 3);
    const QList<DT_CHANNEL_PARAM> channels = fx().channels();
    QCOMPARE(channels.size(), 3);
    for (const DT_CHANNEL_PARAM &channel : channels)
        m_keys << DtText::get(channel.key);

    // Must be stored before the second record is built, since schedule("Night") reads it back from
    // the database.
    DT_SCHEDULES_INFO night {};
    CSystemInfo::GetGuid(night.key, int(sizeof night.key));
    DtText::set(night.name, QStringLiteral("Night"));
    std::memset(night.body, 0x11, sizeof night.body);
    night.tail = 7;
    QVERIFY(fx().db()->SetSchedulesInfo(DT_REQ_SCHEDULE_ADD, &night, 1) >= 0);

    // Retention is in minutes: 5 days are 5 * 24 * 60 = 7200, and the 36 hours of the second
    // record are 2160.
    DT_STORAGE_INFO first = storageRecord(channels[0], 1);
    first.recordMode = DT_RECORD_MODE_MOTION;
    first.schedule = schedule(QStringLiteral(DT_SCHEDULE_ALWAYS));
    first.recordStream = 0;
    first.retentionMinutes = 7200;
    first.preRecord = 1;
    first.preRecordSeconds = 5;
    first.postRecordSeconds = 3;
    DT_STORAGE_INFO second = storageRecord(channels[1], 2);
    second.recordMode = DT_RECORD_MODE_SCHEDULE;
    second.schedule = schedule(QStringLiteral("Night"));
    second.recordStream = 1;
    second.retentionMinutes = 2160;
    second.preRecordSeconds = 3;
    second.postRecord = 1;
    second.postRecordSeconds = 10;
    // Camera 1 goes in ahead of camera 2; shuffleStorage() turns this order round.
    const DT_STORAGE_INFO records[] = { first, second };
    QVERIFY(fx().db()->SetStorageInfo(DT_REQ_STORAGE_ADD, records, 2) >= 0);
}

void StorageTestCase::cleanup()
{
    // A preview's connect and stop run on threads of their own, each within the SDK's time-outs;
    // none may still be in the SDK when the frame cleans it up.
    QVERIFY(Vintaro_WaitForWorkers(20000));
    HardwareTestCase::cleanup();
}

// Returns a copy, so the result outlives the released list. An unknown name gives a zeroed record
// and no test failure.
DT_SCHEDULES_INFO StorageTestCase::schedule(const QString &name)
{
    DT_SCHEDULES_INFO filter {};
    DT_SCHEDULES_INFO found {};
    DT_SCHEDULES_INFO_LIST *list
        = fx().db()->GetSchedulesInfo(DT_REQ_SCHEDULE_GET_ALL, &filter, 0, false);
    for (int i = 0; list && i < list->count; ++i) {
        if (DtText::get(list->items[i].name) == name)
            found = list->items[i];
    }
    fx().db()->ReleaseSchedulesInfoList(list);
    return found;
}

// Gives a zeroed record when the camera has none, as for camera 3 after init().
DT_STORAGE_INFO StorageTestCase::storageOf(int camera)
{
    for (const DT_STORAGE_INFO &record : fx().storage()) {
        if (DtText::get(record.channelGuid) == cameraKey(camera))
            return record;
    }
    return DT_STORAGE_INFO {};
}

void StorageTestCase::storeStorage(const DT_STORAGE_INFO &record)
{
    QVERIFY(fx().db()->SetStorageInfo(DT_REQ_STORAGE_MODIFY, &record, 1) >= 0);
}

void StorageTestCase::shuffleStorage()
{
    // Copied before the delete, because both the orphan and the re-added record are made from it.
    // The list goes from 1, 2 to 2 and then to 2, orphan, 1.
    const DT_STORAGE_INFO first = storageOf(1);
    QVERIFY(fx().db()->SetStorageInfo(DT_REQ_STORAGE_DELETE, &first, 1) >= 0);
    DT_STORAGE_INFO orphan = first;
    DtText::set(orphan.channelGuid, QStringLiteral("no such channel"));
    DtText::set(orphan.recordPath, fx().dataRoot() + QStringLiteral("/orphan"));
    const DT_STORAGE_INFO records[] = { orphan, first };
    QVERIFY(fx().db()->SetStorageInfo(DT_REQ_STORAGE_ADD, records, 2) >= 0);
    QList<QString> order;
    for (const DT_STORAGE_INFO &record : fx().storage())
        order << DtText::get(record.channelGuid);
    // Proves that the storage list really is out of camera order; otherwise a page that ignores
    // the order could pass unnoticed.
    QCOMPARE(
        order, (QList<QString> { cameraKey(2), QStringLiteral("no such channel"), cameraKey(1) }));
}

// Asks for records by channel key, so the orphan of shuffleStorage() never appears and a camera
// without a record adds no row. After a shuffle the rows are still Cam 1, Cam 2.
QList<StorageTestCase::Row> StorageTestCase::rowsReadPerChannel(const QString &camera)
{
    QList<Row> rows;
    for (const DT_CHANNEL_PARAM &channel : fx().channels()) {
        const QString name = DtText::get(channel.name);
        if (!camera.isEmpty() && name != camera)
            continue;
        DT_STORAGE_INFO filter {};
        std::memcpy(filter.channelGuid, channel.key, sizeof filter.channelGuid);
        DT_STORAGE_INFO_LIST *list
            = fx().db()->GetStorageInfo(DT_REQ_STORAGE_GET, &filter, 1, false);
        // QByteArray copies the whole struct here, so the rows stay valid once the list is
        // released.
        for (int i = 0; list && i < list->count; ++i)
            rows.append({ name,
                QByteArray(
                    reinterpret_cast<const char *>(&list->items[i]), sizeof list->items[i]) });
        fx().db()->ReleaseStorageInfoList(list);
        if (!camera.isEmpty())
            break;
    }
    return rows;
}

QList<StorageTestCase::Row> StorageTestCase::shuffledRowsReadPerChannel(const QString &camera)
{
    shuffleStorage();
    // A failed check inside shuffleStorage() leaves only that function, so the failure has to be
    // looked up here.
    if (QTest::currentTestFailed())
        return {};
    return rowsReadPerChannel(camera);
}

QStringList StorageTestCase::namesOf(const QList<Row> &rows)
{
    QStringList names;
    for (const Row &row : rows)
        names << row.first;
    return names;
}

QList<int> StorageTestCase::columnWidths(const QTableView *table, int columns)
{
    QList<int> widths;
    for (int column = 0; column < columns; ++column)
        widths << table->horizontalHeader()->sectionSize(column);
    return widths;
}

// `bytes` must be no less than the length of the starting path, which is returned unchanged
// otherwise. With 250 bytes to add, the segments take 101, 101 and 48 bytes, slashes included; the
// last is a slash, 23 two-byte characters and an "x".
QString StorageTestCase::pathOfBytes(int bytes)
{
    QString path = Orvane::dataRoot() + QStringLiteral("/long");
    while (path.toUtf8().size() < bytes) {
        const int left = bytes - int(path.toUtf8().size());
        // Happens only on the first pass, since later segments absorb a single left-over byte. A
        // slash here would end the path without naming a folder, so the last name grows instead.
        if (left == 1) {
            path += QLatin1Char('x');
            break;
        }
        // Segments of at most 100 bytes keep every folder name well below the system's limit.
        QString segment = QStringLiteral("/");
        int segmentBytes = 1;
        while (segmentBytes < 100 && left - segmentBytes >= 2) {
            segment += QChar(0xE4); // "ä", two bytes
            segmentBytes += 2;
        }
        // Two-byte characters cannot fill an odd remainder; one ASCII letter makes the count
        // exact.
        if (left - segmentBytes == 1)
            segment += QLatin1Char('x');
        path += segment;
    }
    return path;
}

#include "moc_storagetestcase.cpp"

// The expected names are in camera order although the shuffled storage list has camera 2 first.
void StorageTestCase::addRowsOfEachCamera(PageCameras cameras)
{
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("every camera") << QString() << QStringList { "Cam 1", "Cam 2" };
    if (cameras == PageCameras::AllOrOne) {
        QTest::newRow("camera whose record moved")
            << QStringLiteral("Cam 1") << QStringList { "Cam 1" };
        QTest::newRow("camera without a record") << QStringLiteral("Cam 3") << QStringList();
    }
    // The "mariadb:" prefix is what setUpSkipped() looks for, so it must stay at the start of the
    // tag.
    QTest::newRow("mariadb: every camera") << QString() << QStringList { "Cam 1", "Cam 2" };
}
