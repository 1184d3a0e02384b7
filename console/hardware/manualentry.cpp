/*
 * Packs typed values into a fixed-width entry record and reads its texts back, with both
 * directions going through the same text helpers.
 */
#include "manualentry.h"

#include "dttextfield.h"

namespace ManualEntry {

Manual_Device_Info make(const QString &address, int port, const QString &user,
    const QString &password, int driver, int channels)
{
    Manual_Device_Info entry {};
    // Nothing is checked or reported here: port, driver and channel count are stored as given.
    DtText::set(entry.address, address);
    entry.port = port;
    DtText::set(entry.user, user);
    DtText::set(entry.password, password);
    entry.driverIndex = driver;
    entry.channelCount = channels;
    return entry;
}

QString address(const Manual_Device_Info &entry)
{
    return DtText::get(entry.address);
}

QString user(const Manual_Device_Info &entry)
{
    return DtText::get(entry.user);
}

QString password(const Manual_Device_Info &entry)
{
    return DtText::get(entry.password);
}

} // namespace ManualEntry
