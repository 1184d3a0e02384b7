/*
 * Checks how the SDK counts its starts and how the last clean-up takes down tasks, connections,
 * windows, registered modules and the two outside layers. The tests use the exports and the
 * singleton behind them, and learn what happened from call counts, trace lines and an EventLog
 * that observers and Logged objects write into from whichever thread they run on. A Logged object
 * can also run a hook while it is destroyed, which is how a lock held at that moment is detected.
 * init() resets the outside layers before each test, and cleanup() undoes the starts still
 * outstanding, so a test may end with the SDK started.
 */
#include "cclientsdk.h"

#include "brisaro.h"
#include "mariskmodules.h"
#include "plevanemodules.h"
#include "torvane.h"
#include "tracerecorder.h"

#include "testmain.h"

#include <QObject>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using namespace ClientSDK;

namespace {

// The limit for waits on another thread. A passing test does not use it up; it turns a deadlock
// into a failed check.
constexpr auto kPatience = 5s;

CClientSdk &sdk()
{
    return CClientSdk::instance();
}

// What happened, in order, from any thread.
class EventLog
{
public:
    void add(const QString &event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.append(event);
    }

    QStringList events() const
    {
        // The copy is a snapshot: events added later do not appear in it.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_events;
};

// SDK objects that note their destruction in a log and may run a hook there first.
template<typename Base>
class Logged : public Base
{
public:
    // The log may be null, in which case the destruction is not noted. The hook is optional too.
    Logged(EventLog *log, QString name, std::function<void()> hook = {})
        : m_log(log)
        , m_name(std::move(name))
        , m_hook(std::move(hook))
    {
    }

protected:
    // Runs before the destructor of Base, so the hook still finds the SDK part of the object
    // whole. The override needs a virtual destructor in Base, and that is what brings a deletion
    // through a Base pointer here. Being protected, it keeps tests from putting such an object on
    // the stack.
    ~Logged() override
    {
        if (m_hook)
            m_hook();
        if (m_log)
            m_log->add(m_name);
    }

private:
    EventLog *m_log;
    QString m_name;
    std::function<void()> m_hook;
};

using LoggedTask = Logged<CTaskObject>;
using LoggedConnection = Logged<CConnection>;
using LoggedWindow = Logged<CSdkPlayWindow>;

void logOutsideCall(const char *call, int moduleId, int, void *user)
{
    // The module id is logged for unregistering alone, as in "UnRegisterMariskLibrary 1999999".
    // The releases are logged by name, and other calls are dropped.
    const QString name = QString::fromLatin1(call);
    if (name == QLatin1String("UnRegisterMariskLibrary"))
        static_cast<EventLog *>(user)->add(name + QLatin1Char(' ') + QString::number(moduleId));
    else if (name.startsWith(QLatin1String("Release")))
        static_cast<EventLog *>(user)->add(name);
}

// The clean-up line; the objects' own destruction traces are checked with their families.
void logOutputTrace(const TraceLine &line, void *user)
{
    // rfind with position 0 looks for the prefix at the very start. "Clean up ClientSDK" gives
    // npos and is logged, while a line that begins with "ClientSDK::" gives 0 and is dropped.
    if (line.stream == TraceStream::Output && line.text.rfind("ClientSDK::", 0) != 0)
        static_cast<EventLog *>(user)->add(QString::fromStdString(line.text));
}

// A task, connection and window in the registries are reachable while the SDK is started.
bool registriesWork()
{
    auto task = sdk().CreateTask();
    auto connection = sdk().CreateConnection();
    auto window = sdk().CreateWindow();
    // A stopped SDK creates nothing, so the null results end the check here.
    if (!task || !connection || !window)
        return false;
    const bool found = sdk().FindTask(task->GetID()) && sdk().FindConnection(connection->GetID())
        && sdk().FindWindow(window->m_id);
    // Evaluated even if a look-up failed, so that the three objects do not stay behind and disturb
    // the test that called.
    const bool removed = sdk().RemoveTask(task->GetID())
        && sdk().RemoveConnection(connection->GetID()) && sdk().RemoveWindow(window->m_id);
    return found && removed;
}

} // namespace

class TestCClientSdk : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startCounting_data();
    void startCounting();
    void startAndCleanupTraces();
    void failedNetworkStartLeavesTheCodecLayerStarted();
    void concurrentStartsAndCleanups();
    void lastCleanupOrder();
    void cleanupDestroysNothingUnderARegistryLock_data();
    void cleanupDestroysNothingUnderARegistryLock();
    void lookUpKeepsAClosedObjectUntilReleased();
    void stoppedSdkHasNoRegistries();
    void windowHandlesSkipNoneAndNeverRepeat();
    void windowHandleStep_data();
    void windowHandleStep();

private:
    // Logs that SDK objects, observers and the trace capture write into: they live as long as
    // the test object, so that what a failed test leaves behind for cleanup() writes into a log
    // that is still there.
    EventLog &freshLog() { return m_logs.emplace_back(); }
    // A list does not move its elements when it grows, so the log pointers held by objects and
    // observers of an earlier test stay valid. A vector would not do, as an EventLog with its
    // mutex cannot be moved.
    std::list<EventLog> m_logs;
};

void TestCClientSdk::init()
{
    MariskTest_Reset();
    PlevaneTest_Reset();
}

void TestCClientSdk::cleanup()
{
    // What a failed test left registered stops before the clean-up runs.
    setTraceCapture(nullptr, nullptr);
    // Done before the clean-up loop, because an observer left over from a failed test would
    // otherwise be called while the objects go.
    MariskTest_Reset();
    PlevaneTest_Reset();
    // One Cleanup() undoes one start, so a test that ended with two outstanding needs two rounds.
    while (sdk().IsStarted())
        sdk().Cleanup();
    MariskTest_Reset();
    PlevaneTest_Reset();
    QCOMPARE(Torvane_LiveContexts(), 0);
}

void TestCClientSdk::startCounting_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("results");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QList<int>>("outsideCalls"); // Marisk init, release; Plevane init, release

    // Turns "init init cleanup" into three steps. Steps that set a failure give no result, so the
    // results can be fewer than the steps.
    const auto steps = [](const char *text) { return QString::fromLatin1(text).split(u' '); };
    QTest::newRow("one start") << steps("init") << QList<int> { 1 } << true
                               << QList<int> { 1, 0, 1, 0 };
    // The second start and the first clean-up just move the count from 1 to 2 and back, so neither
    // outside layer hears of them.
    QTest::newRow("two starts, one clean-up")
        << steps("init init cleanup") << QList<int> { 1, 1, 1 } << true
        << QList<int> { 1, 0, 1, 0 };
    QTest::newRow("two starts, two clean-ups")
        << steps("init init cleanup cleanup") << QList<int> { 1, 1, 1, 1 } << false
        << QList<int> { 1, 1, 1, 1 };
    // There is no start to undo, yet both layers are told to release.
    QTest::newRow("clean-up without a start")
        << steps("cleanup") << QList<int> { 1 } << false << QList<int> { 0, 1, 0, 1 };
    QTest::newRow("one clean-up too many")
        << steps("init cleanup cleanup") << QList<int> { 1, 1, 1 } << false
        << QList<int> { 1, 2, 1, 2 };
    QTest::newRow("start again after the clean-up")
        << steps("init cleanup init") << QList<int> { 1, 1, 1 } << true
        << QList<int> { 2, 1, 2, 1 };
    // The codec layer is started first and the network layer second. The refused attempt has
    // therefore reached both, and the retry makes it two initializations each, with no release in
    // between.
    QTest::newRow("network layer refuses, then starts")
        << steps("failMarisk init passMarisk init") << QList<int> { -1, 1 } << true
        << QList<int> { 2, 0, 2, 0 };
    // Here the first attempt ends at the codec layer. The network layer is asked in the second
    // attempt alone, hence 1 against 2.
    QTest::newRow("codec layer refuses, then starts")
        << steps("failPlevane init passPlevane init") << QList<int> { -1, 1 } << true
        << QList<int> { 1, 0, 2, 0 };
}

void TestCClientSdk::startCounting()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, results);
    QFETCH(bool, started);
    QFETCH(QList<int>, outsideCalls);

    QList<int> got;
    for (const QString &step : steps) {
        if (step == QLatin1String("init"))
            got.append(DtInitClientSDK());
        else if (step == QLatin1String("cleanup"))
            got.append(BrisaroCleanup());
        else if (step.endsWith(QLatin1String("Marisk")))
            MariskTest_FailInitialize(step.startsWith(QLatin1String("fail")));
        else
            PlevaneTest_FailInitialize(step.startsWith(QLatin1String("fail")));
    }
    QCOMPARE(got, results);
    QCOMPARE(sdk().IsStarted(), started);
    // The registries must exist exactly while a start is outstanding, so one flag answers both
    // questions.
    QCOMPARE(registriesWork(), started);
    const QList<int> calls { MariskTest_CallCount("InitializeMarisk"),
        MariskTest_CallCount("ReleaseMarisk"), PlevaneTest_CallCount("InitializePlevane"),
        PlevaneTest_CallCount("ReleasePlevane") };
    QCOMPARE(calls, outsideCalls);
}

void TestCClientSdk::startAndCleanupTraces()
{
    TraceRecorder traces;
    DtInitClientSDK();
    DtInitClientSDK();
    BrisaroCleanup();
    BrisaroCleanup();
    // The second start traces its entry line but not "Initialize ClientSDK", as it only raises the
    // count.
    QCOMPARE(traces.texts(TraceStream::Error),
        QStringList({ "KwSdkInitClientSDK\n", "Initialize ClientSDK\n", "KwSdkInitClientSDK\n",
            "KwSdkClientSDKCleanup\n", "KwSdkClientSDKCleanup\n" }));
    QCOMPARE(traces.texts(TraceStream::Output), QStringList({ "Clean up ClientSDK\n" }));

    traces.clear();
    MariskTest_Reset();
    PlevaneTest_FailInitialize(1);
    QCOMPARE(DtInitClientSDK(), -1);
    QCOMPARE(traces.texts(TraceStream::Error),
        QStringList(
            { "KwSdkInitClientSDK\n", "Initialize ClientSDK\n", "Cannot InitializePlevane\n" }));
    // The codec layer refused first, so the network layer was not even asked.
    QCOMPARE(MariskTest_CallCount("InitializeMarisk"), 0);
}

void TestCClientSdk::failedNetworkStartLeavesTheCodecLayerStarted()
{
    TraceRecorder traces;
    MariskTest_FailInitialize(1);
    QCOMPARE(DtInitClientSDK(), -1);
    QCOMPARE(traces.texts(TraceStream::Error).last(), QStringLiteral("Cannot InitializeMarisk"));
    QVERIFY(!sdk().IsStarted());
    // The start failed as a whole, but the codec layer that had already come up is not taken down
    // again.
    QCOMPARE(PlevaneIsStarted(), 1);
    QCOMPARE(PlevaneTest_CallCount("ReleasePlevane"), 0);
    QCOMPARE(DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll"), -1);

    MariskTest_FailInitialize(0);
    QCOMPARE(DtInitClientSDK(), 1);
    // The next start initializes the codec layer once more although it is still running, and
    // succeeds.
    QCOMPARE(PlevaneTest_CallCount("InitializePlevane"), 2);
    QCOMPARE(DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll"), 1);
}

void TestCClientSdk::concurrentStartsAndCleanups()
{
    // Every thread holds a start of its own while it uses the registries: they must exist then,
    // whatever the other threads start and clean up meanwhile.
    EventLog &destroyed = freshLog();
    std::atomic<int> failures { 0 };
    std::atomic<int> created { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // From here to this thread's own clean-up the count cannot fall to zero, whatever
                // the other threads do.
                if (DtInitClientSDK() != 1)
                    ++failures;
                // The register is there too; a refused pair (-1) means another thread has it.
                DtSdkRegisterMariskPlugin(13, 201 + i % 4, "Tolvik.dll");
                // The threads share the pairs 13/201 to 13/204. Whoever registered this one, it
                // must be found, since no thread unregisters and the register lasts as long as
                // this start.
                if (sdk().FindMariskPlugin(13, 201 + i % 4) < 1999999)
                    ++failures;
                // The reference lives to the end of the loop body, past this thread's clean-up.
                // The task may thus be destroyed after the SDK has stopped, and still has its log
                // to write into.
                auto task = sdk().CreateTask<LoggedTask>(&destroyed, QStringLiteral("task"));
                if (task) {
                    ++created;
                    if (!sdk().FindTask(task->GetID()) || !sdk().RemoveTask(task->GetID()))
                        ++failures;
                } else {
                    ++failures;
                }
                if (i % 3 == 0)
                    sdk().CreateTask<LoggedTask>(
                        &destroyed, QStringLiteral("task")); // left for the clean-up
                if (BrisaroCleanup() != 1)
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
    QVERIFY(!sdk().IsStarted());
    QVERIFY(MariskTest_CallCount("InitializeMarisk") >= 1);
    // How often the count falls to zero depends on timing, so just the balance can be checked:
    // each initialization has its release.
    QCOMPARE(MariskTest_CallCount("ReleaseMarisk"), MariskTest_CallCount("InitializeMarisk"));
    QCOMPARE(PlevaneTest_CallCount("ReleasePlevane"), PlevaneTest_CallCount("InitializePlevane"));
    // i % 3 == 0 holds for 0, 3, up to 198, which is 67 times in each of 8 threads, or 536 tasks.
    // With the 1600 that were counted, 2136 destructions are due, each exactly once.
    QCOMPARE(destroyed.events().size(), created.load() + 8 * 67);
}

void TestCClientSdk::lastCleanupOrder()
{
    EventLog &log = freshLog();
    QCOMPARE(DtInitClientSDK(), 1);
    QCOMPARE(DtInitClientSDK(), 1);
    DtSdkRegisterMariskPlugin(13, 201, "Tolvik.dll");
    DtSdkRegisterMariskPlugin(13, 902, "Xandrel.dll");
    DtSdkRegisterPlevanePlugin(0, 0, "Jessamor.dll");
    // Created in the reverse of the order in which they must go, so destroying them in order of
    // creation would fail. The returned references are dropped at once, which leaves the
    // registries as the owners.
    for (int i = 0; i < 2; ++i) {
        sdk().CreateWindow<LoggedWindow>(&log, QStringLiteral("window"));
        sdk().CreateConnection<LoggedConnection>(&log, QStringLiteral("connection"));
        sdk().CreateTask<LoggedTask>(&log, QStringLiteral("task"));
    }
    MariskTest_SetObserver(&logOutsideCall, &log);
    PlevaneTest_SetObserver(&logOutsideCall, &log);
    setTraceCapture(&logOutputTrace, &log);

    QCOMPARE(BrisaroCleanup(), 1);
    QVERIFY(log.events().isEmpty()); // one start is still outstanding
    QCOMPARE(BrisaroCleanup(), 1);
    setTraceCapture(nullptr, nullptr);

    // The register's modules go in no particular order among themselves.
    QStringList events = log.events();
    // Two each of tasks, connections and windows, two modules, two releases and one trace line.
    // The size is checked first because the sort below reaches for entries 6 and 7.
    QCOMPARE(events.size(), 11);
    std::sort(events.begin() + 6, events.begin() + 8);
    QCOMPARE(events,
        QStringList({ "task", "task", "connection", "connection", "window", "window",
            "UnRegisterMariskLibrary 1999999", "UnRegisterMariskLibrary 2000000", "ReleaseMarisk",
            "ReleasePlevane", "Clean up ClientSDK\n" }));
}

void TestCClientSdk::cleanupDestroysNothingUnderARegistryLock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed"); // by its close rather than by the clean-up
    // Gives six rows: each kind once destroyed by the clean-up and once by its own removal.
    for (const char *kind : { "task", "connection", "window" }) {
        QTest::addRow("%s, clean-up", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, removal", kind) << QString::fromLatin1(kind) << true;
    }
}

void TestCClientSdk::cleanupDestroysNothingUnderARegistryLock()
{
    // The object's destructor waits (with a limit) for another thread that looks an object of the
    // same registry up, as a callback of an outside layer does. It gets through only when the
    // clean-up holds no registry lock while it destroys.
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    std::thread lookUp;
    bool lookUpFinished = false;
    const auto hook = [&] {
        // Shared with the look-up thread, which may still be blocked when the wait runs out and
        // the hook returns. The promise must outlive the hook for that thread to set it later.
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        lookUp = std::thread([kind, done] {
            // The handle need not name anything. The look-up has to get at the registry's lock,
            // and that is the whole point of it.
            if (kind == QLatin1String("task"))
                sdk().FindTask(0);
            else if (kind == QLatin1String("connection"))
                sdk().FindConnection(0);
            else
                sdk().FindWindow(1);
            done->set_value();
        });
        lookUpFinished = finished.wait_for(kPatience) == std::future_status::ready;
    };
    QCOMPARE(DtInitClientSDK(), 1);
    EventLog &log = freshLog();
    if (kind == QLatin1String("task")) {
        // The reference is gone at the end of this statement, so the removal or the clean-up drops
        // the last one and runs the hook.
        const int handle = sdk().CreateTask<LoggedTask>(&log, kind, hook)->GetID();
        if (removed)
            sdk().RemoveTask(handle);
    } else if (kind == QLatin1String("connection")) {
        const int handle = sdk().CreateConnection<LoggedConnection>(&log, kind, hook)->GetID();
        if (removed)
            sdk().RemoveConnection(handle);
    } else {
        const int handle = sdk().CreateWindow<LoggedWindow>(&log, kind, hook)->m_id;
        if (removed)
            sdk().RemoveWindow(handle);
    }
    QCOMPARE(BrisaroCleanup(), 1);
    // Joined before the checks that follow, since a failed one returns at once, and destroying a
    // thread that is still joinable ends the program.
    lookUp.join(); // every lock is released by now
    QCOMPARE(log.events(), QStringList({ kind }));
    QVERIFY2(lookUpFinished, "the clean-up destroyed the object under its registry's lock");
}

void TestCClientSdk::lookUpKeepsAClosedObjectUntilReleased()
{
    QCOMPARE(DtInitClientSDK(), 1);
    EventLog &log = freshLog();
    const int handle = sdk().CreateTask<LoggedTask>(&log, QStringLiteral("task"))->GetID();

    std::promise<void> holding;
    std::promise<void> letGo;
    std::thread holder([&] {
        auto task = sdk().FindTask(handle);
        holding.set_value();
        letGo.get_future().wait();
        // the task is still usable here although it was closed
        if (task->m_type != CTaskObject::TypeRequest)
            log.add(QStringLiteral("bad task"));
    });
    // A failed check lets the holder go too, and waits for it.
    bool holderLetGo = false;
    // Setting a promise twice throws, so the flag tells the guard whether the test has already let
    // the holder go.
    const auto joinHolder = qScopeGuard([&] {
        if (!holderLetGo)
            letGo.set_value();
        if (holder.joinable())
            holder.join();
    });
    QVERIFY(holding.get_future().wait_for(kPatience) == std::future_status::ready);
    // The removal succeeds while the holder still has its reference. The handle is void at once,
    // and a second removal finds nothing.
    QVERIFY(sdk().RemoveTask(handle));
    QVERIFY2(!sdk().FindTask(handle), "a closed handle still names its object");
    QVERIFY(!sdk().RemoveTask(handle));
    // Taken before the holder is let go. An empty list here and one "task" at the end show that
    // the last reference destroys the object, and not the removal.
    const QStringList whileHeld = log.events();
    letGo.set_value();
    holderLetGo = true;
    holder.join();
    QVERIFY(whileHeld.isEmpty());
    QCOMPARE(log.events(), QStringList({ "task" }));
}

void TestCClientSdk::stoppedSdkHasNoRegistries()
{
    QVERIFY(!registriesWork());
    QVERIFY(!sdk().FindTask(0));
    QVERIFY(!sdk().RemoveConnection(0));
    // 0 means that no module was found; ids of registered modules start at 1999999.
    QCOMPARE(sdk().FindMariskPlugin(0, 0), 0);
    DtInitClientSDK();
    QVERIFY(registriesWork());
    BrisaroCleanup();
    QVERIFY(!registriesWork());
}

void TestCClientSdk::windowHandlesSkipNoneAndNeverRepeat()
{
    DtInitClientSDK();
    QList<int> handles;
    for (int i = 0; i < 3; ++i)
        handles.append(sdk().CreateWindow()->m_id);
    QCOMPARE(handles, QList<int>({ 1, 2, 3 }));
    QVERIFY(sdk().RemoveWindow(2));
    QVERIFY(!sdk().RemoveWindow(2));
    // Handle 2 is free again but is not given out: the next one follows the last handle, 3, and
    // not the lowest gap.
    QCOMPARE(sdk().CreateWindow()->m_id, 4);
    QVERIFY(sdk().FindWindow(3));
    QVERIFY(!sdk().FindWindow(2));
}

void TestCClientSdk::windowHandleStep_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("inUse");
    QTest::addColumn<int>("next");
    QTest::newRow("first") << 0 << QList<int>() << 1;
    QTest::newRow("skips handles in use") << 1 << QList<int>({ 2, 3 }) << 4;
    QTest::newRow("up to the largest int") << INT_MAX - 1 << QList<int>({ 0 }) << INT_MAX;
    // After the largest int comes 0. That is taken, so the step goes on to 1; in the row below 0
    // is free and is used.
    QTest::newRow("wraps past 0 in use") << INT_MAX << QList<int>({ 0 }) << 1;
    QTest::newRow("wraps to 0") << INT_MAX << QList<int>({ 1 }) << 0;
}

// Handles wrap after the largest int without overflowing (checked under UBSan too).
void TestCClientSdk::windowHandleStep()
{
    QFETCH(int, last);
    QFETCH(QList<int>, inUse);
    QFETCH(int, next);
    std::map<int, CSdkPlayWindow *> windows;
    for (int handle : inUse)
        windows.emplace(handle, nullptr);
    QCOMPARE(CWindowManager::NextHandle(last, windows), next);
}

ORVANE_TEST_MAIN(TestCClientSdk)
#include "tst_cclientsdk.moc"
