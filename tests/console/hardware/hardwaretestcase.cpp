/*
 * Gives hardware page tests their set-up and tear-down per case, access to stored device records,
 * and helpers for finding widgets, styling and screenshots. init() creates the modal responder and
 * then starts the base fixture; cleanup() removes the responder, waits for running device checks
 * and only then ends the fixture. storeDevice() writes through the data layer, and storedDevice()
 * and storedChannels() filter what the fixture reads back. The widget finders return null when
 * nothing matches.
 */
#include "hardwaretestcase.h"

#include "hardware/ccheckthreads.h"

#include "cpasswordsettings.h"
#include "dtshared.h"
#include "dttextfield.h"
#include "startup/clientsdkscope.h"

#include "core/tarvexglobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <vector>

HardwareTestCase::HardwareTestCase(const QList<DevSimDevice> &devices, const QStringList &secrets)
    : ServiceTestCase(devices, secrets, &initClientSdk)
{
}

HardwareTestCase::~HardwareTestCase() = default;

void HardwareTestCase::init()
{
    // Comes before the base set-up, so a box that opens while the fixture starts already meets a
    // responder.
    m_responder = std::make_unique<TestSupport::ModalResponder>();
    ServiceTestCase::init();
}

void HardwareTestCase::cleanup()
{
    // Both counts are copied because the responder is destroyed two lines further down, long
    // before they are compared.
    const int unexpected = m_responder->unexpected();
    const int unused = m_responder->pending();
    m_responder.reset();
    // Device checks and calls that outlive their rows and dialogs end by themselves, with the SDK
    // call under way; they log into this case's capture and reach its devices, so the case ends
    // with them.
    const bool checksEnded = QTest::qWaitFor([] { return CCheckThreads::liveCount() == 0; }, 30000);
    // Objects handed to deleteLater() are destroyed now, while the fixture they may refer to still
    // exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ServiceTestCase::cleanup();
    // The verdicts come last because a failing check returns from the function at once; placed
    // earlier, it would skip the base clean-up.
    QVERIFY(checksEnded);
    QCOMPARE(unexpected, 0);
    QCOMPARE(unused, 0);
}

DT_DEVICE_PARAM HardwareTestCase::storeDevice(
    const QString &name, int channels, int enabled, const QString &address)
{
    DT_DEVICE_PARAM device = deviceRecord(name, address, 8000, channels);
    std::vector<DT_CHANNEL_PARAM> records;
    for (int i = 0; i < channels; ++i) {
        records.push_back(channelRecord(device, i, QStringLiteral("%1 %2").arg(name).arg(i + 1)));
        // A negative `enabled` leaves all channels enabled. With 4 channels and `enabled` 2,
        // indexes 0 and 1 get 0 and indexes 2 and 3 get 1; with `enabled` 0 all are disabled.
        records.back().state.disabled = (enabled >= 0 && i >= enabled) ? 1 : 0;
    }
    // A device without channels passes a null pointer with count 0. A negative result ends the
    // whole test run, since later steps would work on a device that was not stored.
    if (fx().db()->SetDeviceParam(DT_REQ_DEVICE_ADD, &device, 1,
            records.empty() ? nullptr : records.data(), int(records.size()))
        < 0)
        qFatal("cannot store device %s", qPrintable(name));
    return device;
}

// Returns a zeroed record when no device has this key, so an empty guid in the result means "not
// found".
DT_DEVICE_PARAM HardwareTestCase::storedDevice(const QString &key)
{
    for (const DT_DEVICE_PARAM &device : fx().devices()) {
        if (DtText::get(device.guid) == key)
            return device;
    }
    return DT_DEVICE_PARAM {};
}

QList<DT_CHANNEL_PARAM> HardwareTestCase::storedChannels(const QString &deviceKey)
{
    QList<DT_CHANNEL_PARAM> channels;
    for (const DT_CHANNEL_PARAM &channel : fx().channels()) {
        if (DtText::get(channel.deviceKey) == deviceKey)
            channels.append(channel);
    }
    return channels;
}

// For a label at row 2, column 0 this returns the widget at row 2, column 1. Labels outside a
// grid, or with nothing to their right, are passed over and the search goes on, so the same text
// may occur elsewhere in the dialog. A cell that holds a nested layout gives null.
QWidget *fieldBeside(QWidget *dialog, const QString &label)
{
    for (QLabel *candidate : dialog->findChildren<QLabel *>()) {
        if (candidate->text() != label || !candidate->parentWidget())
            continue;
        auto *grid = qobject_cast<QGridLayout *>(candidate->parentWidget()->layout());
        if (!grid)
            continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(candidate), &row, &column, &rowSpan, &columnSpan);
        if (QLayoutItem *item = grid->itemAtPosition(row, column + 1))
            return item->widget();
    }
    return nullptr;
}

// The comparison is exact, including the ampersand that marks a shortcut key.
QAbstractButton *buttonNamed(QWidget *dialog, const QString &text)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

ConsoleStyle::ConsoleStyle()
{
    QFile css(Tarvex::programFile(QStringLiteral("/Skin/Management/Default.css")));
    m_valid = css.open(QIODevice::ReadOnly);
    if (m_valid)
        qApp->setStyleSheet(QString::fromUtf8(css.readAll()));
}

ConsoleStyle::~ConsoleStyle()
{
    // Sets an empty sheet, not the one that was active before, so two of these objects should not
    // overlap.
    qApp->setStyleSheet(QString());
}

bool saveScreenshot(QWidget *widget, const QString &name)
{
    // Static, so the pictures of one run share a folder, which is removed when the process ends.
    static QTemporaryDir temporary;
    QString folder = qEnvironmentVariable("ORVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = temporary.path();
    if (!QDir().mkpath(folder))
        return false;
    const QString file = QDir(folder).filePath(name);
    // The picture format is taken from the suffix of `name`.
    if (!widget->grab().save(file))
        return false;
    qInfo("screenshot: %s", qPrintable(file));
    return true;
}

void addEngineRows()
{
    QTest::addColumn<QString>("engine"); // for the record only: the tag decides
    QTest::newRow("SQLite") << QStringLiteral("SQLite");
    QTest::newRow("mariadb: MariaDB") << QStringLiteral("MariaDB");
}

void writeDefaultPairs(const QList<DefaultPair> &pairs)
{
    QSettings settings(QStringLiteral("TarvexConfig.ini"), QSettings::IniFormat);
    // The explicit size makes a shorter list take effect: writing 1 pair over 3 older ones sets
    // the size to 1, and a reader of the array stops there.
    settings.beginWriteArray(QStringLiteral("DefaultUserInfo"), int(pairs.size()));
    for (int i = 0; i < pairs.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("Username"), pairs[i].user);
        if (pairs[i].plain)
            settings.setValue(QStringLiteral("Password"), pairs[i].password);
        else
            QVERIFY(
                CPasswordSettings::write(settings, QStringLiteral("Password"), pairs[i].password));
    }
    settings.endArray();
}
