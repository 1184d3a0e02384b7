/*
 * Fronts the simulator for callers: questions go to the shared DevSimState, and start() and stop()
 * own the life of the thread that works on it. Settings are changed in the state through
 * changeDevice(). Actions on links, such as dropLinks() and raiseAlarm(), are posted as functions
 * that take the DevSimServer, so this class never holds the server itself.
 */
#include "devsim.h"

#include "devsimserver.h"
#include "devsimthread.h"
#include "dttextfield.h"

namespace {
// The longest start() waits for the thread to report, in milliseconds.
constexpr int StartWaitMs = 10000;
} // namespace

// The state is made here rather than in start(), so it exists before the thread does and remains
// after stop().
DevSim::DevSim(const DevSimConfig &config)
    : m_config(config)
    , m_state(new DevSimState(config))
{
}

// The other constructor needs a finished configuration, so a lambda builds one in place and runs
// at once; all but the device list keeps its defaults.
DevSim::DevSim(const QList<DevSimDevice> &devices)
    : DevSim([&devices] {
        DevSimConfig config;
        config.devices = devices;
        return config;
    }())
{
}

DevSim::~DevSim()
{
    // The thread works on *m_state and has to end before the state is destroyed.
    stop();
}

bool DevSim::start(QString *error)
{
    // A second call while running succeeds and changes nothing.
    if (m_thread)
        return true;
    QString reason;
    // The first check that fails ends the chain. wakeFd() gives no reason of its own, so an empty
    // reason means that the pipe is missing.
    if (!m_config.isValid(&reason) || !m_state->loadMedia(&reason) || m_state->wakeFd() < 0) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("no wake-up pipe") : reason;
        return false;
    }
    m_thread.reset(new DevSimThread(*m_state));
    m_thread->start();
    // On failure stop() also clears m_thread; otherwise the next start() would take the simulator
    // for running.
    if (!m_state->waitStarted(StartWaitMs, error)) {
        stop();
        return false;
    }
    return true;
}

void DevSim::stop()
{
    if (!m_thread)
        return;
    m_thread->stop();
    m_state->finished(); // pairs with the thread's last write
    // A null m_thread is what marks the simulator as stopped: it makes a repeated stop() harmless
    // and lets start() run again.
    m_thread.reset();
}

int DevSim::deviceCount() const
{
    return m_state->deviceCount();
}

QString DevSim::address(int device) const
{
    return m_state->device(device).address;
}

quint16 DevSim::port(int device) const
{
    return m_state->device(device).port;
}

quint16 DevSim::searchPort() const
{
    return m_state->searchPort();
}

QByteArray DevSim::searchTargets() const
{
    QByteArrayList addresses;
    for (int i = 0; i < deviceCount(); ++i)
        addresses.append(address(i).toUtf8());
    return addresses.join(',');
}

DT_DEVICE_PARAM DevSim::deviceRecord(int device) const
{
    // The web port is taken from the network record, which can change while running, and the rest
    // from the device's settings. Fields not set below stay zero.
    const DevSimDevice config = m_state->device(device);
    const DT_DEVICE_NET_PARAM net = m_state->netParam(device);
    DT_DEVICE_PARAM record {};
    record.vendor = config.vendor;
    record.deviceType = config.type;
    DtText::setBytes(record.serial, config.serial);
    DtText::setBytes(record.name, config.name);
    DtText::setBytes(record.address, config.address.toUtf8());
    record.port = config.port;
    record.httpPort = net.httpPort;
    record.rtspPort = config.rtspPort;
    DtText::setBytes(record.user, config.user);
    DtText::setBytes(record.password, config.password);
    record.channelCount = config.channels;
    record.netValue = config.deviceValue;
    return record;
}

DT_DEVICE_NET_PARAM DevSim::netParam(int device) const
{
    return m_state->netParam(device);
}

QList<DevSimPush> DevSim::pushes(int device, int requestType) const
{
    return m_state->pushes(device, requestType);
}

int DevSim::pushCount(int device) const
{
    return m_state->pushCount(device);
}

int DevSim::openLinks(int device) const
{
    return m_state->openLinks(device);
}

int DevSim::linksOpened(int device) const
{
    return m_state->linksOpened(device);
}

int DevSim::loginAttempts(int device) const
{
    return m_state->loginAttempts(device);
}

void DevSim::setRefuseLogin(int device, bool on)
{
    // The function touches one field and leaves the device's other settings alone; the setters
    // below work the same way.
    m_state->changeDevice(device, [on](DevSimDevice &d) { d.refuseLogin = on; });
}

void DevSim::setRefusePush(int device, bool on)
{
    m_state->changeDevice(device, [on](DevSimDevice &d) { d.refusePush = on; });
}

void DevSim::setAnswerDelay(int device, int ms)
{
    m_state->changeDevice(device, [ms](DevSimDevice &d) { d.answerDelayMs = ms; });
}

void DevSim::setDropOnRequest(int device, bool on)
{
    m_state->changeDevice(device, [on](DevSimDevice &d) { d.dropOnRequest = on; });
}

void DevSim::dropLinks(int device)
{
    m_state->post([device](DevSimServer &server) { server.dropLinks(device); });
}

void DevSim::sendEvent(int device, int a, int b, const QByteArray &data)
{
    // The function carries its own copies of the arguments, so it does not depend on the caller's
    // variables.
    m_state->post(
        [device, a, b, data](DevSimServer &server) { server.sendEvent(device, a, b, data); });
}

// The reference comes from the state this object owns, so it must not be kept longer than the
// DevSim.
const MediaClip &DevSim::clip(int device) const
{
    return m_state->clip(device);
}

QList<DT_RECORD_FILE> DevSim::recordFiles(int device, int channel) const
{
    return m_state->recordFiles(device, channel);
}

QList<DevSimStream> DevSim::streams(int device) const
{
    return m_state->streams(device);
}

int DevSim::openStreams(int device) const
{
    return m_state->openStreams(device);
}

QList<DevSimCommand> DevSim::commands(int device) const
{
    return m_state->commands(device);
}

QList<DevSimControl> DevSim::controls(int device) const
{
    return m_state->controls(device);
}

QList<DevSimSearch> DevSim::searches(int device) const
{
    return m_state->searches(device);
}

QList<DevSimSubscription> DevSim::subscriptions(int device) const
{
    return m_state->subscriptions(device);
}

int DevSim::alarmLinks(int device) const
{
    return m_state->alarmLinks(device);
}

int DevSim::alarmsSent(int device) const
{
    return m_state->alarmsSent(device);
}

void DevSim::raiseAlarm(int device, int a, int b, int c)
{
    m_state->post([device, a, b, c](DevSimServer &server) { server.raiseAlarm(device, a, b, c); });
}
