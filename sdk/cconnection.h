#pragma once

#include "brisaro.h"
#include "creferenceidobject.h"
#include "threadmutex.h"
#include "torvane.h"

#include <functional>
#include <memory>
#include <utility>

namespace ClientSDK {

// One device or recording-server connection (or a LAN search), named by its id. Tasks keep the
// object alive while they work on it; the device context lives while the connection is
// connected (or searching).
//
// The context is reference-counted: a call that works on it holds it for the length of its
// outside call, and a disconnect takes it out of the connection, so that two disconnects can
// never both free it and no call reads it after it was freed. m_mutex guards the context and the
// event pair; no outside call and no callback runs under it.
class CConnection : public ThreadLib::CReferenceIdObject
{
public:
    using Context = std::shared_ptr<DEVICE_CONTEXT>;
    using EventCallback = std::pair<DtSdkEventCallback, void *>;
    // A connection to a device or server, or a LAN search (whose context holds only its probe).
    enum class Kind { Device, Search };

    explicit CConnection(Kind kind = Kind::Device);

    bool IsSearch() const { return m_kind == Kind::Search; }
    // True for a device connection whose context's last device record has the address text
    // and connect port of `device` (a LAN search serves no device).
    bool Serves(const DT_DEVICE_PARAM &device) const;

    // Takes over a context from Alloc_DEVICE_CONTEXT: freed when its last holder lets it go.
    static Context AdoptContext(DEVICE_CONTEXT *context);

    // The device context, held for the caller; empty before the connect and after the
    // disconnect.
    Context GetContext() const;
    // Stores the context of a connect or search that has started; false (nothing stored) when
    // the connection was closed meanwhile.
    bool SetContext(Context context);
    // Takes the context out of the connection (disconnect, end of a search), and with a
    // disconnect the event pair too. The connection is closed from then on: it takes no context.
    Context TakeContext(bool clearEventCallback);

    void SetEventCallback(DtSdkEventCallback callback, void *user);
    EventCallback GetEventCallback() const;

    // ---- The connection exports ----
    static int Connect(const DT_DEVICE_PARAM *devices, int count);
    static int OpenSearch(
        const DT_DEVICE_PARAM *probe, int flag, DtSdkSearchCallback callback, void *user);
    static int SetWaitTime(const DT_DEVICE_PARAM *device, int t1, int t2, int t3);
    static int Disconnect(int handle);
    static int CloseSearch(int handle);
    // Runs `call` on the connection's context, held for the call: its result, or -1 for a stale
    // handle or a connection without context.
    static int WithContext(int handle, const std::function<int(DEVICE_CONTEXT *)> &call);

protected:
    ~CConnection() override;

private:
    const Kind m_kind;
    mutable ThreadLib::ThreadMutex m_mutex;
    Context m_context;
    bool m_closed = false;
    DtSdkEventCallback m_eventCallback = nullptr;
    void *m_eventUser = nullptr;
};

} // namespace ClientSDK
