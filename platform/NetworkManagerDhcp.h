#pragma once

#include "platform/DhcpControlSelector.h"

#include <QDBusConnection>
#include <QString>
#include <QVariant>

#include <chrono>
#include <map>
#include <optional>

// DHCP of an interface that NetworkManager runs, over its D-Bus interface. The interface counts as
// managed while NetworkManager has it activated with a connection whose IPv4 method is "auto".
//
// Release disconnects the device: NetworkManager then stops its DHCP client and takes the address
// away, and the connection profile itself stays untouched. Renew activates the same connection on
// the device again, which starts DHCP afresh. Re-applying the connection with IPv4 turned off would
// also give up the lease, but would have to put back a copy of the settings we read; activation
// needs nothing but the connection's path.
class NetworkManagerDhcp final : public DhcpBackend {
public:
    struct Limits {
        std::chrono::milliseconds call{5000};     // any one D-Bus call
        std::chrono::milliseconds release{10000}; // until the device is down
        std::chrono::milliseconds renew{30000};   // until it is up again with an IPv4 address
        std::chrono::milliseconds pollStep{200};
    };

    // `bus` is the system bus in the program; tests hand in a private one.
    explicit NetworkManagerDhcp(QDBusConnection bus) : NetworkManagerDhcp(std::move(bus), Limits{}) {}
    NetworkManagerDhcp(QDBusConnection bus, Limits limits) : bus_(std::move(bus)), limits_(limits) {}

    bool Manages(const std::string& interfaceName) override;
    bool Release(const std::string& interfaceName) override;
    bool Renew(const std::string& interfaceName, const StopRequested& stopRequested) override;

private:
    struct DhcpDevice {
        QString device;     // object path of the device
        QString connection; // object path of the connection profile active on it
    };

    std::optional<DhcpDevice> FindDhcpDevice(const std::string& interfaceName);
    std::optional<QString> DevicePath(const std::string& interfaceName);
    std::optional<QVariantList> Call(const QString& path, const QString& interface, const QString& method,
                                     const QVariantList& arguments, std::chrono::milliseconds timeout);
    std::optional<QVariant> Property(const QString& path, const QString& interface, const QString& name);
    std::optional<unsigned> DeviceState(const QString& device);
    bool HasIPv4Address(const QString& device);
    // The new active connection's path.
    std::optional<QString> Activate(const QString& connection, const QString& device);
    template <typename Condition>
    bool WaitUntil(std::chrono::milliseconds limit, Condition condition,
                   const StopRequested& stopRequested = {});

    QDBusConnection bus_;
    Limits limits_;
    // Connection that Release took down, per interface, for Renew to bring back.
    std::map<std::string, QString> released_;
};

// Lets the adapter probe reach NetworkManager on the system bus before it falls back to dhclient.
void RegisterNetworkManagerDhcp();
