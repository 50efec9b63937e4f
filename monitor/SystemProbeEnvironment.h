#pragma once

#include "monitor/PendingUnit.h"

// The adapter probe's environment on this machine: getifaddrs adapters, multicast UDP sockets on the
// control group, the ICMP echo, the DHCP control (a registered network manager, else dhclient)
// and the steady clock.
ProbeEnvironment SystemProbeEnvironment();

// Sets up the two discovery sockets of `adapter`; nullptr when a step that must succeed fails.
std::unique_ptr<DiscoverySocket> OpenDiscoverySocket(const NetworkAdapter& adapter);
