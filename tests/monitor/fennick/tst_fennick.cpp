// The monitor logic's start-up on the embedded database: the style sheet with the skin's tree
// colours, the translators of the locale, an unusable database, sessions, the view-group reload
// and the notification handler.

#include "cclient.h"
#include "corvath.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "fennick.h"
#include "freeport.h"
#include "iclientuielement.h"
#include "pvaccess.h"
#include "videomodel.h"
#include "viewgrouplistmodel.h"

#include "keptmessages.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

namespace {

const QString kDatabasePassword = QStringLiteral("distinct-pass-4711");

// The left bar's hidden colour holder, as the tree delegate reads it: five colours that only a
// style sheet sets.
class DelegateColors : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor itemBkColor MEMBER m_itemBk)
    Q_PROPERTY(QColor itemHoverBkColor MEMBER m_itemHoverBk)
    Q_PROPERTY(QColor textColor MEMBER m_text)
    Q_PROPERTY(QColor selectTextColor MEMBER m_selectText)
    Q_PROPERTY(QColor itemBorderColor MEMBER m_itemBorder)

public:
    DelegateColors() { setObjectName(QStringLiteral("treeItemDelegateColors")); }

    QColor m_itemBk;
    QColor m_itemHoverBk;
    QColor m_text;
    QColor m_selectText;
    QColor m_itemBorder;
};

// A working folder with TarvexConfig.ini and a log file, current while the object lives; the
// database object and the log go with it.
class StartFolder
{
public:
    explicit StartFolder(const QString &engine, const QString &port = QString())
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_working.path());
        {
            QSettings config(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
            config.setValue(QStringLiteral("/SQL/ENGINE"), engine);
            config.setValue(QStringLiteral("/SQL/HOST"), QStringLiteral("127.0.0.1"));
            config.setValue(QStringLiteral("/SQL/PORT"), port);
            config.setValue(QStringLiteral("/SQL/PASS"), kDatabasePassword);
        }
        Kw_Set_Log_File(logPath().toUtf8().constData(), 1 << 20, 2, "");
        Kw_Set_Log_Level(KW_LOG_ERROR);
    }
    ~StartFolder()
    {
        Fennick::instance()->endSession();
        Kw_Close_Log();
        CSystemInfo::DestroyInstence();
        QDir::setCurrent(m_previous);
    }
    StartFolder(const StartFolder &) = delete;
    StartFolder &operator=(const StartFolder &) = delete;

    QString logPath() const { return m_working.filePath(QStringLiteral("Pelvano.log")); }
    QByteArray log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    TestSupport::TempDataRoot m_root;
    QTemporaryDir m_working;
    QString m_previous;
};

DT_USER_INFO userRecord(const QString &key, int type)
{
    DT_USER_INFO user {};
    DtText::set(user.guid, key);
    DtText::set(user.accessGuid, key);
    DtText::set(user.name, QStringLiteral("alice"));
    user.userType = type;
    return user;
}

// A page that reports through the monitor logic.
class ReportingPage : public IClientUiElement
{
public:
    void report(PV::_NOTIFY_PARAM *param) { notify(param); }
};

} // namespace

class TestFennick : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::KeptMessages::install(); }
    void init() { TestSupport::KeptMessages::clear(); }
    void cleanup()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Fennick::instance()->setNotifyHandler(nullptr);
        for (const QString &line : TestSupport::KeptMessages::all())
            QVERIFY2(!line.contains(kDatabasePassword), qPrintable(line));
    }

    void databaseResult_data();
    void databaseResult();
    void styleSheetGivesTreeColours();
    void translatorsOfTheLocale_data();
    void translatorsOfTheLocale();
    void sessionWithoutDatabase();
    void sessionLifetime();
    void reloadKeepsOldNodesDuringSignal();
    void notifyHandler();
};

// A usable embedded database gives true; an unknown engine or a server that cannot be reached
// gives false and a logged reason, and the database password shows nowhere.
void TestFennick::databaseResult_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("freePort");
    QTest::addColumn<bool>("usable");
    QTest::newRow("embedded") << QString() << false << true;
    QTest::newRow("unknown engine") << QStringLiteral("bogus") << false << false;
    QTest::newRow("server not running") << QStringLiteral("mysql") << true << false;
}

void TestFennick::databaseResult()
{
    QFETCH(QString, engine);
    QFETCH(bool, freePort);
    QFETCH(bool, usable);
    const QString port = freePort ? QString::number(TestSupport::portForAServer()) : QString();
    StartFolder folder(engine, port);

    QCOMPARE(Fennick::instance()->init(qApp), usable);
    QVERIFY(CSystemInfo::GetInstence());
    const QByteArray log = folder.log();
    QCOMPARE(log.contains("Fennick::init: The database cannot be used"), !usable);
    QVERIFY(!log.contains(kDatabasePassword.toUtf8()));
}

// The tree delegate's colours start invalid; after init a hidden holder gets all five once it
// is polished.
void TestFennick::styleSheetGivesTreeColours()
{
    StartFolder folder { QString() };
    qApp->setStyleSheet(QString());
    QVERIFY(Fennick::instance()->init(qApp));

    QFile sheet(QStringLiteral(":/Resources/qss/stylesheet.css"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QVERIFY(qApp->styleSheet().startsWith(QString::fromUtf8(sheet.readAll())));

    DelegateColors colors;
    QVERIFY(!colors.m_itemBk.isValid());
    colors.ensurePolished();
    for (const QColor &colour : { colors.m_itemBk, colors.m_itemHoverBk, colors.m_text,
             colors.m_selectText, colors.m_itemBorder })
        QVERIFY(colour.isValid());
    QVERIFY(colors.m_itemBk != colors.m_itemHoverBk);
    QVERIFY(colors.m_text != colors.m_itemBk);
    qApp->setStyleSheet(QString());
}

// A zh_CN locale gets the monitor's and Qt's Chinese texts, any other the English catalogue; a
// later init under another locale takes the earlier translators away.
void TestFennick::translatorsOfTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("qtTranslated");
    QTest::newRow("zh_CN") << QLocale(QLocale::Chinese,
        QLocale::China) << QStringList { QStringLiteral("zh_CN.qm"), QStringLiteral("qt_zh_CN.qm") }
                           << true;
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                           << QStringList { QStringLiteral("en_US.qm") } << false;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany)
                           << QStringList { QStringLiteral("en_US.qm") } << false;
    QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan)
                           << QStringList { QStringLiteral("en_US.qm") } << false;
}

void TestFennick::translatorsOfTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, files);
    QFETCH(bool, qtTranslated);
    StartFolder folder { QString() };
    const QString ok = QStringLiteral("OK");

    // First under the other kind of locale, so that its translators must go.
    QLocale::setDefault(qtTranslated ? QLocale(QLocale::English, QLocale::UnitedStates)
                                     : QLocale(QLocale::Chinese, QLocale::China));
    QVERIFY(Fennick::instance()->init(qApp));
    QLocale::setDefault(locale);
    QVERIFY(Fennick::instance()->init(qApp));

    QCOMPARE(Fennick::instance()->installedTranslations(), files);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK") != ok, qtTranslated);
    QVERIFY(!folder.log().contains("cannot be loaded"));
    qApp->setStyleSheet(QString());
}

// Without the database object there is no session and nothing to end.
void TestFennick::sessionWithoutDatabase()
{
    QVERIFY(!CSystemInfo::GetInstence());
    const DT_USER_INFO user = userRecord(QStringLiteral("U-1"), DT_USER_SUPER);
    QVERIFY(!Fennick::instance()->startSession(user));
    QVERIFY(!Fennick::instance()->hasSession());
    QVERIFY(!CClient::GetInstence());
    Fennick::instance()->endSession();
    QVERIFY(!CClient::GetInstence());
}

// A session holds CClient and shows its device tree in the shared camera model; its end empties
// the model before the tree goes, and a second end changes nothing. A device that cannot be
// reached (here: the SDK is not started) stays out of the alarm feed.
void TestFennick::sessionLifetime()
{
    StartFolder folder { QString() };
    QVERIFY(Fennick::instance()->init(qApp));
    CSystemInfo *system = CSystemInfo::GetInstence();
    DT_DEVICE_PARAM device {};
    DtText::set(device.guid, QStringLiteral("DEV-1"));
    DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    DtText::set(device.name, QStringLiteral("Gate"));
    DtText::set(device.address, QStringLiteral("127.0.0.2"));
    DtText::set(device.password, QStringLiteral("device-pass-0815"));
    device.vendor = 13;
    device.deviceType = 201;
    device.channelCount = 1;
    DT_CHANNEL_PARAM channel {};
    DtText::set(channel.key, QStringLiteral("CH-1"));
    DtText::set(channel.deviceKey, QStringLiteral("DEV-1"));
    DtText::set(channel.name, QStringLiteral("Gate 1"));
    channel.kind = DT_CHANNEL_KIND_CAMERA;
    QVERIFY(system->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1, &channel, 1) >= 0);

    QSignalSpy reset(pvVideoModel(), &QAbstractItemModel::modelReset);
    // Receivers of dataSaved refill from the new session's CClient.
    QList<bool> clientWhenSaved;
    const QMetaObject::Connection connection = QObject::connect(pvViewGroupListModel(),
        &ViewGroupListModel::dataSaved, pvViewGroupListModel(),
        [&clientWhenSaved] { clientWhenSaved << (CClient::GetInstence() != nullptr); });
    QVERIFY(Fennick::instance()->startSession(userRecord(QStringLiteral("U-1"), DT_USER_SUPER)));
    QCOMPARE(clientWhenSaved, QList<bool> { true });
    QVERIFY(Fennick::instance()->hasSession());
    QVERIFY(CClient::GetInstence());
    QCOMPARE(pvVideoModel()->rowCount(), 1);
    // The feed opens in the background.
    QTRY_VERIFY(!Fennick::instance()->alarmFeedOpening());
    QCOMPARE(Fennick::instance()->alarmFeedDeviceCount(), 0);
    QVERIFY(folder.log().contains("Alarm feed: device DEV-1 cannot be reached"));
    QVERIFY(!folder.log().contains("device-pass-0815"));

    // A second session ends the first: receivers empty their lists, then refill.
    clientWhenSaved.clear();
    QVERIFY(Fennick::instance()->startSession(userRecord(QStringLiteral("U-1"), DT_USER_SUPER)));
    QCOMPARE(clientWhenSaved, (QList<bool> { false, true }));
    QObject::disconnect(connection);
    QCOMPARE(pvVideoModel()->rowCount(), 1);

    QSignalSpy saved(pvViewGroupListModel(), &ViewGroupListModel::dataSaved);
    reset.clear();
    Fennick::instance()->endSession();
    QVERIFY(!Fennick::instance()->hasSession());
    QVERIFY(!CClient::GetInstence());
    QCOMPARE(pvVideoModel()->rowCount(), 0);
    QVERIFY(reset.count() >= 1);
    QCOMPARE(saved.count(), 1); // the left bar lets go of the view nodes

    Fennick::instance()->endSession();
    QCOMPARE(saved.count(), 1);
}

// A receiver of dataSaved finds CClient holding the new tree and may still read the old one,
// which goes only after the signal (a use after free shows under ASan).
void TestFennick::reloadKeepsOldNodesDuringSignal()
{
    StartFolder folder { QString() };
    QVERIFY(Fennick::instance()->init(qApp));
    QVERIFY(Fennick::instance()->startSession(userRecord(QStringLiteral("U-1"), DT_USER_SUPER)));
    CTreeNodeInfo *const oldRoot = CClient::GetInstence()->GetViewGroupTree();
    QVERIFY(oldRoot);

    int calls = 0;
    bool newTreeHeld = false;
    int oldType = -1;
    const QMetaObject::Connection connection = QObject::connect(
        pvViewGroupListModel(), &ViewGroupListModel::dataSaved, pvViewGroupListModel(), [&] {
            ++calls;
            newTreeHeld = CClient::GetInstence()->GetViewGroupTree() != oldRoot;
            oldType = oldRoot->GetTreeNodeType();
            for (const CTreeNodeInfo *group : oldRoot->children())
                static_cast<void>(group->name());
        });
    Fennick::instance()->reloadViewGroups();
    QObject::disconnect(connection);
    QCOMPARE(calls, 1);
    QVERIFY(newTreeHeld);
    QCOMPARE(oldType, int(TREE_NODE_ROOT));

    // Without a session nothing is read and nothing emitted.
    Fennick::instance()->endSession();
    QSignalSpy saved(pvViewGroupListModel(), &ViewGroupListModel::dataSaved);
    Fennick::instance()->reloadViewGroups();
    QCOMPARE(saved.count(), 0);
}

// The handler sees the sender's record during the call; a null record or no handler is ignored.
void TestFennick::notifyHandler()
{
    struct Seen
    {
        int code;
        QString name;
    };
    QList<Seen> seen;
    Fennick::instance()->setNotifyHandler([&seen](PV::_NOTIFY_PARAM *param) {
        seen.append({ param->code, *static_cast<const QString *>(param->data) });
    });
    ReportingPage page;
    {
        QString name = QStringLiteral("Lobby");
        PV::_NOTIFY_PARAM param { 8, &name };
        page.report(&param);
    }
    page.report(nullptr);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().code, 8);
    QCOMPARE(seen.first().name, QStringLiteral("Lobby"));

    Fennick::instance()->setNotifyHandler(nullptr);
    QString name = QStringLiteral("Yard");
    PV::_NOTIFY_PARAM param { 30, &name };
    page.report(&param);
    QCOMPARE(seen.size(), 1);
}

ORVANE_TEST_MAIN(TestFennick)
#include "tst_fennick.moc"
