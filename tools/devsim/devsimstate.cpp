#include "devsimstate.h"

#include "dttextfield.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

DevSimState::DevSimState(const DevSimConfig &config)
    : m_relayAddress(config.hasP2PDevices() ? config.relayAddress : QString())
    , m_searchPort(config.searchPort)
    , m_relayPort(config.relayPort)
{
    for (const DevSimDevice &device : config.devices) {
        Device entry;
        entry.config = device;
        m_devices.append(entry);
    }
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

int DevSimState::deviceCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_devices.size());
}

DevSimDevice DevSimState::device(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices.value(index).config;
}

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

quint16 DevSimState::relayPort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_relayPort;
}

void DevSimState::setRelayPort(quint16 port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_relayPort = port;
}

int DevSimState::p2pDevice(const QByteArray &serial) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < m_devices.size(); ++i) {
        const DevSimDevice &device = m_devices.at(i).config;
        if (device.isP2P() && !serial.isEmpty() && device.serial == serial)
            return i;
    }
    return -1;
}

void DevSimState::setListening(int index, quint16 port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Device &device = m_devices[index];
    device.config.port = port;
    const DevSimDevice &c = device.config;
    DT_DEVICE_NET_PARAM &net = device.net;
    net = DT_DEVICE_NET_PARAM {};
    net.vendor = c.vendor;
    net.deviceType = c.type;
    DtText::setBytes(net.serial, c.serial);
    DtText::setBytes(net.mask, c.mask);
    DtText::setBytes(net.gateway, c.gateway);
    DtText::setBytes(net.name, c.name);
    DtText::setBytes(net.ip, c.address.toUtf8());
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
    return m_devices.value(index).net;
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
    return m_devices.value(index).pushCount;
}

void DevSimState::linkOpened(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_devices[index].openLinks;
    ++m_devices[index].linksOpened;
}

void DevSimState::linkClosed(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_devices[index].openLinks;
}

int DevSimState::openLinks(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices.value(index).openLinks;
}

int DevSimState::linksOpened(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices.value(index).linksOpened;
}

void DevSimState::loginTried(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_devices[index].loginAttempts;
}

int DevSimState::loginAttempts(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices.value(index).loginAttempts;
}

void DevSimState::greeted(int index, int vendor, int type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[index].greetings.append({ vendor, type });
}

QList<QPair<int, int>> DevSimState::greetings(int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices.value(index).greetings;
}

void DevSimState::post(std::function<void(DevSimServer &)> command)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back(std::move(command));
    }
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(m_pipe[1], &byte, 1);
}

std::deque<std::function<void(DevSimServer &)>> DevSimState::takeCommands()
{
    char drain[64];
    while (::read(m_pipe[0], drain, sizeof drain) > 0) { }
    std::lock_guard<std::mutex> lock(m_mutex);
    std::deque<std::function<void(DevSimServer &)>> commands;
    commands.swap(m_commands);
    return commands;
}

void DevSimState::setStarted(bool ok, const QString &error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_startDone = true;
    m_startOk = ok;
    m_startError = error;
    m_changed.notify_all();
}

bool DevSimState::waitStarted(int timeoutMs, QString *error)
{
    std::unique_lock<std::mutex> lock(m_mutex);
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
    m_finished = true;
}

bool DevSimState::finished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}
