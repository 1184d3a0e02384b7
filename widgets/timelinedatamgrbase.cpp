/*
 * Neutral defaults for a source with nothing recorded: the queries answer false and leave type and
 * mode as the caller set them, and locking does nothing, so a subclass overrides only what it
 * needs.
 */
#include "timelinedatamgrbase.h"

TimeLineDataMgrBase::TimeLineDataMgrBase(QObject *parent)
    : QObject(parent)
{
}

TimeLineDataMgrBase::~TimeLineDataMgrBase() = default;

bool TimeLineDataMgrBase::recordTypeAtThisTime(
    __enumDtRecordType &, __enumDtRecordMode &, unsigned int, const char *)
{
    return false;
}

bool TimeLineDataMgrBase::recordTypeAtThisTime(
    __enumDtRecordType &, __enumDtRecordMode &, unsigned int, bool)
{
    return false;
}

bool TimeLineDataMgrBase::hasRecordInTimeRange(const QDateTime &, const QDateTime &)
{
    return false;
}

void TimeLineDataMgrBase::lock() { }

void TimeLineDataMgrBase::unlock() { }
