#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One network adapter of this PC as the adapter probe sees it.
struct NetworkAdapter {
    std::string name;          // interface name, e.g. "eth0"
    unsigned index = 0;        // kernel interface index
    std::uint32_t address = 0; // first IPv4 address, network form
    bool ethernet = false;     // link type ARPHRD_ETHER
};

// One IPv4 address entry as getifaddrs() reports it, reduced to what the list needs.
struct InterfaceAddressEntry {
    std::string label;         // interface name, or "eth0:1" for a labelled secondary address
    unsigned index = 0;        // 0 when the interface is unknown
    unsigned flags = 0;        // IFF_* flags
    std::uint32_t address = 0; // network form
};

// Reads the link type (ARPHRD_*) of an interface; nullopt when it cannot be read.
using LinkTypeReader = std::function<std::optional<int>(const std::string& interfaceName)>;

// The adapters that are up, not loopback and have an IPv4 address, in interface-index order, each
// with its first address (in the order the entries list them) and whether it is Ethernet.
std::vector<NetworkAdapter> BuildAdapterList(const std::vector<InterfaceAddressEntry>& entries,
                                             const LinkTypeReader& readLinkType);

// Link type from <sysClassNet>/<name>/type.
std::optional<int> ReadSysfsLinkType(const std::string& sysClassNet, const std::string& interfaceName);

// The live list: getifaddrs() plus /sys/class/net. nullopt when the list cannot be read.
std::optional<std::vector<NetworkAdapter>> ReadAdapterList();

// The adapter with interface index `index` in a list, if it is there (with an address).
std::optional<NetworkAdapter> FindAdapter(const std::vector<NetworkAdapter>& adapters, unsigned index);
