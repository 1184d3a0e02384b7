// The connection check of a typed-in device with "Auto-detect" against a simulated camera that
// speaks ONVIF only, against a direct check with the driver "onvif IPC" of the same device, in
// the same run, through the console's own SDK start. Auto-detect tries five candidates of the
// maker's own protocol, each refused at its log-in, before ONVIF logs in: six attempts, none
// dearer than the one that logs in, so the ratio should stay below 7. A time-out anywhere would
// make it hundreds.
//
// Each round runs both checks once; which goes first turns with every round, so that neither
// always finds the simulator and the machine as the other left them. Medians of the rounds, with
// the load averages before and after.
//
// Usage: bench_auto_detect [rounds]   (default 30)

#include "benchloadavg.h"
#include "benchmedian.h"
#include "devsim.h"
#include "dttextfield.h"
#include "hardware/cconnetthread.h"
#include "simdevices.h"
#include "startup/clientsdkscope.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int AutoDetect = 0;
constexpr int OnvifIpc = 1;

// One check from start to its end, in ms; -1 when it did not log in.
double checkMs(const DevSim &sim, int driver)
{
    Manual_Device_Info entry {};
    DtText::set(entry.address, sim.address(0));
    entry.port = sim.port(0);
    DtText::setBytes(entry.user, sim.deviceRecord(0).user);
    DtText::setBytes(entry.password, sim.deviceRecord(0).password);
    entry.driverIndex = driver;
    entry.channelCount = 4;
    CConnetThread check(entry);
    int state = 0;
    QObject::connect(&check, &CConnetThread::connectState, [&state](int s) { state = s; });
    QElapsedTimer timer;
    timer.start();
    check.start();
    check.wait();
    const double ms = timer.nsecsElapsed() / 1e6;
    return state == CConnetThread::Connected ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 30;
    DevSimDevice camera = TestSupport::simulatedCamera("127.0.0.2");
    camera.vendor = 14; // ONVIF only
    DevSim sim({ camera });
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "devsim did not start: %s\n", qPrintable(error));
        return 1;
    }
    // Quiet: the check logs every call.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    ClientSdkScope sdk;
    const std::string loadBefore = loadAverages();
    std::vector<double> autoMs;
    std::vector<double> directMs;
    for (int i = 0; i < rounds; ++i) {
        const bool autoFirst = i % 2 == 0;
        const double first = checkMs(sim, autoFirst ? AutoDetect : OnvifIpc);
        const double second = checkMs(sim, autoFirst ? OnvifIpc : AutoDetect);
        if (first < 0 || second < 0) {
            std::fprintf(stderr, "a check did not log in\n");
            return 1;
        }
        autoMs.push_back(autoFirst ? first : second);
        directMs.push_back(autoFirst ? second : first);
    }
    const double a = median(autoMs);
    const double d = median(directMs);
    std::printf("%d rounds (each check first in every other round), %d log-in attempts in all\n",
        rounds, sim.loginAttempts(0));
    std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), loadAverages().c_str());
    std::printf("  Auto-detect on an ONVIF-only device: median %.2f ms (max %.2f)\n", a,
        *std::max_element(autoMs.cbegin(), autoMs.cend()));
    std::printf("  direct \"onvif IPC\" check:           median %.2f ms (max %.2f)\n", d,
        *std::max_element(directMs.cbegin(), directMs.cend()));
    std::printf("  ratio %.2f (goal 7 or better)\n", a / d);
    return 0;
}
