#include "cconnetthread.h"

#include "brisaro.h"
#include "ccheckthreads.h"
#include "dtrecords.h"
#include "dttextfield.h"
#include "p2prelayhost.h"

#include <QDebug>

#include <cstring>

namespace {

struct Candidate
{
    int deviceType;
    int protocol;
};

constexpr Candidate KavrinIpc { 201, 13 };
constexpr Candidate KavrinDvr { 101, 13 };
constexpr Candidate KavrinNvr { 102, 13 };
constexpr Candidate KavrinIdvr { 106, 13 };
constexpr Candidate KavrinFisheye { 208, 13 };
constexpr Candidate OnvifIpc { 201, 14 };

// Candidates by driver index, tried in order. "Auto-detect" tries the own protocol first, ONVIF
// last: a device that speaks both is then stored with the richer protocol.
const QList<QList<Candidate>> CandidatesByDriver = {
    { KavrinIpc, KavrinDvr, KavrinNvr, KavrinIdvr, KavrinFisheye, OnvifIpc }, // Auto-detect
    { OnvifIpc },
    { KavrinIpc },
    { KavrinDvr },
    { KavrinNvr },
    { KavrinIdvr },
    { KavrinFisheye },
};

constexpr int P2PProtocol = 13;
constexpr int P2PCamera = 108;
constexpr int P2PRecorder = 110;

} // namespace

CConnetThread::CConnetThread(Manual_Device_Info entry, QObject *parent)
    : QThread(parent)
    , m_entry(entry)
    // Read here, on the thread that creates the check, so the run itself touches no settings.
    , m_relayHost(m_entry.port == 0 ? p2pRelayHost() : QString())
{
}

CConnetThread::~CConnetThread() = default;

void CConnetThread::stop()
{
    m_stop.store(true);
}

bool CConnetThread::isStopRequested() const
{
    return m_stop.load();
}

void CConnetThread::run()
{
    const CCheckThreads::Entry entry(this, [this] { stop(); });
    if (!entry.admitted()) {
        emit connectState(Stopped);
        return;
    }
    if (m_entry.port == 0)
        runP2P();
    else
        runAddressed();
}

void CConnetThread::runP2P()
{
    DT_DEVICE_PARAM record;
    std::memset(&record, 0, sizeof record);
    record.vendor = P2PProtocol;
    record.deviceType = m_entry.driverIndex == 0 ? P2PCamera : P2PRecorder;
    DtText::setBytes(record.serial, DtText::bytes(m_entry.address));
    DtText::set(record.address, m_relayHost);
    std::memcpy(record.user, m_entry.user, sizeof record.user);
    std::memcpy(record.password, m_entry.password, sizeof record.password);
    record.channelCount = m_entry.channelCount;

    if (isStopRequested()) {
        emit connectState(Stopped);
        return;
    }
    qDebug().noquote() << "ADD P2P" << DtText::get(m_entry.address);
    if (!attempt(record)) {
        emit connectState(Failed);
        return;
    }
    emit connectState(Connected);
    emit deviceTpye(record.deviceType, record.vendor);
    closeAttempt();
}

void CConnetThread::runAddressed()
{
    DT_DEVICE_PARAM record;
    std::memset(&record, 0, sizeof record);
    DtText::setBytes(record.address, DtText::bytes(m_entry.address));
    record.port = m_entry.port;
    std::memcpy(record.user, m_entry.user, sizeof record.user);
    std::memcpy(record.password, m_entry.password, sizeof record.password);
    record.channelCount = m_entry.channelCount;

    const QString address = DtText::get(m_entry.address);
    for (const Candidate &candidate : CandidatesByDriver.value(m_entry.driverIndex)) {
        if (isStopRequested()) {
            emit connectState(Stopped);
            return;
        }
        record.vendor = candidate.protocol;
        record.deviceType = candidate.deviceType;
        qDebug().noquote() << "ADD DEVICE" << address;
        if (attempt(record)) {
            emit connectState(Connected);
            emit deviceTpye(candidate.deviceType, candidate.protocol);
            closeAttempt();
            return;
        }
    }
    emit connectState(Failed);
}

bool CConnetThread::attempt(DT_DEVICE_PARAM &record)
{
    m_handle = DtSdkConnectDevice(&record, 1);
    qDebug().noquote() << "DtSdkConnectDevice" << m_handle;
    if (m_handle < 0)
        return false;
    const int login = DtSdkLoginDevice(m_handle);
    qDebug().noquote() << "DtSdkLoginDevice" << login;
    if (login >= 0)
        return true;
    closeAttempt();
    return false;
}

void CConnetThread::closeAttempt()
{
    DtSdkLogoutDevice(m_handle);
    DtSdkDisConnectDevice(m_handle);
}
