// Connecting by host name: the name look-up is part of the connect and ends with its time-out,
// however slow the name service is.
//
// The name service is this program's own: it defines getaddrinfo, which the dynamic linker then
// finds before the C library's for the network layer too. Names under ".marisk.test" resolve to
// the simulated device's loopback address, or to nothing, after a delay the test chooses; every
// other look-up goes on to the C library. No look-up leaves the machine.

#include "mariskfixture.h"

#include "dttextfield.h"

#include <QElapsedTimer>
#include <QTest>

#include <dlfcn.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

using namespace MariskTest;

namespace {

// How the test's name service answers names under ".marisk.test".
class NameService
{
public:
    void set(const std::string &address, int delayMs, bool resolves)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_address = address;
        m_delayMs = delayMs;
        m_resolves = resolves;
        m_released = false;
    }

    // Ends every delay now and waits until no look-up is inside the service, so that none
    // outlives the test that started it.
    void release()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_inside == 0; });
    }

    // The answer for a test name: the address to resolve to, or empty for "no such name".
    std::string answer()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_inside;
        m_changed.wait_for(
            lock, std::chrono::milliseconds(m_delayMs), [this] { return m_released; });
        --m_inside;
        m_changed.notify_all();
        return m_resolves ? m_address : std::string();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_address; // not shared between copies, unlike a QByteArray
    int m_delayMs = 0;
    bool m_resolves = true;
    bool m_released = false;
    int m_inside = 0;
};

NameService nameService;

bool isTestName(const char *node)
{
    static const char suffix[] = ".marisk.test";
    const size_t length = std::strlen(node);
    return length >= sizeof suffix - 1
        && std::strcmp(node + length - (sizeof suffix - 1), suffix) == 0;
}

} // namespace

// Declared as <netdb.h> declares it, without noexcept (a look-up is a cancellation point): a
// definition that adds noexcept to that declaration is ill-formed.
extern "C" __attribute__((visibility("default"))) int getaddrinfo(
    const char *node, const char *service, const addrinfo *hints, addrinfo **found)
{
    using LookUp = int (*)(const char *, const char *, const addrinfo *, addrinfo **);
    static const auto library = reinterpret_cast<LookUp>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    if (!node || !isTestName(node) || (hints && (hints->ai_flags & AI_NUMERICHOST)))
        return library(node, service, hints, found);
    const std::string address = nameService.answer();
    if (address.empty())
        return EAI_NONAME;
    return library(address.c_str(), service, hints, found);
}

class TestMariskSocket : public QObject
{
    Q_OBJECT

private slots:
    // Without the test's name service in place, test names would go to the real one.
    void initTestCase()
    {
        QVERIFY(::dlsym(RTLD_DEFAULT, "getaddrinfo") == reinterpret_cast<void *>(&getaddrinfo));
    }

    void init()
    {
        QVERIFY(InitializeMarisk() >= 0);
        QVERIFY(RegisterMariskLibrary(ModuleId, "Xandrel.dll") >= 0);
    }

    void cleanup()
    {
        nameService.release();
        ReleaseMarisk();
        QCOMPARE(Marisk_LiveThreads(), 0);
    }

    void connectByName_data()
    {
        QTest::addColumn<int>("lookUpMs");
        QTest::addColumn<bool>("resolves");
        QTest::addColumn<int>("greetingMs");
        QTest::addColumn<int>("expected");
        // The connect time-out is 800 ms.
        QTest::newRow("a name that resolves in time") << 100 << true << 0 << 0;
        QTest::newRow("a name that does not resolve") << 0 << false << 0 << int(MARISK_UNREACHABLE);
        QTest::newRow("a look-up slower than the time-out")
            << 5000 << true << 0 << int(MARISK_TIMEOUT);
        QTest::newRow("a name that does not resolve, slowly")
            << 5000 << false << 0 << int(MARISK_TIMEOUT);
        QTest::newRow("look-up and greeting share the time-out")
            << 500 << true << 500 << int(MARISK_TIMEOUT);
    }

    // Whatever the name service does, the connect returns within its time-out.
    void connectByName()
    {
        QFETCH(int, lookUpMs);
        QFETCH(bool, resolves);
        QFETCH(int, greetingMs);
        QFETCH(int, expected);
        constexpr int ConnectMs = 800;
        DevSim sim({ device("127.0.0.2") });
        QVERIFY(sim.start());
        sim.setAnswerDelay(0, greetingMs);
        nameService.set(sim.address(0).toStdString(), lookUpMs, resolves);
        DT_DEVICE_PARAM record = sim.deviceRecord(0);
        DtText::set(record.address, QStringLiteral("camera.marisk.test"));
        Context context({ record }, ModuleId);
        QCOMPARE(DtSetWaitTime(context.get(), ConnectMs, 1500, 400), 0);

        QElapsedTimer timer;
        timer.start();
        const int result = DtConnectDevice(context.get());
        const qint64 elapsed = timer.elapsed();
        DtDisConnectDevice(context.get());
        QCOMPARE(result, expected);
        // Waits end at the deadline; the rest is the margin of a busy machine.
        QVERIFY2(elapsed < ConnectMs + 700, qPrintable(QString::number(elapsed)));
        QCOMPARE(Marisk_OpenLinks(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMariskSocket)
#include "tst_marisksocket.moc"
