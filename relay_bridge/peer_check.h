#pragma once

#include <sys/types.h>

namespace korvane::relaybridge {

// Whether the loopback TCP connection that reached our port `localPort` from port
// `peerPort` was opened by the process `pid`: the peer's socket is looked up in the
// kernel's table of IPv4 connections (/proc/net/tcp) and then among the process's open
// files. False when it cannot be told (no such connection, no /proc, no access).
bool connectionOwnedBy(int localPort, int peerPort, pid_t pid);

}  // namespace korvane::relaybridge
