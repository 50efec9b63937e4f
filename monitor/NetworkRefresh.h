#pragma once

#include "monitor/MonitorHost.h"

// The overview's refresh: asks the router again for its status and client list, with the
// periodic poll stopped. It shares the poll's miss count: a refresh without answer leaves the
// count at the poll's limit, so the poll's next tick takes the router-lost path.
class NetworkRefresh {
public:
    static constexpr int FirstStepMs = 10;
    static constexpr int StepMs = 3000;
    // Each step without both answers asks again for what is missing, this many times at most.
    static constexpr std::int32_t MostSends = 5;

    explicit NetworkRefresh(MonitorContext& context) : c_(context) {}

    // The refresh image button.
    void ImageNetworkViewRefreshSelectedClick();
    // One step, on the refresh timer.
    void RefreshTimerTimer();

private:
    void Answered();
    void NoAnswer();
    void Finish();

    MonitorContext& c_;
};
