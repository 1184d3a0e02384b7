// Deleting devices from the main window against a real recording server: the simulator runs as
// the service "Orvane_Server" under the service supervisor, and the window's restart goes through
// the same supervisor.
#include "window/management.h"

#include "core/currentuser.h"
#include "csysteminfo.h"
#include "ctarvexdefaults.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "modalresponder.h"
#include "obrill.h"
#include "orvanepaths.h"
#include "startup/clientsdkscope.h"
#include "supervisedserver.h"
#include "tempdataroot.h"
#include "testmain.h"
#include "testrecords.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace {

const char ServiceName[] = "Orvane_Server";

} // namespace

class TestDeleteDevice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void deleteDevices_data();
    void deleteDevices();

private:
    void startServer(const QString &behaviour);
    bool deviceStored(const char *key) const;

    std::unique_ptr<ClientSdkScope> m_sdk;
    std::unique_ptr<SupervisedServer::Fixture> m_fx;
};

void TestDeleteDevice::initTestCase()
{
    m_sdk = std::make_unique<ClientSdkScope>();
}

void TestDeleteDevice::cleanupTestCase()
{
    m_sdk.reset();
}

void TestDeleteDevice::init()
{
    // The watchdog and the console read TarvexConfig.ini in the working directory.
    m_fx = std::make_unique<SupervisedServer::Fixture>();
    QVERIFY(m_fx->databaseReady);
    CSystemInfo *data = CSystemInfo::GetInstence();
    const QList<DT_DEVICE_PARAM> devices {
        TestRecords::device("DEV-A", DT_OWNER_SERVER_GUID, QStringLiteral("Lobby")),
        TestRecords::device("DEV-B", DT_OWNER_SERVER_GUID, QStringLiteral("Yard")),
    };
    const QList<DT_CHANNEL_PARAM> channels { TestRecords::channel("CH-A1", "DEV-A", 0),
        TestRecords::channel("CH-A2", "DEV-A", 1), TestRecords::channel("CH-B1", "DEV-B", 0) };
    QVERIFY(data->SetDeviceParam(DT_REQ_DEVICE_ADD, devices.data(), int(devices.size()),
                channels.data(), int(channels.size()))
        >= 0);
}

void TestDeleteDevice::cleanup()
{
    StopSevice(ServiceName);
    m_fx.reset();
}

// Installs the simulator as "Orvane_Server" with the console's server account and starts it.
void TestDeleteDevice::startServer(const QString &behaviour)
{
    QJsonObject overrides;
    if (behaviour == QLatin1String("otherPassword"))
        overrides.insert("password", QStringLiteral("not the console's password"));
    else if (!behaviour.isEmpty())
        overrides.insert(behaviour, true);
    QVERIFY(SupervisedServer::startSimulatedServer(*m_fx, overrides));
}

bool TestDeleteDevice::deviceStored(const char *key) const
{
    DT_DEVICE_PARAM filter {};
    DtText::setBytes(filter.guid, key);
    CSystemInfo *data = CSystemInfo::GetInstence();
    DT_DEVICE_PARAM_LIST *list = data->GetDeviceParam(DT_REQ_DEVICE_GET, &filter, 1, false);
    const bool stored = list != nullptr;
    data->ReleaseDeviceParamList(list);
    return stored;
}

void TestDeleteDevice::deleteDevices_data()
{
    QTest::addColumn<bool>("all");
    // A devsim switch; "otherPassword" for a server that does not know the console's account,
    // "database" for a refused delete, "stopped" for a server that is down.
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("box"); // empty: none
    QTest::addColumn<bool>("deleted");
    const QString serverError = QStringLiteral("Server error, restart the server!");
    QTest::newRow("accepted") << false << QString() << QString() << true;
    QTest::newRow("console's account refused") << false << "otherPassword" << serverError << true;
    QTest::newRow("server down") << false << "stopped" << serverError << true;
    QTest::newRow("database refuses") << false << "database"
                                      << "Data Delete failed, restart the server!" << false;
    QTest::newRow("all, console's account refused")
        << true << "otherPassword" << serverError << true;
    // The push goes out; the server's refusal, or the link it drops on it, comes back as an
    // answer that the configuration service does not wait for: no report, no restart.
    QTest::newRow("push refused") << false << "refusePush" << QString() << true;
    QTest::newRow("link dropped on the push") << false << "dropOnRequest" << QString() << true;
}

void TestDeleteDevice::deleteDevices()
{
    QFETCH(bool, all);
    QFETCH(QString, behaviour);
    QFETCH(QString, box);
    QFETCH(bool, deleted);
    const bool special
        = behaviour == QLatin1String("database") || behaviour == QLatin1String("stopped");
    startServer(special ? QString() : behaviour);
    if (behaviour == QLatin1String("database")) {
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "raw");
            raw.setDatabaseName(m_fx->root.filePath(QStringLiteral("velmora.db")));
            QVERIFY(raw.open());
            QVERIFY(
                QSqlQuery(raw).exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON devices "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }
        QSqlDatabase::removeDatabase("raw");
    }
    const QByteArray pidBefore = SupervisedServer::servicePid();
    QVERIFY(!pidBefore.isEmpty());
    if (behaviour == QLatin1String("stopped"))
        QVERIFY(StopSevice(ServiceName));

    currentUserType = DT_USER_SUPER;
    currentUserName = QStringLiteral("admin");
    Management window;
    window.show();
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("navigationTree"));
    tree->expandAll();
    if (!all) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, Management::NodeIdRole).toInt() == Management::DeviceNode
                && (*it)->data(0, Management::KeyRole).toString() == QLatin1String("DEV-A"))
                tree->setCurrentItem(*it);
        }
        QCOMPARE(
            tree->currentItem()->data(0, Management::KeyRole).toString(), QStringLiteral("DEV-A"));
    }

    TestSupport::ModalResponder responder;
    responder.pressButton("Yes");
    if (!box.isEmpty())
        responder.pressButton("OK");
    if (all)
        window.DelAllDev();
    else
        window.DelDevice();

    QCOMPARE(responder.unexpected(), 0);
    QCOMPARE(responder.seen().first().text,
        all ? QStringLiteral("Delete All Hardware?") : QStringLiteral("Delete Hardware Device?"));
    QCOMPARE(responder.seen().size(), box.isEmpty() ? 1 : 2);
    if (!box.isEmpty())
        QCOMPARE(responder.seen().at(1).text, box);
    QCOMPARE(!deviceStored("DEV-A"), deleted);
    QCOMPARE(!deviceStored("DEV-B"), all && deleted);
    // A reported failure restarts the server through the supervisor: a new process serves.
    QCOMPARE(CheckServiceStatus(ServiceName), OBRILL_STATUS_RUNNING);
    if (box.isEmpty())
        QCOMPARE(SupervisedServer::servicePid(), pidBefore);
    else
        QVERIFY(SupervisedServer::servicePid() != pidBefore);
    // The tree shows what the database holds.
    int deviceNodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        deviceNodes += (*it)->data(0, Management::NodeIdRole).toInt() == Management::DeviceNode;
    QCOMPARE(deviceNodes, int(deviceStored("DEV-A")) + int(deviceStored("DEV-B")));
}

ORVANE_TEST_MAIN(TestDeleteDevice)
#include "tst_deletedevice.moc"
