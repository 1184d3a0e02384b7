#pragma once

#include "brisaro.h"
#include "cconnection.h"
#include "creferenceholder.h"
#include "creferenceidobject.h"
#include "csdkplaywindow.h"
#include "threadmutex.h"
#include "torvane.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace ClientSDK {

// Everything the SDK does over time for a caller, named by its id (the task handle). The members
// are shared by every task family; each family uses its own.
class CTaskObject : public ThreadLib::CReferenceIdObject
{
public:
    // Task types.
    enum Type {
        TypeRequest = 0, // parameter or synchronous request, local recording, picture download
        TypeRealplay = 1,
        TypePlayback = 2,
        TypePlayFile = 3,
        TypePlayStream = 4,
        TypeDownload = 5,
        TypeRecordSearch = 7,
        TypeAlarm = 10,
        TypeControl = 20,
        TypeEvent = 21,
    };

    explicit CTaskObject(int type = TypeRequest);

    // ---- Parameter requests ----

    // How a parameter-request export answers and what it writes before it starts.
    struct RequestKind
    {
        const char *trace = nullptr; // call trace to standard error, or none
        bool answersHandle = true; // the task handle (or -1); else the network layer's result
        bool logsUserParam = false; // the two GetUserParam log lines
    };
    // Sends one request on the connection's context: `send` gets the context and the task
    // handle as user word and calls the network layer with funParamCallback. The task stays in
    // the registry until its one answer; a request that does not go out is removed at once.
    static int Request(const RequestKind &kind, int connection, DtSdkSearchCallback callback,
        void *user, const std::function<int(DEVICE_CONTEXT *, void *)> &send);
    // A request answered within the call: the task lives for the call only.
    static int SyncRequest(int connection, const std::function<int(DEVICE_CONTEXT *)> &call);

    // Releases channel, connection, decoder, file records and window, each once.
    void ReleaseResources();
    // True when m_request begins with the text `key`, of which at most sizeof m_request bytes
    // are read (it need not be terminated within them).
    bool RequestBeginsWith(const char *key) const;

    CReferenceHolder<CConnection> m_connection; // null for local tasks
    CReferenceHolder<CSdkPlayWindow> m_window;
    mutable ThreadLib::ThreadMutex m_mutex; // guards the stream state, the decoder and the stop
    bool m_closing = false; // set under m_mutex when the task stops; later data is dropped
    CODEC_CONTEXT *m_codec = nullptr; // owned: the decoder, or the recorder of a recording task
    CHANNEL_CONTEXT *m_channel = nullptr; // owned
    char m_request[80] = {}; // copy of a playback or download request
    std::vector<uint8_t> m_files; // the task's own copy of the request's file records
    DtSdkSearchCallback m_answerCallback = nullptr; // under m_mutex
    void *m_userData = nullptr; // under m_mutex
    int m_type;

protected:
    ~CTaskObject() override;
};

// Parameter answers enter here from the network layer: (three values, task handle as user word).
int funParamCallback(int value1, int value2, void **value3, void *user);

} // namespace ClientSDK
