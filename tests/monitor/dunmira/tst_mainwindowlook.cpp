// The main frame as a person sees it: the monitor logic's start-up (resource library, style
// sheet, translators, database) on a database of two devices of two cameras and a user with her
// private view group, then the login dialog and the window with a few alarms. Writes screenshots
// under $ORVANE_SCREENSHOT_DIR for a person to look at (run it under a real display for them).
// Under a zh_CN locale the login dialog shows its Chinese texts with real glyphs, not the empty
// boxes of a font that lacks them.

#include "logindlg.h"
#include "mainwindow.h"

#include "alarmdatamanager.h"
#include "csysteminfo.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "fennick.h"
#include "movrel.h"
#include "service/cdeviceoperation.h"
#include "zentaro.h"

#include "modalresponder.h"
#include "screenshot.h"
#include "tempdataroot.h"
#include "testmain.h"

#include <QDir>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTreeView>

#include <cstring>
#include <memory>

namespace {

const QString Password = QStringLiteral("Al1ce-pw");

bool storeDatabase()
{
    CSystemInfo *system = CSystemInfo::CreateInstence();
    system->SetEngine("");
    if (system->ConnectDatabase("", 0, "", "", "velmora") != 0 || system->LoadSystemInfo() < 0)
        return false;
    for (int device = 0; device < 2; ++device) {
        DT_DEVICE_PARAM record {};
        const QByteArray key = "DEV-" + QByteArray::number(device);
        DtText::setBytes(record.guid, key);
        DtText::set(record.ownerGuid, QStringLiteral(DT_OWNER_SERVER_GUID));
        DtText::set(
            record.name, device == 0 ? QStringLiteral("Front gate") : QStringLiteral("Car park"));
        // Nobody listens there: the alarm feed leaves the device out at once.
        DtText::set(record.address, QStringLiteral("127.0.0.%1").arg(device + 2));
        record.port = 9;
        record.vendor = 13;
        record.deviceType = 201;
        record.channelCount = 2;
        DT_CHANNEL_PARAM channels[2] {};
        for (int channel = 0; channel < 2; ++channel) {
            DtText::setBytes(channels[channel].key, key + "-CH" + QByteArray::number(channel));
            DtText::setBytes(channels[channel].deviceKey, key);
            DtText::set(channels[channel].name,
                QStringLiteral("%1 camera %2")
                    .arg(device == 0 ? QStringLiteral("Gate") : QStringLiteral("Park"))
                    .arg(channel + 1));
            channels[channel].index = channel;
            channels[channel].kind = DT_CHANNEL_KIND_CAMERA;
        }
        channels[1].state.disabled = device == 1; // one camera switched off in the console
        if (system->SetDeviceParam(DT_REQ_DEVICE_ADD, &record, 1, channels, 2) < 0)
            return false;
    }
    DT_USER_INFO user;
    std::memset(&user, 0, sizeof user);
    DtText::set(user.name, QStringLiteral("alice"));
    DtText::set(user.password, Password);
    user.userType = DT_USER_BASIC;
    return CDeviceOperation().addUser(&user) == 0;
}

DT_ALARM_DATA alarm(int number, const char *device, int type, int channel)
{
    DT_ALARM_DATA record;
    std::memset(&record, 0, sizeof record);
    DtText::set(record.deviceGuid, QString::fromLatin1(device));
    CSystemInfo::GetGuid(record.guid, sizeof record.guid);
    record.alarmType = type;
    record.channel = channel;
    record.time = 1797500000 + number * 61;
    DtText::set(record.deviceName, QStringLiteral("Front gate"));
    return record;
}

// The glyphs `text` gets in `font` after Qt's font fallback, with the families that drew them;
// glyph 0 is a font's "missing character" box.
struct Shaped
{
    QList<quint32> glyphs;
    QStringList families;
};

Shaped shape(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Shaped shaped;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        shaped.families << run.rawFont().familyName();
        shaped.glyphs += run.glyphIndexes();
    }
    return shaped;
}

// One character drawn black on white in `font`, as a widget draws it.
QImage drawn(QChar character, const QFont &font)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(character));
    return image;
}

} // namespace

class TestMainWindowLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginAndWindow();
    void chineseTextsHaveGlyphs();

private:
    std::unique_ptr<TestSupport::TempDataRoot> m_root;
    QTemporaryDir m_working;
    QString m_previousFolder;
};

void TestMainWindowLook::initTestCase()
{
    m_root = std::make_unique<TestSupport::TempDataRoot>();
    QVERIFY(storeDatabase());
    // The monitor logic reads the console's settings from the working folder.
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_working.path()));
    {
        QSettings config(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
        config.setValue(QStringLiteral("/SQL/NAME"), QStringLiteral("velmora"));
    }
    QFile::remove(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("params.ini")));
    QVERIFY(Fennick::instance()->init(qApp));
    QVERIFY(qApp->styleSheet().contains(QLatin1String("LoginDlg")));
}

void TestMainWindowLook::cleanupTestCase()
{
    QDir::setCurrent(m_previousFolder);
    CSystemInfo::DestroyInstence();
    m_root.reset();
}

void TestMainWindowLook::loginAndWindow()
{
    TestSupport::ModalResponder responder;
    QSize closeButton;
    QString refusal;
    responder.handleWith([&](QWidget *modal) {
        auto *dialog = qobject_cast<LoginDlg *>(modal);
        if (!dialog)
            return;
        QTest::qWait(100);
        TestSupport::screenshot(dialog, QStringLiteral("monitor-login.png"));
        closeButton = dialog->findChild<QPushButton *>(QStringLiteral("loginCloseBtn"))->size();
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("loginPassword"));
        password->setText(QStringLiteral("wrong"));
        dialog->findChild<QPushButton *>(QStringLiteral("loginConnectBtn"))->click();
        refusal = dialog->findChild<QLabel *>(QStringLiteral("loginMessage"))->text();
        QTest::qWait(100);
        TestSupport::screenshot(dialog, QStringLiteral("monitor-login-refused.png"));
        password->setText(Password);
        dialog->findChild<QPushButton *>(QStringLiteral("loginConnectBtn"))->click();
    });
    MainWindow window;
    QCOMPARE(window.login(QStringLiteral("alice")), 1);
    QCOMPARE(closeButton, QSize(30, 22));
    QCOMPARE(refusal, QStringLiteral("Wrong user name or password."));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int before = int(AlarmDataManager::instance()->alarmDatas()->size());
    const DT_ALARM_DATA alarms[] = { alarm(1, "DEV-0", 1, 0), alarm(2, "DEV-0", 3, 1),
        alarm(3, "DEV-1", 2, 0), alarm(4, "DEV-0", 1, 1) };
    for (const DT_ALARM_DATA &record : alarms)
        emit Fennick::instance()->alarmReceived(record);
    auto *table = window.findChild<Movrel *>()->findChild<QTableView *>();
    QCOMPARE(table->model()->rowCount(), before + 4);

    // The user's view clicked, as a person starts.
    for (QListView *list : window.findChildren<QListView *>()) {
        if (list->isVisible() && list->model() && list->model()->rowCount() > 0)
            emit list->clicked(list->model()->index(0, 0));
    }
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("View: Default"));
    auto *cameras = window.findChild<Zentaro *>()->findChild<QTreeView *>();
    QVERIFY(cameras);
    QCOMPARE(cameras->model()->rowCount(), 2);
    QTest::qWait(200);
    TestSupport::screenshot(&window, QStringLiteral("monitor-mainwindow.png"));

    // The cameras' section opened with its title, as a person does.
    QPushButton *camerasTitle = nullptr;
    for (QPushButton *button : window.findChildren<QPushButton *>(QStringLiteral("headerLabel"))) {
        if (button->text() == QLatin1String("Cameras"))
            camerasTitle = button;
    }
    QVERIFY(camerasTitle);
    QTest::mouseClick(camerasTitle, Qt::LeftButton);
    QTRY_VERIFY(cameras->isVisible());
    QTest::qWait(200);
    TestSupport::screenshot(&window, QStringLiteral("monitor-mainwindow-cameras.png"));
}

void TestMainWindowLook::chineseTextsHaveGlyphs()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QVERIFY(Fennick::instance()->init(qApp));
    QVERIFY(Fennick::instance()->installedTranslations().contains(QStringLiteral("zh_CN.qm")));
    std::unique_ptr<LoginDlg> dialog = std::make_unique<LoginDlg>(QString());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::qWait(100);
    TestSupport::screenshot(dialog.get(), QStringLiteral("monitor-login-zh_CN.png"));

    auto *connect = dialog->findChild<QPushButton *>(QStringLiteral("loginConnectBtn"));
    auto *title = dialog->findChild<QLabel *>(QStringLiteral("loginTitleLabel"));
    const struct
    {
        QWidget *widget;
        QString text;
        QString expected;
    } shown[] = {
        { connect, connect->text(), QStringLiteral("连接") },
        { title, title->text(), QStringLiteral("Orvane 客户端") },
    };
    QList<QImage> images;
    for (const auto &item : shown) {
        QCOMPARE(item.text, item.expected);
        // Every character, Latin and Chinese, gets a real glyph of some font on the machine.
        const Shaped shaped = shape(item.text, item.widget->font());
        QVERIFY(!shaped.glyphs.isEmpty());
        QVERIFY2(!shaped.glyphs.contains(0u),
            qPrintable(item.text + QStringLiteral(" drawn with missing glyphs by ")
                + shaped.families.join(QStringLiteral(", "))));
        for (const QChar character : item.text) {
            if (character.unicode() >= 0x4e00 && character.unicode() <= 0x9fff)
                images << drawn(character, item.widget->font());
        }
    }
    // Empty boxes all look alike; real glyphs of different characters do not.
    QCOMPARE(images.size(), 5);
    for (int i = 0; i < images.size(); ++i) {
        QVERIFY(images[i] != drawn(QChar(' '), connect->font()));
        for (int j = i + 1; j < images.size(); ++j)
            QVERIFY2(images[i] != images[j],
                qPrintable(QStringLiteral("%1 and %2 look alike").arg(i).arg(j)));
    }

    dialog.reset();
    QLocale::setDefault(previous);
    QVERIFY(Fennick::instance()->init(qApp));
}

ORVANE_TEST_MAIN(TestMainWindowLook)
#include "tst_mainwindowlook.moc"
