/*
 * Builds the adapter probe's environment from POSIX sockets and platform helpers. For each
 * adapter, OpenDiscoverySocket opens a send socket and a receive socket, prepares both on the
 * control port and joins both to the control group on the adapter's address. PosixDiscoverySocket
 * then multicasts each datagram to the group. It reads one datagram per call after a poll and
 * records the sender and the arrival interface. One lease-cycle limit is shared by every
 * environment built here.
 */
#include "monitor/SystemProbeEnvironment.h"

#include "link/Protocol.h"
#include "link/UdpTransport.h"
#include "platform/DhcpControlSelector.h"
#include "platform/IcmpPing.h"
#include "platform/LanRouters.h"
#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// T is passed by address with its own size, so one template fits int, unsigned char, in_addr and
// ip_mreq; true only when setsockopt returns 0.
template <typename T> bool SetOption(int fd, int level, int name, T value) {
    return setsockopt(fd, level, name, &value, sizeof value) == 0;
}

// Reuse, bind to the control port and the multicast options, in the order the router link uses them.
bool PrepareSocket(int fd) {
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = htons(protocol::ControlPort);
    // The chain stops at the first failing step. SO_REUSEADDR comes before bind so the send and
    // receive sockets can both bind the control port. Loop off keeps the probe's own discovery
    // datagram from coming back to this host.
    return SetOption<int>(fd, SOL_SOCKET, SO_REUSEADDR, 1) &&
           bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0 &&
           SetOption<unsigned char>(fd, IPPROTO_IP, IP_MULTICAST_LOOP, 0) &&
           SetOption<unsigned char>(fd, IPPROTO_IP, IP_MULTICAST_TTL, protocol::MulticastTtl);
}

bool JoinOnAdapter(int fd, std::uint32_t adapterAddress) {
    in_addr interface {};
    interface.s_addr = adapterAddress;
    SetOption(fd, IPPROTO_IP, IP_MULTICAST_IF, interface); // failure leaves the default interface
    // Only datagrams of groups joined on this socket, not those other programs joined.
    SetOption<int>(fd, IPPROTO_IP, IP_MULTICAST_ALL, 0);
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = ControlGroupAddress();
    membership.imr_interface = interface;
    // Only the membership decides the result; the two options above are best effort.
    return SetOption(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, membership);
}

class PosixDiscoverySocket final : public DiscoverySocket {
public:
    PosixDiscoverySocket(UniqueFd send, UniqueFd receive)
        : send_(std::move(send)), receive_(std::move(receive)) {}

    bool Send(std::span<const std::uint8_t> datagram) override {
        sockaddr_in group{};
        group.sin_family = AF_INET;
        group.sin_addr.s_addr = ControlGroupAddress();
        group.sin_port = htons(protocol::ControlPort);
        return sendto(send_.Get(), datagram.data(), datagram.size(), 0,
                      reinterpret_cast<const sockaddr*>(&group),
                      sizeof group) == static_cast<ssize_t>(datagram.size());
    }

    std::optional<DiscoveryDatagram> Receive(std::chrono::milliseconds timeout) override {
        pollfd waiting{receive_.Get(), POLLIN, 0};
        // A timeout and a poll error both give nullopt; a zero timeout, as in the stale-datagram
        // drain, returns at once.
        if (poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0) {
            return std::nullopt;
        }
        DiscoveryDatagram datagram;
        // Sized to MaxDatagramSize for the read and cut to the received length after it; a longer
        // datagram is truncated.
        datagram.bytes.resize(protocol::MaxDatagramSize);
        iovec buffer{datagram.bytes.data(), datagram.bytes.size()};
        sockaddr_in source{};
        // Room for one in_pktinfo control message, aligned for cmsghdr, which IP_PKTINFO on the
        // receive socket supplies.
        alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(in_pktinfo))]{};
        msghdr message{};
        message.msg_name = &source;
        message.msg_namelen = sizeof source;
        message.msg_iov = &buffer;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // Non-blocking, so if no datagram is there after all, the call fails instead of waiting
        // past the timeout.
        const ssize_t got = recvmsg(receive_.Get(), &message, MSG_DONTWAIT);
        // A zero-length datagram is dropped like an error.
        if (got <= 0) {
            return std::nullopt;
        }
        datagram.bytes.resize(static_cast<std::size_t>(got));
        // Kept in network byte order, since IsRouterAnswer compares it with ToNetworkAddress of
        // the LanIP the answer carries.
        datagram.source = source.sin_addr.s_addr;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
             header = CMSG_NXTHDR(&message, header)) {
            // Without an IP_PKTINFO header, interfaceIndex stays 0 and is still compared with the
            // adapter's index in IsRouterAnswer.
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
                in_pktinfo info{};
                // Copied out with memcpy because CMSG_DATA need not be aligned for in_pktinfo.
                std::memcpy(&info, CMSG_DATA(header), sizeof info);
                datagram.interfaceIndex = static_cast<unsigned>(info.ipi_ifindex);
            }
        }
        return datagram;
    }

private:
    UniqueFd send_;
    UniqueFd receive_;
};

} // namespace

std::unique_ptr<DiscoverySocket> OpenDiscoverySocket(const NetworkAdapter& adapter) {
    // Both sockets close on exec; only the receive socket is non-blocking.
    UniqueFd send(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    UniqueFd receive(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_UDP));
    // Short-circuits at the first failing step and returns nullptr, which TPending::Execute treats
    // as the end of the whole probe.
    if (!send.Valid() || !receive.Valid() || !PrepareSocket(send.Get()) || !PrepareSocket(receive.Get()) ||
        !JoinOnAdapter(send.Get(), adapter.address) || !JoinOnAdapter(receive.Get(), adapter.address) ||
        !SetOption<int>(receive.Get(), IPPROTO_IP, IP_PKTINFO, 1)) {
        return nullptr;
    }
    return std::make_unique<PosixDiscoverySocket>(std::move(send), std::move(receive));
}

ProbeEnvironment SystemProbeEnvironment() {
    ProbeEnvironment environment;
    environment.listAdapters = [] { return ReadAdapterList(); };
    environment.openSocket = OpenDiscoverySocket;
    environment.ping = [](const std::string& target) { return Ping_Server(target); };
    environment.lanRouters = [](const NetworkAdapter& adapter) { return ReadLanRouters(adapter.name); };
    environment.dhcp = SystemDhcpControl();
    // Static, so every environment built here shares one LeaseCycleLimit, and the limit on lease
    // cycles holds across probe runs.
    static const auto leaseCycles = std::make_shared<LeaseCycleLimit>();
    environment.leaseCycles = leaseCycles;
    // Milliseconds since the steady clock's epoch; only differences matter, as in Discover's
    // attempt deadline.
    environment.now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
    return environment;
}
