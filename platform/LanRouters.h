#pragma once

// The hosts that the system already trusts as this LAN's router: the interface's default gateway
// and the DHCP server that gave it its lease. When more than one host answers discovery, the one
// among these is the router.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Default gateways of `interfaceName` in the text of /proc/net/route; network form.
std::vector<std::uint32_t> DefaultGateways(std::string_view routeTable, std::string_view interfaceName);

// The server of the last lease of `interfaceName` in the text of a dhclient lease file; network form.
std::vector<std::uint32_t> LeaseServers(std::string_view leases, std::string_view interfaceName);

// Both, read live from the system (route table and dhclient's lease file for the interface);
// empty when neither can be read.
std::vector<std::uint32_t> ReadLanRouters(const std::string& interfaceName);
