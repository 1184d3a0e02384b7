#pragma once

#include <utility>

namespace ClientSDK {

// Holds one reference to a counted object (ThreadLib::CReferenceObject or a subclass) and drops
// it when it goes; copies hold references of their own.
template<typename T>
class CReferenceHolder
{
public:
    CReferenceHolder() = default;

    // Takes over a reference that the caller already holds (a new object's, or one that a
    // look-up added).
    static CReferenceHolder adopt(T *object)
    {
        CReferenceHolder holder;
        holder.m_object = object;
        return holder;
    }

    CReferenceHolder(const CReferenceHolder &other)
        : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddReference();
    }

    CReferenceHolder(CReferenceHolder &&other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }

    // A holder of a subclass converts to a holder of its base.
    template<typename U>
    CReferenceHolder(CReferenceHolder<U> &&other) noexcept
        : m_object(other.release())
    {
    }

    CReferenceHolder &operator=(CReferenceHolder other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    ~CReferenceHolder() { reset(); }

    void reset()
    {
        if (T *object = std::exchange(m_object, nullptr))
            object->ReleaseReference();
    }

    // Hands the reference to the caller.
    T *release() { return std::exchange(m_object, nullptr); }

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object = nullptr;
};

} // namespace ClientSDK
