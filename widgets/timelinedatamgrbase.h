#pragma once
// The data source of a time line: whoever embeds a TimeLine derives from this and answers, per
// second, what kind of recording exists. Times are whole seconds since 1970-01-01 00:00 UTC. The
// time line calls lock() before and unlock() after each pass of per-pixel questions (the
// hasRecordInTimeRange question included); what they protect is the source's affair. All calls
// come from the GUI thread. The time line keeps a plain pointer and never deletes the source.

#include "quellonglobal.h"

#include <dtshared.h>

#include <QDateTime>
#include <QObject>

class QUELLON_EXPORT TimeLineDataMgrBase : public QObject
{
    Q_OBJECT

public:
    explicit TimeLineDataMgrBase(QObject *parent);
    ~TimeLineDataMgrBase() override;

    // The kind of recording of one channel at one second (the simple time line asks this one;
    // the channel GUID may be null). The default answers false and writes nothing.
    virtual bool recordTypeAtThisTime(__enumDtRecordType &type, __enumDtRecordMode &mode,
        unsigned int time, const char *channelGuid);
    // The same without a channel; the time line asks with true and, where that gives nothing,
    // once more with false. What the flag selects is the source's affair. Default: false.
    virtual bool recordTypeAtThisTime(
        __enumDtRecordType &type, __enumDtRecordMode &mode, unsigned int time, bool flag);
    // Whether anything is recorded in the visible span; false spares every per-pixel question.
    virtual bool hasRecordInTimeRange(const QDateTime &begin, const QDateTime &end);
    virtual void lock();
    virtual void unlock();
};
