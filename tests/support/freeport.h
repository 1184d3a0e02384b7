#pragma once

#include <QtGlobal>

namespace TestSupport {

// A loopback TCP port that nothing listens on, for a server another process (or a later step)
// will bind. Ports from the kernel's range for outgoing connections are avoided: between this
// probe and the server's own bind, any test's client socket could be given the same port, and
// the server would then fail to start.
quint16 portForAServer();

} // namespace TestSupport
