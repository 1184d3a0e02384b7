#pragma once
// The common frame of the hardware page tests: the service tests' frame (a fresh fixture per case
// on SQLite, or on MariaDB for a data tag "mariadb:...", devsim as the recording server and as the
// given devices, lists handed back and no password logged), with the client SDK started by the
// console's own start and its whole module table, and a modal responder per case that must have
// answered every box and used every answer.

#include "dtrecords.h"
#include "modalresponder.h"
#include "servicefixture.h"

#include <QAbstractButton>
#include <QList>
#include <QStringList>

#include <memory>

class HardwareTestCase : public ServiceTestCase
{
    Q_OBJECT
protected:
    HardwareTestCase(const QList<DevSimDevice> &devices, const QStringList &secrets);
    ~HardwareTestCase() override;

    TestSupport::ModalResponder &responder() { return *m_responder; }

    // Stores a device of the local server with `channels` channels named "<name> <n>" (1-based),
    // the first `enabled` of them enabled, straight through the data layer.
    DT_DEVICE_PARAM storeDevice(const QString &name, int channels, int enabled = -1,
        const QString &address = QStringLiteral("10.0.0.5"));
    // The stored record of a device and its channels, read back through the data layer.
    DT_DEVICE_PARAM storedDevice(const QString &key);
    QList<DT_CHANNEL_PARAM> storedChannels(const QString &deviceKey);

    // A test with more to do per case declares its own init and cleanup slots, which call these.
protected slots:
    void init();
    void cleanup();

private:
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

// One element of `DefaultUserInfo` in TarvexConfig.ini of the working directory.
struct DefaultPair
{
    QString user;
    QString password;
    bool plain = false; // stored as an older installation did
};
// Writes the array as the default credentials dialog does (passwords protected unless `plain`).
void writeDefaultPairs(const QList<DefaultPair> &pairs);

// The rows "SQLite" and "mariadb: MariaDB", for cases that run on both engines.
void addEngineRows();
