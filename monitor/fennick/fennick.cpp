#include "fennick.h"

#include "alarmfeedopener.h"
#include "alarmrightsfilter.h"
#include "pvaccess.h"
#include "videomodel.h"
#include "viewgrouplistmodel.h"

#include <brisaro.h>
#include <cclient.h>
#include <cdatabasesettings.h>
#include <corvath.h>
#include <csysteminfo.h>
#include <dttextfield.h>
#include <logthrottle.h>
#include <queuedcall.h>
#include <skerrin.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include <string.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

const QString kStyleSheetPath = QStringLiteral(":/Resources/qss/stylesheet.css");
const QString kTranslationFolder = QStringLiteral(":/Resources/translation/");

// The left bar's tree colours, for a sheet that does not set them itself: the delegate's
// colours start invalid and only a style sheet gives them.
const QString kSkinRules = QStringLiteral("\n#treeItemDelegateColors {\n"
                                          "    qproperty-itemBkColor: rgb(51, 51, 51);\n"
                                          "    qproperty-itemHoverBkColor: rgb(88, 89, 91);\n"
                                          "    qproperty-textColor: rgb(220, 220, 220);\n"
                                          "    qproperty-selectTextColor: rgb(255, 98, 0);\n"
                                          "    qproperty-itemBorderColor: rgb(40, 40, 40);\n"
                                          "}\n");

// The monitor's own skin on top of the resource library's sheet. That sheet addresses the widget
// library's small buttons and tool-box heads by names the library does not use, so without these
// rules they would show as blank light squares; the library's own images (its resource tree is
// loaded with the pages) give them their look. The alarm page's labels are dark by default and
// would vanish on its dark background.
const QString kLibrarySkinRules = QStringLiteral(
    "\nToolBoxItemHead QPushButton#headerLabel {\n"
    "    background: rgb(88, 89, 91);\n"
    "    color: white;\n"
    "    border: none;\n"
    "    border-bottom: 1px solid rgb(40, 40, 40);\n"
    "    text-align: left;\n"
    "    padding: 4px 8px;\n"
    "}\n"
    "ToolBoxItemHead QPushButton#headerLabel:hover {\n"
    "    background: rgb(104, 104, 104);\n"
    "}\n"
    "ToolBoxItemHead QPushButton#headerLabel:checked {\n"
    "    border-left: 3px solid rgb(255, 98, 0);\n"
    "}\n"
    "QPushButton#searchBtn, QPushButton#addBtn, QPushButton#addNewTabBtn,\n"
    "QPushButton#closeTabBtn, QPushButton#independentBtn {\n"
    "    border: none;\n"
    "    background: transparent;\n"
    "    padding: 0;\n"
    "}\n"
    "QPushButton#searchBtn:hover, QPushButton#addBtn:hover, QPushButton#addNewTabBtn:hover,\n"
    "QPushButton#closeTabBtn:hover, QPushButton#independentBtn:hover {\n"
    "    background: rgb(104, 104, 104);\n"
    "}\n"
    "QPushButton#searchBtn { image: url(:/Resources/toolbox-search.png); }\n"
    "QPushButton#addBtn, QPushButton#addNewTabBtn { image: url(:/Resources/toolbox-add.png); }\n"
    "QPushButton#closeTabBtn { image: url(:/Resources/close-tab.png); }\n"
    "QPushButton#independentBtn { image: url(:/Resources/independent-window.png); }\n"
    "Movrel QLabel, AlarmProcessWidget QLabel, AlarmProcessWidget QRadioButton {\n"
    "    color: rgb(220, 220, 220);\n"
    "}\n");

// An alarm as the network layer's thread hands it over.
struct PendingAlarm
{
    quintptr token;
    int value1;
    int value2;
    int value3;
};

// Alarms waiting for the GUI thread. A device may raise alarms faster than the GUI thread can
// take them; past this many the newest are dropped (and counted) rather than queued without
// end. More than the alarm page keeps, so an ordinary burst arrives whole.
constexpr size_t kMaxPendingAlarms = 256;

void wipePassword(DT_DEVICE_PARAM &device)
{
    explicit_bzero(device.password, sizeof device.password);
}

} // namespace

class FennickPrivate
{
public:
    std::vector<std::unique_ptr<QTranslator>> translators;
    QStringList installedTranslations;
    // The session's alarm feed, opening or open. The tokens of its devices (the alarm callback's
    // user word: a number, never a pointer, because an alarm may still be on its way when the
    // feed is gone) are never used again by a later feed.
    std::unique_ptr<AlarmFeedOpener> feed;
    quintptr nextToken = 1;
    // Counts the feeds, so that the news of an ended feed's opening is told to no one.
    quint64 feedNumber = 0;
    bool session = false;
    AlarmRightsFilter alarmRights;
    // Drops are logged at most once a second (GUI thread).
    Orvane::LogThrottle dropLines { 1, 1 };
    quint64 loggedDrops = 0;

    // The hand-over from the network layer's threads: at most one delivery is queued on the GUI
    // thread at a time, and it takes every alarm pending when it runs.
    // A standard mutex, not a QMutex: ThreadSanitizer sees it (Qt's futexes it cannot).
    std::mutex handOverLock; // guards the three below
    std::vector<PendingAlarm> pendingAlarms;
    bool deliveryQueued = false;
    quint64 droppedAlarms = 0;
    // Holds libSkerrin, and with it the resource tree, in the process.
    std::unique_ptr<Skerrin> resources;
};

Fennick::Fennick()
    : d(std::make_unique<FennickPrivate>())
{
}

Fennick::~Fennick() = default;

Fennick *Fennick::instance()
{
    // Never destroyed: pages may still notify while the application object goes.
    static Fennick *const fennick = new Fennick;
    return fennick;
}

bool Fennick::init(QApplication *app)
{
    if (!d->resources)
        d->resources = std::make_unique<Skerrin>();

    // Style sheet and skin.
    QFile sheetFile(kStyleSheetPath);
    QString sheet;
    if (sheetFile.open(QIODevice::ReadOnly))
        sheet = QString::fromUtf8(sheetFile.readAll());
    else
        Kw_Write_Log(KW_LOG_ERROR, "Fennick::init", "The style sheet cannot be read");
    if (!sheet.contains(QLatin1String("treeItemDelegateColors")))
        sheet += kSkinRules;
    sheet += kLibrarySkinRules;
    if (app)
        app->setStyleSheet(sheet);

    // Translators: those of an earlier call go first.
    for (const std::unique_ptr<QTranslator> &translator : d->translators)
        QCoreApplication::removeTranslator(translator.get());
    d->translators.clear();
    d->installedTranslations.clear();
    const QStringList files = QLocale().name() == QLatin1String("zh_CN")
        ? QStringList { QStringLiteral("zh_CN.qm"), QStringLiteral("qt_zh_CN.qm") }
        : QStringList { QStringLiteral("en_US.qm") };
    for (const QString &file : files) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(kTranslationFolder + file)) {
            Kw_Write_Log(KW_LOG_ERROR, "Fennick::init", "The translation %s cannot be loaded",
                qPrintable(file));
            continue;
        }
        QCoreApplication::installTranslator(translator.get());
        d->translators.push_back(std::move(translator));
        d->installedTranslations << file;
    }

    // Database.
    CSystemInfo *system = CSystemInfo::CreateInstence();
    if (!system) {
        Kw_Write_Log(KW_LOG_ERROR, "Fennick::init", "The database object cannot be created");
        return false;
    }
    int connected = -1;
    {
        CDatabaseSettings settings;
        system->SetEngine(settings.engine().constData());
        connected = system->ConnectDatabase(settings.host().constData(), settings.port(),
            settings.user().constData(), settings.password(), settings.name().constData());
        settings.clearPassword();
    }
    const int loaded = system->LoadSystemInfo();
    if (loaded < 0) {
        Kw_Write_Log(KW_LOG_ERROR, "Fennick::init",
            "The database cannot be used (connect %d, load %d)", connected, loaded);
        return false;
    }
    return true;
}

QStringList Fennick::installedTranslations() const
{
    return d->installedTranslations;
}

bool Fennick::startSession(const DT_USER_INFO &user)
{
    endSession();
    CClient *client = CClient::CreateInstence(user);
    if (!client) {
        Kw_Write_Log(KW_LOG_ERROR, "Fennick::startSession", "The user's trees cannot be read");
        return false;
    }
    d->session = true;
    if (!d->alarmRights.read(CSystemInfo::GetInstence(), client->user())) {
        d->alarmRights.clear();
        Kw_Write_Log(KW_LOG_ERROR, "Fennick::startSession",
            "Alarm feed: the user's alarm rights cannot be read; no alarm is shown");
    }
    pvVideoModel()->reSetFromClient();
    // Pages that emptied their view lists when an earlier session ended fill them again.
    emit pvViewGroupListModel()->dataSaved();

    // The records are read here (the local database); connecting to the devices is left to
    // the feed's workers, so that the window shows while they wait for the devices.
    std::vector<DT_DEVICE_PARAM> records;
    CSystemInfo *system = CSystemInfo::GetInstence();
    const CTreeNodeInfo *devices = client->GetDeviceTree();
    if (system && devices) {
        // Reserved, so that no copy with a password is left behind by a reallocation.
        records.reserve(devices->children().size());
        for (const CTreeNodeInfo *node : devices->children()) {
            if (node->GetTreeNodeType() != TREE_NODE_DEVICE)
                continue;
            DT_DEVICE_PARAM filter {};
            DtText::setBytes(filter.guid, node->guid());
            DT_DEVICE_PARAM_LIST *list
                = system->GetDeviceParam(DT_REQ_DEVICE_GET, &filter, 1, false);
            if (!list)
                continue;
            if (list->count > 0)
                records.push_back(list->items[0]);
            // The list's copy of the password goes before the list does.
            for (int i = 0; i < list->count; ++i)
                wipePassword(list->items[i]);
            system->ReleaseDeviceParamList(list);
        }
    }

    const quint64 number = ++d->feedNumber;
    const quintptr firstToken = d->nextToken;
    d->nextToken += records.size();
    Fennick *fennick = this;
    const auto opened = [fennick, number] {
        Orvane::postQueued(fennick, [fennick, number] { fennick->feedOpened(number); });
    };
    const bool none = records.empty();
    d->feed = std::make_unique<AlarmFeedOpener>(
        std::move(records), firstToken, &Fennick::alarmArrived, opened);
    // A tree without devices is open at once; the news still comes from the event loop, as it
    // does for any other feed.
    if (none)
        opened();
    return true;
}

void Fennick::endSession()
{
    if (!d->session)
        return;
    // Waits for the connects and log-ins still running (each within the SDK's time-outs),
    // then closes every task and connection of the feed.
    d->feed.reset();
    ++d->feedNumber;
    d->alarmRights.clear();
    // No page may keep a node of the trees about to go.
    pvVideoModel()->reSetDeviceTreeNode(nullptr);
    CClient::DestroyInstence();
    d->session = false;
    // The left bar refills its lists, which are empty without CClient.
    emit pvViewGroupListModel()->dataSaved();
}

bool Fennick::hasSession() const
{
    return d->session;
}

int Fennick::alarmFeedDeviceCount() const
{
    return d->feed ? d->feed->openedCount() : 0;
}

bool Fennick::alarmFeedOpening() const
{
    return d->feed && d->feed->opening();
}

int Fennick::alarmFeedUnreachableCount() const
{
    return d->feed ? d->feed->unreachableCount() : 0;
}

void Fennick::feedOpened(quint64 feedNumber)
{
    if (feedNumber != d->feedNumber || !d->feed)
        return; // its session has ended
    emit alarmFeedOpened(d->feed->openedCount(), d->feed->unreachableCount());
}

void Fennick::reloadViewGroups()
{
    CClient *client = CClient::GetInstence();
    if (!client)
        return;
    // The console may have changed the user's rights since they were read; a failed read keeps
    // the rights the session has.
    if (!d->alarmRights.read(CSystemInfo::GetInstence(), client->user()))
        Kw_Write_Log(KW_LOG_ERROR, "Fennick::reloadViewGroups",
            "Alarm feed: the user's alarm rights cannot be read again; the earlier ones stay");
    const std::unique_ptr<CTreeNodeInfo> old = client->ReloadViewGroupTree();
    // Without a new tree (a failed read) the pages keep the one they show.
    if (old)
        emit pvViewGroupListModel()->dataSaved();
}

void Fennick::setNotifyHandler(NotifyHandler handler)
{
    m_notifyHandler = std::move(handler);
}

void Fennick::notify(PV::_NOTIFY_PARAM *param)
{
    if (param && m_notifyHandler)
        m_notifyHandler(param);
}

quint64 Fennick::droppedAlarms() const
{
    const std::lock_guard<std::mutex> locker(d->handOverLock);
    return d->droppedAlarms;
}

// The network layer's thread: only the three values leave it. They join the pending alarms;
// the first of a batch queues the one delivery on the GUI thread.
void Fennick::alarmArrived(int value1, int value2, int value3, void *user)
{
    const quintptr token = reinterpret_cast<quintptr>(user);
    Fennick *fennick = instance();
    FennickPrivate *const p = fennick->d.get();
    {
        const std::lock_guard<std::mutex> locker(p->handOverLock);
        if (p->pendingAlarms.size() >= kMaxPendingAlarms) {
            ++p->droppedAlarms;
            return;
        }
        p->pendingAlarms.push_back(PendingAlarm { token, value1, value2, value3 });
        if (p->deliveryQueued)
            return;
        p->deliveryQueued = true;
    }
    if (!Orvane::postQueued(fennick, [fennick] { fennick->deliverPendingAlarms(); })) {
        // Nothing will take them: the next alarm tries again.
        const std::lock_guard<std::mutex> locker(p->handOverLock);
        p->deliveryQueued = false;
    }
}

void Fennick::deliverPendingAlarms()
{
    std::vector<PendingAlarm> batch;
    quint64 dropped = 0;
    {
        const std::lock_guard<std::mutex> locker(d->handOverLock);
        batch.swap(d->pendingAlarms);
        d->deliveryQueued = false;
        dropped = d->droppedAlarms;
    }
    // A receiver may run an event loop and so a later delivery inside this one: each works on
    // its own batch.
    for (const PendingAlarm &alarm : batch)
        deliverAlarm(alarm.token, alarm.value1, alarm.value2, alarm.value3);

    qint64 notLogged = 0;
    if (dropped != d->loggedDrops && d->dropLines.allow(&notLogged)) {
        Kw_Write_Log(KW_LOG_ERROR, "Fennick::deliverPendingAlarms",
            "Alarm feed: alarms arrive faster than they can be shown; %llu dropped so far",
            static_cast<unsigned long long>(dropped));
        d->loggedDrops = dropped;
    }
}

void Fennick::deliverAlarm(quintptr token, int value1, int value2, int value3)
{
    QByteArray deviceKey;
    QString deviceName;
    if (!d->feed || !d->feed->find(token, &deviceKey, &deviceName))
        return; // its session has ended
    if (!d->alarmRights.allows(deviceKey, value2))
        return; // not a channel whose alarms the user may receive
    DT_ALARM_DATA alarm {};
    DtText::setBytes(alarm.deviceGuid, deviceKey);
    alarm.channel = value2;
    CSystemInfo::GetGuid(alarm.guid, int(sizeof alarm.guid));
    alarm.alarmType = value1;
    alarm.value3 = value3;
    alarm.time = QDateTime::currentSecsSinceEpoch();
    DtText::set(alarm.deviceName, deviceName);
    emit alarmReceived(alarm);
}

#include "moc_fennick.cpp"
