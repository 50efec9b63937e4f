#pragma once

#include "monitor/MonitorHost.h"

// The router names one host its administrator; a copy on any other host only looks. Without an
// address of its own this host is never taken for the administrator.
class AdministratorRule {
public:
    explicit AdministratorRule(MonitorContext& context) : c_(context) {}

    // True when this host is the administrator; otherwise shows the not-administrator panel.
    bool CheckAdministratorRole();
    void BtnNotAdminOKClick();

    // The 30 administrator buttons as the current role allows.
    void ApplyRoleToButtons();

private:
    MonitorContext& c_;
};
