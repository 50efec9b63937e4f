/*
 * Releases and renews DHCP leases through NetworkManager over the system D-Bus. Every step is a
 * blocking method call or property read made through Call and Property. FindDhcpDevice walks from
 * the interface name to its device and checks that the device is managed, activated and running a
 * connection whose applied IPv4 method is DHCP. Release disconnects the device, waits for it to go
 * down and remembers its connection per interface. Renew re-activates that connection and polls
 * until the new activation has an IPv4 address. Waits poll every limits_.pollStep and give up at
 * their limits.
 */
#include "platform/NetworkManagerDhcp.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <thread>

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kIp4ConfigInterface = QStringLiteral("org.freedesktop.NetworkManager.IP4Config");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// NetworkManager's path for no object: a reply carrying it means nothing was found, and as an
// argument it stands for no object.
const QString kNoObject = QStringLiteral("/");
const QString kDhcpMethod = QStringLiteral("auto");

// NMDeviceState values.
constexpr unsigned kStateDisconnected = 30;
constexpr unsigned kStateActivated = 100;

QString PathOf(const QVariant& value) {
    return value.value<QDBusObjectPath>().path();
}

bool IsObject(const QString& path) {
    return !path.isEmpty() && path != kNoObject;
}

// Reading a D-Bus value as a type it does not have is not safe: check it first.
bool HasSignature(const QVariant& value, const char* signature) {
    return value.canConvert<QDBusArgument>() &&
           value.value<QDBusArgument>().currentSignature() == QLatin1String(signature);
}

// ipv4.method of a connection's settings.
QString Ipv4Method(const QVariant& settings) {
    if (!HasSignature(settings, "a{sa{sv}}")) {
        return {};
    }
    QMap<QString, QVariantMap> sections;
    // The settings are a map of sections, each mapping names to values. A missing section or key
    // gives an empty string, which never matches the DHCP method.
    settings.value<QDBusArgument>() >> sections;
    return sections.value(QStringLiteral("ipv4")).value(QStringLiteral("method")).toString();
}

} // namespace

std::optional<QVariantList> NetworkManagerDhcp::Call(const QString& path, const QString& interface,
                                                     const QString& method, const QVariantList& arguments,
                                                     std::chrono::milliseconds timeout) {
    // While the bus is not connected, every call yields nullopt, so each backend step fails
    // without sending anything.
    if (!bus_.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    // Blocks this thread until the reply arrives or the timeout passes; an error reply or a
    // timeout yields nullopt.
    const QDBusMessage reply = bus_.call(message, QDBus::Block, static_cast<int>(timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return std::nullopt;
    }
    return reply.arguments();
}

std::optional<QVariant> NetworkManagerDhcp::Property(const QString& path, const QString& interface,
                                                     const QString& name) {
    const std::optional<QVariantList> reply =
        Call(path, kPropertiesInterface, QStringLiteral("Get"), {interface, name}, limits_.call);
    if (!reply || reply->isEmpty()) {
        return std::nullopt;
    }
    // Get answers with one variant wrapping the value; it is unwrapped here.
    return reply->front().value<QDBusVariant>().variant();
}

std::optional<QString> NetworkManagerDhcp::DevicePath(const std::string& interfaceName) {
    // An empty name fails before any bus traffic.
    if (interfaceName.empty()) {
        return std::nullopt;
    }
    const std::optional<QVariantList> reply =
        Call(kManagerPath, kManagerInterface, QStringLiteral("GetDeviceByIpIface"),
             {QString::fromStdString(interfaceName)}, limits_.call);
    if (!reply || reply->isEmpty() || !IsObject(PathOf(reply->front()))) {
        return std::nullopt;
    }
    return PathOf(reply->front());
}

std::optional<unsigned> NetworkManagerDhcp::DeviceState(const QString& device) {
    const std::optional<QVariant> state = Property(device, kDeviceInterface, QStringLiteral("State"));
    if (!state || !state->canConvert<unsigned>()) {
        return std::nullopt;
    }
    return state->toUInt();
}

std::optional<NetworkManagerDhcp::DhcpDevice>
NetworkManagerDhcp::FindDhcpDevice(const std::string& interfaceName) {
    const std::optional<QString> device = DevicePath(interfaceName);
    if (!device) {
        return std::nullopt;
    }
    const std::optional<QVariant> managed = Property(*device, kDeviceInterface, QStringLiteral("Managed"));
    // Each check needs the one before it. A device that is unmanaged, not fully activated (state
    // 100), or without an active connection or settings object is not treated as running DHCP
    // here.
    if (!managed || !managed->toBool() || DeviceState(*device) != kStateActivated) {
        return std::nullopt;
    }
    const std::optional<QVariant> active =
        Property(*device, kDeviceInterface, QStringLiteral("ActiveConnection"));
    if (!active || !IsObject(PathOf(*active))) {
        return std::nullopt;
    }
    const std::optional<QVariant> connection =
        Property(PathOf(*active), kActiveInterface, QStringLiteral("Connection"));
    if (!connection || !IsObject(PathOf(*connection))) {
        return std::nullopt;
    }
    // The settings the device runs with now, not the profile as it may have been edited since.
    const std::optional<QVariantList> applied =
        Call(*device, kDeviceInterface, QStringLiteral("GetAppliedConnection"), {QVariant::fromValue(0u)},
             limits_.call);
    // Only the first reply argument, the applied settings, is read.
    if (!applied || applied->isEmpty() || Ipv4Method(applied->front()) != kDhcpMethod) {
        return std::nullopt;
    }
    // The settings path is kept rather than the active connection's, because Activate needs it
    // after the active connection is gone.
    return DhcpDevice{*device, PathOf(*connection)};
}

bool NetworkManagerDhcp::HasIPv4Address(const QString& device) {
    const std::optional<QVariant> config = Property(device, kDeviceInterface, QStringLiteral("Ip4Config"));
    if (!config || !IsObject(PathOf(*config))) {
        return false;
    }
    const std::optional<QVariant> addresses =
        Property(PathOf(*config), kIp4ConfigInterface, QStringLiteral("AddressData"));
    if (!addresses || !HasSignature(*addresses, "aa{sv}")) {
        return false;
    }
    const QDBusArgument list = addresses->value<QDBusArgument>();
    // True when any entry has a non-empty address string; an empty list gives false.
    bool found = false;
    list.beginArray();
    while (!list.atEnd()) {
        QVariantMap address;
        list >> address;
        found = found || !address.value(QStringLiteral("address")).toString().isEmpty();
    }
    list.endArray();
    return found;
}

std::optional<QString> NetworkManagerDhcp::Activate(const QString& connection, const QString& device) {
    // The arguments are the settings connection, the device and no specific object. The reply is
    // the path of the new active connection, which Renew waits for.
    const std::optional<QVariantList> reply =
        Call(kManagerPath, kManagerInterface, QStringLiteral("ActivateConnection"),
             {QVariant::fromValue(QDBusObjectPath(connection)), QVariant::fromValue(QDBusObjectPath(device)),
              QVariant::fromValue(QDBusObjectPath(kNoObject))},
             limits_.call);
    if (!reply || reply->isEmpty() || !IsObject(PathOf(reply->front()))) {
        return std::nullopt;
    }
    return PathOf(reply->front());
}

template <typename Condition>
bool NetworkManagerDhcp::WaitUntil(std::chrono::milliseconds limit, Condition condition,
                                   const StopRequested& stopRequested) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The condition is tested before the deadline, so a condition met at the start or at the
        // last moment still counts.
        if (condition()) {
            return true;
        }
        // An empty stopRequested never ends the wait early.
        if (std::chrono::steady_clock::now() >= deadline || (stopRequested && stopRequested())) {
            return false;
        }
        std::this_thread::sleep_for(limits_.pollStep);
    }
}

bool NetworkManagerDhcp::Manages(const std::string& interfaceName) {
    return FindDhcpDevice(interfaceName).has_value();
}

bool NetworkManagerDhcp::Release(const std::string& interfaceName) {
    // Any earlier record is dropped first, so a failed release leaves nothing for Renew to reuse.
    released_.erase(interfaceName);
    const std::optional<DhcpDevice> found = FindDhcpDevice(interfaceName);
    if (!found || !Call(found->device, kDeviceInterface, QStringLiteral("Disconnect"), {}, limits_.release)) {
        return false;
    }
    // Disconnect only starts the teardown; the device counts as down once its state is
    // disconnected (30) or lower.
    const bool down = WaitUntil(limits_.release, [&] {
        const std::optional<unsigned> state = DeviceState(found->device);
        return state && *state <= kStateDisconnected;
    });
    if (!down) {
        // No renewal follows a failed release: put the connection back rather than leave the
        // interface half torn down.
        Activate(found->connection, found->device);
        return false;
    }
    // The connection is remembered because, after the disconnect, FindDhcpDevice no longer finds
    // an activated device, so Renew could not find the connection on its own.
    released_[interfaceName] = found->connection;
    return true;
}

bool NetworkManagerDhcp::Renew(const std::string& interfaceName, const StopRequested& stopRequested) {
    std::optional<QString> connection;
    if (const auto remembered = released_.find(interfaceName); remembered != released_.end()) {
        connection = remembered->second;
        released_.erase(remembered);
    } else if (const std::optional<DhcpDevice> found = FindDhcpDevice(interfaceName)) {
        connection = found->connection;
    }
    // The device path is looked up again by name, so the device must still exist.
    const std::optional<QString> device = DevicePath(interfaceName);
    if (!connection || !device) {
        return false;
    }
    const std::optional<QString> activation = Activate(*connection, *device);
    if (!activation) {
        return false;
    }
    // Only this activation counts: not a state or an address left over from before it.
    return WaitUntil(
        limits_.renew,
        [&] {
            const std::optional<QVariant> active =
                Property(*device, kDeviceInterface, QStringLiteral("ActiveConnection"));
            // The active connection must be the one this Activate returned, so an earlier
            // activation's state or address does not count.
            return active && PathOf(*active) == *activation && DeviceState(*device) == kStateActivated &&
                   HasIPv4Address(*device);
        },
        stopRequested);
}

void RegisterNetworkManagerDhcp() {
    // Each backend made by this factory talks over Qt's system bus connection; when that bus
    // cannot be reached, Manages answers false for every interface.
    RegisterDhcpBackend([] { return std::make_unique<NetworkManagerDhcp>(QDBusConnection::systemBus()); });
}
