#pragma once
// A time-line data source over sorted recording intervals that counts every call. Each interval
// answers either the question with true (the first one the time line asks) or only the one with
// false; the channel variant answers like the true one and remembers the GUID it was given.

#include "timelinedatamgrbase.h"

#include <algorithm>
#include <vector>

struct FakeRecording
{
    unsigned int begin; // seconds since 1970 UTC, inclusive
    unsigned int end; // exclusive
    int type;
    int mode;
    bool firstQuestion = true; // answered to the question with true, else only to false
};

class FakeRecordSource : public TimeLineDataMgrBase
{
public:
    explicit FakeRecordSource(std::vector<FakeRecording> recordings = {})
        : TimeLineDataMgrBase(nullptr)
        , m_recordings(std::move(recordings))
    {
        std::sort(m_recordings.begin(), m_recordings.end(),
            [](const FakeRecording &a, const FakeRecording &b) { return a.begin < b.begin; });
    }

    bool recordTypeAtThisTime(__enumDtRecordType &type, __enumDtRecordMode &mode, unsigned int time,
        const char *channelGuid) override
    {
        ++channelQueries;
        lastChannelGuid = channelGuid;
        return answer(type, mode, time, true);
    }

    bool recordTypeAtThisTime(
        __enumDtRecordType &type, __enumDtRecordMode &mode, unsigned int time, bool flag) override
    {
        ++(flag ? firstQueries : secondQueries);
        if (keepAskedTimes)
            askedTimes.push_back(time);
        const bool found = answer(type, mode, time, flag);
        if (found && flag)
            ++firstHits;
        return found;
    }

    bool hasRecordInTimeRange(const QDateTime &, const QDateTime &) override
    {
        ++rangeQueries;
        return hasRecords;
    }

    void lock() override { ++locks; }
    void unlock() override { ++unlocks; }

    void resetCounts()
    {
        firstQueries = firstHits = secondQueries = channelQueries = rangeQueries = locks = unlocks
            = 0;
        askedTimes.clear();
    }

    bool hasRecords = true;
    bool keepAskedTimes = true; // a benchmark's millions of questions need not be kept
    int firstQueries = 0;
    int firstHits = 0;
    int secondQueries = 0;
    int channelQueries = 0;
    int rangeQueries = 0;
    int locks = 0;
    int unlocks = 0;
    const char *lastChannelGuid = "unset";
    std::vector<unsigned int> askedTimes;

private:
    bool answer(__enumDtRecordType &type, __enumDtRecordMode &mode, unsigned int time, bool flag)
    {
        // The last interval starting at or before the time; intervals do not overlap.
        auto it = std::upper_bound(m_recordings.begin(), m_recordings.end(), time,
            [](unsigned int t, const FakeRecording &r) { return t < r.begin; });
        if (it == m_recordings.begin())
            return false;
        --it;
        if (time >= it->end || it->firstQuestion != flag)
            return false;
        type = static_cast<__enumDtRecordType>(it->type);
        mode = static_cast<__enumDtRecordMode>(it->mode);
        return true;
    }

    std::vector<FakeRecording> m_recordings;
};
