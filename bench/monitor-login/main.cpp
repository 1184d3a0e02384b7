// Log-in benchmark of the monitor client: from pressing Connect in the login dialog to the main
// window shown and drawn (the event loop free again), for a user whose tree holds no device and
// for one whose tree holds 64 devices that accept TCP and never answer (silent peers on
// loopback). Both users are basic users of one SQLite database with the same view groups; only
// their camera rights differ. Pelvano's own pieces run in this process: its SDK start with the
// eleven registrations, Fennick::init (style sheet, translators, database) and
// MainWindow::login; the sides alternate run by run, and each window is closed (ending its
// session) before the next run, outside the measured time. The load average is printed beside
// the figures. Offscreen unless QT_QPA_PLATFORM says otherwise; MARISK_WAIT_TIMES shortens the
// SDK's time-outs, which only the closing waits for.
//
//   bench_monitor_login [runs]        (default 20 per side)

#include "benchmedian.h"
#include "benchstartup.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "logindlg.h"
#include "mainwindow.h"
#include "pelvanomain.h"
#include "pelvanosdkscope.h"
#include "silentpeer.h"
#include "storeddevice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace BenchStartup;

namespace {

constexpr int SilentDevices = 64;
const QString Password = QStringLiteral("bench-password");
const QString QuietUser = QStringLiteral("quiet");
const QString WatcherUser = QStringLiteral("watcher");

bool addUser(CSystemInfo *system, const QString &name, QByteArray *key)
{
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    DtText::set(user.name, name);
    DtText::set(user.password, Password);
    user.userType = DT_USER_BASIC;
    CSystemInfo::GetGuid(user.guid, sizeof user.guid);
    *key = DtText::bytes(user.guid);
    return system->SetUserInfo(DT_REQ_USER_ADD, &user, 1) >= 0;
}

// The devices (one camera each) and the watcher's rights on their cameras.
bool addSilentDevices(CSystemInfo *system,
    const std::vector<std::unique_ptr<TestSupport::SilentPeer>> &peers, const QByteArray &watcher)
{
    for (size_t i = 0; i < peers.size(); ++i) {
        const QByteArray key = "SILENT-" + QByteArray::number(int(i));
        if (!TestSupport::storeOneCameraDevice(peers[i]->record(), key))
            return false;
        DT_USER_CHANNEL_RIGHTS rights {};
        DtText::setBytes(rights.key, "R-" + key);
        DtText::setBytes(rights.channelGuid, key + "-CH");
        DtText::setBytes(rights.userGuid, watcher);
        rights.cameraAccess = rights.alarms = rights.liveView = rights.playback = 1;
        if (system->SetChannelRightsParam(DT_REQ_RIGHTS_ADD, &rights, 1) < 0)
            return false;
    }
    return true;
}

// Types the password into the next login dialog shown, starts the clock and presses Connect.
class LoginAnswerer : public QObject
{
public:
    explicit LoginAnswerer(QElapsedTimer *clock)
        : m_clock(clock)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<LoginDlg *>(watched);
        if (dialog && event->type() == QEvent::Show) {
            QTimer::singleShot(0, dialog, [this, dialog] {
                dialog->findChild<QLineEdit *>(QStringLiteral("loginPassword"))->setText(Password);
                m_clock->start();
                dialog->findChild<QPushButton *>(QStringLiteral("loginConnectBtn"))->click();
            });
        }
        return false;
    }

private:
    QElapsedTimer *m_clock;
};

// Milliseconds from Connect to the window shown and the event loop turning again, or -1.
double loginToShownMs(const QString &user)
{
    QElapsedTimer clock;
    LoginAnswerer answerer(&clock);
    MainWindow window;
    if (window.login(user) != 1)
        return -1;
    window.show();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    // The window goes on the way out: its session ends, waiting for the connects still running.
    return clock.nsecsElapsed() / 1e6;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' '));
}

void reportRow(QTextStream &out, const QString &label, const std::vector<double> &values)
{
    const Figures f = figures(values);
    out << QStringLiteral("| %1 | %2 | %3 | %4 |\n")
               .arg(label)
               .arg(f.median, 0, 'f', 1)
               .arg(f.mean, 0, 'f', 1)
               .arg(f.best, 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dataRoot;
    QTemporaryDir working;
    qputenv("ORVANE_DATA_ROOT", QFile::encodeName(dataRoot.path()));
    // Fennick::init reads TarvexConfig.ini from the working folder (the defaults beside us).
    QDir::setCurrent(working.path());

    QApplication app(argc, argv);
    const int runs = runCount(argc, argv, 20);

    std::vector<std::unique_ptr<TestSupport::SilentPeer>> peers;
    for (int i = 0; i < SilentDevices; ++i) {
        const QByteArray address = "127.0.2." + QByteArray::number(i + 1);
        peers.push_back(std::make_unique<TestSupport::SilentPeer>(address.constData()));
        if (!peers.back()->isListening()) {
            std::fprintf(stderr, "cannot listen on %s\n", address.constData());
            return 1;
        }
    }

    {
        CSystemInfo *system = CSystemInfo::CreateInstence();
        system->SetEngine("");
        system->ConnectDatabase("127.0.0.1", 0, "", "", "velmora");
        QByteArray quiet;
        QByteArray watcher;
        const bool ready = system->LoadSystemInfo() >= 0 && addUser(system, QuietUser, &quiet)
            && addUser(system, WatcherUser, &watcher) && addSilentDevices(system, peers, watcher);
        CSystemInfo::DestroyInstence();
        if (!ready) {
            std::fputs("the database cannot be prepared\n", stderr);
            return 1;
        }
    }

    PelvanoSdkScope sdk;
    if (!initMonitorLogic(&app)) {
        std::fputs("the monitor logic does not start\n", stderr);
        return 1;
    }

    const QString loadBefore = loadAverage();
    // One unmeasured log-in of each, so that both sides find the same warm caches.
    if (loginToShownMs(QuietUser) < 0 || loginToShownMs(WatcherUser) < 0)
        return 1;
    std::vector<double> quietMs;
    std::vector<double> watcherMs;
    for (int i = 0; i < runs; ++i) {
        // Which side goes first alternates too.
        const bool quietFirst = i % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            const bool quiet = (side == 0) == quietFirst;
            const double ms = loginToShownMs(quiet ? QuietUser : WatcherUser);
            if (ms < 0)
                return 1;
            (quiet ? quietMs : watcherMs).push_back(ms);
        }
    }

    QTextStream out(stdout);
    out << "platform: " << qgetenv("QT_QPA_PLATFORM") << ", runs: " << runs
        << " per side, cores: " << std::thread::hardware_concurrency()
        << ", load average before: " << loadBefore << ", after: " << loadAverage() << "\n\n";
    out << "| user's tree | median ms | mean ms | best ms |\n|---|---|---|---|\n";
    reportRow(out, QStringLiteral("no device"), quietMs);
    reportRow(out, QStringLiteral("%1 silent devices").arg(SilentDevices), watcherMs);
    out << QStringLiteral("\nratio of medians: %1 (goal: under 1.5)\n")
               .arg(median(watcherMs) / median(quietMs), 0, 'f', 2);
    return 0;
}
