#pragma once

#include "monitor/AdministratorRule.h"
#include "monitor/MonitorHost.h"

// The tabs a check run's end state leaves.
TabChanges TabsWithRouter(bool authorized, bool gatewayMode);
TabChanges TabsWithoutRouter(bool authorized);

// What the user sees when a check run is over: tray icon, window or panel, tabs, tray menu, and
// the periodic poll. The start-up check (the first run) lays out the window and may leave a
// panel; a later run only updates the icon, the buttons and the tabs.
class EndState {
public:
    EndState(MonitorContext& context, AdministratorRule& rule) : c_(context), rule_(rule) {}

    void Apply();

private:
    void RouterFound(bool firstRun);
    void RouterNotFound(bool firstRun);
    void TrayMenuAndTabs();

    MonitorContext& c_;
    AdministratorRule& rule_;
};
