#pragma once

#include <string>

// One ICMP echo of 64 bytes of 0xAA to `dottedTarget` ("192.168.2.1"), waiting up to `timeoutMs`.
// True only when an echo reply to this very request came back from the target; every failure
// (bad address, no socket, send error, timeout) is false. Tries an ICMP datagram socket first and
// falls back to a raw socket where the system does not allow unprivileged ping.
bool Ping_Server(const std::string& dottedTarget, int timeoutMs = 5000);
