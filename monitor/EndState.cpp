/*
 * Decides the window, tray icon, tabs, tray menu and poll timer when a check run ends. Apply reads
 * and clears the first-run flag, then branches on whether the router was reached. After that it
 * always refreshes the Wireless section, the tray menu and the tabs, ends the run-in-progress mark
 * and sets the missed-reply count. TabsWithRouter and TabsWithoutRouter start every page at Keep
 * and set only the pages they name. All work goes through the context's host, model and flags.
 */
#include "monitor/EndState.h"

#include "core/TabTable.h"

namespace {

// Poll interval after a run that reached the router, and after a later run that found the Internet
// down.
constexpr int kPollMs = 5000;
// After a run without router the poll comes back sooner, and with the miss count at its limit,
// so its next tick starts a new search.
constexpr int kSearchAgainMs = 3000;
// Miss count written after a later run without a router, together with the shorter 3000 ms
// interval.
constexpr std::int32_t kMissesForLost = 6;

TabChanges AllKept() {
    TabChanges tabs;
    tabs.fill(TabChange::Keep);
    return tabs;
}

// The page's enum value is the array index, so it must lie between 0 and kPageCount - 1.
void Set(TabChanges& tabs, PageIndex page, TabChange change) {
    tabs[static_cast<std::size_t>(ToInt(page))] = change;
}

TrayChange TrayChangeFor(bool firstRun) {
    return firstRun ? TrayChange::Add : TrayChange::Modify;
}

} // namespace

// When not authorized, each page is hidden if it needs a login and kept as a page without a tab
// otherwise. When authorized, six pages are shown, the three gateway pages are shown only in
// gateway mode, and any other page is kept.
TabChanges TabsWithRouter(bool authorized, bool gatewayMode) {
    TabChanges tabs = AllKept();
    if (!authorized) {
        // The window may stay in sight (a desktop without a tray that cannot minimize it): no
        // settings page is left for it to show before the password gate.
        for (int i = 0; i < kPageCount; ++i) {
            const auto page = static_cast<PageIndex>(i);
            Set(tabs, page, NeedsLogin(page) ? TabChange::Hide : TabChange::PageWithoutTab);
        }
        return tabs;
    }
    for (PageIndex page : {PageIndex::NetworkOverview, PageIndex::Wireless, PageIndex::Administration,
                           PageIndex::AdvancedSettings, PageIndex::Diagnostics, PageIndex::About}) {
        Set(tabs, page, TabChange::Show);
    }
    const TabChange gatewayPages = gatewayMode ? TabChange::Show : TabChange::Hide;
    for (PageIndex page : {PageIndex::NetworkAccessControl, PageIndex::Gaming, PageIndex::RemoteAccess}) {
        Set(tabs, page, gatewayPages);
    }
    return tabs;
}

// Without a router the seven settings pages are hidden. Diagnostics and About stay: with tabs if
// authorized, as pages without tabs otherwise.
TabChanges TabsWithoutRouter(bool authorized) {
    TabChanges tabs = AllKept();
    for (PageIndex page :
         {PageIndex::NetworkOverview, PageIndex::Wireless, PageIndex::NetworkAccessControl, PageIndex::Gaming,
          PageIndex::RemoteAccess, PageIndex::Administration, PageIndex::AdvancedSettings}) {
        Set(tabs, page, TabChange::Hide);
    }
    const TabChange kept = authorized ? TabChange::Show : TabChange::PageWithoutTab;
    Set(tabs, PageIndex::Diagnostics, kept);
    Set(tabs, PageIndex::About, kept);
    return tabs;
}

void EndState::Apply() {
    // Cleared before anything can show the window, so the activation a panel causes starts no run.
    const bool firstRun = c_.flags.session.InitialCheckRunning == 1;
    c_.flags.session.InitialCheckRunning = 0;

    const bool routerFound = c_.model.link.RouterReachable == 1;
    if (routerFound) {
        RouterFound(firstRun);
    } else {
        RouterNotFound(firstRun);
    }
    // Sent on every run, whatever its outcome.
    c_.host.SectionChanged(Section::Wireless);
    TrayMenuAndTabs();

    c_.host.SetRunInProgress(false);
    // A first run without a router changes neither the miss count nor the poll timer here. A later
    // one closes the window to the tray only when the cover is shown, the router-fail panel is
    // not, the window is in sight and the page is neither Diagnostics nor About.
    if (routerFound) {
        c_.flags.MissedReplyCount = 0;
    } else if (!firstRun) {
        const PageIndex page = c_.host.ActivePage();
        if (c_.host.CoverShown() && !c_.host.PanelShown(MonitorPanel::RouterFail) && c_.host.WindowShown() &&
            page != PageIndex::Diagnostics && page != PageIndex::About) {
            c_.host.CloseWindow();
        }
        c_.flags.MissedReplyCount = kMissesForLost;
        c_.host.StartTimer(MonitorTimer::Poll, kSearchAgainMs);
    }
    // Checked after RouterFound, which sets InternetUp to 1 in access-point mode, so an access
    // point never loses the firmware button here.
    if (c_.model.link.InternetUp == 0) {
        c_.host.HideFirmwareButton();
    }
}

void EndState::RouterFound(bool firstRun) {
    c_.SetLinkProblem(0);
    if (c_.model.settings.OperationMode == AccessPointMode) {
        c_.model.link.InternetUp = 1;
    }
    if (c_.model.link.InternetUp == 1) {
        c_.host.SetRootImage(ImageRouterAndInternet);
        if (firstRun) {
            c_.host.HidePanel(MonitorPanel::InitialChecking);
            // When the role check fails, this run neither lays out the full window nor starts the
            // poll.
            if (rule_.CheckAdministratorRole()) {
                c_.host.LayOutFullWindow(std::nullopt);
                c_.host.SetTrayIcon(TrayChange::Add, ImageRouterAndInternet);
                c_.host.StartTimer(MonitorTimer::Poll, kPollMs);
            }
        } else {
            c_.host.SetTrayIcon(TrayChange::Modify, ImageRouterAndInternet);
            rule_.ApplyRoleToButtons();
            c_.host.StartTimer(MonitorTimer::Poll, kPollMs);
        }
        return;
    }
    c_.host.SetRootImage(ImageInternetDown);
    if (firstRun) {
        // A first run with the Internet down shows the window with the 417 by 172 panel and starts
        // no poll; later runs restart the poll at 5000 ms.
        c_.host.LayOutPanel(MonitorPanel::InternetFail, 417, 172);
    } else {
        rule_.ApplyRoleToButtons();
    }
    c_.host.SetTrayIcon(TrayChangeFor(firstRun), ImageInternetDown);
    if (firstRun) {
        c_.host.ShowWindow();
    } else {
        c_.host.StartTimer(MonitorTimer::Poll, kPollMs);
    }
}

// Only the first run lays out the 377 by 164 panel and shows the window; Apply handles the poll.
void EndState::RouterNotFound(bool firstRun) {
    c_.SetLinkProblem(1);
    c_.host.SetRootImage(ImageRouterNotFound);
    if (firstRun) {
        c_.host.LayOutPanel(MonitorPanel::RouterFail, 377, 164);
    }
    c_.host.SetTrayIcon(TrayChangeFor(firstRun), ImageRouterNotFound);
    if (firstRun) {
        c_.host.ShowWindow();
    }
}

void EndState::TrayMenuAndTabs() {
    const bool authorized = c_.flags.session.Authorized == 1;
    if (c_.model.link.RouterReachable == 1) {
        c_.host.SetRouterMenuItems(true);
        c_.host.ApplyTabs(TabsWithRouter(authorized, c_.model.settings.OperationMode == GatewayMode));
    } else {
        c_.host.SetRouterMenuItems(false);
        c_.host.ApplyTabs(TabsWithoutRouter(authorized));
    }
}
