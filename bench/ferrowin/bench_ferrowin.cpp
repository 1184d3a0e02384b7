// The data-access layer's heaviest writes and its largest common read, on SQLite.
//
// Writes: what adding devices with 256 channels in all writes when 100 users exist, call by call
// as the configuration service makes them (one transaction each): 25,600 rights records, 256
// storage records, then 16 devices with their 256 channels. Beside it, the limit: raw prepared
// inserts of the same rows (same columns, same values computed beforehand) into the same schema
// on the same engine, one transaction per call.
// Read: all storage records (request 105) for the 256 channels, 50 times; beside it, the limit: a
// plain query of the same table's record column, each row copied into a record.
//
// Each round writes through the layer and raw, each into a fresh data root; which of the two goes
// first turns with every round, so that neither always finds the disk cache and the machine as the
// other left them. The load averages before and after are printed with the medians.
//
// Goal: the layer within 1.5x of the limit, for the three writes together and for the read.
//
// Usage: bench_ferrowin [rounds]   (default 5; medians are printed)

#include "benchloadavg.h"
#include "benchmedian.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One fixed set of records is built in memory once, and both sides then write it in every round,
// so they store the same keys and text. The layer side goes through CSystemInfo; the raw side lets
// the layer create the schema, closes it, and runs its own SQL on the file. Each side fills a
// Figures with its write times and appends its read times to a vector shared by all rounds. Both
// sides must keep the same split into three timed steps, because main pairs the figures by
// position. A failure on either side ends the program before the table is printed.
constexpr int Devices = 16;
constexpr int ChannelsPerDevice = 16;
constexpr int Users = 100;
// Reads per side in each round, so the default 5 rounds collect 250 times for each side.
constexpr int Reads = 50;

// The records refer to each other by copied keys, not by pointers. Storage record i belongs to
// channel i, and the rights lie channel by channel, 100 users each: the entry for channel 2 and
// user 5 (both from 0) is 2 * 100 + 5 = 205.
struct Batch
{
    std::vector<DT_DEVICE_PARAM> devices;
    std::vector<DT_CHANNEL_PARAM> channels;
    std::vector<DT_STORAGE_INFO> storage;
    std::vector<DT_USER_INFO> users;
    std::vector<DT_USER_CHANNEL_RIGHTS> rights;
};

// Taking the array by reference lets the compiler deduce N, so the size passed on is that of the
// field itself. A pointer argument does not compile.
template<std::size_t N>
void newKey(char (&field)[N])
{
    CSystemInfo::GetGuid(field, static_cast<int>(N));
}

// The records as the add-hardware completion and the configuration service build them.
Batch makeBatch()
{
    Batch batch;
    for (int u = 0; u < Users; ++u) {
        DT_USER_INFO user {};
        newKey(user.guid);
        DtText::set(user.name, QStringLiteral("user %1").arg(u));
        user.userType = DT_USER_BASIC;
        // The user's own key serves as its access key; accessGuid must be at least as large as
        // guid for this copy.
        std::memcpy(user.accessGuid, user.guid, sizeof user.guid);
        batch.users.push_back(user);
    }
    for (int d = 0; d < Devices; ++d) {
        DT_DEVICE_PARAM device {};
        newKey(device.guid);
        DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
        device.vendor = DT_VENDOR_OWN;
        device.deviceType = DT_DEVTYPE_NVR;
        DtText::set(device.name, QStringLiteral("192.168.1.%1").arg(10 + d));
        DtText::set(device.address, QStringLiteral("192.168.1.%1").arg(10 + d));
        device.port = 8000;
        device.httpPort = 80;
        device.rtspPort = 554;
        DtText::set(device.user, QStringLiteral("admin"));
        DtText::set(device.password, QStringLiteral("device-password"));
        device.channelCount = ChannelsPerDevice;
        batch.devices.push_back(device);
        for (int c = 0; c < ChannelsPerDevice; ++c) {
            DT_CHANNEL_PARAM channel {};
            newKey(channel.key);
            std::memcpy(channel.deviceKey, device.guid, sizeof device.guid);
            // Numbers run on across devices from 1: device 1, channel 0 gives 1 * 16 + 0 + 1 = 17,
            // and the last one is 15 * 16 + 15 + 1 = 256. The index below starts again at 0 for
            // each device.
            DtText::set(
                channel.name, QStringLiteral("Camera %1").arg(d * ChannelsPerDevice + c + 1));
            channel.index = c;
            channel.kind = DT_CHANNEL_KIND_CAMERA;
            std::memcpy(channel.state.key, channel.key, sizeof channel.key);
            channel.state.created = 1;
            batch.channels.push_back(channel);

            DT_STORAGE_INFO storage {};
            // The storage record has no key of its own: the channel's key identifies it, and the
            // raw insert uses it as record_key.
            std::memcpy(storage.channelGuid, channel.key, sizeof channel.key);
            DtText::set(storage.recordPath, QStringLiteral("/srv/Orvane/Record"));
            DtText::set(storage.recordPathNonUnc, QStringLiteral("DatabasePathNonUNC"));
            DtText::set(storage.archivePath, QStringLiteral("/srv/Orvane/Archives"));
            DtText::set(storage.archivePathNonUnc, QStringLiteral("archivePathNonUNC"));
            storage.retentionMinutes = 7200;
            storage.recordMode = DT_RECORD_MODE_NEVER;
            storage.preRecord = storage.postRecord = 1;
            storage.preRecordSeconds = storage.postRecordSeconds = 3;
            batch.storage.push_back(storage);
        }
    }
    for (const DT_CHANNEL_PARAM &channel : batch.channels) {
        for (const DT_USER_INFO &user : batch.users) {
            DT_USER_CHANNEL_RIGHTS rights {};
            newKey(rights.key);
            std::memcpy(rights.channelGuid, channel.key, sizeof channel.key);
            std::memcpy(rights.userGuid, user.guid, sizeof user.guid);
            // Sets 19 consecutive bytes to 1, starting at cameraAccess. This depends on the field
            // order in DT_USER_CHANNEL_RIGHTS: moving or inserting fields after cameraAccess
            // changes which of them are set.
            std::memset(&rights.cameraAccess, 1, 19);
            batch.rights.push_back(rights);
        }
    }
    return batch;
}

// Milliseconds of one side's writes in one round. The reads are kept apart and are not part of
// total().
struct Figures
{
    double rights = 0;
    double storage = 0;
    double devices = 0;
    double total() const { return rights + storage + devices; }
};

double millisecondsSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The data root goes into the environment before the instance is created. On success the caller
// ends the use with DestroyInstence, so that the next call can open another root.
CSystemInfo *openLayer(const QString &root)
{
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(root));
    CSystemInfo *info = CSystemInfo::CreateInstence();
    if (info->ConnectDatabase("", 0, "", "", "velmora") < 0 || info->LoadSystemInfo() < 0) {
        std::fprintf(stderr, "cannot open the database in %s\n", qPrintable(root));
        return nullptr;
    }
    return info;
}

bool viaLayer(const Batch &batch, const QString &root, Figures *writes, std::vector<double> *reads)
{
    CSystemInfo *info = openLayer(root);
    // The users are written before the timer starts, so their cost is in none of the figures.
    if (!info || info->SetUserInfo(401, batch.users.data(), Users) < 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    bool ok = info->SetChannelRightsParam(
                  501, batch.rights.data(), static_cast<int>(batch.rights.size()))
        >= 0;
    writes->rights = millisecondsSince(timer);
    timer.restart();
    // After a failed step the rest are skipped, and their near-zero times do not matter, as main
    // drops the figures of a failed round.
    ok = ok
        && info->SetStorageInfo(101, batch.storage.data(), static_cast<int>(batch.storage.size()))
            >= 0;
    writes->storage = millisecondsSince(timer);
    timer.restart();
    ok = ok
        && info->SetDeviceParam(1, batch.devices.data(), Devices, batch.channels.data(),
               static_cast<int>(batch.channels.size()))
            >= 0;
    writes->devices = millisecondsSince(timer);

    for (int i = 0; ok && i < Reads; ++i) {
        timer.restart();
        DT_STORAGE_INFO_LIST *list = info->GetStorageInfo(105, nullptr, 0, false);
        // The time is taken before the count check and the release, so only the fetch itself is
        // measured.
        reads->push_back(millisecondsSince(timer));
        ok = list && list->count == static_cast<int>(batch.storage.size());
        info->ReleaseStorageInfoList(list);
    }
    CSystemInfo::DestroyInstence();
    return ok;
}

// ---- the limit: raw prepared inserts of the same rows ----

struct RawTable
{
    const char *sql;
    std::vector<QVariantList> rows;
};

template<std::size_t N>
QByteArray keyOf(const char (&field)[N])
{
    return DtText::bytes(field);
}

// Copies the record's memory as it stands, embedded zero bytes included, since the length is
// given. It suits only plain structs without pointers or owning members.
template<class Record>
QByteArray bytesOf(const Record &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), sizeof(Record));
}

std::vector<RawTable> rawTables(const Batch &batch)
{
    RawTable rights {
        "INSERT INTO channel_rights (record_key, channel_key, user_key, camera_access, "
        "avi_export, live_view, playback, ptz_control, manual_record, alarms, record) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {}
    };
    // The int() conversions make these values bind as integers whatever the width of the fields.
    // The last value is the whole record, so fields without a column of their own are written too.
    for (const DT_USER_CHANNEL_RIGHTS &r : batch.rights) {
        rights.rows.push_back({ keyOf(r.key), keyOf(r.channelGuid), keyOf(r.userGuid),
            int(r.cameraAccess), int(r.aviExport), int(r.liveView), int(r.playback),
            int(r.ptzControl), int(r.manualRecord), int(r.alarms), bytesOf(r) });
    }
    RawTable storage { "INSERT INTO storage (record_key, record_path, record_path_non_unc, "
                       "archive_path, archive_path_non_unc, retention_minutes, record_mode, "
                       "pre_record, post_record, pre_record_seconds, post_record_seconds, "
                       "schedule_name, record_stream, record) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {} };
    for (const DT_STORAGE_INFO &s : batch.storage) {
        storage.rows.push_back(
            { keyOf(s.channelGuid), DtText::get(s.recordPath), DtText::get(s.recordPathNonUnc),
                DtText::get(s.archivePath), DtText::get(s.archivePathNonUnc), s.retentionMinutes,
                s.recordMode, int(s.preRecord), int(s.postRecord), s.preRecordSeconds,
                s.postRecordSeconds, DtText::get(s.schedule.name), s.recordStream, bytesOf(s) });
    }
    RawTable devices { "INSERT INTO devices (record_key, owner_key, name, vendor, device_type, "
                       "serial, address, port, http_port, rtsp_port, user_name, channel_count, "
                       "net_value, record) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {} };
    for (const DT_DEVICE_PARAM &d : batch.devices) {
        devices.rows.push_back({ keyOf(d.guid), keyOf(d.ownerGuid), DtText::get(d.name), d.vendor,
            d.deviceType, DtText::get(d.serial), DtText::get(d.address), d.port, d.httpPort,
            d.rtspPort, DtText::get(d.user), d.channelCount, d.netValue, bytesOf(d) });
    }
    RawTable channels { "INSERT INTO channels (record_key, device_key, name, channel_index, kind, "
                        "disabled, record) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {} };
    for (const DT_CHANNEL_PARAM &c : batch.channels) {
        channels.rows.push_back({ keyOf(c.key), keyOf(c.deviceKey), DtText::get(c.name), c.index,
            c.kind, c.state.disabled, bytesOf(c) });
    }
    // raw() picks the tables by index, so this order is fixed: 0 rights, 1 storage, 2 devices, 3
    // channels.
    return { rights, storage, devices, channels };
}

// Writes all given tables in one transaction. An early return leaves it open; raw() then does no
// more work and closes the connection, which discards the uncommitted rows.
bool insertRaw(QSqlDatabase &db, const std::vector<const RawTable *> &tables)
{
    QSqlQuery begin(db);
    // IMMEDIATE takes SQLite's write lock here instead of at the first insert.
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    for (const RawTable *table : tables) {
        QSqlQuery insert(db);
        // Prepared once per table and executed again for each row, so the SQL is parsed once, not
        // 25,600 times for the rights.
        if (!insert.prepare(QString::fromLatin1(table->sql))) {
            std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
            return false;
        }
        for (const QVariantList &row : table->rows) {
            for (qsizetype i = 0; i < row.size(); ++i)
                insert.bindValue(static_cast<int>(i), row.at(i));
            if (!insert.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
                return false;
            }
        }
    }
    QSqlQuery commit(db);
    return commit.exec(QStringLiteral("COMMIT"));
}

// The records of the storage table as one plain query gives them; false when the count is wrong.
bool readRaw(QSqlDatabase &db, int expected)
{
    QSqlQuery query(db);
    // Must be set before exec; it lets the driver drop rows already passed instead of caching
    // them.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT record FROM storage")))
        return false;
    std::vector<DT_STORAGE_INFO> records;
    while (query.next()) {
        const QByteArray bytes = query.value(0).toByteArray();
        DT_STORAGE_INFO record {};
        // The smaller size limits the copy: a shorter blob leaves the rest of the record zero, a
        // longer one is cut off.
        std::memcpy(&record, bytes.constData(),
            std::min(sizeof record, static_cast<std::size_t>(bytes.size())));
        records.push_back(record);
    }
    return static_cast<int>(records.size()) == expected;
}

bool raw(const Batch &batch, const QString &root, Figures *writes, std::vector<double> *reads)
{
    // The same schema, made by the layer, then written without it.
    if (!openLayer(root))
        return false;
    // The layer lets go of the database before the raw connection opens the same file.
    CSystemInfo::DestroyInstence();
    // Converted before any timer starts, so building the QVariant rows does not count against the
    // raw side.
    const std::vector<RawTable> tables = rawTables(batch);
    // The inner block destroys the QSqlDatabase handle before removeDatabase below; Qt warns that
    // the connection is still in use if a handle is left. The name "raw" is free again for the
    // next round.
    bool ok = false;
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        // The file name follows the database name "velmora" that openLayer passes to
        // ConnectDatabase; the two must change together.
        db.setDatabaseName(root + QStringLiteral("/velmora.db"));
        if (db.open()) {
            QElapsedTimer timer;
            timer.start();
            ok = insertRaw(db, { &tables[0] });
            writes->rights = millisecondsSince(timer);
            timer.restart();
            ok = ok && insertRaw(db, { &tables[1] });
            writes->storage = millisecondsSince(timer);
            timer.restart();
            // Devices and channels share one transaction, as the layer takes both in its single
            // SetDeviceParam call.
            ok = ok && insertRaw(db, { &tables[2], &tables[3] });
            writes->devices = millisecondsSince(timer);
            for (int i = 0; ok && i < Reads; ++i) {
                timer.restart();
                ok = readRaw(db, static_cast<int>(batch.storage.size()));
                reads->push_back(millisecondsSince(timer));
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Text that is not a number converts to 0 and so gives 1 round, as do 0 and negative numbers.
    // With at least one round the vectors are never empty when the medians and maxima are taken.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    const Batch batch = makeBatch();

    const std::string loadBefore = loadAverages();
    // Index 0 to 2 are the three writes and 3 is their sum within a round. The "all three" median
    // is therefore not the sum of the other medians: rights 1, 2, 9 and storage 9, 2, 1 with
    // devices at 0 have medians 2, 2 and 0, but the totals 10, 4, 10 have median 10.
    std::vector<double> layer[4], limit[4], reads, rawReads;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir layerRoot;
        QTemporaryDir rawRoot;
        Figures viaLib, viaRaw;
        const bool layerFirst = round % 2 == 0;
        // The layer runs on exactly one of its two lines. In round 0 layerFirst is true, so it
        // runs here and is skipped after raw; in round 1 this line passes straight through and the
        // layer runs last.
        bool ok = !layerFirst || viaLayer(batch, layerRoot.path(), &viaLib, &reads);
        ok = ok && raw(batch, rawRoot.path(), &viaRaw, &rawReads);
        ok = ok && (layerFirst || viaLayer(batch, layerRoot.path(), &viaLib, &reads));
        if (!ok) {
            std::fprintf(stderr, "round %d failed\n", round + 1);
            return 1;
        }
        const double libFigures[4]
            = { viaLib.rights, viaLib.storage, viaLib.devices, viaLib.total() };
        const double rawFigures[4]
            = { viaRaw.rights, viaRaw.storage, viaRaw.devices, viaRaw.total() };
        for (int i = 0; i < 4; ++i) {
            layer[i].push_back(libFigures[i]);
            limit[i].push_back(rawFigures[i]);
        }
    }

    std::printf("SQLite, %d rounds (layer and raw alternately first), medians in ms\n", rounds);
    std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), loadAverages().c_str());
    std::printf("%-44s %10s %10s %7s\n", "write (one transaction each)", "layer", "raw", "ratio");
    // The counts in these labels are fixed text and must be edited by hand when Devices,
    // ChannelsPerDevice or Users change.
    const char *names[4] = { "rights 501 (25,600 records)", "storage 101 (256 records)",
        "devices 1 (16 devices, 256 channels)", "all three" };
    for (int i = 0; i < 4; ++i) {
        const double a = median(layer[i]);
        const double b = median(limit[i]);
        // A raw median of 0 prints the ratio as 0.00 instead of dividing by zero.
        std::printf("%-44s %10.1f %10.1f %6.2fx\n", names[i], a, b, b > 0 ? a / b : 0.0);
    }
    // The count printed is the layer's; the raw side has as many, since a round that falls short
    // ends the program.
    std::printf("read all storage records (105, 256 records), %zu reads: layer median %.2f ms (max "
                "%.2f), plain query median %.2f ms (max %.2f), ratio %.2fx\n",
        reads.size(), median(reads), *std::max_element(reads.begin(), reads.end()),
        median(rawReads), *std::max_element(rawReads.begin(), rawReads.end()),
        median(rawReads) > 0 ? median(reads) / median(rawReads) : 0.0);
    return 0;
}
