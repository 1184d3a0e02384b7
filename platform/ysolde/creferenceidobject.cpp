#include "creferenceidobject.h"

#include <climits>
#include <mutex>
#include <unordered_set>

namespace ThreadLib {

namespace {

// Ids of the live id objects. Creation and destruction are rare next to look-ups, so one mutex
// serves the whole process.
class IdPool
{
public:
    int draw()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (;;) {
            const int id = m_next;
            m_next = (m_next == INT_MAX) ? 0 : m_next + 1;
            if (m_live.insert(id).second)
                return id;
        }
    }

    void release(int id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_live.erase(id);
    }

private:
    std::mutex m_mutex;
    std::unordered_set<int> m_live;
    int m_next = 0;
};

IdPool &idPool()
{
    // Never destroyed: objects that a host leaves alive at exit die after this library's
    // statics, and must still find the pool.
    static IdPool *const pool = new IdPool;
    return *pool;
}

} // namespace

CReferenceIdObject::CReferenceIdObject()
    : m_id(idPool().draw())
{
}

CReferenceIdObject::~CReferenceIdObject()
{
    idPool().release(m_id);
}

} // namespace ThreadLib
