#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// Asked now and then while a DHCP layer waits; true ends the wait at once (the program is ending).
using StopRequested = std::function<bool()>;

// Release and renewal of the DHCP lease of one interface, as the adapter probe does it after the
// router answered there. Release fails when the interface is not managed by DHCP, and then leaves
// it as it was; Renew succeeds only when the lease is back and the interface has an IPv4 address
// again. A renewal cut short by `stopRequested` fails, but the interface is never left without its
// DHCP client.
class DhcpControl {
public:
    virtual ~DhcpControl() = default;
    virtual bool Release(const std::string& interfaceName) = 0;
    virtual bool Renew(const std::string& interfaceName, const StopRequested& stopRequested) = 0;
};

// dhclient run directly, with the per-interface pid and lease files of Debian's ifupdown
// (/run/dhclient.IFACE.pid, /var/lib/dhcp/dhclient.IFACE.leases). The interface counts as managed by
// DHCP while the pid file names a running dhclient.
//
// The whole cycle runs in a process of its own that outlives this program: it stops the running
// client (SIGTERM, its end awaited), releases the lease with `dhclient -r`, and then becomes the
// client again in its usual retrying form, so a program killed or stopped at any point, or a DHCP
// server that does not answer, never leaves the computer without its DHCP client. Renew only waits
// for the address to come.
class DhclientControl : public DhcpControl {
public:
    struct Paths {
        std::string program = "/usr/sbin/dhclient";
        std::string runDirectory = "/run";
        std::string leaseDirectory = "/var/lib/dhcp";
        std::string procDirectory = "/proc";
    };
    struct Limits {
        std::chrono::milliseconds stopClient{5000}; // the running client's end after SIGTERM
        std::chrono::milliseconds release{10000};   // dhclient -r
        std::chrono::milliseconds start{5000};      // the client going to the background
        std::chrono::milliseconds renew{30000};     // the address coming back
        std::chrono::milliseconds addressCheck{100};
    };
    DhclientControl() = default;
    explicit DhclientControl(Paths paths);
    DhclientControl(Paths paths, Limits limits);
    ~DhclientControl() override;
    DhclientControl(const DhclientControl&) = delete;
    DhclientControl& operator=(const DhclientControl&) = delete;

    bool Release(const std::string& interfaceName) override;
    bool Renew(const std::string& interfaceName, const StopRequested& stopRequested) override;

    std::string PidFile(const std::string& interfaceName) const;
    std::string LeaseFile(const std::string& interfaceName) const;
    // A dhclient process named in the interface's pid file is alive.
    bool ManagesInterface(const std::string& interfaceName) const;

private:
    std::optional<pid_t> RunningClient(const std::string& interfaceName) const;
    std::vector<std::string> Arguments(const char* mode, const std::string& interfaceName) const;
    // The cycle process, once it has become the client and gone to the background; true when it did.
    bool ReapCycle();

    Paths paths_;
    Limits limits_{};
    pid_t cycle_ = -1; // the cycle process of the last Release, until reaped
    std::string cycleInterface_;
};
