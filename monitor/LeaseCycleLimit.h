#pragma once

#include <chrono>
#include <mutex>
#include <optional>

// Cycling the DHCP lease drops the computer's connections, so it is done at most once per
// MinimumGap: a router that keeps getting lost would otherwise take the computer off the network on
// every search. One limit serves every probe of the program, because the lease is the computer's.
class LeaseCycleLimit {
public:
    static constexpr std::chrono::milliseconds MinimumGap = std::chrono::minutes(5);

    // True, and a cycle counted from `now`, when none was begun within MinimumGap before it.
    bool TryBegin(std::chrono::milliseconds now) {
        const std::lock_guard<std::mutex> guard(lock_);
        if (last_ && now - *last_ < MinimumGap) {
            return false;
        }
        last_ = now;
        return true;
    }

private:
    std::mutex lock_;
    std::optional<std::chrono::milliseconds> last_;
};
