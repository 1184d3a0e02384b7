#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ThreadLib {

// An id -> object table for the registry's look-up path: open addressing with linear probing in
// one flat array of a power-of-two size, multiplicative hashing, and backward-shift deletion
// (no tombstones, so probe runs stay short however many ids come and go). Ids are ints from a
// counter, so neighbouring ids are common; the multiplicative hash spreads them.
//
// Not thread-safe: the registry's lock guards it. A null value marks a free place, so null
// objects cannot be stored.
template<typename T>
class IdTable
{
public:
    T *find(int id) const
    {
        if (m_places.empty())
            return nullptr;
        for (size_t at = home(id);; at = next(at)) {
            const Place &place = m_places[at];
            if (!place.object)
                return nullptr;
            if (place.id == id)
                return place.object;
        }
    }

    // False (nothing stored) when the id is present already.
    bool insert(int id, T *object)
    {
        if ((m_count + 1) * 4 > m_places.size() * 3)
            grow();
        size_t at = home(id);
        for (; m_places[at].object; at = next(at)) {
            if (m_places[at].id == id)
                return false;
        }
        m_places[at] = Place { id, object };
        ++m_count;
        return true;
    }

    // The stored object, taken out of the table; null when the id is not present.
    T *take(int id)
    {
        if (m_places.empty())
            return nullptr;
        size_t at = home(id);
        for (; m_places[at].object; at = next(at)) {
            if (m_places[at].id == id)
                break;
        }
        T *const taken = m_places[at].object;
        if (!taken)
            return nullptr;
        // Close the gap: move back every later entry of the run that may live at the freed
        // place (its home is not in the cyclic range (gap, entry]).
        size_t gap = at;
        for (size_t scan = next(at); m_places[scan].object; scan = next(scan)) {
            const size_t wanted = home(m_places[scan].id);
            const bool homeAfterGap
                = gap <= scan ? (gap < wanted && wanted <= scan) : (gap < wanted || wanted <= scan);
            if (!homeAfterGap) {
                m_places[gap] = m_places[scan];
                gap = scan;
            }
        }
        m_places[gap] = Place {};
        --m_count;
        return taken;
    }

    size_t size() const { return m_count; }

    // Calls visit(object) for every stored object, in no particular order.
    template<typename Visit>
    void forEach(Visit visit) const
    {
        for (const Place &place : m_places) {
            if (place.object)
                visit(place.object);
        }
    }

    void swap(IdTable &other)
    {
        m_places.swap(other.m_places);
        std::swap(m_count, other.m_count);
        std::swap(m_shift, other.m_shift);
    }

private:
    struct Place
    {
        int id = 0;
        T *object = nullptr;
    };

    size_t home(int id) const
    {
        // Fibonacci hashing: the top bits of the product depend on every bit of the id.
        return static_cast<size_t>(
            (static_cast<uint64_t>(static_cast<uint32_t>(id)) * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }

    size_t next(size_t at) const { return (at + 1) & (m_places.size() - 1); }

    void grow()
    {
        const size_t capacity = m_places.empty() ? 16 : m_places.size() * 2;
        std::vector<Place> old(capacity);
        old.swap(m_places);
        m_shift = 64;
        for (size_t size = capacity; size > 1; size >>= 1)
            --m_shift;
        m_count = 0;
        for (const Place &place : old) {
            if (place.object)
                insert(place.id, place.object);
        }
    }

    std::vector<Place> m_places;
    size_t m_count = 0;
    unsigned m_shift = 64;
};

} // namespace ThreadLib
