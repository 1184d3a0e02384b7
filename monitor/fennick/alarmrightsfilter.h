#pragma once
// Which alarms the logged-in user may be shown. An alarm names a device and a channel index on
// it; it passes when the user's rights record for that channel grants camera access (byte 144)
// and "subscribe alarm" (byte 162). A super user is shown every alarm of every device. An alarm
// that names no channel of the device the user holds these rights on (a device-level alarm, an
// index the device does not have) is not shown to anyone else.
//
// The rights are read once, with read(), so that deciding about an alarm touches no database:
// whoever feeds alarms reads them when a session starts and again when it re-reads the user's
// data. Until a read succeeds nothing passes. GUI thread only (read() goes to the data layer).

#include "fennickglobal.h"

#include <dtrecords.h>

#include <QByteArray>
#include <QHash>
#include <QSet>

class CSystemInfo;

class FENNICK_EXPORT AlarmRightsFilter
{
public:
    // Reads the rights of `user` (key and type) and the channels they name. False when the
    // database could not be read; the filter then keeps what it allowed before.
    bool read(CSystemInfo *system, const DT_USER_INFO &user);
    // Nothing passes any more (the session ended).
    void clear();

    // Whether an alarm of `channel` (the index on the device) of the device `deviceKey` is for
    // the user.
    bool allows(const QByteArray &deviceKey, int channel) const;

private:
    bool m_everything = false;
    // Device key -> the channel indexes whose alarms the user subscribed to.
    QHash<QByteArray, QSet<int>> m_channels;
};
