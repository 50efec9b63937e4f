/*
 * Wraps one IPv4 UDP socket for a multicast group. Open creates and configures the socket and
 * records whether it can receive. SendToGroup addresses each datagram to the endpoint's group and
 * port. Receive waits on the socket and an optional wake descriptor, then reads one datagram
 * without blocking. The object owns the descriptor and closes it in its destructor, and the
 * endpoint given to Open is kept for every later send.
 */
#include "platform/UdpMulticast.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#ifndef IP_MULTICAST_ALL
// Supplied when the system headers lack it, so the step that turns the option off is still
// compiled in.
#define IP_MULTICAST_ALL 49
#endif

namespace {

// A failing step is skipped: sending goes on with whatever the system allowed. Receiving needs the
// bind and the group membership, which Listening() reports.
template <typename T> bool SetOption(int fd, int level, int name, const T& value) {
    // The option length comes from the argument's type: an unsigned char gives 1 byte and an int
    // gives 4, so callers must pass the type the option expects.
    return setsockopt(fd, level, name, &value, sizeof value) == 0;
}

} // namespace

std::unique_ptr<UdpMulticastSocket> UdpMulticastSocket::Open(const MulticastEndpoint& endpoint) {
    // SOCK_CLOEXEC keeps the descriptor out of programs this process starts with exec.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;

    // Set before bind because it only affects binds that follow; it lets several sockets bind the
    // same port.
    SetOption(fd, SOL_SOCKET, SO_REUSEADDR, int{1});

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(endpoint.port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // A failed bind does not end Open; it is only folded into the listening flag.
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;

    // Loopback off: datagrams this socket sends are not delivered back to sockets of the same
    // host.
    SetOption(fd, IPPROTO_IP, IP_MULTICAST_LOOP, static_cast<unsigned char>(0));
    // The TTL is narrowed to one byte; the default of 1 keeps datagrams on the local network.
    SetOption(fd, IPPROTO_IP, IP_MULTICAST_TTL, static_cast<unsigned char>(endpoint.ttl));
    in_addr interface {};
    interface.s_addr = endpoint.interfaceAddress;
    SetOption(fd, IPPROTO_IP, IP_MULTICAST_IF, interface);
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = endpoint.group;
    membership.imr_interface.s_addr = endpoint.interfaceAddress;
    const bool joined = SetOption(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, membership);
    // Bound to INADDR_ANY, Linux would otherwise deliver every group any socket of the host joined.
    SetOption(fd, IPPROTO_IP, IP_MULTICAST_ALL, int{0});

    // The listening flag is true only when both the bind and the join worked; either failure still
    // yields a socket that can send.
    return std::unique_ptr<UdpMulticastSocket>(new UdpMulticastSocket(fd, endpoint, bound && joined));
}

UdpMulticastSocket::~UdpMulticastSocket() {
    // Open returns null rather than an object when socket() fails, so fd_ is a real descriptor
    // here.
    close(fd_);
}

bool UdpMulticastSocket::SendToGroup(std::span<const std::uint8_t> datagram) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(endpoint_.port);
    target.sin_addr.s_addr = endpoint_.group;
    ssize_t sent;
    // Retried when a signal interrupts the call. A short count is reported as failure, like an
    // error.
    do {
        sent = sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                      sizeof target);
    } while (sent < 0 && errno == EINTR);
    return sent >= 0 && static_cast<std::size_t>(sent) == datagram.size();
}

ReceiveStatus UdpMulticastSocket::Receive(ReceivedDatagram& out, std::size_t maxSize, int timeoutMs,
                                          int wakeFd) {
    // A negative descriptor is skipped by poll(), so without a wake descriptor only the socket counts.
    pollfd waiting[2]{{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int ready = poll(waiting, 2, timeoutMs);
    // An interrupted poll is reported as a timeout so the caller simply waits again.
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return ReceiveStatus::TimedOut;
    // When the wake descriptor and the socket are both ready, Woken wins and the datagram stays
    // queued.
    if (ready > 0 && waiting[1].revents != 0)
        return ReceiveStatus::Woken;
    if (ready < 0 || (waiting[0].revents & (POLLERR | POLLNVAL)) != 0)
        return ReceiveStatus::Failed;

    out.bytes.resize(maxSize);
    sockaddr_in source{};
    socklen_t sourceLength = sizeof source;
    // MSG_TRUNC makes recvfrom report the datagram's real length, so an oversized one is recognised.
    const ssize_t length = recvfrom(fd_, out.bytes.data(), out.bytes.size(), MSG_TRUNC | MSG_DONTWAIT,
                                    reinterpret_cast<sockaddr*>(&source), &sourceLength);
    if (length < 0) {
        out.bytes.clear();
        // MSG_DONTWAIT means a readiness that vanished gives EAGAIN, mapped to TimedOut, instead
        // of blocking.
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? ReceiveStatus::TimedOut
                                                                         : ReceiveStatus::Failed;
    }
    const auto realLength = static_cast<std::size_t>(length);
    // Example: maxSize 512 and a 1500-byte datagram give length 1500, so truncated is true and
    // bytes keeps 512.
    out.truncated = realLength > maxSize;
    out.bytes.resize(out.truncated ? maxSize : realLength);
    out.source = source.sin_addr.s_addr;
    return ReceiveStatus::Datagram;
}
