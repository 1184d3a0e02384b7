#include "cconnection.h"

#include "cclientsdk.h"
#include "sdktrace.h"

#include "marisk.h"
#include "mutexobject.h"

#include <cstring>

namespace ClientSDK {

CConnection::CConnection(Kind kind)
    : m_kind(kind)
{
}

CConnection::~CConnection()
{
    // A context still here was never disconnected: it is freed without the network layer.
    m_context.reset();
    sdkTrace(TraceStream::Output, "%s, Connection ID=%d\n", "ClientSDK::CConnection::~CConnection",
        GetID());
}

CConnection::Context CConnection::AdoptContext(DEVICE_CONTEXT *context)
{
    return context ? Context(context, &Free_DEVICE_CONTEXT) : Context();
}

CConnection::Context CConnection::GetContext() const
{
    ThreadLib::MutexObject lock(m_mutex);
    return m_context;
}

bool CConnection::Serves(const DT_DEVICE_PARAM &device) const
{
    // A search's context holds its probe, whose empty address and port 0 are no device.
    if (IsSearch())
        return false;
    const Context context = GetContext();
    if (!context || !context->records || context->recordCount < 1)
        return false;
    const DT_DEVICE_PARAM &last = context->records[context->recordCount - 1];
    const size_t addressLength = strnlen(device.address, sizeof device.address);
    return strnlen(last.address, sizeof last.address) == addressLength
        && std::memcmp(last.address, device.address, addressLength) == 0
        && last.port == device.port;
}

bool CConnection::SetContext(Context context)
{
    ThreadLib::MutexObject lock(m_mutex);
    if (m_closed)
        return false;
    m_context = std::move(context);
    return true;
}

CConnection::Context CConnection::TakeContext(bool clearEventCallback)
{
    ThreadLib::MutexObject lock(m_mutex);
    m_closed = true;
    if (clearEventCallback) {
        m_eventCallback = nullptr;
        m_eventUser = nullptr;
    }
    return std::move(m_context);
}

void CConnection::SetEventCallback(DtSdkEventCallback callback, void *user)
{
    ThreadLib::MutexObject lock(m_mutex);
    m_eventCallback = callback;
    m_eventUser = user;
}

CConnection::EventCallback CConnection::GetEventCallback() const
{
    ThreadLib::MutexObject lock(m_mutex);
    return { m_eventCallback, m_eventUser };
}

namespace {

// The status trampoline gets the connection handle as its user word.
void *handleWord(int handle)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(handle));
}

// A context for the records, with the access module of the first record: empty for no records
// or when the allocation fails.
CConnection::Context contextFor(const DT_DEVICE_PARAM *devices, int count)
{
    if (!devices || count < 1)
        return {};
    CConnection::Context context = CConnection::AdoptContext(Alloc_DEVICE_CONTEXT(devices, count));
    if (context)
        context->moduleId
            = CClientSdk::instance().FindMariskPlugin(devices[0].vendor, devices[0].deviceType);
    return context;
}

// Starts a connection's work on a new context: the handle, or the failure result after the
// connection and its context are gone again.
int startConnection(const DT_DEVICE_PARAM *devices, int count,
    const std::function<int(DEVICE_CONTEXT *, int handle)> &start,
    CConnection::Kind kind = CConnection::Kind::Device)
{
    CClientSdk &sdk = CClientSdk::instance();
    CReferenceHolder<CConnection> connection = sdk.CreateConnection(kind);
    if (!connection)
        return -1;
    const int handle = connection->GetID();
    CConnection::Context context = contextFor(devices, count);
    int result = context ? start(context.get(), handle) : -1;
    if (result >= 0) {
        if (connection->SetContext(context))
            return handle;
        // The handle was closed while the start ran (the close found no context): end what was
        // started, so that no link or search outlives its connection. The network layer's
        // disconnect ends either.
        DtDisConnectDevice(context.get());
        result = -1;
    }
    context.reset();
    sdkTrace(TraceStream::Error, "Cannot Connect to Device\n");
    sdk.RemoveConnection(handle);
    return result;
}

} // namespace

int CConnection::Connect(const DT_DEVICE_PARAM *devices, int count)
{
    const int result = startConnection(devices, count, [](DEVICE_CONTEXT *context, int handle) {
        const int connected = DtConnectDevice(context);
        if (connected >= 0)
            DtSetConnectStatusInform(context, &funConnectStatusCallback, handleWord(handle));
        return connected;
    });
    return result >= 0 ? result : -1;
}

int CConnection::OpenSearch(
    const DT_DEVICE_PARAM *probe, int flag, DtSdkSearchCallback callback, void *user)
{
    // The caller's callback and user word go to the network layer as they are: results and the
    // end of the search reach the caller directly. A refusal comes back as the layer gave it.
    return startConnection(
        probe, 1,
        [&](DEVICE_CONTEXT *context, int) {
            return DtStartSearchDevice(context, flag, callback, user);
        },
        Kind::Search);
}

int CConnection::SetWaitTime(const DT_DEVICE_PARAM *device, int t1, int t2, int t3)
{
    if (!CClientSdk::instance().IsStarted())
        return -1;
    const Context context = contextFor(device, 1);
    return context ? DtSetWaitTime(context.get(), t1, t2, t3) : -1;
}

namespace {

// Ends a connection's work: takes the context out (so that a second close finds none), hands it
// to the network layer and removes the handle. 1, or -1 for a stale handle or no context.
int closeConnection(int handle, bool clearEventCallback, int (*end)(DEVICE_CONTEXT *))
{
    CClientSdk &sdk = CClientSdk::instance();
    CReferenceHolder<CConnection> connection = sdk.FindConnection(handle);
    if (!connection)
        return -1;
    CConnection::Context context = connection->TakeContext(clearEventCallback);
    const int result = context ? 1 : -1;
    if (context) {
        end(context.get());
        context.reset(); // freed here unless a call still holds it; then when that call ends
    }
    connection.reset();
    sdk.RemoveConnection(handle);
    return result;
}

} // namespace

int CConnection::Disconnect(int handle)
{
    return closeConnection(handle, true, &DtDisConnectDevice);
}

int CConnection::CloseSearch(int handle)
{
    return closeConnection(handle, false, &DtStopSearchDevice);
}

int CConnection::WithContext(int handle, const std::function<int(DEVICE_CONTEXT *)> &call)
{
    CReferenceHolder<CConnection> connection = CClientSdk::instance().FindConnection(handle);
    if (!connection)
        return -1;
    const Context context = connection->GetContext();
    return context ? call(context.get()) : -1;
}

} // namespace ClientSDK
