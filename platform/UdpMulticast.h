#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A UDP socket on a multicast group, bound to the group's port on every local address and tied to
// one interface (given by its IPv4 address). Addresses are in network form: the four octets first
// octet first in memory, as in_addr.s_addr holds them.
struct MulticastEndpoint {
    std::uint32_t group = 0;
    std::uint16_t port = 0;
    int ttl = 1;
    std::uint32_t interfaceAddress = 0;
};

struct ReceivedDatagram {
    std::vector<std::uint8_t> bytes;
    std::uint32_t source = 0;
    // The datagram was longer than the buffer: `bytes` holds only its start.
    bool truncated = false;
};

// Woken: the wake descriptor given to the wait turned readable before a datagram came.
enum class ReceiveStatus { Datagram, TimedOut, Woken, Failed };

class UdpMulticastSocket {
public:
    // Creates the socket and sets it up: address reuse, bind to INADDR_ANY:port, multicast loopback
    // off, the TTL, the outgoing interface, the group membership on that interface, and no delivery
    // of groups this socket did not join. A set-up step that fails is skipped, so the socket still
    // sends what it can; null only when no socket could be created at all.
    static std::unique_ptr<UdpMulticastSocket> Open(const MulticastEndpoint& endpoint);

    ~UdpMulticastSocket();
    UdpMulticastSocket(const UdpMulticastSocket&) = delete;
    UdpMulticastSocket& operator=(const UdpMulticastSocket&) = delete;

    // Sends one datagram to group:port. True when the whole datagram was handed to the system.
    bool SendToGroup(std::span<const std::uint8_t> datagram);

    // The bind and the group membership worked: the socket can receive the group's datagrams.
    bool Listening() const { return listening_; }

    // Waits up to timeoutMs (-1: with no limit) for one datagram and reads at most maxSize bytes
    // of it. The wait also ends, with Woken, as soon as wakeFd (when not -1) turns readable.
    ReceiveStatus Receive(ReceivedDatagram& out, std::size_t maxSize, int timeoutMs, int wakeFd = -1);

private:
    UdpMulticastSocket(int fd, const MulticastEndpoint& endpoint, bool listening)
        : fd_(fd), endpoint_(endpoint), listening_(listening) {}

    int fd_;
    MulticastEndpoint endpoint_;
    bool listening_;
};
