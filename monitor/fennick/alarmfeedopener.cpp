#include "alarmfeedopener.h"

#include <corvath.h>
#include <dttextfield.h>

#include <string.h>

#include <algorithm>

namespace {

void wipePassword(DT_DEVICE_PARAM &device)
{
    explicit_bzero(device.password, sizeof device.password);
}

// The lines keep the function name they had when the feed opened inside startSession, so that
// whoever reads the log finds them where they always were.
constexpr char kLogFunction[] = "Fennick::startSession";

} // namespace

AlarmFeedOpener::AlarmFeedOpener(std::vector<DT_DEVICE_PARAM> devices, quintptr firstToken,
    DtSdkAlarmCallback callback, std::function<void()> finished)
    : m_devices(std::move(devices))
    , m_firstToken(firstToken)
    , m_callback(callback)
    , m_finished(std::move(finished))
{
    const int workers = int(std::min<size_t>(MaxParallel, m_devices.size()));
    m_running = workers;
    m_workers.reserve(size_t(workers));
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { work(); });
}

AlarmFeedOpener::~AlarmFeedOpener()
{
    close();
}

void AlarmFeedOpener::close()
{
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        m_closing = true;
    }
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
    // Records no worker took still hold their passwords.
    for (DT_DEVICE_PARAM &device : m_devices)
        wipePassword(device);

    std::vector<Device> closing;
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        closing.swap(m_opened);
    }
    // Tasks before the connections they run on.
    for (const Device &device : closing)
        shut(device.connection, device.task, true);
}

bool AlarmFeedOpener::find(quintptr token, QByteArray *deviceKey, QString *deviceName) const
{
    const std::lock_guard<std::mutex> locker(m_lock);
    const auto device = std::find_if(m_opened.cbegin(), m_opened.cend(),
        [token](const Device &entry) { return entry.token == token; });
    if (device == m_opened.cend())
        return false;
    *deviceKey = device->deviceKey;
    *deviceName = device->deviceName;
    return true;
}

int AlarmFeedOpener::openedCount() const
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return int(m_opened.size());
}

int AlarmFeedOpener::unreachableCount() const
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return m_unreachable;
}

bool AlarmFeedOpener::opening() const
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return m_running > 0 && !m_closing;
}

bool AlarmFeedOpener::closing() const
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return m_closing;
}

void AlarmFeedOpener::work()
{
    for (;;) {
        size_t index = 0;
        {
            const std::lock_guard<std::mutex> locker(m_lock);
            if (m_closing || m_next >= m_devices.size())
                break;
            index = m_next++;
        }
        open(index);
    }
    bool last = false;
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        last = --m_running == 0 && !m_closing;
    }
    // Not after a close: whoever closed no longer waits for the news.
    if (last && m_finished)
        m_finished();
}

// Connects, logs in and starts the device's alarm task. The record's password is wiped as soon
// as the log-in has returned. Between two SDK calls the attempt looks for a close: from then on
// it only closes what it opened.
void AlarmFeedOpener::open(size_t index)
{
    DT_DEVICE_PARAM &record = m_devices[index];
    Device device;
    device.token = m_firstToken + index;
    device.deviceKey = DtText::bytes(record.guid);
    device.deviceName = DtText::get(record.name);
    const QByteArray &key = device.deviceKey;

    device.connection = DtSdkConnectDevice(&record, 1);
    if (device.connection < 0) {
        wipePassword(record);
        Kw_Write_Log(KW_LOG_ERROR, kLogFunction, "Alarm feed: device %s cannot be reached (%d)",
            key.constData(), device.connection);
        const std::lock_guard<std::mutex> locker(m_lock);
        ++m_unreachable;
        return;
    }
    if (closing()) {
        wipePassword(record);
        shut(device.connection, -1, false);
        return;
    }
    const int login = DtSdkLoginDevice(device.connection);
    wipePassword(record);
    if (login < 0) {
        Kw_Write_Log(KW_LOG_ERROR, kLogFunction, "Alarm feed: device %s refused the log-in (%d)",
            key.constData(), login);
        shut(device.connection, -1, false);
        return;
    }
    if (closing()) {
        shut(device.connection, -1, true);
        return;
    }
    device.task = DtSdkAlarm(device.connection);
    if (device.task < 0) {
        Kw_Write_Log(KW_LOG_ERROR, kLogFunction, "Alarm feed: device %s has no alarm task (%d)",
            key.constData(), device.task);
        shut(device.connection, -1, true);
        return;
    }
    bool joined = false;
    {
        // The device joins the feed before its start, so that an alarm arriving at once finds
        // it; a close from here on waits for this attempt and then closes the device with the
        // rest of the feed.
        const std::lock_guard<std::mutex> locker(m_lock);
        if (!m_closing) {
            m_opened.push_back(device);
            joined = true;
        }
    }
    if (!joined) {
        shut(device.connection, device.task, true);
        return;
    }
    DtSdkSetAlarmCallback(device.task, m_callback, reinterpret_cast<void *>(device.token));
    const int started = DtSdkStartAlarm(device.task);
    if (started < 0) {
        Kw_Write_Log(KW_LOG_ERROR, kLogFunction,
            "Alarm feed: device %s did not start its alarms (%d)", key.constData(), started);
        {
            const std::lock_guard<std::mutex> locker(m_lock);
            m_opened.erase(std::find_if(m_opened.begin(), m_opened.end(),
                [&device](const Device &entry) { return entry.token == device.token; }));
        }
        shut(device.connection, device.task, true);
    }
}

void AlarmFeedOpener::shut(int connection, int task, bool loggedIn)
{
    if (task >= 0)
        DtSdkStopAlarm(task);
    if (loggedIn)
        DtSdkLogoutDevice(connection);
    DtSdkDisConnectDevice(connection);
}
