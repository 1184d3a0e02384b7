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

struct Export
{
    const char *name;
    std::function<int()> call; // with harmless arguments: nulls, zeros and stale handles
    int whenStopped;
};

// A new handle (0 or more) rather than one result.
constexpr int NewHandle = INT_MIN;

// What the calls above answer while the SDK is started, where that is not -1. The handles name
// nothing the SDK made; a null connection-status listener is kept (and never called), and a
// stream play without a usable window plays without one.
int whenStarted(const char *name)
{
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
    static const std::vector<Export> exports = {
        { "DtSdkRegisterMariskPlugin", [] { return DtSdkRegisterMariskPlugin(13, 201, nullptr); },
            -1 },
        { "DtSdkUnRegisterMariskPlugin", [] { return DtSdkUnRegisterMariskPlugin(13, 201); }, -1 },
        { "DtSdkSetMariskPluginParam", [] { return DtSdkSetMariskPluginParam("Tolvik.dll", 0, 0); },
            -1 },
        { "DtSdkRegisterPlevanePlugin", [] { return DtSdkRegisterPlevanePlugin(0, 0, nullptr); },
            -1 },
        { "DtSdkUnRegisterPlevanePlugin", [] { return DtSdkUnRegisterPlevanePlugin(0, 0); }, -1 },
        { "DtSdkAddConnectStatusInform",
            [] { return DtSdkAddConnectStatusInform(nullptr, nullptr); }, 0 },
        { "DtSdkRemoveConnectStatusInform", [] { return DtSdkRemoveConnectStatusInform(nullptr); },
            0 },
        { "DtSdkSetEventCallback", [] { return DtSdkSetEventCallback(0, nullptr, nullptr); }, -1 },
        { "DtSdkOpenSearchDevice",
            [] { return DtSdkOpenSearchDevice(nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkCloseSearchDevice", [] { return DtSdkCloseSearchDevice(0); }, -1 },
        { "DtSdkSetWaitTime", [] { return DtSdkSetWaitTime(nullptr, 0, 0, 0); }, -1 },
        { "DtSdkConnectDevice", [] { return DtSdkConnectDevice(nullptr, 0); }, -1 },
        { "DtSdkSetAutoConnect", [] { return DtSdkSetAutoConnect(0, 1); }, -1 },
        { "DtSdkDisConnectDevice", [] { return DtSdkDisConnectDevice(0); }, -1 },
        { "DtSdkLoginDevice", [] { return DtSdkLoginDevice(0); }, -1 },
        { "DtSdkLogoutDevice", [] { return DtSdkLogoutDevice(0); }, -1 },
        { "DtSdkSendHeartbeat", [] { return DtSdkSendHeartbeat(0); }, -1 },
        { "DtSdkSetStorageParam",
            [] { return DtSdkSetStorageParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkGetStorageParam",
            [] { return DtSdkGetStorageParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkSetChannelScheduleParam",
            [] { return DtSdkSetChannelScheduleParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkGetChannelScheduleParam",
            [] { return DtSdkGetChannelScheduleParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkSetUserParam", [] { return DtSdkSetUserParam(0, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetUserParam", [] { return DtSdkGetUserParam(0, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetChannelRightsParam",
            [] { return DtSdkSetChannelRightsParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkGetChannelRightsParam",
            [] { return DtSdkGetChannelRightsParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkSetDeviceParam",
            [] { return DtSdkSetDeviceParam(0, 0, nullptr, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetDeviceParam",
            [] { return DtSdkGetDeviceParam(0, 0, nullptr, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetSchedules", [] { return DtSdkSetSchedules(0, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetSchedules", [] { return DtSdkGetSchedules(0, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetServerParam",
            [] { return DtSdkSetServerParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkSetServerInfo2",
            [] { return DtSdkSetServerInfo2(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkGetServerParam",
            [] { return DtSdkGetServerParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkGetServerInfo2",
            [] { return DtSdkGetServerInfo2(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkGetViewGroupInfo", [] { return DtSdkGetViewGroupInfo(0, 0, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetViewGroupData", [] { return DtSdkSetViewGroupData(0, 0, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetViewGroupData", [] { return DtSdkGetViewGroupData(0, 0, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetUserRightsInfo", [] { return DtSdkGetUserRightsInfo(0, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetArchiveParam",
            [] { return DtSdkSetArchiveParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkGetArchiveParam",
            [] { return DtSdkGetArchiveParam(0, 0, nullptr, 0, nullptr, nullptr); }, -1 },
        { "DtSdkSetEventInfo", [] { return DtSdkSetEventInfo(0, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetEventInfo", [] { return DtSdkGetEventInfo(0, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetNetParam", [] { return DtSdkSetNetParam(0, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkGetNetParam", [] { return DtSdkGetNetParam(0, 0, nullptr, 0, nullptr, nullptr); },
            -1 },
        { "DtSdkUpgrade", [] { return DtSdkUpgrade(0, 0); }, -1 },
        { "DtSdkGetVersion",
            [] {
                char version[64] = {};
                return DtSdkGetVersion(0, version);
            },
            -1 },
        { "DtSdkStartPlayFile", [] { return DtSdkStartPlayFile(nullptr, 0, 0); }, -1 },
        { "DtSdkStartPlayStream", [] { return DtSdkStartPlayStream(0, 0, 0); }, -1 },
        { "DtSdkInputStreamData", [] { return DtSdkInputStreamData(0, nullptr); }, -1 },
        { "DtSdkStopPlayFile", [] { return DtSdkStopPlayFile(0); }, -1 },
        { "DtSdkStopPlayStream", [] { return DtSdkStopPlayStream(0); }, -1 },
        { "DtSdkSetPlayWindow", [] { return DtSdkSetPlayWindow(0, 0); }, -1 },
        { "DtSdkSetCodecCallback",
            [] { return DtSdkSetCodecCallback(0, 0, 0, 0, nullptr, nullptr); }, -1 },
        { "DtSdkSetVideoDrawCallback",
            [] { return DtSdkSetVideoDrawCallback(0, nullptr, nullptr); }, -1 },
        { "DtSdkSetPlayerPositionCallback",
            [] { return DtSdkSetPlayerPositionCallback(0, nullptr, nullptr); }, -1 },
        { "DtSdkGetVideoSize",
            [] {
                int w = 0, h = 0;
                return DtSdkGetVideoSize(0, &w, &h);
            },
            -1 },
        { "DtSdkShowRect", [] { return DtSdkShowRect(0, 0); }, -1 },
        { "DtSdkSnapshot", [] { return DtSdkSnapshot(0, 0, 0); }, -1 },
        { "DtSdkSnapshotFromFile",
            [] {
                const int key[2] = { 0, 0 };
                return DtSdkSnapshotFromFile(key, nullptr);
            },
            -1 },
        { "DtSdkRefreshWindow", [] { return DtSdkRefreshWindow(0); }, -1 },
        { "DtSdkOpenSound", [] { return DtSdkOpenSound(0); }, -1 },
        { "DtSdkCloseSound", [] { return DtSdkCloseSound(0); }, -1 },
        { "DtSdkGetDataRate",
            [] {
                float r = 0;
                unsigned t = 0;
                int e = 0;
                return DtSdkGetDataRate(0, &r, &t, &e);
            },
            -1 },
        { "DtSdkRealplay", [] { return DtSdkRealplay(0, 0); }, -1 },
        { "DtSdkSetRealplayCallback", [] { return DtSdkSetRealplayCallback(0, nullptr, nullptr); },
            -1 },
        { "DtSdkStartRealplay", [] { return DtSdkStartRealplay(0); }, -1 },
        { "DtSdkStopRealplay", [] { return DtSdkStopRealplay(0); }, -1 },
        { "DtSdkRequestKeyFrame", [] { return DtSdkRequestKeyFrame(0); }, -1 },
        { "DtSdkSwitchStream", [] { return DtSdkSwitchStream(0, 0); }, -1 },
        { "DtSdkSearchRecord", [] { return DtSdkSearchRecord(0, 0, nullptr, nullptr, nullptr); },
            -1 },
        { "DtSdkPlayback", [] { return DtSdkPlayback(0, 0, nullptr); }, -1 },
        { "DtSdkSetPlaybackCallback", [] { return DtSdkSetPlaybackCallback(0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetPlaybackPositionCallback",
            [] { return DtSdkSetPlaybackPositionCallback(0, nullptr, nullptr); }, -1 },
        { "DtSdkStartPlayback", [] { return DtSdkStartPlayback(0); }, -1 },
        { "DtSdkStopPlayback", [] { return DtSdkStopPlayback(0); }, -1 },
        { "DtSdkDownload", [] { return DtSdkDownload(0, 0, nullptr); }, -1 },
        { "DtSdkSetDownloadCallback", [] { return DtSdkSetDownloadCallback(0, nullptr, nullptr); },
            -1 },
        { "DtSdkSetDonwnloadPositionCallback",
            [] { return DtSdkSetDonwnloadPositionCallback(0, nullptr, nullptr); }, -1 },
        { "DtSdkStartDownload", [] { return DtSdkStartDownload(0); }, -1 },
        { "DtSdkStopDownload", [] { return DtSdkStopDownload(0); }, -1 },
        { "DtSdkCreateRecord", [] { return DtSdkCreateRecord(nullptr); }, -1 },
        { "DtSdkInputRecordData", [] { return DtSdkInputRecordData(0, nullptr); }, -1 },
        { "DtSdkCloseRecord", [] { return DtSdkCloseRecord(0); }, -1 },
        { "DtSdkStartRecord", [] { return DtSdkStartRecord(0, nullptr); }, -1 },
        { "DtSdkStopRecord", [] { return DtSdkStopRecord(0); }, -1 },
        { "DtSdkAlarm", [] { return DtSdkAlarm(0); }, -1 },
        { "DtSdkAddAlarmParam", [] { return DtSdkAddAlarmParam(0, 0, 0, 0, 0); }, -1 },
        { "DtSdkDelAlarmParam", [] { return DtSdkDelAlarmParam(0, 0, 0, 0, 0); }, -1 },
        { "DtSdkSetAlarmCallback", [] { return DtSdkSetAlarmCallback(0, nullptr, nullptr); }, -1 },
        { "DtSdkStartAlarm", [] { return DtSdkStartAlarm(0); }, -1 },
        { "DtSdkStopAlarm", [] { return DtSdkStopAlarm(0); }, -1 },
        { "DtSdkEvent", [] { return DtSdkEvent(0); }, -1 },
        { "DtSdkAddEventParam", [] { return DtSdkAddEventParam(0, 0, 0, 0, 0); }, -1 },
        { "DtSdkDelEventParam", [] { return DtSdkDelEventParam(0, 0, 0, 0, 0); }, -1 },
        { "DtSdkStartEvent", [] { return DtSdkStartEvent(0); }, -1 },
        { "DtSdkStopEvent", [] { return DtSdkStopEvent(0); }, -1 },
        { "DtSdkCloseEvent", [] { return DtSdkCloseEvent(0); }, -1 },
        { "DtSdkControl", [] { return DtSdkControl(0, nullptr, 0, 0); }, -1 },
        { "DtSdkStopControl", [] { return DtSdkStopControl(0); }, -1 },
        { "DtSdkPtzControl", [] { return DtSdkPtzControl(0, nullptr, 0, 0, 0); }, -1 },
        { "DtSdkPlaybackControl", [] { return DtSdkPlaybackControl(0, nullptr, 0, 0, nullptr); },
            -1 },
        { "DtSdkManualRecord", [] { return DtSdkManualRecord(0, nullptr, 0, 0, 0); }, -1 },
        { "DtSdkDownloadPicture", [] { return DtSdkDownloadPicture(0, 0, 0, 0, 0); }, -1 },
        { "DtSdkStopDownloadPicture", [] { return DtSdkStopDownloadPicture(0); }, -1 },
        { "DtSdkDownloadPicture2", [] { return DtSdkDownloadPicture2(0, 0, 0); }, -1 },
        { "DtSdkCreateWindow", [] { return DtSdkCreateWindow(0); }, -1 },
        { "DtSdkCaptureWindowScreen", [] { return DtSdkCaptureWindowScreen(0, 0); }, -1 },
        { "DtSdkDestroyWindow", [] { return DtSdkDestroyWindow(0); }, -1 },
    };
    return exports;
}

// The SDK started with the display module every display key falls back to; the clean-up runs
// however the test ends.
struct StartedSdk
{
    StartedSdk()
        : started(DtInitClientSDK() == 1 && DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll") == 1)
    {
    }
    ~StartedSdk() { BrisaroCleanup(); }
    StartedSdk(const StartedSdk &) = delete;
    StartedSdk &operator=(const StartedSdk &) = delete;
    const bool started;
};

// Calls on live tasks with null records, paths or outputs: (stream-play task, recording task).
struct NullCall
{
    const char *name;
    std::function<int(int stream, int record)> call;
    int expected;
};

const std::vector<NullCall> &nullCalls()
{
    static const std::vector<NullCall> calls = {
        { "DtSdkInputStreamData (null frame)",
            [](int stream, int) { return DtSdkInputStreamData(stream, nullptr); }, -1 },
        // The decoder refuses an empty frame; the call answers 1 whatever the path did.
        { "DtSdkInputStreamData (empty frame)",
            [](int stream, int) {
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
    QCOMPARE(Torvane_LiveContexts(), 0);
}

void TestBrisaroExports::everyExportIsVisible()
{
    QCOMPARE(allExports().size() + 2, size_t(109));
    QVERIFY(dlsym(RTLD_DEFAULT, "DtInitClientSDK"));
    QVERIFY(dlsym(RTLD_DEFAULT, "BrisaroCleanup"));
    for (const Export &entry : allExports())
        QVERIFY2(dlsym(RTLD_DEFAULT, entry.name), entry.name);
    // Nothing behind the interface is visible.
    QVERIFY(!dlsym(RTLD_DEFAULT, "_ZN9ClientSDK10CClientSdk8instanceEv"));
}

void TestBrisaroExports::stoppedSdkAnswersEveryCall_data()
{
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
    QCOMPARE(entry.call(), entry.whenStopped);
    QCOMPARE(DtInitClientSDK(), 1);
    entry.call();
    QCOMPARE(BrisaroCleanup(), 1);
    QCOMPARE(entry.call(), entry.whenStopped);
}

void TestBrisaroExports::startedSdkAnswersStaleHandlesAndNulls_data()
{
    stoppedSdkAnswersEveryCall_data();
}

// While started, a handle that names nothing and a null record or path are answered without
// touching anything, and nothing is left behind.
void TestBrisaroExports::startedSdkAnswersStaleHandlesAndNulls()
{
    QFETCH(int, index);
    const Export &entry = allExports()[size_t(index)];
    int result = 0;
    {
        StartedSdk sdk;
        QVERIFY(sdk.started);
        result = entry.call();
    }
    if (whenStarted(entry.name) == NewHandle)
        QVERIFY2(result >= 0, qPrintable(QString::number(result)));
    else
        QCOMPARE(result, whenStarted(entry.name));
    QCOMPARE(Marisk_LiveThreads(), 0);
    QCOMPARE(Plevane_LiveThreads(), 0);
}

void TestBrisaroExports::liveTasksAnswerNulls_data()
{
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
        const int stream = DtSdkStartPlayStream(0, 0, -1);
        const int record = DtSdkCreateRecord(&params);
        QVERIFY(stream >= 0);
        QVERIFY(record >= 0);
        QCOMPARE(entry.call(stream, record), entry.expected);
        QCOMPARE(DtSdkStopPlayStream(stream), 1);
        QCOMPARE(DtSdkCloseRecord(record), 1);
    }
    QCOMPARE(Marisk_LiveThreads(), 0);
    QCOMPARE(Plevane_LiveThreads(), 0);
}

void TestBrisaroExports::startAndCleanupThroughTheLibrary()
{
    MariskTest_Reset();
    PlevaneTest_Reset();
    QCOMPARE(DtInitClientSDK(), 1);
    QCOMPARE(DtSdkRegisterMariskPlugin(13, 902, "Xandrel.dll"), 1);
    QCOMPARE(DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll"), 1);
    QCOMPARE(BrisaroCleanup(), 1);
    QCOMPARE(MariskTest_UnRegisterCount(1999999), 1);
    QCOMPARE(MariskTest_CallCount("ReleaseMarisk"), 1);
    QCOMPARE(PlevaneTest_CallCount("ReleasePlevane"), 1);
    QCOMPARE(BrisaroCleanup(), 1);
    QCOMPARE(MariskTest_CallCount("ReleaseMarisk"), 2);
    QCOMPARE(PlevaneTest_CallCount("ReleasePlevane"), 2);
}

ORVANE_TEST_MAIN(TestBrisaroExports)
#include "tst_brisaroexports.moc"
