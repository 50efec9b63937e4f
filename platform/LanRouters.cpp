/*
 * Finds the addresses the system already treats as an interface's router by parsing two text
 * files: the kernel's IPv4 route table and dhclient's lease file. Both parsers split lines into
 * words on spaces and tabs and skip any line they do not recognise, so a truncated or foreign line
 * only loses its own entry. ReadLanRouters joins the default gateways and the lease's DHCP server,
 * in that order.
 */
#include "platform/LanRouters.h"

#include "platform/DhcpControl.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

constexpr unsigned kRouteGateway = 0x2; // RTF_GATEWAY

// A file that cannot be opened yields empty text, which both parsers turn into an empty result.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run of spaces and tabs is one separator and no empty words are produced: "  a\t b " gives "a"
// and "b".
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// The text must be base 16 with nothing left over: empty text, a stray character or a value wider
// than 32 bits fails.
bool ParseHex(std::string_view text, std::uint32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc{} && end == text.data() + text.size();
}

} // namespace

std::vector<std::uint32_t> DefaultGateways(std::string_view routeTable, std::string_view interfaceName) {
    // Iface Destination Gateway Flags ...; the addresses are the network-form words printed in hex.
    std::vector<std::uint32_t> gateways;
    std::istringstream lines{std::string(routeTable)};
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string_view> words = Words(line);
        // A line counts only when it is on this interface, has destination 0 (the default route),
        // carries the gateway flag and names a non-zero gateway. The column header line fails the
        // hex parse and is skipped.
        std::uint32_t destination = 1, gateway = 0, flags = 0;
        if (words.size() >= 4 && words[0] == interfaceName && ParseHex(words[1], destination) &&
            ParseHex(words[2], gateway) && ParseHex(words[3], flags) && destination == 0 &&
            (flags & kRouteGateway) != 0 && gateway != 0)
            gateways.push_back(gateway);
    }
    return gateways;
}

std::vector<std::uint32_t> LeaseServers(std::string_view leases, std::string_view interfaceName) {
    // Leases are appended as they come: the last block for the interface is the lease it holds.
    std::optional<std::uint32_t> server;
    // server changes only when a block closes, and only when that block named the interface and
    // gave a server. A final block without its closing brace is ignored.
    bool inBlock = false, ours = false;
    std::optional<std::uint32_t> blockServer;
    std::istringstream lines{std::string(leases)};
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty())
            continue;
        if (words[0] == "lease") {
            inBlock = true;
            ours = false;
            blockServer.reset();
        } else if (words[0] == "}" && inBlock) {
            inBlock = false;
            if (ours && blockServer)
                server = blockServer;
        } else if (inBlock && words[0] == "interface" && words.size() == 2) {
            // The interface line must read exactly interface "NAME"; with the quotes and semicolon
            // as one word.
            ours = words[1] == "\"" + std::string(interfaceName) + "\";";
        } else if (inBlock && words.size() == 3 && words[0] == "option" &&
                   words[1] == "dhcp-server-identifier" && words[2].ends_with(';')) {
            in_addr address{};
            // The trailing semicolon is cut off before parsing; inet_pton yields the address in
            // network form.
            const std::string dotted(words[2].substr(0, words[2].size() - 1));
            if (inet_pton(AF_INET, dotted.c_str(), &address) == 1)
                blockServer = address.s_addr;
        }
    }
    return server ? std::vector<std::uint32_t>{*server} : std::vector<std::uint32_t>{};
}

std::vector<std::uint32_t> ReadLanRouters(const std::string& interfaceName) {
    // A host that is both the gateway and the lease server appears twice.
    std::vector<std::uint32_t> routers = DefaultGateways(ReadFile("/proc/net/route"), interfaceName);
    for (std::uint32_t server :
         LeaseServers(ReadFile(DhclientControl().LeaseFile(interfaceName)), interfaceName))
        routers.push_back(server);
    return routers;
}
