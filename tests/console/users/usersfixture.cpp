/*
 * Gives a users test a database of its own and lets it write and inspect accounts, channels and
 * rights. Accounts, channels and rights go through the CSystemInfo singleton, while row counts and
 * view groups are read with plain SQL, past that layer. A fixture is usable once open or
 * openForCase has returned it, because the constructor opens nothing. Log capture starts before
 * the database object exists and ends after it is gone. finish closes the singleton and then
 * searches the captured lines, so it has to be the last call of a case.
 */
#include "usersfixture.h"

#include "dtshared.h"
#include "dttextfield.h"

#include "core/tarvexglobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

#include <vector>

UsersFixture::UsersFixture(TestDatabase::Engine engine)
    : m_log(std::make_unique<LogCapture>(nullptr))
    , m_database(std::make_unique<TestDatabase>(engine))
{
}

UsersFixture::~UsersFixture()
{
    // The order matters: the data layer goes first, while its database still exists, and the log
    // capture last, so that lines written during the teardown still have somewhere to go.
    CSystemInfo::DestroyInstence();
    m_database.reset();
    m_log.reset();
}

std::unique_ptr<UsersFixture> UsersFixture::open(const QString &engine, QString *error)
{
    const bool mariaDb = engine == QLatin1String("mariadb");
    // Asked before a fixture is built, so an unnamed server costs nothing. The error pointer is
    // written without a check and must not be null.
    if (mariaDb && !TestDatabase::mariaDbConfigured()) {
        *error = QStringLiteral("no MariaDB server named (ORVANE_TEST_MYSQL_*)");
        return nullptr;
    }
    auto fixture = std::make_unique<UsersFixture>(
        mariaDb ? TestDatabase::Engine::MariaDb : TestDatabase::Engine::Sqlite);
    if (!fixture->m_database->open(error))
        return nullptr;
    return fixture;
}

std::unique_ptr<UsersFixture> UsersFixture::openForCase(const QString &engine)
{
    QString error;
    auto fixture = open(engine, &error);
    if (fixture)
        return fixture;
    // The skip applies only to a MariaDB case with no server named and none required; a named
    // server that cannot be opened is a failure. qSkip and qFail are called directly because the
    // QSKIP and QFAIL macros hold a bare return, which does not fit a function with a result. The
    // caller must therefore return by itself on null.
    if (engine == QLatin1String("mariadb") && !TestDatabase::mariaDbConfigured()
        && !TestDatabase::mariaDbRequired())
        QTest::qSkip(qPrintable(error), __FILE__, __LINE__);
    else
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return nullptr;
}

QString UsersFixture::addUser(const QString &name, int type, const QString &password)
{
    DT_USER_INFO user {};
    CSystemInfo::GetGuid(user.guid, int(sizeof user.guid));
    // The account's own key doubles as its access key, so the guid has to be generated first.
    DtText::set(user.accessGuid, DtText::get(user.guid));
    DtText::set(user.name, name);
    DtText::set(user.password, password);
    user.userType = type;
    user.editSharedViews = user.editPrivateViews = user.liveView = user.playback = user.editViews
        = user.managementAccess = 1;
    // A negative result means that the account was not stored; the caller sees an empty key.
    if (CSystemInfo::GetInstence()->SetUserInfo(DT_REQ_USER_ADD, &user, 1) < 0)
        return QString();
    return DtText::get(user.guid);
}

QStringList UsersFixture::addChannels(int count)
{
    DT_DEVICE_PARAM device {};
    CSystemInfo::GetGuid(device.guid, int(sizeof device.guid));
    DtText::set(device.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
    DtText::set(device.name, QStringLiteral("D1"));
    device.vendor = DT_VENDOR_ONVIF;
    device.deviceType = DT_DEVTYPE_IPC;
    device.channelCount = count;
    // The elements are zeroed, so fields not set below are 0. The size has to equal
    // device.channelCount, as both describe the same array.
    std::vector<DT_CHANNEL_PARAM> channels(count);
    QStringList keys;
    for (int i = 0; i < count; ++i) {
        DT_CHANNEL_PARAM &channel = channels[i];
        CSystemInfo::GetGuid(channel.key, int(sizeof channel.key));
        // Ties the channel to its device by the raw key bytes. For count 2 the loop yields C1 with
        // index 0 and C2 with index 1, both under the same device key.
        std::memcpy(channel.deviceKey, device.guid, sizeof channel.deviceKey);
        DtText::set(channel.name, QStringLiteral("C%1").arg(i + 1));
        channel.index = i;
        channel.kind = DT_CHANNEL_KIND_CAMERA;
        std::memcpy(channel.state.key, channel.key, sizeof channel.state.key);
        keys << DtText::get(channel.key);
    }
    if (CSystemInfo::GetInstence()->SetDeviceParam(
            DT_REQ_DEVICE_ADD, &device, 1, channels.data(), count)
        < 0)
        return {};
    return keys;
}

QList<DT_USER_INFO> UsersFixture::users()
{
    CSystemInfo *data = CSystemInfo::GetInstence();
    DT_USER_INFO filter {};
    DT_USER_INFO_LIST *list = data->GetUserInfo(DT_REQ_USER_GET_ALL, &filter, 0, false);
    QList<DT_USER_INFO> records;
    // The records are copied out before the list goes back to the data layer. A null list gives an
    // empty result, and skipping the release would make finish report a list not handed back.
    for (int i = 0; list && i < list->count; ++i)
        records << list->items[i];
    data->ReleaseUserInfo(list);
    return records;
}

DT_USER_INFO UsersFixture::user(const QString &key)
{
    for (const DT_USER_INFO &record : users()) {
        if (DtText::get(record.guid) == key)
            return record;
    }
    // An unknown key gives a zeroed record, recognisable by its empty guid.
    return DT_USER_INFO {};
}

QList<DT_USER_CHANNEL_RIGHTS> UsersFixture::rights()
{
    CSystemInfo *data = CSystemInfo::GetInstence();
    DT_USER_CHANNEL_RIGHTS filter {};
    DT_USER_CHANNEL_RIGHTS_LIST *list
        = data->GetChannelRightsParam(DT_REQ_RIGHTS_GET_ALL, &filter, 0, false);
    // Same pattern as users(): copy, release, then return the copies.
    QList<DT_USER_CHANNEL_RIGHTS> records;
    for (int i = 0; list && i < list->count; ++i)
        records << list->items[i];
    data->ReleaseChannelRightsList(list);
    return records;
}

int UsersFixture::rowCount(const QString &table)
{
    // A table name cannot be a bound value, so it is put into the text. -1 tells a failed query
    // from an empty table, which gives 0.
    QSqlQuery count(m_database->sql());
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) || !count.next())
        return -1;
    return count.value(0).toInt();
}

QStringList UsersFixture::viewGroups(const QString &ownerKey)
{
    QSqlQuery query(m_database->sql());
    query.prepare(QStringLiteral("SELECT name FROM view_groups WHERE owner_key = ?"));
    // Keys are stored as their bytes.
    query.addBindValue(ownerKey.toUtf8());
    QStringList names;
    // A marker instead of an empty list, so a failed query cannot pass for an owner without view
    // groups.
    if (!query.exec())
        return { QStringLiteral("<unreadable>") };
    while (query.next())
        names << query.value(0).toString();
    return names;
}

bool UsersFixture::verifies(const QString &name, const QString &password)
{
    DT_USER_INFO found {};
    return CSystemInfo::GetInstence()->VerifyUser(
               name.toUtf8().constData(), password.toUtf8().constData(), &found)
        == 1;
}

bool UsersFixture::failWrites(const QString &table, const QString &operation)
{
    return m_database->failWrites(table, operation);
}

bool UsersFixture::allowWrites(const QString &table, const QString &operation)
{
    return m_database->allowWrites(table, operation);
}

int UsersFixture::logCount(const QString &text) const
{
    // clearLog only moves m_logStart. If 12 lines exist at that moment, counting starts at the
    // 13th, and the earlier ones remain for finish to search.
    const QStringList lines = m_log->all().mid(m_logStart);
    return int(std::count_if(
        lines.begin(), lines.end(), [&text](const QString &line) { return line.contains(text); }));
}

void UsersFixture::clearLog()
{
    m_logStart = int(m_log->all().size());
}

QString UsersFixture::finish(const QStringList &secrets)
{
    // Closed before the search, so lines logged while closing are searched too.
    CSystemInfo::DestroyInstence();
    for (const QString &line : m_log->all()) {
        if (line.contains(QLatin1String("never handed back")))
            return QStringLiteral("a list read was not handed back: ") + line;
        for (const QString &secret : secrets) {
            // Blank secrets are passed over, since every line contains the empty text.
            if (!secret.trimmed().isEmpty() && line.contains(secret))
                return QStringLiteral("a log line holds a password: ") + line;
        }
    }
    return QString();
}

bool UsersFixture::loadStyleSheet()
{
    QFile css(Tarvex::programFile(QStringLiteral("/Skin/Management/Default.css")));
    if (!css.open(QIODevice::ReadOnly))
        return false;
    qApp->setStyleSheet(QString::fromUtf8(css.readAll()));
    return true;
}

QString UsersFixture::screenshot(QWidget *widget, const QString &file, const QString &fallback)
{
    QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = fallback;
    if (!QDir().mkpath(folder))
        return QString();
    const QString path = QDir(folder).filePath(file);
    // grab() renders the widget into a pixmap itself, so the picture does not depend on what
    // covers the window.
    if (!widget->grab().toImage().save(path))
        return QString();
    qInfo("screenshot: %s", qPrintable(path));
    return path;
}
