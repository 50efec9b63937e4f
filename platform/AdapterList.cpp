/*
 * Turns the kernel's IPv4 address entries into one record per network adapter. ReadAdapterList
 * collects the AF_INET entries of getifaddrs, resolves each label to an interface index, and hands
 * them to BuildAdapterList with a reader that takes the link type from /sys/class/net.
 * BuildAdapterList filters the entries and keeps the first one per index in a std::map, so its
 * result comes out sorted by index. FindAdapter then searches such a list by index.
 */
#include "platform/AdapterList.h"

#include <algorithm>
#include <fstream>
#include <map>

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>

namespace {

// "eth0:1" names the secondary address of eth0; the interface itself is "eth0".
std::string InterfaceNameOf(const std::string& label) {
    // A label without a colon makes find return npos, so substr keeps the whole label; "eth0:1"
    // gives "eth0".
    return label.substr(0, label.find(':'));
}

// Interface names end up in file paths; refuse anything that could leave the directory.
bool IsPlainInterfaceName(const std::string& name) {
    // IFNAMSIZ counts the terminating zero, so a name of IFNAMSIZ characters or more is refused.
    return !name.empty() && name.size() < IFNAMSIZ && name != "." && name != ".." &&
           name.find('/') == std::string::npos;
}

} // namespace

std::vector<NetworkAdapter> BuildAdapterList(const std::vector<InterfaceAddressEntry>& entries,
                                             const LinkTypeReader& readLinkType) {
    std::map<unsigned, NetworkAdapter> byIndex;
    for (const InterfaceAddressEntry& entry : entries) {
        // Down, loopback, unknown-index (0) and zero-address entries are dropped before any
        // link-type file is read.
        if ((entry.flags & IFF_UP) == 0 || (entry.flags & IFF_LOOPBACK) != 0 || entry.index == 0 ||
            entry.address == 0) {
            continue;
        }
        const std::string name = InterfaceNameOf(entry.label);
        // An index already in the map keeps its earlier entry, so only the first address listed
        // for an adapter counts.
        if (!IsPlainInterfaceName(name) || byIndex.contains(entry.index)) {
            continue; // the first address of an adapter is its address
        }
        const std::optional<int> type = readLinkType(name);
        // A link type that cannot be read gives ethernet false; the adapter stays in the list.
        byIndex.emplace(entry.index, NetworkAdapter{name, entry.index, entry.address,
                                                    type.has_value() && *type == ARPHRD_ETHER});
    }
    std::vector<NetworkAdapter> adapters;
    adapters.reserve(byIndex.size());
    // std::map walks its keys in ascending order, so indices met as 3, 1, 2 come out as 1, 2, 3.
    for (auto& [index, adapter] : byIndex) {
        adapters.push_back(std::move(adapter));
    }
    return adapters;
}

std::optional<int> ReadSysfsLinkType(const std::string& sysClassNet, const std::string& interfaceName) {
    if (!IsPlainInterfaceName(interfaceName)) {
        return std::nullopt;
    }
    std::ifstream file(sysClassNet + "/" + interfaceName + "/type");
    int type = 0;
    // A missing file or content that is not a number fails the extraction and gives nullopt.
    if (!(file >> type)) {
        return std::nullopt;
    }
    return type;
}

std::optional<std::vector<NetworkAdapter>> ReadAdapterList() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return std::nullopt;
    }
    std::vector<InterfaceAddressEntry> entries;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            entry->ifa_name == nullptr) {
            continue;
        }
        const std::string label = entry->ifa_name;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // if_nametoindex yields 0 for a name it cannot resolve, and BuildAdapterList then skips
        // that entry.
        entries.push_back({label, if_nametoindex(InterfaceNameOf(label).c_str()), entry->ifa_flags,
                           address->sin_addr.s_addr});
    }
    // The labels were already copied into std::string, so freeing the list here leaves no pointer
    // into it.
    freeifaddrs(list);
    return BuildAdapterList(
        entries, [](const std::string& name) { return ReadSysfsLinkType("/sys/class/net", name); });
}

std::optional<NetworkAdapter> FindAdapter(const std::vector<NetworkAdapter>& adapters, unsigned index) {
    const auto found = std::find_if(adapters.begin(), adapters.end(), [index](const NetworkAdapter& adapter) {
        return adapter.index == index;
    });
    if (found == adapters.end()) {
        return std::nullopt;
    }
    return *found;
}
