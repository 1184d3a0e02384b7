// The saves of the storage dialog, the camera properties dialog and the camera page against a real
// recording server: the simulator runs as the service "Orvane_Server" under the service supervisor,
// refusing the console's account, and the restart goes through the same supervisor.

#include "cameras/callstorageset.h"
#include "cameras/ccameraproperties.h"
#include "cameras/crapathset.h"

#include "cameras/ccameraset.h"
#include "cameras/ccamerastoragemodel.h"
#include "cameras/crecordandarchive.h"
#include "cameras/ramodel.h"
#include "core/qeditbox.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "obrill.h"
#include "orvanepaths.h"
#include "startup/clientsdkscope.h"
#include "supervisedserver.h"
#include "testmain.h"
#include "testrecords.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

const char ServiceName[] = "Orvane_Server";

// The stored retention of the one camera, -1 when its record cannot be read.
int storedRetention()
{
    DT_STORAGE_INFO filter {};
    DtText::setBytes(filter.channelGuid, "CH-A1");
    CSystemInfo *data = CSystemInfo::GetInstence();
    DT_STORAGE_INFO_LIST *list = data->GetStorageInfo(DT_REQ_STORAGE_GET, &filter, 1, false);
    const int retention = list && list->count > 0 ? list->items[0].retentionMinutes : -1;
    if (list)
        data->ReleaseStorageInfoList(list);
    return retention;
}

} // namespace

class TestCAllStorageSetSupervised : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_sdk = std::make_unique<ClientSdkScope>(); }
    void cleanupTestCase() { m_sdk.reset(); }
    void init();
    void cleanup();
    void refusedAccountRestartsTheServer_data();
    void refusedAccountRestartsTheServer();
    void cameraPageRestartsTheServer();

private:
    std::unique_ptr<ClientSdkScope> m_sdk;
    std::unique_ptr<SupervisedServer::Fixture> m_fx;
};

void TestCAllStorageSetSupervised::init()
{
    m_fx = std::make_unique<SupervisedServer::Fixture>();
    QVERIFY(m_fx->databaseReady);
    CSystemInfo *data = CSystemInfo::GetInstence();
    const DT_DEVICE_PARAM device
        = TestRecords::device("DEV-A", DT_OWNER_SERVER_GUID, QStringLiteral("Lobby"));
    const DT_CHANNEL_PARAM channel = TestRecords::channel("CH-A1", "DEV-A", 0);
    QVERIFY(data->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, &channel, 1) >= 0);
    const DT_STORAGE_INFO storage = TestRecords::storage("CH-A1");
    QVERIFY(data->SetStorageInfo(DT_REQ_STORAGE_ADD, &storage, 1) >= 0);
}

void TestCAllStorageSetSupervised::cleanup()
{
    StopSevice(ServiceName);
    m_fx.reset();
}

void TestCAllStorageSetSupervised::refusedAccountRestartsTheServer_data()
{
    QTest::addColumn<bool>("cameraDialog");
    QTest::newRow("storage dialog") << false;
    QTest::newRow("camera properties dialog") << true;
}

// The database takes the change, the push is refused: the box, then a restart that leaves a new
// server process running.
void TestCAllStorageSetSupervised::refusedAccountRestartsTheServer()
{
    QFETCH(bool, cameraDialog);
    // The simulator as "Orvane_Server", with an account other than the console's.
    QVERIFY(SupervisedServer::startSimulatedServer(
        *m_fx, { { "password", QStringLiteral("not the console's password") } }));
    const QByteArray pidBefore = SupervisedServer::servicePid();
    QVERIFY(!pidBefore.isEmpty());

    TestSupport::ModalResponder responder;
    responder.pressButton(QStringLiteral("OK"));
    if (cameraDialog) {
        CCameraProperties dialog { QStringLiteral("CH-A1") };
        dialog.show();
        dialog.pathsPage()->unitBox()->setCurrentIndex(CRAPathSet::Minute);
        dialog.pathsPage()->retentionEdit()->setText(QStringLiteral("60"));
        dialog.setInfo();
        QVERIFY(!dialog.isVisible());
    } else {
        CAllStorageSet dialog { QString() };
        dialog.show();
        CRAModel *paths = dialog.pathsPage()->model();
        QCOMPARE(paths->count(), 1);
        paths->item(0)->retention = 60;
        dialog.setStorage();
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text, QStringLiteral("Server error, restart the server!"));

    QCOMPARE(storedRetention(), 60);

    QCOMPARE(CheckServiceStatus(ServiceName), OBRILL_STATUS_RUNNING);
    QVERIFY(SupervisedServer::servicePid() != pidBefore);
}

// The camera page's save after the bar's "Yes": the box, then a new server process.
void TestCAllStorageSetSupervised::cameraPageRestartsTheServer()
{
    CSystemInfo *data = CSystemInfo::GetInstence();
    // Folders the page can use, and a channel switched off, so that no preview is started.
    DT_STORAGE_INFO storage = TestRecords::storage("CH-A1");
    DtText::set(storage.recordPath, Orvane::dataRoot() + QStringLiteral("/rec"));
    DtText::set(storage.archivePath, Orvane::dataRoot() + QStringLiteral("/arc"));
    QVERIFY(data->SetStorageInfo(DT_REQ_STORAGE_MODIFY, &storage, 1) >= 0);
    const DT_DEVICE_PARAM device
        = TestRecords::device("DEV-A", DT_OWNER_SERVER_GUID, QStringLiteral("Lobby"));
    DT_CHANNEL_PARAM channel = TestRecords::channel("CH-A1", "DEV-A", 0);
    channel.state.disabled = 1;
    QVERIFY(data->SetDeviceParam(DT_REQ_DEVICE_MODIFY, &device, 1, &channel, 1) >= 0);

    QVERIFY(SupervisedServer::startSimulatedServer(
        *m_fx, { { "password", QStringLiteral("not the console's password") } }));
    const QByteArray pidBefore = SupervisedServer::servicePid();
    QVERIFY(!pidBefore.isEmpty());

    TestSupport::ModalResponder responder;
    responder.pressButton(QStringLiteral("OK"));
    {
        CCameraSet page;
        page.showInfo(QStringLiteral("CH-A1"));
        QVERIFY(page.row());
        page.row()->retentionEditor()->setText(QStringLiteral("60"));
        page.saveConfig(true);
    }
    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().first().text, QStringLiteral("Server error, restart the server!"));

    QCOMPARE(storedRetention(), 60);

    QCOMPARE(CheckServiceStatus(ServiceName), OBRILL_STATUS_RUNNING);
    QVERIFY(SupervisedServer::servicePid() != pidBefore);
}

ORVANE_TEST_MAIN(TestCAllStorageSetSupervised)
#include "tst_callstorageset_supervised.moc"
