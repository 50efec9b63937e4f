#pragma once

#include "link/SettingsModel.h"

// The pages change the router only on the host that holds its administrator role. Without an
// address of its own this host cannot be the administrator, so the pages stay read-only.
inline bool MayEditRouter(const RouterModel& model) {
    return model.link.HostIP != 0 && model.settings.AdminIP == model.link.HostIP;
}
