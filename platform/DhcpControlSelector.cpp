/*
 * Picks which DHCP backend acts on an interface and builds the system's DhcpControl from the
 * backends. Factories registered at start-up are kept in a mutex-guarded registry.
 * SystemDhcpControl calls each factory once, keeps the backends they make, and appends the
 * dhclient backend last, so a registered network manager that claims an interface wins over
 * dhclient. ChoosingDhcpControl then asks the backends in that order and remembers, per interface,
 * which one released it, so that the following Renew reaches the same backend.
 */
#include "platform/DhcpControlSelector.h"

#include <mutex>

namespace {

// Lets DhclientControl take part in the backend choice; every call is forwarded to it unchanged.
class DhclientBackend final : public DhcpBackend {
public:
    bool Manages(const std::string& interfaceName) override {
        return dhclient_.ManagesInterface(interfaceName);
    }
    bool Release(const std::string& interfaceName) override { return dhclient_.Release(interfaceName); }
    bool Renew(const std::string& interfaceName, const StopRequested& stopRequested) override {
        return dhclient_.Renew(interfaceName, stopRequested);
    }

private:
    DhclientControl dhclient_;
};

// Written at start-up on the user-interface thread, read whenever a probe is set up.
struct Registry {
    std::mutex lock;
    std::vector<DhcpBackendFactory> factories;
};

// The registry is a function-local static, so it already exists when the first RegisterDhcpBackend
// call reaches it.
Registry& Backends() {
    static Registry registry;
    return registry;
}

} // namespace

// The first backend in list order whose Manages answers true wins, even when a later one would
// also claim the interface.
DhcpBackend* ChoosingDhcpControl::ManagerOf(const std::string& interfaceName) {
    for (const std::unique_ptr<DhcpBackend>& backend : backends_) {
        if (backend->Manages(interfaceName)) {
            return backend.get();
        }
    }
    return nullptr;
}

bool ChoosingDhcpControl::Release(const std::string& interfaceName) {
    // Any earlier record is dropped first, so a failed release leaves no stale manager for Renew
    // to reach.
    released_.erase(interfaceName);
    DhcpBackend* manager = ManagerOf(interfaceName);
    // Only the manager that owns the interface may act on it: no other one is tried when it fails.
    if (manager == nullptr || !manager->Release(interfaceName)) {
        return false;
    }
    released_[interfaceName] = manager;
    return true;
}

bool ChoosingDhcpControl::Renew(const std::string& interfaceName, const StopRequested& stopRequested) {
    DhcpBackend* manager = nullptr;
    // A record is used once and then removed. Without one (for example a Renew with no Release
    // before it), the interface's current manager is asked.
    if (const auto found = released_.find(interfaceName); found != released_.end()) {
        manager = found->second;
        released_.erase(found);
    } else {
        manager = ManagerOf(interfaceName);
    }
    return manager != nullptr && manager->Renew(interfaceName, stopRequested);
}

void RegisterDhcpBackend(DhcpBackendFactory factory) {
    Registry& registry = Backends();
    const std::lock_guard<std::mutex> guard(registry.lock);
    registry.factories.push_back(std::move(factory));
}

std::unique_ptr<DhcpControl> SystemDhcpControl() {
    // The factories are copied under the lock and called outside it, so a factory that is slow, or
    // that itself calls RegisterDhcpBackend, neither holds the lock nor deadlocks on it.
    std::vector<DhcpBackendFactory> factories;
    {
        Registry& registry = Backends();
        const std::lock_guard<std::mutex> guard(registry.lock);
        factories = registry.factories;
    }
    std::vector<std::unique_ptr<DhcpBackend>> backends;
    for (const DhcpBackendFactory& factory : factories) {
        if (std::unique_ptr<DhcpBackend> backend = factory()) {
            backends.push_back(std::move(backend));
        }
    }
    backends.push_back(std::make_unique<DhclientBackend>());
    return std::make_unique<ChoosingDhcpControl>(std::move(backends));
}
