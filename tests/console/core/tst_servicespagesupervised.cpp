// The services page against a real service: the simulator as "Orvane_Server" under the service
// supervisor, installed by the real watchdog, started, stopped and restarted from the page.
#include "core/cservices.h"
#include "core/cservicestable.h"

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
    std::unique_ptr<SupervisedServer::Fixture> m_fx;
};

void TestServicesPageSupervised::init()
{
    // The watchdog and the console read TarvexConfig.ini in the working directory.
    m_fx = std::make_unique<SupervisedServer::Fixture>();
    QVERIFY(m_fx->databaseReady);
}

void TestServicesPageSupervised::cleanup()
{
    StopSevice(ServiceName);
    m_fx.reset();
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
    QVERIFY(!occupied.listen(QHostAddress::LocalHost, m_fx->port)); // the server holds its port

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
    QVERIFY(occupant.listen(QHostAddress::LocalHost, m_fx->port));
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
