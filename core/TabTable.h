#pragma once

#include "ui/PageIndex.h"

#include <array>

// What one page shows: S tab and page, H neither, P the page without its tab, G shown in
// gateway mode and hidden otherwise.
enum class TabState : char { S = 'S', H = 'H', P = 'P', G = 'G' };

using TabRow = std::array<TabState, kPageCount>;

// The tray menu items that set the tabs before showing the window.
enum class TrayMenuItem { NetworkOverview, Diagnostics, About, RouterSettings };

// The tabs each tray menu item leaves, by login and by whether the router answers.
TabRow TabsLeftBy(TrayMenuItem item, bool authorized, bool routerReachable);

struct PageSwitches {
    bool tabShown = false;
    bool pageShown = false;
    bool operator==(const PageSwitches&) const = default;
};

PageSwitches SwitchesFor(TabState state, bool gatewayMode);
