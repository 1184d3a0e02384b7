#pragma once

#include "brisaro.h"
#include "cconnection.h"
#include "cdatarate.h"
#include "creferenceholder.h"
#include "creferenceidobject.h"
#include "csdkplaywindow.h"
#include "keyframegate.h"
#include "threadmutex.h"
#include "torvane.h"

#include <cstdint>
#include <functional>
#include <mutex>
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
    // The task of a one-time answer (task handle as user word), taken out of the registry; empty,
    // and the late-answer trace written for `source`, when it is gone or another answer took it.
    static CReferenceHolder<CTaskObject> TakeForAnswer(void *user, const char *source);
    // A request answered within the call: the task lives for the call only.
    static int SyncRequest(int connection, const std::function<int(DEVICE_CONTEXT *)> &call);

    // Releases channel, connection, decoder, file records and window, each once.
    void ReleaseResources();
    // Replaces m_connection (an empty holder releases it). Caller holds m_mutex.
    void SetConnection(CReferenceHolder<CConnection> connection);
    // True when the request's key is the whole text `key`. At most the key field's width of
    // `key` is read; a key not terminated within it names no request.
    bool RequestKeyIs(const char *key) const;

    // Null for local tasks. Written only through SetConnection, under m_mutex and
    // m_outputMutex: read it under either.
    CReferenceHolder<CConnection> m_connection;
    CReferenceHolder<CSdkPlayWindow> m_window;
    mutable ThreadLib::ThreadMutex m_mutex; // guards the stream state, the decoder and the stop
    bool m_closing = false; // set under m_mutex when the task stops; later data is dropped
    CODEC_CONTEXT *m_codec = nullptr; // owned: the decoder, or the recorder of a recording task
    CHANNEL_CONTEXT *m_channel = nullptr; // owned
    // Copy of a playback or download request; its count and file pointer name m_files.
    DT_PLAYBACK_REQUEST m_request = {};
    std::vector<DT_RECORD_FILE> m_files; // the task's own copy of the request's file records
    DtSdkSearchCallback m_answerCallback = nullptr; // under m_mutex
    // A record search's result callback, under m_mutex: its own member, as its type differs
    // from a parameter answer's. Its user word is m_userData.
    DtSdkRecordSearchCallback m_searchCallback = nullptr;
    void *m_userData = nullptr; // under m_mutex; also the user word of m_alarmCallback
    int m_type;

    // Every callback and user word below is read and written under m_mutex.
    DtSdkRealplayCallback m_realplayCallback = nullptr; // live-view frames
    void *m_realplayUser = nullptr;
    DtSdkPlaybackCallback m_playbackCallback = nullptr; // playback frames
    DtSdkPositionCallback m_playbackPosCallback = nullptr; // playback position (stored only)
    DtSdkAlarmCallback m_alarmCallback = nullptr;
    void *m_playbackUser = nullptr;
    DtSdkDownloadCallback m_downloadCallback = nullptr; // download frames
    void *m_playbackPosUser = nullptr;
    void *m_downloadUser = nullptr;
    DtSdkVideoDrawCallback m_drawCallback = nullptr;
    void *m_drawUser = nullptr;
    DtSdkPositionCallback m_playerPosCallback = nullptr;
    void *m_playerPosUser = nullptr;
    DtSdkCodecCallback m_codecCallback = nullptr; // decoded frames
    void *m_codecUser = nullptr;
    int m_codecParams[3] = {}; // the decoded-frame callback's three set-up values

    DT_RECORD_PARAM m_recordParams = {}; // a local-recording task's parameters
    bool m_recordPending = false; // a recording asked for before the decoder opened
    DT_RECORD_PARAM m_pendingRecordParams = {};
    bool m_holdsRecorder = false; // m_codec is a recorder: closed as one, not as a decoder
    // What the key-frame gate has gathered; its data points into m_keyFrameGathered.bytes.
    DT_FRAME_INFO m_keyFrameData = {};
    KeyFrameGathered m_keyFrameGathered;

    CDataRate m_rate; // the frames' data rate; its own lock, so readers never wait for a frame
    // The decoded-output callbacks and user words (codec, draw, player position) and the
    // connection (through SetConnection) are also written under this lock, which the decoder's
    // callbacks take alone: a frame waiting in the decoder's full queue holds m_mutex, and the
    // decoder thread that must make room calls those callbacks. Nothing is called under it;
    // it is taken after m_mutex and m_streamMutex, never before.
    mutable std::mutex m_outputMutex;

    // Orders a remote stream's start and stop without m_mutex, which every frame holds for its
    // whole data path: the start holds it across the network layer's open, a stop only while it
    // claims the task. Taken before m_outputMutex; never held while waiting for m_mutex.
    std::mutex m_streamMutex;
    bool m_stopClaimed = false; // under m_streamMutex: a stop owns the remote close and release

    // ---- Streams and decoding (all under m_mutex unless said otherwise) ----

    // A frame for this task from the network or the caller: rate, the caller's frame callbacks,
    // then the decoder (opened from the first frame). The decoder's or the playback callback's
    // result, else -1.
    int InputData(DT_FRAME_INFO *frame);
    // Opens the decoder for a stream whose first frame this is. Caller holds m_mutex.
    bool OpenCodec(const DT_FRAME_INFO *frame);
    // A frame for a local-recording task: the recorder, or the key-frame gate until it opens.
    int InputRecordData(DT_FRAME_INFO *frame);
    // Starts the remote live view of a task bound to its connection and channel.
    int StartRealplay();
    // Stops the remote playback and releases what the task holds.
    int StopPlayback();

    // ---- Remote streams: the steps the start and stop exports share ----

    // A stop runs in this order: BeginStreamStop claims the task; the caller asks the network
    // layer to close the stream, which drops the frames it holds and waits for the callback
    // that is running (if any) to return; FinishStreamStop then sets m_closing and releases
    // under m_mutex, which no frame holds any more. So a stop waits for one callback at most,
    // never for a queue of frames.

    // What a stop found when it claimed the task: the connection's context and the channel to
    // stop remotely (both empty when the task was never bound).
    struct StreamStop
    {
        bool claimed = false; // false: another stop owns the task, there is nothing to do
        CConnection::Context context;
        CHANNEL_CONTEXT *channel = nullptr;
    };
    // Claims the task for this stop: from here on it starts nothing. A stop that finds it
    // claimed already waits for the frame in progress, as the stop that claimed it does.
    StreamStop BeginStreamStop();
    // Sets m_closing and releases what the task holds, under m_mutex, after the remote stop.
    void FinishStreamStop();
    // Runs `open` (context, channel, task handle as user word) under m_streamMutex for a task
    // bound to a connection with a context and not claimed by a stop; else writes
    // `failureTrace` and gives -1.
    int StartStream(const char *failureTrace,
        const std::function<int(DEVICE_CONTEXT *, CHANNEL_CONTEXT *, void *)> &open);

protected:
    ~CTaskObject() override;
};

// Parameter answers enter here from the network layer: (three values, task handle as user word).
int funParamCallback(int value1, int value2, void **value3, void *user);

// Frames of remote streams and record-search answers enter here from the network layer, with
// the task handle as user word.
int funRealplayCallback(int kind, DT_FRAME_INFO *frame, void *user);
int funPlaybackCallback(int kind, DT_FRAME_INFO *frame, void *user);
int funDownloadCallback(int kind, DT_FRAME_INFO *frame, void *user);
int funSearchCallback(int value, void *user);

} // namespace ClientSDK
