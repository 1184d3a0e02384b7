#pragma once
// A device played by hand over loopback, for tests of the network layer against peers that
// misbehave on purpose or answer exactly as a test needs.

#include "loopbackpeer.h"
#include "mariskfixture.h"
#include "mariskprotocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <thread>

namespace MariskTest {

using namespace MariskProtocol;

// A device on 127.0.0.1 for one connection: it answers the greeting and then runs its script on
// the socket, on a thread of its own, and closes the link when the script returns.
class ScriptedDevice
{
public:
    using Script = std::function<void(ScriptedDevice &device)>;

    explicit ScriptedDevice(Script script)
        : m_script(std::move(script))
    {
        m_listener = TestSupport::listenOnLoopback("127.0.0.1", m_port);
        m_thread = std::thread([this] { serve(); });
    }
    // Ends the script's waits (also when a failed test never closed its side) and joins.
    ~ScriptedDevice()
    {
        ::shutdown(m_listener, SHUT_RDWR); // ends a wait in accept()
        {
            std::lock_guard<std::mutex> lock(m_fdMutex);
            if (m_fd >= 0)
                ::shutdown(m_fd, SHUT_RDWR);
        }
        m_thread.join();
        ::close(m_listener);
    }

    DT_DEVICE_PARAM record() const
    {
        return TestSupport::loopbackRecord("127.0.0.1", m_port, 13, 201);
    }

    // The next frame from the client; false when the link ended.
    bool read(Frame &frame)
    {
        char buffer[4096];
        for (;;) {
            bool broken = false;
            if (m_frames.next(frame, broken))
                return true;
            if (broken)
                return false;
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                return false;
            m_frames.append(buffer, got);
        }
    }
    bool answer(const Frame &request, qint32 result)
    {
        Writer out;
        out.i32(result);
        return send(encodeFrame(OpAnswer, request.seq, out.data()));
    }
    bool send(const QByteArray &bytes)
    {
        return TestSupport::sendAll(m_fd, bytes.constData(), size_t(bytes.size()));
    }
    // Reads until the client has closed its side.
    void drain()
    {
        Frame frame;
        while (read(frame)) { }
    }

private:
    void serve()
    {
        {
            std::lock_guard<std::mutex> lock(m_fdMutex);
            m_fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (m_fd < 0)
                return;
        }
        Frame hello;
        if (read(hello) && hello.op == OpHello && answer(hello, ResultOk))
            m_script(*this);
        std::lock_guard<std::mutex> lock(m_fdMutex);
        ::close(m_fd);
        m_fd = -1;
    }

    Script m_script;
    int m_listener = -1;
    std::mutex m_fdMutex; // guards m_fd against the destructor's shutdown
    int m_fd = -1;
    int m_port = 0;
    FrameReader m_frames;
    std::thread m_thread;
};

// Disconnects when the test function ends, also after a failed check, so that no callback of
// the link reaches a recorder that the test function has left behind.
struct DisconnectAtEnd
{
    DEVICE_CONTEXT *context;
    ~DisconnectAtEnd() { DtDisConnectDevice(context); }
};

} // namespace MariskTest
