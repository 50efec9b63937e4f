/*
 * Splits each datagram the fake sink accepts into the code byte after the command token and the
 * bytes after that, and lists those codes in send order.
 */
#include "ui/support/FakePageServices.h"

#include "link/Protocol.h"

bool FakePageServices::Sink::SendDatagram(NetworkAddress, std::span<const std::uint8_t> datagram) {
    // Counted before the failure check, so failed sends also advance the index that failFrom is
    // compared with.
    const int index = attempts++;
    if (failFrom >= 0 && index >= failFrom)
        return false;
    const std::size_t head = protocol::CommandToken.size();
    // A datagram no longer than the token is recorded as code -1 with an empty payload; one with
    // only the code byte gets an empty payload.
    sent.push_back({datagram.size() > head ? datagram[head] : -1,
                    datagram.size() > head + 1 ? std::string(datagram.begin() + head + 1, datagram.end())
                                               : std::string()});
    return true;
}

std::vector<int> FakePageServices::Codes() const {
    std::vector<int> codes;
    for (const auto& datagram : sink.sent)
        codes.push_back(datagram.code);
    return codes;
}
