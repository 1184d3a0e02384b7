// devsim: runs simulated devices described by a JSON file until interrupted.
//   devsim CONFIG.json [--seconds N]
// Prints the address and ports of each device, and the search port, once they listen.
// Run as the recording server (a device of code 13, type 902) it leaves the marker file
// "<data root>/ServerPortExists.txt" when it cannot listen, so that the console's services page
// stops the service and asks for another port.

#include "devsim.h"
#include "orvanepaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>
#include <csignal>

namespace {
std::atomic<bool> interrupted { false };

void onSignal(int)
{
    interrupted = true;
}

void leavePortMarker(const DevSimConfig &config, const QString &error)
{
    for (const DevSimDevice &device : config.devices) {
        if (!device.isRecordingServer())
            continue;
        QFile marker(Orvane::dataRoot() + QStringLiteral("/ServerPortExists.txt"));
        if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
            marker.write(error.toUtf8() + '\n');
        return;
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: devsim CONFIG.json [--seconds N]\n";
        return 2;
    }
    int seconds = 0;
    const int secondsAt = args.indexOf(QStringLiteral("--seconds"));
    if (secondsAt > 0 && secondsAt + 1 < args.size())
        seconds = args.at(secondsAt + 1).toInt();

    DevSimConfig config;
    QString error;
    if (!DevSimConfig::fromFile(args.at(1), config, &error)) {
        err << "devsim: " << error << "\n";
        return 1;
    }
    DevSim sim(config);
    if (!sim.start(&error)) {
        err << "devsim: " << error << "\n";
        leavePortMarker(config, error);
        return 1;
    }
    for (int i = 0; i < sim.deviceCount(); ++i) {
        const DevSimDevice device = config.devices.at(i);
        out << "device " << i << " " << sim.address(i) << " port " << sim.port(i) << " vendor "
            << device.vendor << " type " << device.type << " channels " << device.channels << " "
            << device.codec << " " << device.fps << " fps\n";
    }
    out << "search port " << sim.searchPort() << " targets " << sim.searchTargets() << "\n";
    if (sim.relayPort() != 0)
        out << "P2P relay " << config.relayAddress << " port " << sim.relayPort() << "\n";
    out.flush();

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (interrupted)
            app.quit();
    });
    poll.start(100);
    // Alarms by the clock, so that a monitor client run by hand has something to show.
    std::vector<std::unique_ptr<QTimer>> alarmTimers;
    for (int i = 0; i < sim.deviceCount(); ++i) {
        const DevSimDevice &device = config.devices.at(i);
        if (device.alarmEverySeconds <= 0)
            continue;
        auto timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, &app,
            [&sim, i, channels = device.channels, count = 0]() mutable {
                sim.raiseAlarm(i, 1, count % channels, count);
                ++count;
            });
        timer->start(device.alarmEverySeconds * 1000);
        alarmTimers.push_back(std::move(timer));
    }
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int result = app.exec();
    sim.stop();
    return result;
}
