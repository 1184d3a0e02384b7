/*
 * Calls the SDK's exported C functions with null, zero and stale arguments and compares the
 * answers with those expected of a stopped SDK, a started one, and one with live tasks. Two tables
 * of lambdas drive the tests: a data row carries just an index into its table, and the test slot
 * fetches that entry and runs it. Tests that work with live or removed tasks open a StartedSdk in
 * an inner block, so that its destructor has cleaned up before the thread counts after the block
 * are read. The last test follows a clean-up into both outside layers through their call counts.
 */
#include "brisaro.h"

#include "mariskdevice.h"
#include "mariskmodules.h"
#include "plevanemodules.h"
#include "torvane.h"

#include "testmain.h"

#include <QObject>

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// One export with a ready-made call. The lambda hides the differing signatures behind one int
// parameter, so a single test body can run the whole table. Exports that take no handle ignore the
// parameter.
struct Export
{
    // Serves three times: as the symbol looked up in the library, as the name of the data row and
    // as the key in whenStarted(). It must therefore match the exported symbol exactly.
    const char *name;
    // With harmless arguments: nulls, zeros and the handle `stale`, which names nothing.
    std::function<int(int stale)> call;
    // The answer before a start and again after the last clean-up. It is -1 except for the two
    // listener calls, which answer 0.
    int whenStopped;
};

// A new handle (0 or more) rather than one result.
constexpr int NewHandle = INT_MIN;

// What the calls above answer while the SDK is started, where that is not -1. The handles name
// nothing live; a null connection-status listener is kept (and never called), and a
// stream play without a usable window plays without one.
int whenStarted(const char *name)
{
    // Holds just the exceptions, so an export added to the table is expected to answer -1 until it
    // gets an entry here. The keys are strings, so the look-up compares text and not pointers:
    // "DtSdkUpgrade" is not found and gives -1, "DtSdkAddConnectStatusInform" gives 1.
    static const std::map<std::string, int> answers = {
        { "DtSdkAddConnectStatusInform", 1 },
        { "DtSdkRemoveConnectStatusInform", 1 },
        { "DtSdkStartPlayStream", NewHandle },
    };
    const auto found = answers.find(name);
    return found == answers.end() ? -1 : found->second;
}

// Every export but the start and the clean-up.
const std::vector<Export> &allExports()
{
    // Built on the first call and kept for the rest of the run, so an index handed out by a data
    // function names the same entry in the test. An entry reads: symbol, call, answer while
    // stopped. A new export needs a row here, and one in whenStarted() too if it answers something
    // other than -1 while started. The size is checked in everyExportIsVisible().
    static const std::vector<Export> exports = {
        { "DtSdkRegisterMariskPlugin",
            [](int) { return DtSdkRegisterMariskPlugin(13, 201, nullptr); }, -1 },
        { "DtSdkUnRegisterMariskPlugin", [](int) { return DtSdkUnRegisterMariskPlugin(13, 201); },
            -1 },
        { "DtSdkSetMariskPluginParam",
            [](int) { return DtSdkSetMariskPluginParam("Tolvik.dll", 0, 0); }, -1 },
        { "DtSdkRegisterPlevanePlugin",
            [](int) { return DtSdkRegisterPlevanePlugin(0, 0, nullptr); }, -1 },
        { "DtSdkUnRegisterPlevanePlugin", [](int) { return DtSdkUnRegisterPlevanePlugin(0, 0); },
            -1 },
        { "DtSdkAddConnectStatusInform",
            [](int) { return DtSdkAddConnectStatusInform(nullptr, nullptr); }, 0 },
        { "DtSdkRemoveConnectStatusInform",
            [](int) { return DtSdkRemoveConnectStatusInform(nullptr); }, 0 },
        { "DtSdkSetEventCallback",
            [](int stale) { return DtSdkSetEventCallback(stale, nullptr, nullptr); }, -1 },
        { "DtSdkOpenSearchDevice",
            [](int) { return DtSdkOpenSearchDevice(nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkCloseSearchDevice", [](int stale) { return DtSdkCloseSearchDevice(stale); }, -1 },
        { "DtSdkSetWaitTime", [](int) { return DtSdkSetWaitTime(nullptr, 0, 0, 0); }, -1 },
        { "DtSdkConnectDevice", [](int) { return DtSdkConnectDevice(nullptr, 0); }, -1 },
        { "DtSdkSetAutoConnect", [](int stale) { return DtSdkSetAutoConnect(stale, 1); }, -1 },
        { "DtSdkDisConnectDevice", [](int stale) { return DtSdkDisConnectDevice(stale); }, -1 },
        { "DtSdkLoginDevice", [](int stale) { return DtSdkLoginDevice(stale); }, -1 },
        { "DtSdkLogoutDevice", [](int stale) { return DtSdkLogoutDevice(stale); }, -1 },
        { "DtSdkSendHeartbeat", [](int stale) { return DtSdkSendHeartbeat(stale); }, -1 },
        { "DtSdkSetStorageParam",
            [](int stale) { return DtSdkSetStorageParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetStorageParam",
            [](int stale) { return DtSdkGetStorageParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetChannelScheduleParam",
            [](int stale) {
                return DtSdkSetChannelScheduleParam(stale, 0, nullptr, 0, nullptr, nullptr);
            },
            -1 },
        { "DtSdkGetChannelScheduleParam",
            [](int stale) {
                return DtSdkGetChannelScheduleParam(stale, 0, nullptr, 0, nullptr, nullptr);
            },
            -1 },
        { "DtSdkSetUserParam",
            [](int stale) { return DtSdkSetUserParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetUserParam",
            [](int stale) { return DtSdkGetUserParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetChannelRightsParam",
            [](int stale) {
                return DtSdkSetChannelRightsParam(stale, 0, nullptr, 0, nullptr, nullptr);
            },
            -1 },
        { "DtSdkGetChannelRightsParam",
            [](int stale) {
                return DtSdkGetChannelRightsParam(stale, 0, nullptr, 0, nullptr, nullptr);
            },
            -1 },
        { "DtSdkSetDeviceParam",
            [](int stale) {
                return DtSdkSetDeviceParam(stale, 0, nullptr, 0, nullptr, 0, nullptr, nullptr);
            },
            -1 },
        { "DtSdkGetDeviceParam",
            [](int stale) {
                return DtSdkGetDeviceParam(stale, 0, nullptr, 0, nullptr, 0, nullptr, nullptr);
            },
            -1 },
        { "DtSdkSetSchedules",
            [](int stale) { return DtSdkSetSchedules(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetSchedules",
            [](int stale) { return DtSdkGetSchedules(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetServerParam",
            [](int stale) { return DtSdkSetServerParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetServerInfo2",
            [](int stale) { return DtSdkSetServerInfo2(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetServerParam",
            [](int stale) { return DtSdkGetServerParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetServerInfo2",
            [](int stale) { return DtSdkGetServerInfo2(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetViewGroupInfo",
            [](int stale) { return DtSdkGetViewGroupInfo(stale, 0, 0, nullptr, nullptr); }, -1 },
        { "DtSdkSetViewGroupData",
            [](int stale) { return DtSdkSetViewGroupData(stale, 0, 0, nullptr, nullptr); }, -1 },
        { "DtSdkGetViewGroupData",
            [](int stale) { return DtSdkGetViewGroupData(stale, 0, 0, nullptr, nullptr); }, -1 },
        { "DtSdkGetUserRightsInfo",
            [](int stale) { return DtSdkGetUserRightsInfo(stale, 0, nullptr, nullptr); }, -1 },
        { "DtSdkSetArchiveParam",
            [](int stale) { return DtSdkSetArchiveParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetArchiveParam",
            [](int stale) { return DtSdkGetArchiveParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetEventInfo",
            [](int stale) { return DtSdkSetEventInfo(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetEventInfo",
            [](int stale) { return DtSdkGetEventInfo(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetNetParam",
            [](int stale) { return DtSdkSetNetParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetNetParam",
            [](int stale) { return DtSdkGetNetParam(stale, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkUpgrade", [](int stale) { return DtSdkUpgrade(stale, 0); }, -1 },
        { "DtSdkGetVersion",
            [](int stale) {
                // A real buffer is passed although nothing should be written to it. The handle is
                // then the one bad argument, and the -1 can be put down to it.
                char version[64] = {};
                return DtSdkGetVersion(stale, version);
            },
            -1 },
        { "DtSdkStartPlayFile", [](int stale) { return DtSdkStartPlayFile(nullptr, 0, stale); },
            -1 },
        { "DtSdkStartPlayStream", [](int stale) { return DtSdkStartPlayStream(0, 0, stale); }, -1 },
        { "DtSdkInputStreamData", [](int stale) { return DtSdkInputStreamData(stale, nullptr); },
            -1 },
        { "DtSdkStopPlayFile", [](int stale) { return DtSdkStopPlayFile(stale); }, -1 },
        { "DtSdkStopPlayStream", [](int stale) { return DtSdkStopPlayStream(stale); }, -1 },
        { "DtSdkSetPlayWindow", [](int stale) { return DtSdkSetPlayWindow(stale, 0); }, -1 },
        { "DtSdkSetCodecCallback",
            [](int stale) { return DtSdkSetCodecCallback(stale, 0, 0, 0, nullptr, nullptr); }, -1 },
        { "DtSdkSetVideoDrawCallback",
            [](int stale) { return DtSdkSetVideoDrawCallback(stale, nullptr, nullptr); }, -1 },
        { "DtSdkSetPlayerPositionCallback",
            [](int stale) { return DtSdkSetPlayerPositionCallback(stale, nullptr, nullptr); }, -1 },
        { "DtSdkGetVideoSize",
            [](int stale) {
                // Valid outputs again, so that it is the handle which gets refused.
                int w = 0, h = 0;
                return DtSdkGetVideoSize(stale, &w, &h);
            },
            -1 },
        { "DtSdkShowRect", [](int stale) { return DtSdkShowRect(stale, 0); }, -1 },
        { "DtSdkSnapshot", [](int stale) { return DtSdkSnapshot(stale, 0, 0); }, -1 },
        { "DtSdkSnapshotFromFile",
            [](int) {
                // The key pointer is good here and the path is null. The table of live-task calls
                // turns this round, with a null key and a path, so each of the two arguments is
                // tested as the null one.
                const int key[2] = { 0, 0 };
                return DtSdkSnapshotFromFile(key, nullptr);
            },
            -1 },
        { "DtSdkRefreshWindow", [](int stale) { return DtSdkRefreshWindow(stale); }, -1 },
        { "DtSdkOpenSound", [](int stale) { return DtSdkOpenSound(stale); }, -1 },
        { "DtSdkCloseSound", [](int stale) { return DtSdkCloseSound(stale); }, -1 },
        { "DtSdkGetDataRate",
            [](int stale) {
                // Three usable outputs, so the refusal comes from the handle. Null outputs are
                // tried on a live stream in nullCalls(), where the call answers 1.
                float r = 0;
                unsigned t = 0;
                int e = 0;
                return DtSdkGetDataRate(stale, &r, &t, &e);
            },
            -1 },
        { "DtSdkRealplay", [](int stale) { return DtSdkRealplay(stale, 0); }, -1 },
        { "DtSdkSetRealplayCallback",
            [](int stale) { return DtSdkSetRealplayCallback(stale, nullptr, nullptr); }, -1 },
        { "DtSdkStartRealplay", [](int stale) { return DtSdkStartRealplay(stale); }, -1 },
        { "DtSdkStopRealplay", [](int stale) { return DtSdkStopRealplay(stale); }, -1 },
        { "DtSdkRequestKeyFrame", [](int stale) { return DtSdkRequestKeyFrame(stale); }, -1 },
        { "DtSdkSwitchStream", [](int stale) { return DtSdkSwitchStream(stale, 0); }, -1 },
        { "DtSdkSearchRecord",
            [](int stale) { return DtSdkSearchRecord(stale, 0, nullptr, nullptr, nullptr); }, -1 },
        { "DtSdkPlayback", [](int stale) { return DtSdkPlayback(stale, 0, nullptr); }, -1 },
        { "DtSdkSetPlaybackCallback",
            [](int stale) { return DtSdkSetPlaybackCallback(stale, nullptr, nullptr); }, -1 },
        { "DtSdkSetPlaybackPositionCallback",
            [](int stale) { return DtSdkSetPlaybackPositionCallback(stale, nullptr, nullptr); },
            -1 },
        { "DtSdkStartPlayback", [](int stale) { return DtSdkStartPlayback(stale); }, -1 },
        { "DtSdkStopPlayback", [](int stale) { return DtSdkStopPlayback(stale); }, -1 },
        { "DtSdkDownload", [](int stale) { return DtSdkDownload(stale, 0, nullptr); }, -1 },
        { "DtSdkSetDownloadCallback",
            [](int stale) { return DtSdkSetDownloadCallback(stale, nullptr, nullptr); }, -1 },
        { "DtSdkSetDonwnloadPositionCallback",
            [](int stale) { return DtSdkSetDonwnloadPositionCallback(stale, nullptr, nullptr); },
            -1 },
        { "DtSdkStartDownload", [](int stale) { return DtSdkStartDownload(stale); }, -1 },
        { "DtSdkStopDownload", [](int stale) { return DtSdkStopDownload(stale); }, -1 },
        { "DtSdkCreateRecord", [](int) { return DtSdkCreateRecord(nullptr); }, -1 },
        { "DtSdkInputRecordData", [](int stale) { return DtSdkInputRecordData(stale, nullptr); },
            -1 },
        { "DtSdkCloseRecord", [](int stale) { return DtSdkCloseRecord(stale); }, -1 },
        { "DtSdkStartRecord", [](int stale) { return DtSdkStartRecord(stale, nullptr); }, -1 },
        { "DtSdkStopRecord", [](int stale) { return DtSdkStopRecord(stale); }, -1 },
        { "DtSdkAlarm", [](int stale) { return DtSdkAlarm(stale); }, -1 },
        { "DtSdkAddAlarmParam", [](int stale) { return DtSdkAddAlarmParam(stale, 0, 0, 0, 0); },
            -1 },
        { "DtSdkDelAlarmParam", [](int stale) { return DtSdkDelAlarmParam(stale, 0, 0, 0, 0); },
            -1 },
        { "DtSdkSetAlarmCallback",
            [](int stale) { return DtSdkSetAlarmCallback(stale, nullptr, nullptr); }, -1 },
        { "DtSdkStartAlarm", [](int stale) { return DtSdkStartAlarm(stale); }, -1 },
        { "DtSdkStopAlarm", [](int stale) { return DtSdkStopAlarm(stale); }, -1 },
        { "DtSdkEvent", [](int stale) { return DtSdkEvent(stale); }, -1 },
        { "DtSdkAddEventParam", [](int stale) { return DtSdkAddEventParam(stale, 0, 0, 0, 0); },
            -1 },
        { "DtSdkDelEventParam", [](int stale) { return DtSdkDelEventParam(stale, 0, 0, 0, 0); },
            -1 },
        { "DtSdkStartEvent", [](int stale) { return DtSdkStartEvent(stale); }, -1 },
        { "DtSdkStopEvent", [](int stale) { return DtSdkStopEvent(stale); }, -1 },
        { "DtSdkCloseEvent", [](int stale) { return DtSdkCloseEvent(stale); }, -1 },
        { "DtSdkControl", [](int stale) { return DtSdkControl(stale, nullptr, 0, 0); }, -1 },
        { "DtSdkStopControl", [](int stale) { return DtSdkStopControl(stale); }, -1 },
        { "DtSdkPtzControl", [](int stale) { return DtSdkPtzControl(stale, nullptr, 0, 0, 0); },
            -1 },
        { "DtSdkPlaybackControl",
            [](int stale) { return DtSdkPlaybackControl(stale, nullptr, 0, 0, nullptr); }, -1 },
        { "DtSdkManualRecord", [](int stale) { return DtSdkManualRecord(stale, nullptr, 0, 0, 0); },
            -1 },
        { "DtSdkDownloadPicture", [](int stale) { return DtSdkDownloadPicture(stale, 0, 0, 0, 0); },
            -1 },
        { "DtSdkStopDownloadPicture", [](int stale) { return DtSdkStopDownloadPicture(stale); },
            -1 },
        { "DtSdkDownloadPicture2", [](int stale) { return DtSdkDownloadPicture2(stale, 0, 0); },
            -1 },
        { "DtSdkCreateWindow", [](int) { return DtSdkCreateWindow(0); }, -1 },
        { "DtSdkCaptureWindowScreen", [](int stale) { return DtSdkCaptureWindowScreen(stale, 0); },
            -1 },
        { "DtSdkDestroyWindow", [](int stale) { return DtSdkDestroyWindow(stale); }, -1 },
    };
    return exports;
}

// The SDK started with the display module every display key falls back to; the clean-up runs
// however the test ends.
struct StartedSdk
{
    // The && keeps the display module from being registered when the start itself failed. A
    // constructor cannot report through QVERIFY, which returns from the function it stands in, so
    // the outcome is kept in `started` and each test has to check that before it goes on.
    StartedSdk()
        : started(DtInitClientSDK() == 1 && DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll") == 1)
    {
    }
    // Runs even when `started` is false. That balances a start whose module registration failed,
    // and after a start that failed outright it is one clean-up too many, which BrisaroCleanup()
    // answers with 1 like the others.
    ~StartedSdk() { BrisaroCleanup(); }
    // A copy would run the clean-up a second time for a single start.
    StartedSdk(const StartedSdk &) = delete;
    StartedSdk &operator=(const StartedSdk &) = delete;
    // Declared const and set once: it tells how the construction went, not whether the SDK is
    // running now.
    const bool started;
};

// Calls on live tasks with null records, paths or outputs: (stream-play task, recording task).
struct NullCall
{
    // Just a label for the data row. Unlike Export::name it may carry a note in brackets, such as
    // "(null frame)", and is not looked up as a symbol.
    const char *name;
    // Both tasks are handed to each call, and a lambda leaves the one it does not need unnamed.
    // The two are plain ints, so swapping them would compile and test the wrong task.
    std::function<int(int stream, int record)> call;
    int expected;
};

const std::vector<NullCall> &nullCalls()
{
    // These calls differ from those in allExports() in that their handle is good. An answer of -1
    // therefore comes from the null or zero argument, and an answer of 1 shows that the argument
    // is allowed to be null.
    static const std::vector<NullCall> calls = {
        { "DtSdkInputStreamData (null frame)",
            [](int stream, int) { return DtSdkInputStreamData(stream, nullptr); }, -1 },
        // The decoder refuses an empty frame; the call answers 1 whatever the path did.
        { "DtSdkInputStreamData (empty frame)",
            [](int stream, int) {
                // The frame is zeroed apart from its codec, so it has a valid address but no data.
                // That separates it from the null frame above: the pointer passes, and the answer
                // is 1 where the null pointer gets -1.
                DT_FRAME_INFO frame {};
                frame.header.codec = DT_CODEC_H264;
                return DtSdkInputStreamData(stream, &frame);
            },
            1 },
        // A null output is skipped.
        { "DtSdkGetDataRate",
            [](int stream, int) { return DtSdkGetDataRate(stream, nullptr, nullptr, nullptr); },
            1 },
        // A null callback stops the decoded frames.
        { "DtSdkSetCodecCallback",
            [](int stream, int) {
                // The same arguments with a stale handle answer -1 in allExports(). Here the
                // stream is live, so the 1 shows that the null callback was not the reason for
                // that refusal.
                return DtSdkSetCodecCallback(stream, 0, 0, 0, nullptr, nullptr);
            },
            1 },
        { "DtSdkStartRecord", [](int stream, int) { return DtSdkStartRecord(stream, nullptr); },
            -1 },
        { "DtSdkSnapshot", [](int stream, int) { return DtSdkSnapshot(stream, 0, 0); }, -1 },
        { "DtSdkSetPlayWindow", [](int stream, int) { return DtSdkSetPlayWindow(stream, 0); }, -1 },
        { "DtSdkInputRecordData",
            [](int, int record) { return DtSdkInputRecordData(record, nullptr); }, -1 },
        { "DtSdkSnapshotFromFile (null key)",
            [](int, int) { return DtSdkSnapshotFromFile(nullptr, "clip.264"); }, -1 },
        { "DtSdkStartPlayFile (null file)",
            [](int, int) { return DtSdkStartPlayFile(nullptr, 0, 1); }, -1 },
    };
    return calls;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// rows for the slot of the same name without that ending, which then runs once for each row, and
// cleanup() follows every one of those runs.
class TestBrisaroExports : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void everyExportIsVisible();
    void stoppedSdkAnswersEveryCall_data();
    void stoppedSdkAnswersEveryCall();
    void startedSdkAnswersStaleHandlesAndNulls_data();
    void startedSdkAnswersStaleHandlesAndNulls();
    void liveTasksAnswerNulls_data();
    void liveTasksAnswerNulls();
    void startAndCleanupThroughTheLibrary();
};

void TestBrisaroExports::cleanup()
{
    // Checked after each row, so a context that was not freed is reported against the export that
    // left it behind and not at the end of the run.
    QCOMPARE(Torvane_LiveContexts(), 0);
}

void TestBrisaroExports::everyExportIsVisible()
{
    // The table leaves out the start and the clean-up, hence the 2: it must hold 107 entries to
    // reach 109. A row that is dropped or added by mistake shows up here, before the name
    // look-ups.
    QCOMPARE(allExports().size() + 2, size_t(109));
    // RTLD_DEFAULT searches the program and the libraries loaded with it, so a symbol is found
    // only if it is exported under its plain C name. These two are looked up by hand because they
    // have no row in the table.
    QVERIFY(dlsym(RTLD_DEFAULT, "DtInitClientSDK"));
    QVERIFY(dlsym(RTLD_DEFAULT, "BrisaroCleanup"));
    for (const Export &entry : allExports())
        QVERIFY2(dlsym(RTLD_DEFAULT, entry.name), entry.name);
    // Nothing behind the interface is visible.
    QVERIFY(!dlsym(RTLD_DEFAULT, "_ZN9ClientSDK10CClientSdk8instanceEv"));
}

void TestBrisaroExports::stoppedSdkAnswersEveryCall_data()
{
    // The row holds an index and not the entry itself, since an Export with its std::function is
    // not a type that Qt Test columns know. The export's name becomes the row name, so one export
    // can be run alone from the command line.
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < allExports().size(); ++i)
        QTest::newRow(allExports()[i].name) << int(i);
}

// Before the first start and after the last clean-up every call fails cleanly (nothing may touch
// a registry that does not exist); the two listener calls answer 0.
void TestBrisaroExports::stoppedSdkAnswersEveryCall()
{
    QFETCH(int, index);
    const Export &entry = allExports()[size_t(index)];
    // No task exists to take a stale handle from, so 0 stands in for it. The answer must come from
    // the check for a stopped SDK, whatever the handle is.
    QCOMPARE(entry.call(0), entry.whenStopped);
    QCOMPARE(DtInitClientSDK(), 1);
    // The answer is left unchecked here because the next test compares it. What matters is that
    // the call reached the running SDK, so that the clean-up has to deal with whatever it set up,
    // such as the null listener that is kept.
    entry.call(0);
    QCOMPARE(BrisaroCleanup(), 1);
    // The same answer as before the start: the clean-up must bring the SDK back to a state in
    // which the export finds nothing to work on.
    QCOMPARE(entry.call(0), entry.whenStopped);
}

void TestBrisaroExports::startedSdkAnswersStaleHandlesAndNulls_data()
{
    // Both tests index the same table, so the rows can be shared.
    stoppedSdkAnswersEveryCall_data();
}

// While started, a handle that names nothing and a null record or path are answered without
// touching anything, and nothing is left behind.
void TestBrisaroExports::startedSdkAnswersStaleHandlesAndNulls()
{
    QFETCH(int, index);
    const Export &entry = allExports()[size_t(index)];
    // Kept outside the block because it is compared after the clean-up has run.
    int result = 0;
    {
        StartedSdk sdk;
        QVERIFY(sdk.started);
        // The handle of a task removed a moment ago; no connection or window exists at all.
        DT_RECORD_PARAM params {};
        // The directory does not exist, and creating the recording task is expected to succeed all
        // the same. The test needs the task's handle and not a file.
        std::strcpy(params.path, "/nonexistent/stale.264");
        const int stale = DtSdkCreateRecord(&params);
        // Without this check a failed creation would hand -1 to the export. That would draw the
        // expected refusal in nearly every row without a removed handle ever having been tried.
        QVERIFY(stale >= 0);
        // Closing the task is what makes the handle stale. It did name a task in this very run, so
        // an export that kept a reference to the removed task would be caught as well.
        QCOMPARE(DtSdkCloseRecord(stale), 1);
        result = entry.call(stale);
    }
    // A new handle cannot be known in advance, so for DtSdkStartPlayStream 0 or more will do. The
    // other rows must match exactly: 1 for the two listener calls and -1 for the rest. QVERIFY2
    // prints the number, which QVERIFY alone would not.
    if (whenStarted(entry.name) == NewHandle)
        QVERIFY2(result >= 0, qPrintable(QString::number(result)));
    else
        QCOMPARE(result, whenStarted(entry.name));
    // Read after the block, when StartedSdk has cleaned up. The row of DtSdkStartPlayStream does
    // not stop the task it started, so these counts also check that the clean-up ends such a task
    // and its threads.
    QCOMPARE(Marisk_LiveThreads(), 0);
    QCOMPARE(Plevane_LiveThreads(), 0);
}

void TestBrisaroExports::liveTasksAnswerNulls_data()
{
    // An index of its own into nullCalls(). It must not be mixed up with the rows made from
    // allExports().
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < nullCalls().size(); ++i)
        QTest::newRow(nullCalls()[i].name) << int(i);
}

// Null records, paths and outputs on live tasks: no crash, the documented answer, and the tasks
// still stop.
void TestBrisaroExports::liveTasksAnswerNulls()
{
    QFETCH(int, index);
    const NullCall &entry = nullCalls()[size_t(index)];
    {
        StartedSdk sdk;
        QVERIFY(sdk.started);
        DT_RECORD_PARAM params {};
        std::strcpy(params.path, "/nonexistent/recording.264");
        // The -1 names no window, and the stream is expected to start without one.
        const int stream = DtSdkStartPlayStream(0, 0, -1);
        const int record = DtSdkCreateRecord(&params);
        // Both handles are checked before the call under test. A -1 passed on from here could
        // produce an expected -1 for the wrong reason.
        QVERIFY(stream >= 0);
        QVERIFY(record >= 0);
        // The call runs between the start and the stop of both tasks, so they are live while it
        // works.
        QCOMPARE(entry.call(stream, record), entry.expected);
        // The 1 shows that the stream's handle still names a task after the call. Stopping it by
        // hand, and not leaving it to the clean-up, also proves that a refused argument did not
        // leave it unable to stop.
        QCOMPARE(DtSdkStopPlayStream(stream), 1);
        QCOMPARE(DtSdkCloseRecord(record), 1);
    }
    QCOMPARE(Marisk_LiveThreads(), 0);
    QCOMPARE(Plevane_LiveThreads(), 0);
}

void TestBrisaroExports::startAndCleanupThroughTheLibrary()
{
    // The rows before this test have started and cleaned up many times. The counts must begin at
    // zero for the exact numbers below to hold.
    MariskTest_Reset();
    PlevaneTest_Reset();
    QCOMPARE(DtInitClientSDK(), 1);
    QCOMPARE(DtSdkRegisterMariskPlugin(13, 902, "Xandrel.dll"), 1);
    QCOMPARE(DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll"), 1);
    QCOMPARE(BrisaroCleanup(), 1);
    // The test does not unregister the module itself, so this one call comes from the clean-up. It
    // is the first module registered after the start, which is why its id is 1999999.
    QCOMPARE(MariskTest_UnRegisterCount(1999999), 1);
    QCOMPARE(MariskTest_CallCount("ReleaseMarisk"), 1);
    QCOMPARE(PlevaneTest_CallCount("ReleasePlevane"), 1);
    // No start is outstanding now. The clean-up still answers 1 and passes the release on to both
    // layers again, so each count goes from 1 to 2.
    QCOMPARE(BrisaroCleanup(), 1);
    QCOMPARE(MariskTest_CallCount("ReleaseMarisk"), 2);
    QCOMPARE(PlevaneTest_CallCount("ReleasePlevane"), 2);
}

ORVANE_TEST_MAIN(TestBrisaroExports)
#include "tst_brisaroexports.moc"
