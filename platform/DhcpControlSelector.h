#pragma once

#include "platform/DhcpControl.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One way this machine runs DHCP (a network manager, or dhclient), and whether it runs it on a given
// interface.
class DhcpBackend : public DhcpControl {
public:
    virtual bool Manages(const std::string& interfaceName) = 0;
};

// Hands each interface to the first backend that manages it. Renew goes to the backend that released
// the interface, because after a release the interface may no longer look managed (dhclient has
// exited, the network manager's connection is down). When no backend manages the interface, release
// fails as for an address not managed by DHCP.
class ChoosingDhcpControl final : public DhcpControl {
public:
    explicit ChoosingDhcpControl(std::vector<std::unique_ptr<DhcpBackend>> backends)
        : backends_(std::move(backends)) {}

    bool Release(const std::string& interfaceName) override;
    bool Renew(const std::string& interfaceName, const StopRequested& stopRequested) override;

private:
    DhcpBackend* ManagerOf(const std::string& interfaceName);

    std::vector<std::unique_ptr<DhcpBackend>> backends_;
    std::map<std::string, DhcpBackend*> released_;
};

// Network managers that the desktop side installs once at start-up; each call of the factory makes
// a fresh backend (nullptr when it cannot act at all).
using DhcpBackendFactory = std::function<std::unique_ptr<DhcpBackend>()>;
void RegisterDhcpBackend(DhcpBackendFactory factory);

// The registered network managers in the order they were registered, then dhclient.
std::unique_ptr<DhcpControl> SystemDhcpControl();
