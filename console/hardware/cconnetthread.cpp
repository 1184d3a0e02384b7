#include "cconnetthread.h"

CConnetThread::CConnetThread(Manual_Device_Info entry, QObject *parent)
    : QThread(parent)
    , m_entry(entry)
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
    emit connectState(Failed);
}

void CConnetThread::runP2P() { }

void CConnetThread::runAddressed() { }

bool CConnetThread::attempt(const void *)
{
    return false;
}
