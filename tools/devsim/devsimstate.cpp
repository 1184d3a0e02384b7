/*
 * Holds what the simulator's thread and its callers exchange: device settings, counters, logs of
 * what clients did, and a queue of commands. Methods that touch this data take the one mutex and
 * hand out copies, so no caller keeps a reference into it. Loaded media is the exception: it is
 * read without the lock and must be in place before the thread starts. Commands travel through a
 * queue plus a pipe, whose bytes only wake the reader. Start-up is reported through a condition
 * variable, the end of the thread through a plain flag.
 */
#include "devsimstate.h"

#include "dttextfield.h"

#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

DevSimState::DevSimState(const DevSimConfig &config)
    : m_searchPort(config.searchPort)
{
    for (const DevSimDevice &device : config.devices) {
        Device entry;
        entry.config = device;
        m_devices.append(entry);
    }
    // Both ends are non-blocking: post() must not stall on a full pipe, and takeCommands() reads
    // until nothing is left.
    if (::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        m_pipe[0] = m_pipe[1] = -1;
}

DevSimState::~DevSimState()
{
    for (int fd : m_pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

// The reference points into guarded data, so callers copy what they need before their lock ends.
const DevSimState::Device &DevSimState::at(int index) const
{
    // An index past the devices reads as a device with nothing done, as QList::value() would.
    static const Device none;
    return index >= 0 && index < m_devices.size() ? m_devices[index] : none;
}

int DevSimState::deviceCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_devices.size());
}

DevSimDevice DevSimState::device(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return at(index).config;
}

// The callback runs with the mutex held, and the mutex is not recursive: calling a locking method
// of this object from it would deadlock. An index outside the list is ignored.
void DevSimState::changeDevice(int index, const std::function<void(DevSimDevice &)> &change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index >= 0 && index < m_devices.size())
        change(m_devices[index].config);
}

quint16 DevSimState::searchPort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPort;
}

void DevSimState::setSearchPort(quint16 port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPort = port;
}

void DevSimState::setListening(int index, quint16 port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Device &device = m_devices[index];
    device.config.port = port;
    const DevSimDevice &c = device.config;
    DT_DEVICE_NET_PARAM &net = device.net;
    // The record is rebuilt from the configuration, so one stored earlier by setNetParam() is
    // lost. Fields not set below stay zero.
    net = DT_DEVICE_NET_PARAM {};
    net.vendor = c.vendor;
    net.deviceType = c.type;
    DtText::setBytes(net.serial, c.serial);
    DtText::setBytes(net.mask, c.mask);
    DtText::setBytes(net.gateway, c.gateway);
    DtText::setBytes(net.name, c.name);
    DtText::setBytes(net.ip, c.address.toUtf8());
    // A configured HTTP port of 0 reports the listening port: 0 with port 40001 gives 40001, while
    // 8080 stays 8080.
    net.httpPort = c.httpPort ? c.httpPort : port;
    net.rtspPort = c.rtspPort;
    DtText::setBytes(net.dns, c.dns);
    net.channelCount = c.channels;
    net.dhcp = c.dhcp ? 1 : 0;
    net.deviceValue = c.deviceValue;
}

DT_DEVICE_NET_PARAM DevSimState::netParam(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return at(index).net;
}

void DevSimState::setNetParam(int index, const DT_DEVICE_NET_PARAM &record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[index].net = record;
}

void DevSimState::addPush(int index, const DevSimPush &push)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Device &device = m_devices[index];
    // Each push is counted but stored only while keepPushes is set, so pushCount() may exceed what
    // pushes() can return.
    if (device.config.keepPushes)
        device.pushes[push.requestType].append(push);
    ++device.pushCount;
    m_changed.notify_all();
}

QList<DevSimPush> DevSimState::pushes(int index, int requestType) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= m_devices.size())
        return {};
    const auto &byType = m_devices[index].pushes;
    const auto found = byType.find(requestType);
    return found == byType.end() ? QList<DevSimPush>() : found->second;
}

int DevSimState::pushCount(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return at(index).pushCount;
}

int DevSimState::linkOpened(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_devices[index].openLinks;
    // Numbers are never reused: after links 1 and 2 have opened and closed, the next gets 3 while
    // openLinks goes from 0 to 1.
    return ++m_devices[index].linksOpened;
}

void DevSimState::linkClosed(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_devices[index].openLinks;
}

int DevSimState::openLinks(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return at(index).openLinks;
}

int DevSimState::linksOpened(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return at(index).linksOpened;
}

bool DevSimState::loadMedia(QString *error)
{
    // Collected aside and moved in at the end, so a failed load leaves m_media as it was. One
    // entry per device, in order, keeps the indexes equal. The mutex must not be held here, as
    // deviceCount() and device() lock for themselves.
    std::vector<Media> media;
    for (int i = 0; i < deviceCount(); ++i) {
        const DevSimDevice config = device(i);
        Media entry;
        if (!entry.clip.load(config.clipPath(), error))
            return false;
        QFile picture(MediaClip::picturePath());
        if (!picture.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read %1").arg(picture.fileName());
            return false;
        }
        entry.picture = picture.readAll();
        media.push_back(entry);
    }
    m_media = std::move(media);
    return true;
}

QList<DT_RECORD_FILE> DevSimState::recordFiles(int index, int channel) const
{
    constexpr qint64 FirstRecording = 1767225600; // 2026-01-01 00:00:00 UTC
    constexpr qint64 RecordingInterval = 3600;
    const DevSimDevice config = device(index);
    // Needs a completed loadMedia(): clip() throws for an index without an entry, even before the
    // channel is checked.
    const MediaClip &media = clip(index);
    QList<DT_RECORD_FILE> files;
    if (channel < 0 || channel >= config.channels)
        return files;
    for (int k = 0; k < config.recordings; ++k) {
        DT_RECORD_FILE file {};
        file.channel = channel;
        // The file with k = 2 starts at 1767225600 + 7200 = 1767232800. At 25 frames per second, a
        // clip of 251 frames lasts (251 + 24) / 25 = 11 seconds, one of 250 frames 10.
        file.startTime = FirstRecording + k * RecordingInterval;
        // One pass of the clip, rounded up to whole seconds.
        file.endTime = file.startTime + (media.frameCount() + config.fps - 1) / config.fps;
        file.frames = media.frameCount();
        file.bytes = media.totalBytes();
        DtText::setBytes(file.name, QStringLiteral("ch%1-%2.rec").arg(channel).arg(k).toUtf8());
        files.append(file);
    }
    return files;
}

namespace {

template<typename T>
QList<T> copied(const std::vector<T> &items)
{
    // The list gets its own buffer; byte arrays inside the elements may stay shared, which their
    // atomic reference counts allow across threads.
    return QList<T>(items.begin(), items.end());
}

} // namespace

int DevSimState::addStream(int index, const DevSimStream &stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[index].streams.push_back(stream);
    m_changed.notify_all();
    // The position is the number. Entries are never removed, so it stays valid after the stream
    // has closed.
    return int(m_devices[index].streams.size()) - 1;
}

void DevSimState::changeStream(
    int index, int number, const std::function<void(DevSimStream &)> &change)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Under the lock, readers see the change whole, and the callback must not call back into this
    // object. The number must come from addStream() for the same device.
    change(m_devices[index].streams[size_t(number)]);
}

QList<DevSimStream> DevSimState::streams(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < m_devices.size() ? copied(m_devices[index].streams)
                                                  : QList<DevSimStream>();
}

int DevSimState::openStreams(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= m_devices.size())
        return 0;
    const std::vector<DevSimStream> &streams = m_devices[index].streams;
    // Closed streams stay in the list, so the flag is counted, not the size.
    return int(std::count_if(
        streams.begin(), streams.end(), [](const DevSimStream &stream) { return stream.open; }));
}

void DevSimState::addCommand(int index, const DevSimCommand &command)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Kept in call order for as long as this object lives. Adding needs a valid index, while
    // commands() returns an empty list for an unknown one; controls, subscriptions and searches
    // follow the same pattern.
    m_devices[index].commands.push_back(command);
}

QList<DevSimCommand> DevSimState::commands(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < m_devices.size() ? copied(m_devices[index].commands)
                                                  : QList<DevSimCommand>();
}

void DevSimState::addControl(int index, const DevSimControl &control)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[index].controls.push_back(control);
}

QList<DevSimControl> DevSimState::controls(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < m_devices.size() ? copied(m_devices[index].controls)
                                                  : QList<DevSimControl>();
}

void DevSimState::addSubscription(int index, const DevSimSubscription &subscription)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[index].subscriptions.push_back(subscription);
}

QList<DevSimSubscription> DevSimState::subscriptions(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < m_devices.size() ? copied(m_devices[index].subscriptions)
                                                  : QList<DevSimSubscription>();
}

void DevSimState::addSearch(int index, const DevSimSearch &search)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[index].searches.push_back(search);
}

QList<DevSimSearch> DevSimState::searches(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < m_devices.size() ? copied(m_devices[index].searches)
                                                  : QList<DevSimSearch>();
}

void DevSimState::changeAlarmLinks(int index, int delta)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[index].alarmLinks += delta;
}

int DevSimState::alarmLinks(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return at(index).alarmLinks;
}

void DevSimState::alarmSent(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_devices[index].alarmsSent;
}

int DevSimState::alarmsSent(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return at(index).alarmsSent;
}

void DevSimState::loginTried(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_devices[index].loginAttempts;
}

int DevSimState::loginAttempts(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return at(index).loginAttempts;
}

void DevSimState::post(std::function<void(DevSimServer &)> command)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Queued before the byte is written, so a reader woken by it finds the command.
        m_commands.push_back(std::move(command));
    }
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(m_pipe[1], &byte, 1);
}

std::deque<std::function<void(DevSimServer &)>> DevSimState::takeCommands()
{
    char drain[64];
    // Draining must come before the swap. A command posted in between is taken now, and its byte
    // causes one wake-up with nothing to do. The other way round, the drain could eat the byte of
    // a command not yet taken, which would then wait for the next post.
    while (::read(m_pipe[0], drain, sizeof drain) > 0) { }
    std::lock_guard<std::mutex> lock(m_mutex);
    std::deque<std::function<void(DevSimServer &)>> commands;
    // Taking the whole queue lets the commands run without the lock, so they may use this object,
    // post() included.
    commands.swap(m_commands);
    return commands;
}

void DevSimState::setStarted(bool ok, const QString &error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under one lock, so a waiter that sees m_startDone also sees the result belonging to it.
    m_startDone = true;
    m_startOk = ok;
    m_startError = error;
    m_changed.notify_all();
}

bool DevSimState::waitStarted(int timeoutMs, QString *error)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns at once if the start is already over, and sleeps on after wake-ups from addPush() or
    // addStream(), which share the condition. After a timeout, a later call can still get the real
    // result.
    if (!m_changed.wait_for(
            lock, std::chrono::milliseconds(timeoutMs), [this] { return m_startDone; })) {
        if (error)
            *error = QStringLiteral("the simulator did not start in time");
        return false;
    }
    if (!m_startOk && error)
        *error = m_startError;
    return m_startOk;
}

void DevSimState::setFinished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Nobody is notified: finished() has to be asked, as no method here waits for this flag.
    m_finished = true;
}

bool DevSimState::finished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}
