/*
 * Converts an address between its octet, network and dotted forms. Maps each reply code to its
 * slot in the link state's guard and flag arrays by its position in the code lists.
 */
#include "link/SettingsModel.h"

#include <algorithm>
#include <cstring>

NetworkAddress ToNetworkAddress(const AddressOctets& octets) {
    NetworkAddress address = 0;
    std::memcpy(&address, octets.data(), sizeof address);
    return address;
}

AddressOctets ToAddressOctets(NetworkAddress address) {
    AddressOctets octets{};
    std::memcpy(octets.data(), &address, sizeof address);
    return octets;
}

std::string DottedAddress(const AddressOctets& octets) {
    return std::to_string(octets[0]) + '.' + std::to_string(octets[1]) + '.' + std::to_string(octets[2]) +
           '.' + std::to_string(octets[3]);
}

namespace {

// Finds the position of a code in a code list. ReplyStatus is index 2 of GuardedReplyCodes but 0
// of FlaggedReplyCodes, so guards and flags need separate lookups.
template <std::size_t Count>
std::optional<std::size_t> IndexOf(const std::array<std::uint8_t, Count>& codes, std::uint8_t code) {
    const auto found = std::find(codes.begin(), codes.end(), code);
    if (found == codes.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - codes.begin());
}

} // namespace

std::optional<std::size_t> GuardIndex(std::uint8_t code) {
    return IndexOf(GuardedReplyCodes, code);
}
std::optional<std::size_t> FlagIndex(std::uint8_t code) {
    return IndexOf(FlaggedReplyCodes, code);
}

std::uint8_t* LinkState::guardOf(std::uint8_t code) {
    const auto index = GuardIndex(code);
    // A code outside the list yields nullptr, which callers must check before writing.
    return index ? &ReplyGuard[*index] : nullptr;
}

std::uint8_t* LinkState::receivedFlagOf(std::uint8_t code) {
    const auto index = FlagIndex(code);
    return index ? &ReplyReceivedFlag[*index] : nullptr;
}

const std::uint8_t* LinkState::receivedFlagOf(std::uint8_t code) const {
    const auto index = FlagIndex(code);
    return index ? &ReplyReceivedFlag[*index] : nullptr;
}
