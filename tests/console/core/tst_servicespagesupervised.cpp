// The services page against a real service: the simulator as "Orvane_Server" under the service
// supervisor, installed by the real watchdog, started, stopped and restarted from the page.
#include "cservices.h"
#include "cservicestable.h"

#include "csysteminfo.h"
#include "modalresponder.h"
#include "obrill.h"
#include "orvanepaths.h"
#include "supervisedserver.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace {

const char ServiceName[] = "Orvane_Server";

} // namespace

class TestServicesPageSupervised : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void followsTheServiceThroughItsStates();
    void portMarkerStopsTheService();

private:
    std::unique_ptr<TestSupport::TempDataRoot> m_root;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_previousDir;
    quint16 m_port = 0;
};

void TestServicesPageSupervised::init()
{
    m_root = std::make_unique<TestSupport::TempDataRoot>();
    m_work = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    // The watchdog installs the service to run in the console's working directory.
    QDir::setCurrent(m_work->path());

    // The database the watchdog reads the server's port from.
    m_port = SupervisedServer::freePort();
    QVERIFY(SupervisedServer::openDatabaseWithServerPort(m_port));
}

void TestServicesPageSupervised::cleanup()
{
    StopSevice(ServiceName);
    CSystemInfo::DestroyInstence();
    QDir::setCurrent(m_previousDir);
    m_work.reset();
    m_root.reset();
}

void TestServicesPageSupervised::followsTheServiceThroughItsStates()
{
    CServices page;
    CServicesTable *row = page.row();
    TestSupport::ModalResponder responder;

    row->getServiceStatus();
    QCOMPARE(row->statusLabel()->text(), QStringLiteral("No Service"));
    QCOMPARE(row->actionButton()->text(), QStringLiteral("Registration Service"));
    // The watchdog installs the service and starts it.
    row->actionButton()->click();
    row->getServiceStatus();
    QCOMPARE(row->statusLabel()->text(), QStringLiteral("Started"));
    QCOMPARE(row->actionButton()->text(), QStringLiteral("Stop"));
    QVERIFY(row->restartButton()->isEnabled());
    QTcpServer occupied;
    QVERIFY(!occupied.listen(QHostAddress::LocalHost, m_port)); // the server holds its port

    row->actionButton()->click();
    row->getServiceStatus();
    QCOMPARE(row->statusLabel()->text(), QStringLiteral("Stopped"));
    QCOMPARE(row->actionButton()->text(), QStringLiteral("Start"));
    QVERIFY(!row->restartButton()->isEnabled());

    row->actionButton()->click();
    row->getServiceStatus();
    QCOMPARE(row->statusLabel()->text(), QStringLiteral("Started"));

    const QByteArray before = SupervisedServer::servicePid();
    responder.pressButton("OK");
    row->restartButton()->click();
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text, QStringLiteral("Restart Service successfully"));
    QVERIFY(SupervisedServer::servicePid() != before);
    row->getServiceStatus();
    QCOMPARE(row->statusLabel()->text(), QStringLiteral("Started"));
    QCOMPARE(responder.unexpected(), 0);
}

void TestServicesPageSupervised::portMarkerStopsTheService()
{
    // Another program holds the server's port: the server cannot listen, leaves the marker and
    // the page stops the service, removes the marker and says so, once.
    QTcpServer occupant;
    QVERIFY(occupant.listen(QHostAddress::LocalHost, m_port));
    const QString watchdog
        = QCoreApplication::applicationDirPath() + QStringLiteral("/Wexmoor.exe");
    QProcess::execute(watchdog, { watchdog });
    const QString marker = CServicesTable::markerPath();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);

    CServices page;
    TestSupport::ModalResponder responder;
    responder.pressButton("OK");
    page.row()->getServiceStatus();
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text,
        QStringLiteral("Service failed to start, modify the service port"));
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(CheckServiceStatus(ServiceName), OBRILL_STATUS_STOPPED);
    page.row()->getServiceStatus();
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.unexpected(), 0);
}

ORVANE_TEST_MAIN(TestServicesPageSupervised)
#include "tst_servicespagesupervised.moc"
