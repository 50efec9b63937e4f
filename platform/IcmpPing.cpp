/*
 * Sends one ICMP echo request to an IPv4 host and waits for the matching reply. Ping_Server parses
 * the address and opens an ICMP datagram socket or, failing that, a raw one, then hands it to
 * EchoOnce. EchoOnce builds the request with its checksum, sends it and reads replies until the
 * deadline. Each reply is filtered by source address, then by type, code, sequence and echoed
 * data, and on raw sockets also by identifier. Sequence numbers come from one counter shared by
 * all callers.
 */
#include "platform/IcmpPing.h"

#include "platform/UniqueFd.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::size_t kEchoDataSize = 64;
constexpr std::uint8_t kEchoDataByte = 0xAA;
constexpr std::size_t kIcmpHeaderSize = 8;

// Sums the data as big-endian 16-bit words, folds the carries back into the low 16 bits and
// complements the result. For example, the words 0x0800 and 0x0001 sum to 0x0801, whose complement
// is 0xF7FE.
std::uint16_t InternetChecksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    }
    // An odd last byte counts as the high byte of a word whose low byte is zero.
    if (size % 2 != 0) {
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    }
    while (sum >> 16 != 0) {
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<std::uint16_t>(~sum);
}

using EchoPacket = std::array<std::uint8_t, kIcmpHeaderSize + kEchoDataSize>;

EchoPacket BuildEchoRequest(std::uint16_t identifier, std::uint16_t sequence) {
    // The packet is zero-filled, so the code and checksum bytes are still zero while the checksum
    // is computed over the whole packet.
    EchoPacket packet{};
    packet[0] = ICMP_ECHO;
    // Identifier and sequence are stored high byte first, in network order.
    packet[4] = static_cast<std::uint8_t>(identifier >> 8);
    packet[5] = static_cast<std::uint8_t>(identifier);
    packet[6] = static_cast<std::uint8_t>(sequence >> 8);
    packet[7] = static_cast<std::uint8_t>(sequence);
    std::memset(packet.data() + kIcmpHeaderSize, kEchoDataByte, kEchoDataSize);
    const std::uint16_t checksum = InternetChecksum(packet.data(), packet.size());
    packet[2] = static_cast<std::uint8_t>(checksum >> 8);
    packet[3] = static_cast<std::uint8_t>(checksum);
    return packet;
}

// On a datagram socket the kernel owns the identifier (it rewrites it and routes replies by it),
// so only the raw socket checks it; both check type, sequence and our data coming back.
bool IsOurEchoReply(const std::uint8_t* icmp, std::size_t size, const EchoPacket& request,
                    bool checkIdentifier) {
    if (size < request.size() || icmp[0] != ICMP_ECHOREPLY || icmp[1] != 0) {
        return false;
    }
    if (checkIdentifier && (icmp[4] != request[4] || icmp[5] != request[5])) {
        return false;
    }
    return icmp[6] == request[6] && icmp[7] == request[7] &&
           std::memcmp(icmp + kIcmpHeaderSize, request.data() + kIcmpHeaderSize, kEchoDataSize) == 0;
}

bool EchoOnce(const UniqueFd& socket, bool raw, const sockaddr_in& target, int timeoutMs) {
    static std::atomic<std::uint16_t> nextSequence{1}; // probes of two check runs may overlap
    // The identifier is the process id cut to 16 bits; only the raw-socket check compares it. The
    // sequence counter is atomic and wraps from 65535 to 0.
    const auto identifier = static_cast<std::uint16_t>(getpid());
    const EchoPacket request = BuildEchoRequest(identifier, nextSequence++);
    if (sendto(socket.Get(), request.data(), request.size(), 0, reinterpret_cast<const sockaddr*>(&target),
               sizeof target) != static_cast<ssize_t>(request.size())) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::array<std::uint8_t, 1500> buffer{};
    for (;;) {
        // The remaining time is recomputed on each pass, so foreign packets and interrupted polls
        // do not stretch the wait beyond timeoutMs.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd waiting{socket.Get(), POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        // An interrupted poll or one that timed out goes round again, and the time check above
        // then ends the wait.
        if (ready <= 0) {
            continue;
        }
        sockaddr_in source{};
        socklen_t sourceSize = sizeof source;
        // MSG_DONTWAIT keeps this read from blocking past the deadline even if poll's readiness no
        // longer holds.
        const ssize_t got = recvfrom(socket.Get(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&source), &sourceSize);
        if (got <= 0 || source.sin_addr.s_addr != target.sin_addr.s_addr) {
            continue; // some other host's traffic, not the router's answer
        }
        const std::uint8_t* icmp = buffer.data();
        std::size_t icmpSize = static_cast<std::size_t>(got);
        if (raw) { // a raw socket hands over the IP header as well
            // The low four bits of the first byte give the IP header length in 32-bit words: 0x45
            // means 5 words, or 20 bytes. A length below the minimal header or beyond the received
            // data drops the packet.
            const std::size_t headerSize = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
            if (headerSize < sizeof(iphdr) || headerSize > icmpSize) {
                continue;
            }
            icmp += headerSize;
            icmpSize -= headerSize;
        }
        if (IsOurEchoReply(icmp, icmpSize, request, raw)) {
            return true;
        }
    }
}

} // namespace

bool Ping_Server(const std::string& dottedTarget, int timeoutMs) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (inet_pton(AF_INET, dottedTarget.c_str(), &target.sin_addr) != 1) {
        return false;
    }
    {
        // The block scopes the datagram socket, so it is closed before a raw socket is tried.
        const UniqueFd datagram(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
        if (datagram.Valid()) {
            return EchoOnce(datagram, false, target, timeoutMs);
        }
    }
    const UniqueFd raw(socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
    return raw.Valid() && EchoOnce(raw, true, target, timeoutMs);
}
