#include "monitor/CheckChain.h"

#include <array>

namespace {

// The replies a run waits for; the Internet status is one, the reserved addresses are not.
constexpr std::array<std::uint8_t, 9> kRunReplies{
    ReplyStatus,       ReplyClients,        ReplyWireless,     ReplyMACAccess, ReplyParentalControl,
    ReplyParentalURLs, ReplyPortForwarding, ReplyRemoteAccess, ReplyInternet};

// Each query of a run and the replies that must be in for it not to be sent again. The parental
// rules are asked for again while their URL lists are missing: the listener asks for those only
// after the rules came.
struct RunQuery {
    CommandCode code;
    std::array<std::uint8_t, 2> replies;
};
constexpr std::array<RunQuery, 8> kRunQueries{{
    {CmdQueryStatus, {ReplyStatus, ReplyStatus}},
    {CmdQueryClients, {ReplyClients, ReplyClients}},
    {CmdQueryWireless, {ReplyWireless, ReplyWireless}},
    {CmdQueryMACAccess, {ReplyMACAccess, ReplyMACAccess}},
    {CmdQueryParentalControl, {ReplyParentalControl, ReplyParentalURLs}},
    {CmdQueryPortForwarding, {ReplyPortForwarding, ReplyPortForwarding}},
    {CmdQueryRemoteAccess, {ReplyRemoteAccess, ReplyRemoteAccess}},
    {CmdQueryInternet, {ReplyInternet, ReplyInternet}},
}};

constexpr int kPhasePeriodMs = 500;
constexpr int kQueryTickMs = 11;
constexpr int kPhaseMaximum = 100;
constexpr int kPhaseStep = 50;
constexpr int kPassWidth = 461;
constexpr int kFailWidth = 311;

bool ReplyIn(const LinkState& link, std::uint8_t code) {
    const std::uint8_t* flag = link.receivedFlagOf(code);
    return flag != nullptr && *flag == 1;
}

} // namespace

void CheckChain::BtnStartDiagnosticsClick() {
    ++generation_;
    // The old listener goes first, with its replies still on their way; then the model is
    // emptied; then the flags, so nothing of the old run can mark the new one's data as in.
    c_.host.StopListener();
    c_.host.ClearModelSections();

    LinkState& link = c_.model.link;
    link.AdapterIndex = -1;
    link.RouterReachable = 0;
    QueryRoundCount = 0;
    AllRepliesReceived = 0;
    ReceiveThreadStarted = 0;
    ResetReplyFlags();
    link.ReplyGuard = DisarmedGuards(); // what arrives before this run's queries is not an answer
    link.InternetUp = 0;

    // A run also ends a refresh of the overview that is under way.
    for (MonitorTimer timer : {MonitorTimer::Poll, MonitorTimer::QueryRounds, MonitorTimer::ListenerSettle,
                               MonitorTimer::WiredPhase, MonitorTimer::WirelessPhase,
                               MonitorTimer::FirmwareCheck, MonitorTimer::Refresh}) {
        c_.host.StopTimer(timer);
    }
    c_.host.SetPageControlEnabled(true);
    c_.host.SetWaitCursor(false);
    wiredPosition_ = 0;
    wirelessPosition_ = 0;
    c_.host.StartTimer(MonitorTimer::QueryRounds, kQueryTickMs);

    c_.host.HideConnectivityResults();
    c_.host.ShowRouterPanel();
    progressWidth_ = c_.host.Scaled(ProgressStartWidth);
    c_.host.SetProgressWidth(progressWidth_);
    c_.host.ShowProgressLabel();
    c_.host.SetRunInProgress(true);

    // The start-up check and a run after a lost router keep the results covered; a run the user
    // started shows them.
    if (c_.flags.CoverOnNextCheck == 1) {
        c_.host.SetCoverShown(true);
        c_.flags.CoverOnNextCheck = 0;
    } else {
        c_.host.SetCoverShown(false);
    }
    c_.host.RepaintWindow();

    ProbeConditions conditions;
    conditions.initialCheckRunning = c_.flags.session.InitialCheckRunning == 1;
    conditions.linkProblem = c_.model.link.LinkProblem == 1;
    c_.host.StartProbe(generation_, conditions);
}

void CheckChain::ProbeFinished(const ProbeResult& result) {
    ApplyProbeResult(result, generation_, c_.model);
}

void CheckChain::InternetConnectivityCheckingTimerTimer() {
    if (progressWidth_ < c_.host.Scaled(ProgressFullWidth)) {
        c_.host.SetProgressWidth(++progressWidth_);
        return;
    }
    if (AllRepliesReceived == 1 || QueryRoundCount >= MaxQueryRounds) {
        EndQueryRounds();
        return;
    }
    // A query round.
    progressWidth_ = c_.host.Scaled(ProgressStartWidth);
    c_.host.SetProgressWidth(progressWidth_);
    ++QueryRoundCount;
    if (c_.model.link.AdapterIndex < 0) {
        return;
    }
    if (ReceiveThreadStarted == 0) {
        ReceiveThreadStarted = 1;
        c_.host.StartListener();
        // The rounds pause while the listener sets up its socket, without holding up the window.
        c_.host.StopTimer(MonitorTimer::QueryRounds);
        c_.host.StartTimer(MonitorTimer::ListenerSettle, ListenerSettleMs);
        return;
    }
    SendMissingQueries();
}

void CheckChain::ListenerSettled() {
    c_.host.StopTimer(MonitorTimer::ListenerSettle);
    SendMissingQueries();
    c_.host.StartTimer(MonitorTimer::QueryRounds, kQueryTickMs);
}

void CheckChain::SendMissingQueries() {
    const LinkState& link = c_.model.link;
    bool allIn = true;
    for (std::uint8_t code : kRunReplies) {
        allIn = allIn && ReplyIn(link, code);
    }
    if (allIn) {
        AllRepliesReceived = 1;
        QueryRoundCount = 0;
        return;
    }
    for (const RunQuery& query : kRunQueries) {
        if (!ReplyIn(link, query.replies[0]) || !ReplyIn(link, query.replies[1])) {
            c_.host.SendRouterCommand(query.code);
        }
    }
}

void CheckChain::ResetReplyFlags() {
    for (std::uint8_t code : kRunReplies) {
        *c_.model.link.receivedFlagOf(code) = 0;
    }
}

void CheckChain::EndQueryRounds() {
    c_.host.StopTimer(MonitorTimer::QueryRounds);
    QueryRoundCount = 0;
    ReceiveThreadStarted = 0;
    ResetReplyFlags();

    const bool allIn = AllRepliesReceived == 1;
    c_.model.link.RouterReachable = allIn ? 1 : 0;
    ConnectivityResult result = ConnectivityResult::RouterFail;
    if (allIn && c_.model.link.InternetUp == 1) {
        result = ConnectivityResult::Pass;
    } else if (allIn) {
        result = ConnectivityResult::InternetFail;
    }
    progressWidth_ = c_.host.Scaled(result == ConnectivityResult::Pass ? kPassWidth : kFailWidth);
    c_.host.SetProgressWidth(progressWidth_);
    c_.host.ShowConnectivityResult(result);

    c_.host.FillHostList(HostList::Wired);
    if (allIn) {
        c_.host.ShowHostList(HostList::Wired);
    }
    wiredPosition_ = 0;
    c_.host.StartTimer(MonitorTimer::WiredPhase, kPhasePeriodMs);
}

bool CheckChain::PhaseTickDue(int& position) {
    if (position < kPhaseMaximum) {
        position += kPhaseStep;
        return false;
    }
    position = 0;
    return true;
}

void CheckChain::LANConnectivityCheckTimerTimer() {
    if (!PhaseTickDue(wiredPosition_)) {
        return;
    }
    c_.host.StopTimer(MonitorTimer::WiredPhase);
    c_.host.MarkHostRowsOK(HostList::Wired);
    c_.host.FillHostList(HostList::Wireless);
    if (c_.host.HostListShown(HostList::Wired)) {
        c_.host.ShowHostList(HostList::Wireless);
    }
    wirelessPosition_ = 0;
    c_.host.StartTimer(MonitorTimer::WirelessPhase, kPhasePeriodMs);
}

void CheckChain::WirelessConnectivityCheckTimerTimer() {
    if (!PhaseTickDue(wirelessPosition_)) {
        return;
    }
    c_.host.StopTimer(MonitorTimer::WirelessPhase);
    c_.host.MarkHostRowsOK(HostList::Wireless);
    endState_.Apply();
}
