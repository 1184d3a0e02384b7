#pragma once
// Posting a function from a worker thread to a receiver's thread.
//
// Qt hands a posted function over under its event queue's locks. Qt is not built with
// ThreadSanitizer and its locks are futexes, so in the ThreadSanitizer build that hand-over is
// invisible: whatever the function captured on the posting thread looks as if the receiving
// thread read it unsynchronised. `postQueued` wraps the function so that it announces the
// hand-over itself (a release where Qt stores it, an acquire before it runs or is destroyed).
// In other builds the wrapper is only the function.

#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace Orvane {

template<typename Function>
class HandedOver
{
public:
    explicit HandedOver(Function function)
        : m_function(std::move(function))
    {
        release();
    }
    HandedOver(HandedOver &&other)
        : m_function(std::move(other.m_function))
    {
        release();
    }
    HandedOver(const HandedOver &) = delete;
    HandedOver &operator=(const HandedOver &) = delete;
    HandedOver &operator=(HandedOver &&) = delete;
    ~HandedOver() { acquire(); }

    void operator()()
    {
        acquire();
        m_function();
    }

private:
    // Keyed on this object's address: each move announces the new copy, and the copy Qt keeps is
    // the one the receiving thread runs and destroys.
    void release()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(this);
#endif
    }
    void acquire()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(this);
#endif
    }

    Function m_function;
};

// Runs `function` on the receiver's thread once its event loop gets to it; never when the
// receiver is destroyed first. Returns false when Qt refused the post.
template<typename Function>
bool postQueued(QObject *receiver, Function function)
{
    return QMetaObject::invokeMethod(
        receiver, HandedOver<Function>(std::move(function)), Qt::QueuedConnection);
}

} // namespace Orvane
