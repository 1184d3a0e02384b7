/*
 * Keeps an inclusive window of fixed size and moves it within inclusive range bounds. The slides
 * move by a given step or not at all; the paging methods use them for a full page and fall back on
 * moveTo for the clamped remainder.
 */
#include "cslidingrange.h"

CSlidingRange::CSlidingRange(int rangeLength, int rangeFirst, int windowFirst, int windowSize)
{
    reset(rangeLength, rangeFirst, windowFirst, windowSize);
}

CSlidingRange::~CSlidingRange() = default;

void CSlidingRange::reset(int rangeLength, int rangeFirst, int windowFirst, int windowSize)
{
    m_rangeFirst = rangeFirst;
    // Both ends are inclusive, hence the minus one: 60 values from 1989 end at 2048.
    m_rangeLast = rangeFirst + rangeLength - 1;
    m_windowSize = windowSize;
    m_windowFirst = windowFirst;
    m_windowLast = windowFirst + windowSize - 1;
}

std::pair<int, int> CSlidingRange::window() const
{
    return { m_windowFirst, m_windowLast };
}

void CSlidingRange::slideForward(int n)
{
    if (m_windowLast + n <= m_rangeLast) {
        m_windowFirst += n;
        m_windowLast += n;
    }
}

void CSlidingRange::slideBackward(int n)
{
    if (m_windowFirst - n >= m_rangeFirst) {
        m_windowFirst -= n;
        m_windowLast -= n;
    }
}

void CSlidingRange::pageBackward(bool clamp)
{
    if (m_windowFirst - m_windowSize >= m_rangeFirst)
        slideBackward(m_windowSize);
    else if (clamp)
        moveTo(m_rangeFirst);
}

void CSlidingRange::pageForward(bool clamp)
{
    // With range 1989-2048 and window 2030-2041, a page would end at 2053, so clamping calls
    // moveTo(2048), which gives 2037-2048.
    if (m_windowLast + m_windowSize <= m_rangeLast)
        slideForward(m_windowSize);
    else if (clamp)
        moveTo(m_rangeLast);
}

bool CSlidingRange::contains(int value) const
{
    return m_windowFirst <= value && value <= m_windowLast;
}

bool CSlidingRange::moveTo(int pos)
{
    if (pos < m_rangeFirst || pos > m_rangeLast || contains(pos))
        return false;
    m_windowFirst = pos;
    m_windowLast = pos + m_windowSize - 1;
    if (m_windowLast > m_rangeLast) {
        m_windowLast = m_rangeLast;
        // Counting back from the end keeps the size constant.
        m_windowFirst = m_rangeLast - m_windowSize + 1;
    }
    return true;
}
