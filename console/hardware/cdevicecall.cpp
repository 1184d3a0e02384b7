#include "cdevicecall.h"

#include "ccheckthreads.h"
#include "queuedcall.h"

QPointer<CDeviceCall> CDeviceCall::start(QObject *receiver, Work work, std::function<void()> done)
{
    auto *call = new CDeviceCall(receiver, std::move(work), std::move(done));
    connect(call, &QThread::finished, call, [call] { call->threadEnded(); });
    call->QThread::start();
    return call;
}

CDeviceCall::CDeviceCall(QObject *receiver, Work work, std::function<void()> done)
    : m_receiver(receiver)
    , m_work(std::move(work))
    , m_done(std::move(done))
{
}

CDeviceCall::~CDeviceCall()
{
    const std::lock_guard<std::mutex> lock(m_endMutex);
}

void CDeviceCall::abandon()
{
    m_receiver = nullptr;
    requestInterruption();
}

void CDeviceCall::run()
{
    {
        const CCheckThreads::Entry entry(this, [this] { requestInterruption(); });
        if (entry.admitted())
            m_work(*this);
    }
    const std::lock_guard<std::mutex> lock(m_endMutex);
    // Posted to this object, which lives on the GUI thread until its thread has ended: the
    // receiver may be going away meanwhile, and is looked at only there.
    Orvane::postQueued(this, [this] { deliver(); });
}

void CDeviceCall::deliver()
{
    if (!m_receiver)
        return;
    // The end of the thread comes right behind this call, and a box that `done` opens delivers it
    // in its own event loop: the object, `done` and its captures must not go before `done` ends.
    m_delivering = true;
    m_done();
    m_delivering = false;
    if (m_ended)
        deleteLater();
}

void CDeviceCall::threadEnded()
{
    m_ended = true;
    if (!m_delivering)
        deleteLater();
}
