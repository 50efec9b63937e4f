#pragma once

#include "core/PageIndex.h"

#include <array>

// What one page shows: S tab and page, H neither, P the page without its tab, G shown in
// gateway mode and hidden otherwise.
enum class TabState : char { S = 'S', H = 'H', P = 'P', G = 'G' };

using TabRow = std::array<TabState, kPageCount>;

// The settings pages: every page but the overview, Diagnostics and About, which are shown without
// a login. None of them, nor its tab, is shown before the user has passed the password gate.
bool NeedsLogin(PageIndex page);

// The tray menu items that set the tabs before showing the window.
enum class TrayMenuItem { NetworkOverview, Diagnostics, About, RouterSettings };

// The tabs each tray menu item leaves, by login and by whether the router answers. Router Settings
// without a login keeps only the pages that need none: the gate shows the rest once it is passed.
TabRow TabsLeftBy(TrayMenuItem item, bool authorized, bool routerReachable);

struct PageSwitches {
    bool tabShown = false;
    bool pageShown = false;
    bool operator==(const PageSwitches&) const = default;
};

PageSwitches SwitchesFor(TabState state, bool gatewayMode);
