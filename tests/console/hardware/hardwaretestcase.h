#pragma once
// The common frame of the hardware page tests: the client SDK started with the console's own
// module table for the whole program, and per case the configuration-service fixture (SQLite in a
// temporary data root, devsim as the recording server and as the given devices, a capture of
// every log line). A case whose data tag starts with "mariadb:" runs on the MariaDB server of the
// test run instead (skipped when none is named, failed when ORVANE_REQUIRE_MYSQL=1). At the end
// of every case: each list read from the database was handed back, no log line holds a password
// in play, and no dialog or box was left unanswered.

#include "dtrecords.h"
#include "modalresponder.h"
#include "servicefixture.h"
#include "testdatabase.h"

#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class HardwareTestCase : public QObject
{
    Q_OBJECT
protected:
    HardwareTestCase(const QList<DevSimDevice> &devices, const QStringList &secrets);
    ~HardwareTestCase() override;

    ServiceFixture &fx() { return *m_fx; }
    TestSupport::ModalResponder &responder() { return *m_responder; }

    // Stores a device of the local server with `channels` channels named "<name> <n>" (1-based),
    // the first `enabled` of them enabled, straight through the data layer.
    DT_DEVICE_PARAM storeDevice(const QString &name, int channels, int enabled = -1,
        const QString &address = QStringLiteral("10.0.0.5"));
    // The stored record of a device and its channels, read back through the data layer.
    DT_DEVICE_PARAM storedDevice(const QString &key);
    QList<DT_CHANNEL_PARAM> storedChannels(const QString &deviceKey);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

private:
    const QList<DevSimDevice> m_devices;
    const QStringList m_secrets;
    bool m_sdkStarted = false;
    std::unique_ptr<ServiceFixture> m_fx;
    std::unique_ptr<TestSupport::ModalResponder> m_responder;
};

// The box a dialog's grid shows beside the label `label` (the next column of the label's row).
QWidget *fieldBeside(QWidget *dialog, const QString &label);
template<typename Box>
Box *boxBeside(QWidget *dialog, const QString &label)
{
    return qobject_cast<Box *>(fieldBeside(dialog, label));
}

// The button with this text, or null.
QAbstractButton *buttonNamed(QWidget *dialog, const QString &text);

// The console's application style sheet, applied while the object lives.
class ConsoleStyle
{
public:
    ConsoleStyle();
    ~ConsoleStyle();
    ConsoleStyle(const ConsoleStyle &) = delete;
    ConsoleStyle &operator=(const ConsoleStyle &) = delete;
    bool isValid() const { return m_valid; }

private:
    bool m_valid = false;
};

// Saves a picture of `widget` under `name` in $ORVANE_SCREENSHOT_DIR, or in a temporary folder
// when that is not set.
bool saveScreenshot(QWidget *widget, const QString &name);

// The rows "SQLite" and "mariadb: MariaDB", for cases that run on both engines.
void addEngineRows();
