#pragma once
// The monitor client's logic: one instance per process. init prepares the application (style
// sheet, translators, database); a session starts with a login (the user's trees, the alarm
// feed) and ends with the log-out. Pages report to it through IClientUiElement::notify, which it
// hands to one handler (the main frame's, or a test's recorder) during the call.
//
// GUI thread only. Alarms arrive on the network layer's thread and are posted here.

#include "fennickglobal.h"

#include <dtrecords.h>
#include <pvtypes.h>

#include <QObject>

#include <functional>

class QApplication;

class FENNICK_EXPORT Fennick : public QObject
{
    Q_OBJECT

public:
    static Fennick *instance();

    // Resource library, style sheet, translators, database connection; false when the database
    // cannot be used (the reason is in the log).
    bool init(QApplication *app);

    // Called by the notifying page; the handler sees the record during the call only.
    using NotifyHandler = std::function<void(PV::_NOTIFY_PARAM *param)>;
    void setNotifyHandler(NotifyHandler handler);
    void notify(PV::_NOTIFY_PARAM *param);

signals:
    // One alarm of a device of the logged-in user's device tree, on the GUI thread.
    void alarmReceived(const DT_ALARM_DATA &alarm);

private:
    Fennick();
    ~Fennick() override;

    NotifyHandler m_notifyHandler;
};
