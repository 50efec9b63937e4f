/*
 * Runs the overview's refresh as a timer loop: the click stops the periodic poll, clears the
 * status and client reply flags and the shown lists, and starts the refresh timer. Each tick
 * either finishes through Answered once the router is reachable and a status reply is in, asks
 * again for what is missing, or gives up through NoAnswer. Both endings restart the poll through
 * Finish.
 */
#include "monitor/NetworkRefresh.h"

#include "monitor/EndState.h"
#include "monitor/PeriodicPoll.h"

namespace {

// Gives the received flag of a reply code as a writable reference, so callers test and clear it in
// place.
std::uint8_t& Flag(LinkState& link, std::uint8_t code) {
    return *link.receivedFlagOf(code);
}

// Every tab keeps its state except the network overview, which gets `change`.
TabChanges OnlyOverview(TabChange change) {
    TabChanges tabs;
    tabs.fill(TabChange::Keep);
    tabs[static_cast<std::size_t>(ToInt(PageIndex::NetworkOverview))] = change;
    return tabs;
}

} // namespace

void NetworkRefresh::ImageNetworkViewRefreshSelectedClick() {
    c_.host.StopTimer(MonitorTimer::Poll);
    c_.host.SetWaitCursor(true);
    c_.host.SetPageControlEnabled(false);

    LinkState& link = c_.model.link;
    Flag(link, ReplyStatus) = 0;
    Flag(link, ReplyClients) = 0;
    c_.host.ClearNetworkTree(); // shows the router panel
    EmptyClientTable(c_.model);
    c_.host.RepaintWindow();

    c_.flags.MissedReplyCount = 0;
    link.RouterReachable = 0;
    c_.host.StartTimer(MonitorTimer::Refresh, FirstStepMs);
}

void NetworkRefresh::RefreshTimerTimer() {
    // Re-armed before anything else, so the steps keep coming until Answered or NoAnswer stops the
    // timer.
    c_.host.StartTimer(MonitorTimer::Refresh, StepMs);
    LinkState& link = c_.model.link;
    if (link.RouterReachable != 0 && Flag(link, ReplyStatus) != 0) {
        Answered();
        return;
    }
    // With MostSends 5, ticks one to five send, and a sixth tick that still lacks an answer gives
    // up. That is about 15 s after the click: 10 ms, then five steps of 3000 ms.
    if (c_.flags.MissedReplyCount < MostSends) {
        ++c_.flags.MissedReplyCount;
        if (Flag(link, ReplyStatus) == 0) {
            c_.host.SendRouterCommand(CmdQueryStatus);
        }
        if (link.RouterReachable == 0) {
            c_.host.SendRouterCommand(CmdQueryClients);
        }
        return;
    }
    NoAnswer();
}

void NetworkRefresh::Answered() {
    c_.flags.MissedReplyCount = 0;
    c_.host.StopTimer(MonitorTimer::Refresh);
    c_.SetLinkProblem(0);
    Flag(c_.model.link, ReplyStatus) = 0;
    c_.host.ApplyTabs(
        TabsWithRouter(c_.flags.session.Authorized == 1, c_.model.settings.OperationMode == GatewayMode));
    c_.host.SelectPage(PageIndex::NetworkOverview);
    c_.host.SetPageControlEnabled(true);
    Finish();
}

void NetworkRefresh::NoAnswer() {
    LinkState& link = c_.model.link;
    link.RouterReachable = 0;
    Flag(link, ReplyStatus) = 0;
    c_.host.StopTimer(MonitorTimer::Refresh);
    c_.SetLinkProblem(1);
    c_.host.SetRouterMenuItems(false);
    // The overview stays the shown page until the Diagnostics page has taken over.
    TabChanges tabs = TabsWithoutRouter(c_.flags.session.Authorized == 1);
    tabs[static_cast<std::size_t>(ToInt(PageIndex::NetworkOverview))] = TabChange::Keep;
    c_.host.ApplyTabs(tabs);
    c_.host.ClearRouterLabels();
    c_.host.SetTrayIcon(TrayChange::Modify, ImageRouterNotFound);
    c_.host.ShowRefreshFailure();
    c_.host.SelectPage(PageIndex::Diagnostics);
    c_.host.ApplyTabs(OnlyOverview(TabChange::Hide));
    c_.host.SetPageControlEnabled(true);
    // Because the count is at the poll's limit, the poll's first tick after Finish goes straight
    // to HandleRouterLost.
    c_.flags.MissedReplyCount = PeriodicPoll::MissesForLost;
    Finish();
}

void NetworkRefresh::Finish() {
    c_.host.StartTimer(MonitorTimer::Poll, PeriodicPoll::IntervalMs);
    c_.host.SetWaitCursor(false);
}
