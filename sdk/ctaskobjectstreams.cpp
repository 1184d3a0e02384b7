#include "ctaskobject.h"

#include "sdktrace.h"

#include "marisk.h"
#include "mutexobject.h"

namespace ClientSDK {

int CTaskObject::StartRealplay()
{
    return -1;
}

int CTaskObject::StopPlayback()
{
    static const char *const function = "ClientSDK::CTaskObject::StopPlayback";
    sdkLog(600, function, " CTaskObject::StopPlayback() -------- 1");
    if (m_connection && m_channel) {
        if (const CConnection::Context context = m_connection->GetContext())
            DtPlaybackStop(context.get(), m_channel);
    }
    sdkLog(600, function, " CTaskObject::StopPlayback() -------- 2");
    {
        ThreadLib::MutexObject lock(m_mutex);
        m_closing = true;
        ReleaseResources();
    }
    sdkLog(600, function, " CTaskObject::StopPlayback() -------- 3");
    return 1;
}

} // namespace ClientSDK
