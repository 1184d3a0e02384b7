// The user access summary page with 256 cameras (the system's limit) and 20 users holding rights
// on every one of them (5,120 rights records) in SQLite. Three measurements, each beside the bare
// work through the same data-layer instance in the same run, alternately:
//   all users   showInfo("")            against reading every user (405) into a plain model
//                                        (benchfloor.h) shown in a plain QTableView;
//   one user    showInfo(name), 256 rows against reading 405, the user's rights (504) and 6 once,
//                                        matching the rights to channel names through a hash, and
//                                        the user's row and the 256 camera rows put into two plain
//                                        models shown in two plain table views;
//   save        the bar's Yes after one flag changed on every camera row (256 rights written)
//               against reading 405, 504 and 6 once plus one modifyChannelRights of the same 256
//               changed records.
// Each view is measured in rounds of its own (the page refreshing the view it shows), and within
// them page and bare work alternately. The difference is what the page adds: its models, views
// and comparisons.
//
// Usage: bench_user_access [rounds] [users] [cameras]   (default 21 rounds, 20 users, 256
// cameras rounded up to whole devices of 16; medians and the ratio of medians printed)

#include "benchconsole.h"
#include "benchfloor.h"
#include "benchloadavg.h"
#include "benchmedian.h"
#include "core/currentuser.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "service/cdatalist.h"
#include "service/cdeviceoperation.h"
#include "users/cuserinfo.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int ChannelsPerDevice = 16;
int Devices = 16;
int Users = 20;

bool store(CSystemInfo *db)
{
    std::vector<DT_CHANNEL_PARAM> channels;
    if (!storeCameras(db, Devices, ChannelsPerDevice, &channels))
        return false;
    std::vector<DT_USER_CHANNEL_RIGHTS> rights;
    for (int u = 0; u < Users; ++u) {
        DT_USER_INFO user {};
        CSystemInfo::GetGuid(user.guid, int(sizeof user.guid));
        std::memcpy(user.accessGuid, user.guid, sizeof user.guid);
        DtText::set(user.name, QStringLiteral("user%1").arg(u + 1));
        user.userType = DT_USER_BASIC;
        std::memset(&user.editSharedViews, 1, 6);
        if (db->SetUserInfo(DT_REQ_USER_ADD, &user, 1) < 0)
            return false;
        for (const DT_CHANNEL_PARAM &channel : channels) {
            DT_USER_CHANNEL_RIGHTS record {};
            CSystemInfo::GetGuid(record.key, int(sizeof record.key));
            std::memcpy(record.channelGuid, channel.key, sizeof record.channelGuid);
            std::memcpy(record.userGuid, user.guid, sizeof record.userGuid);
            std::memset(&record.cameraAccess, 1, 19);
            rights.push_back(record);
        }
    }
    return db->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, rights.data(), int(rights.size())) >= 0;
}

QHash<QByteArray, QString> channelNames()
{
    QHash<QByteArray, QString> names;
    const DT_CHANNEL_PARAM filter {};
    for (const DT_CHANNEL_PARAM &channel : DataAccess::channels(DT_REQ_DEVICE_GET_ALL, &filter, 0))
        names.insert(DtText::bytes(channel.key), DtText::get(channel.name));
    return names;
}

QByteArray keyOf(const QString &name)
{
    const DT_USER_INFO filter {};
    for (const DT_USER_INFO &user : DataAccess::users(DT_REQ_USER_GET_ALL, &filter, 0)) {
        if (DtText::get(user.name) == name)
            return DtText::bytes(user.guid);
    }
    return QByteArray();
}

// The floor's tables: two plain views with plain models (benchfloor.h) that each round refills,
// as the page refills its own.
struct BareViews
{
    QWidget window;
    QTableView *users = new QTableView;
    QTableView *cameras = new QTableView;
    PlainRowsModel userRows { 8 };
    PlainRowsModel cameraRows { 7 };

    BareViews()
    {
        users->setModel(&userRows);
        cameras->setModel(&cameraRows);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(users, 1);
        layout->addWidget(cameras, 10);
        window.resize(1000, 700);
        window.show();
    }
};

PlainRowsModel::Row checkRow(
    const QString &name, const QString &second, const unsigned char *flags, int count)
{
    PlainRowsModel::Row row { { name } };
    if (!second.isNull())
        row.push_back({ second });
    for (int i = 0; i < count; ++i)
        row.push_back({ QString(), flags[i] ? Qt::Checked : Qt::Unchecked });
    return row;
}

// The bare all-users view: 405 once, a row per user with its type and six flags.
int bareAllUsers(BareViews &views)
{
    const DT_USER_INFO filter {};
    std::vector<PlainRowsModel::Row> rows;
    for (const DT_USER_INFO &user : DataAccess::users(DT_REQ_USER_GET_ALL, &filter, 0))
        rows.push_back(checkRow(
            DtText::get(user.name), QString::number(user.userType), &user.editSharedViews, 6));
    views.userRows.setRows(std::move(rows));
    return views.userRows.rowCount();
}

// The bare one-user view: 405, 504 and 6 once, the user's row, and the user's rights matched to
// channel names through a hash, a row per rights record with its seven flags.
int bareOneUser(BareViews &views, const QString &name)
{
    const DT_USER_INFO userFilter {};
    const auto users = DataAccess::users(DT_REQ_USER_GET_ALL, &userFilter, 0);
    const DT_USER_INFO *user = nullptr;
    for (const DT_USER_INFO &candidate : users) {
        if (DtText::get(candidate.name) == name) {
            user = &candidate;
            break;
        }
    }
    if (!user)
        return 0;
    std::vector<PlainRowsModel::Row> userRows;
    userRows.push_back(checkRow(name, QString::number(user->userType), &user->editSharedViews, 6));
    views.userRows.setRows(std::move(userRows));

    DT_USER_CHANNEL_RIGHTS filter {};
    std::memcpy(filter.userGuid, user->guid, sizeof filter.userGuid);
    const auto rights = DataAccess::channelRights(DT_REQ_RIGHTS_GET, &filter, 1);
    const QHash<QByteArray, QString> names = channelNames();
    std::vector<PlainRowsModel::Row> rows;
    for (const DT_USER_CHANNEL_RIGHTS &record : rights) {
        const unsigned char flags[] = { record.cameraAccess, record.liveView, record.ptzControl,
            record.manualRecord, record.playback, record.aviExport, record.alarms };
        rows.push_back(
            checkRow(names.value(DtText::bytes(record.channelGuid)), QString(), flags, 7));
    }
    views.cameraRows.setRows(std::move(rows));
    return views.cameraRows.rowCount();
}

// The bare save: 405, 504 and 6 once, then one write of the user's 256 records with live view
// set to `live`.
int bareSave(const QString &name, bool live)
{
    DT_USER_CHANNEL_RIGHTS filter {};
    const QByteArray key = keyOf(name);
    std::memcpy(filter.userGuid, key.constData(), size_t(key.size()));
    const auto rights = DataAccess::channelRights(DT_REQ_RIGHTS_GET, &filter, 1);
    const QHash<QByteArray, QString> names = channelNames();
    std::vector<DT_USER_CHANNEL_RIGHTS> changed;
    for (const DT_USER_CHANNEL_RIGHTS &record : rights) {
        if (names.contains(DtText::bytes(record.channelGuid))) {
            changed.push_back(record);
            changed.back().liveView = live ? 1 : 0;
        }
    }
    CDeviceOperation operation;
    return operation.modifyChannelRights(changed.data(), int(changed.size())) == 0
        ? int(changed.size())
        : -1;
}

struct Result
{
    const char *what;
    std::vector<double> page, bare;
};

void report(const Result &result)
{
    const double page = median(result.page);
    const double bare = median(result.bare);
    std::fprintf(stderr, "%-10s page median %8.2f ms   bare median %8.2f ms   ratio %.2f\n",
        result.what, page, bare, page / bare);
}

// The machine's load beside the figures: they mean little without it.
double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One line per write from the configuration service: not part of what is measured.
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QTemporaryDir root;
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    if (argc > 2)
        Users = std::max(10, atoi(argv[2]));
    if (argc > 3)
        Devices = std::max(1, (atoi(argv[3]) + ChannelsPerDevice - 1) / ChannelsPerDevice);

    CSystemInfo *db = openBenchDatabase();
    if (!db || !store(db)) {
        std::fprintf(stderr, "the database was not set up\n");
        return 1;
    }
    currentUserName = QStringLiteral("admin");
    currentUserType = DT_USER_SUPER;
    const QString shown = QStringLiteral("user10");
    const int cameras = Devices * ChannelsPerDevice;

    CUserInfo page;
    page.resize(1000, 700);
    page.show();
    QAbstractItemModel *users = page.findChildren<QTableView *>().value(0)->model();
    QAbstractItemModel *cameraRows = page.findChildren<QTableView *>().value(1)->model();
    BareViews bare;

    // One unmeasured round each warms caches, fonts and the database file.
    page.showInfo(QString());
    page.showInfo(shown);
    if (users->rowCount() != 1 || cameraRows->rowCount() != cameras
        || bareOneUser(bare, shown) != cameras) {
        std::fprintf(stderr, "the page shows %d camera rows\n", cameraRows->rowCount());
        return 1;
    }

    Result all { "all users", {}, {} };
    Result one { "one user", {}, {} };
    Result save { "save", {}, {} };
    // Each view measured in rounds of its own: the page refreshes the view it shows.
    page.showInfo(QString());
    for (int round = 0; round < rounds; ++round) {
        all.page.push_back(timed([&] { page.showInfo(QString()); }));
        app.processEvents();
        all.bare.push_back(timed([&] { bareAllUsers(bare); }));
        app.processEvents();
    }
    for (int round = 0; round < rounds; ++round) {
        one.page.push_back(timed([&] { page.showInfo(shown); }));
        app.processEvents();
        one.bare.push_back(timed([&] { bareOneUser(bare, shown); }));
        app.processEvents();
    }
    bool live = true;
    for (int round = 0; round < rounds; ++round) {
        // One flag on every camera row, then the bar's Yes: 256 records written.
        live = !live;
        for (int row = 0; row < cameras; ++row)
            cameraRows->setData(
                cameraRows->index(row, 1), live ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        save.page.push_back(timed([&] { page.saveConfig(true); }));
        app.processEvents();
        live = !live;
        save.bare.push_back(timed([&] {
            if (bareSave(shown, live) != cameras)
                std::fprintf(stderr, "the bare save failed\n");
        }));
    }
    std::fprintf(stderr, "%d cameras, %d users, %d rights records, %d rounds, alternately\n",
        cameras, Users, cameras * Users, rounds);
    std::fprintf(stderr, "load average %s\n", loadAverages().c_str());
    report(all);
    report(one);
    report(save);
    CSystemInfo::DestroyInstence();
    return 0;
}
