#pragma once

// The router link over UDP multicast: the control group and port of the protocol, on the
// interface of HostIP.

#include "link/CommandSender.h"
#include "link/ReceivePacketUnit.h"
#include "platform/UdpMulticast.h"

#include <memory>

// The control group in network form; the discovery sockets join it too.
NetworkAddress ControlGroupAddress();
MulticastEndpoint ControlEndpoint(NetworkAddress hostIP);

// Sends every command from a socket of its own, closed right after the send.
class MulticastCommandSink : public DatagramSink {
public:
    bool SendDatagram(NetworkAddress hostIP, std::span<const std::uint8_t> datagram) override;
};

// The listener's socket: joined to the control group on HostIP's interface. Null when no socket
// could be created.
std::unique_ptr<DatagramSource> OpenReplySource(NetworkAddress hostIP);
