/*
 * Builds the multicast endpoint for the protocol's control group and port on a given host's
 * interface. Each command is sent through a freshly opened socket. A listening socket is wrapped
 * as the datagram source that the reply listener reads.
 */
#include "link/UdpTransport.h"

#include "link/Protocol.h"

#include <arpa/inet.h>
#include <string>

namespace {

class MulticastReplySource : public DatagramSource {
public:
    explicit MulticastReplySource(std::unique_ptr<UdpMulticastSocket> socket) : socket_(std::move(socket)) {}

    ReceiveStatus Receive(ReceivedDatagram& out, std::size_t maxSize, int timeoutMs, int wakeFd) override {
        return socket_->Receive(out, maxSize, timeoutMs, wakeFd);
    }

private:
    std::unique_ptr<UdpMulticastSocket> socket_;
};

} // namespace

NetworkAddress ControlGroupAddress() {
    // The group text is parsed once, on the first call. s_addr holds it in network byte order,
    // which is the NetworkAddress form.
    static const NetworkAddress group = [] {
        in_addr address{};
        inet_pton(AF_INET, std::string(protocol::ControlGroup).c_str(), &address);
        return address.s_addr;
    }();
    return group;
}

MulticastEndpoint ControlEndpoint(NetworkAddress hostIP) {
    return MulticastEndpoint{ControlGroupAddress(), protocol::ControlPort, protocol::MulticastTtl, hostIP};
}

bool MulticastCommandSink::SendDatagram(NetworkAddress hostIP, std::span<const std::uint8_t> datagram) {
    const auto socket = UdpMulticastSocket::Open(ControlEndpoint(hostIP));
    // The socket lives only for this call; a failed open or send returns false.
    return socket && socket->SendToGroup(datagram);
}

std::unique_ptr<DatagramSource> OpenReplySource(NetworkAddress hostIP) {
    auto socket = UdpMulticastSocket::Open(ControlEndpoint(hostIP));
    // A socket that cannot receive would leave the listener waiting for nothing: it ends instead.
    if (!socket || !socket->Listening())
        return nullptr;
    // The source takes ownership of the socket and passes each Receive straight through to it.
    return std::make_unique<MulticastReplySource>(std::move(socket));
}
