#pragma once
// The monitor client's logic: one instance per process. init prepares the application (style
// sheet, translators, database); a session starts with a login (the user's trees, the alarm
// feed) and ends with the log-out. Pages report to it through IClientUiElement::notify, which it
// hands to one handler (the main frame's, or a test's recorder) during the call.
//
// GUI thread only, but for the alarm callback.
//
// Alarm feed: a session opens, for each device of the user's device tree, a connection, a log-in
// and an alarm task through the SDK (which must be started, with its access modules registered,
// before startSession). The feed opens in the background: startSession returns once the records
// are read, and worker threads connect up to 16 devices at a time (AlarmFeedOpener), so a device
// that has gone quiet holds up neither the window nor the other devices. A device that cannot be
// reached or refuses the log-in is logged (level 300) and left out of the feed for the rest of
// the session; alarmFeedOpened tells when every device was tried. endSession closes every task
// and connection, waiting for the attempts still running (each within the SDK's time-outs): call
// it before BrisaroCleanup (the main frame's destructor does).
//
// Alarms arrive on the network layer's thread and cross to the GUI thread in
// batches: one delivery is queued at a time and takes every alarm pending when it runs, so a
// device that floods alarms costs one queued call, not one per alarm, and the GUI thread gets its
// turn between batches. At most 256 alarms wait; beyond that the newest are dropped and counted
// (droppedAlarms(), and a log line at most once a second).
//
// Only alarms the user may receive are delivered (AlarmRightsFilter): those of a channel on which
// she holds camera access and "subscribe alarm", every alarm for a super user. The rights are read
// when the session starts and again by reloadViewGroups.

#include "fennickglobal.h"

#include <dtrecords.h>
#include <pvtypes.h>

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QApplication;
class FennickPrivate;

class FENNICK_EXPORT Fennick : public QObject
{
    Q_OBJECT

public:
    static Fennick *instance();

    // 1. loads the resource library; 2. applies ":/Resources/qss/stylesheet.css" with the skin's
    // rules; 3. installs the translators (zh_CN.qm and qt_zh_CN.qm for a zh_CN locale, else
    // en_US.qm, from ":/Resources/translation/"); 4. connects the database with the console's
    // settings (TarvexConfig.ini in the working directory, empty values from the program folder's
    // TarvexDefaults.ini), wiping the password right after the connect; 5. loads it. False when
    // the database cannot be used; the reason is in the log (level 300). A second call replaces
    // the translators and the style sheet and connects again.
    bool init(QApplication *app);
    // The translation files init installed, by file name, in installation order.
    QStringList installedTranslations() const;

    // After the user's log-in check: reads the user's trees (CClient), resets the shared camera
    // model onto them, emits dataSaved() of the shared view-group model (so that pages showing
    // views refill from the new tree) and starts the alarm feed. A running session is ended
    // first. False when the trees cannot be made (no database object).
    bool startSession(const DT_USER_INFO &user);
    // Stops the alarm feed (tasks, then connections), empties the shared camera model, destroys
    // CClient and emits dataSaved() of the shared view-group model (pages then empty their view
    // lists); alarms still on their way are dropped. Does nothing without a session.
    void endSession();
    bool hasSession() const;
    // Devices whose alarm task runs in this session (it grows while the feed opens).
    int alarmFeedDeviceCount() const;
    // True from startSession until every device of the session was tried.
    bool alarmFeedOpening() const;
    // Devices of this session that could not be reached (their connect failed).
    int alarmFeedUnreachableCount() const;
    // Alarms dropped since the process started because too many waited for the GUI thread.
    // Any thread.
    quint64 droppedAlarms() const;

    // Reads the user's view groups, and the alarm rights, again. dataSaved() of the shared
    // view-group model is emitted once CClient holds the new tree; the old nodes are deleted only
    // after every receiver has returned (so connect to it directly). A failed read changes nothing
    // and emits nothing.
    void reloadViewGroups();

    // Called by the notifying page; the handler sees the record during the call only.
    using NotifyHandler = std::function<void(PV::_NOTIFY_PARAM *param)>;
    void setNotifyHandler(NotifyHandler handler);
    void notify(PV::_NOTIFY_PARAM *param);

signals:
    // One alarm of a device of the logged-in user's device tree that she may receive, on the GUI
    // thread. The record is valid during the emission only.
    void alarmReceived(const DT_ALARM_DATA &alarm);
    // Every device of the session was tried: `devices` feed alarms, `unreachable` could not be
    // reached. Once per session, on the GUI thread, not after the session ended.
    void alarmFeedOpened(int devices, int unreachable);

private:
    friend class FennickPrivate;

    Fennick();
    ~Fennick() override;

    void feedOpened(quint64 feedNumber);
    void deliverPendingAlarms();
    void deliverAlarm(quintptr token, int value1, int value2, int value3);
    static void alarmArrived(int value1, int value2, int value3, void *user);

    NotifyHandler m_notifyHandler;
    std::unique_ptr<FennickPrivate> d;
};
