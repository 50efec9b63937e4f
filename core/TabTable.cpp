/*
 * Decides which main-window pages and tabs a tray menu item leaves, as one TabState per page, and
 * turns a state into tab and page switches.
 */
#include "core/TabTable.h"

namespace {

using enum TabState;

constexpr TabRow kAllSettings = {S, S, G, G, G, S, S, S, S};
constexpr TabRow kDiagnosticsAndAbout = {H, H, H, H, H, H, S, H, S};
constexpr TabRow kBeforeLogin = {P, H, H, H, H, H, P, H, P};

constexpr TabRow OnlyPageKept(PageIndex page) {
    // Every page is hidden except the one the tray item opens, which is shown without its tab.
    TabRow row{H, H, H, H, H, H, H, H, H};
    row[static_cast<std::size_t>(ToInt(page))] = P;
    return row;
}

} // namespace

bool NeedsLogin(PageIndex page) {
    return page != PageIndex::NetworkOverview && page != PageIndex::Diagnostics && page != PageIndex::About;
}

TabRow TabsLeftBy(TrayMenuItem item, bool authorized, bool routerReachable) {
    if (item == TrayMenuItem::RouterSettings) {
        if (!routerReachable) {
            return kDiagnosticsAndAbout;
        }
        return authorized ? kAllSettings : kBeforeLogin;
    }
    // Without a login the item opens just its own page; About also covers any item not listed.
    if (!authorized) {
        switch (item) {
        case TrayMenuItem::NetworkOverview:
            return OnlyPageKept(PageIndex::NetworkOverview);
        case TrayMenuItem::Diagnostics:
            return OnlyPageKept(PageIndex::Diagnostics);
        default:
            return OnlyPageKept(PageIndex::About);
        }
    }
    if (routerReachable) {
        return kAllSettings;
    }
    // The overview stays reachable without the router; Diagnostics and About keep About.
    if (item == TrayMenuItem::NetworkOverview) {
        return {S, H, H, H, H, H, S, H, H};
    }
    return kDiagnosticsAndAbout;
}

PageSwitches SwitchesFor(TabState state, bool gatewayMode) {
    switch (state) {
    case S:
        return {true, true};
    case P:
        return {false, true};
    case G:
        return {gatewayMode, gatewayMode};
    case H:
        // H breaks out rather than returning, so H and any value outside the four states end at
        // the final {false, false}.
        break;
    }
    return {false, false};
}
