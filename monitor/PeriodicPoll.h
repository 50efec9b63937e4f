#pragma once

#include "monitor/AdministratorRule.h"
#include "monitor/CheckChain.h"
#include "monitor/MonitorHost.h"
#include "ui/PageServices.h"

// Once the start-up check is over, the poll keeps the tray icon true to the router: a send phase
// (status query, and the Internet status while it is down) alternates with a check phase. Six
// check phases without a status reply declare the router lost and start a new check run. The two
// failure panels' OK buttons live here too, since they hand over to the poll.
class PeriodicPoll {
public:
    static constexpr int IntervalMs = kStatusPollIntervalMs;
    static constexpr std::int32_t MissesForLost = 6;

    PeriodicPoll(MonitorContext& context, CheckChain& chain, AdministratorRule& rule)
        : c_(context), chain_(chain), rule_(rule) {}

    void PeriodicNetworkCheckingTimerTimer();
    void HandleRouterLost();
    void BtnInternetFailOKClick();
    void BtnRouterFailOKClick();

private:
    void SendPhase();
    void CheckPhase();

    MonitorContext& c_;
    CheckChain& chain_;
    AdministratorRule& rule_;
};
