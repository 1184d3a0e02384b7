#pragma once
// Internal to the widget library (not exported, not installed): a window of fixed size that moves
// inside a fixed integer range, used by Calendar to page its year view twelve years at a time.
//
// Nothing is checked on construction or reset; the window may start anywhere. The moves keep a
// window that starts inside the range inside it.

#include <utility>

class CSlidingRange
{
public:
    CSlidingRange(int rangeLength, int rangeFirst, int windowFirst, int windowSize);
    virtual ~CSlidingRange();

    // (window first, window last), both inclusive.
    virtual std::pair<int, int> window() const;
    // Moves the window n up (down) when it then still lies inside the range; else nothing.
    virtual void slideForward(int n);
    virtual void slideBackward(int n);
    // Moves the window one window size down (up) when it then still lies inside the range; else,
    // with clamp, moves it against the range's first (last) value.
    virtual void pageBackward(bool clamp);
    virtual void pageForward(bool clamp);

    void reset(int rangeLength, int rangeFirst, int windowFirst, int windowSize);
    int windowSize() const { return m_windowSize; }
    int rangeFirst() const { return m_rangeFirst; }
    int rangeLast() const { return m_rangeLast; }
    bool contains(int value) const;
    // Starts the window at pos, or ends it at the range's last value when it would run past it.
    // False, changing nothing, when pos lies outside the range or already inside the window.
    bool moveTo(int pos);

private:
    int m_rangeFirst;
    int m_rangeLast;
    int m_windowSize;
    int m_windowFirst;
    int m_windowLast;
};
