#pragma once

#include <chrono>
#include <string>
#include <vector>

// Release and renewal of the DHCP lease of one interface, as the adapter probe does it after the
// router answered there. Release fails when the interface is not managed by DHCP; Renew succeeds only
// when the lease is back and the interface has an IPv4 address again.
class DhcpControl {
public:
    virtual ~DhcpControl() = default;
    virtual bool Release(const std::string& interfaceName) = 0;
    virtual bool Renew(const std::string& interfaceName) = 0;
};

// Runs a program with the given arguments (no shell), output discarded, waiting at most `limit`.
// True when it exited with status 0 in time; a program still running at the limit is killed.
bool RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::chrono::milliseconds limit);

// dhclient run directly, with the per-interface pid and lease files of Debian's ifupdown
// (/run/dhclient.IFACE.pid, /var/lib/dhcp/dhclient.IFACE.leases). The interface counts as managed by
// DHCP while the pid file names a running dhclient.
class DhclientControl : public DhcpControl {
public:
    struct Paths {
        std::string program = "/usr/sbin/dhclient";
        std::string runDirectory = "/run";
        std::string leaseDirectory = "/var/lib/dhcp";
        std::string procDirectory = "/proc";
    };
    DhclientControl() = default;
    explicit DhclientControl(Paths paths, std::chrono::milliseconds renewLimit = std::chrono::seconds(30))
        : paths_(std::move(paths)), renewLimit_(renewLimit) {}

    bool Release(const std::string& interfaceName) override;
    bool Renew(const std::string& interfaceName) override;

    std::string PidFile(const std::string& interfaceName) const;
    std::string LeaseFile(const std::string& interfaceName) const;
    // A dhclient process named in the interface's pid file is alive.
    bool ManagesInterface(const std::string& interfaceName) const;

private:
    std::vector<std::string> Arguments(const char* mode, const std::string& interfaceName) const;

    Paths paths_;
    std::chrono::milliseconds renewLimit_ = std::chrono::seconds(30);
};
