// The connection monitor's logic on a recording main window: check runs driven tick by tick
// against a scripted router, the end state table, the periodic poll and the administrator rule.
#include "monitor/AdministratorRule.h"
#include "monitor/CheckChain.h"
#include "monitor/EndState.h"
#include "monitor/NetworkRefresh.h"
#include "monitor/PeriodicPoll.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

constexpr NetworkAddress kHost = 0x6402000a;  // 10.0.2.100
constexpr NetworkAddress kOther = 0x6502000a; // 10.0.2.101

// One call to SetTrayIcon, compared field by field through the defaulted equality.
struct TrayCall {
    TrayChange change;
    int image;
    bool operator==(const TrayCall&) const = default;
};

// A router answering the queries at once (as far as the flags tell) unless told to drop a reply.
struct ScriptedRouter {
    // When false, no query sets a received flag, as with a router that never replies.
    bool answers = true;
    // Looked up with the sent command code, and for the parental query also with
    // ReplyParentalURLs; the cases below fill it with reply codes.
    std::set<std::uint8_t> dropped;
    // Copied into link.InternetUp whenever the Internet query is answered.
    bool internetUp = true;
    // Written to settings.AdminIP whenever the status query is answered.
    NetworkAddress admin = kHost;
};

// A MonitorHost that draws nothing: it records timers, probes, sent commands, panels, tray calls,
// tabs and events, and answers each command at once from the ScriptedRouter.
class RecordingHost : public MonitorHost {
public:
    explicit RecordingHost(RouterModel& model) : model_(&model) {}

    // No scaling, so widths and panel sizes compare as plain numbers.
    int Scaled(int size) const override { return size; }
    void StartTimer(MonitorTimer timer, int intervalMs) override {
        running.insert(timer);
        interval[timer] = intervalMs;
    }
    // Resuming only marks the timer running again, so it keeps the interval of its last start.
    void ResumeTimer(MonitorTimer timer) override { running.insert(timer); }
    void StopTimer(MonitorTimer timer) override { running.erase(timer); }
    bool Running(MonitorTimer timer) const { return running.count(timer) == 1; }

    // A probe only records its generation and conditions; the tests hand results back themselves
    // through ProbeFinds or ProbeFinished.
    void StartProbe(std::uint64_t generation, ProbeConditions conditions) override {
        probes.push_back(generation);
        probeConditions.push_back(conditions);
    }
    void StartListener() override { events.push_back("listener started"); }
    void StopListener() override { events.push_back("listener stopped"); }
    // Every command is recorded first, even one that goes unanswered; unless its reply is dropped,
    // the command's received flag is set at once, and the Internet, status and client queries also
    // write the data their reply would carry.
    void SendRouterCommand(CommandCode code) override {
        sent.push_back(code);
        LinkState& link = model_->link;
        if (!router.answers || router.dropped.count(code) == 1) {
            return;
        }
        *link.receivedFlagOf(code) = 1;
        // The parental query also marks the URL list as received unless that reply is dropped, so
        // dropping only ReplyParentalURLs still leaves the parental-control reply marked.
        if (code == CmdQueryParentalControl && router.dropped.count(ReplyParentalURLs) == 0) {
            *link.receivedFlagOf(ReplyParentalURLs) = 1; // the listener's follow-up
        }
        if (code == CmdQueryInternet) {
            link.InternetUp = router.internetUp ? 1 : 0;
        }
        if (code == CmdQueryStatus) {
            model_->settings.AdminIP = router.admin;
        }
        // Only an answered client query makes the router reachable, so a silent router leaves
        // RouterReachable at 0.
        if (code == CmdQueryClients) {
            link.RouterReachable = 1;
        }
    }

    // Only the client table is cleared, the part of the model the tests read after a clear.
    void ClearModelSections() override {
        events.push_back("model cleared");
        model_->clients.fill(ClientRecord{});
    }
    void SectionChanged(Section section) override { sections.push_back(section); }
    void ShowRouterPanel() override {}
    void ClearNetworkTree() override { events.push_back("tree cleared"); }
    void ClearRouterLabels() override { events.push_back("router labels cleared"); }
    void SetRootImage(int image) override { rootImage = image; }
    void SetAdministratorButtons(bool enabled) override { adminButtons = enabled; }
    void HideFirmwareButton() override { firmwareButtonHidden = true; }

    void HideConnectivityResults() override { result.reset(); }
    void SetProgressWidth(int width) override { progressWidth = width; }
    void ShowProgressLabel() override {}
    void ShowConnectivityResult(ConnectivityResult shown) override { result = shown; }
    // Rows are slot indices of present clients ('1') of the list's medium, in slot order: wired
    // clients in slots 3 and 7 and an absent one in slot 9 give rows 3 and 7.
    void FillHostList(HostList list) override {
        auto& rows = list == HostList::Wired ? wiredRows : wirelessRows;
        rows.clear();
        const int media = list == HostList::Wired ? MediaWired : MediaWireless;
        for (std::size_t slot = 0; slot < model_->clients.size(); ++slot) {
            if (model_->clients[slot].Media == media && model_->clients[slot].Present == '1') {
                rows.push_back(static_cast<int>(slot));
            }
        }
    }
    void ShowHostList(HostList list) override { listShown.insert(list); }
    bool HostListShown(HostList list) const override { return listShown.count(list) == 1; }
    void MarkHostRowsOK(HostList list) override { rowsOK.push_back(list); }
    // Clearing the results also hides both host lists.
    void ClearDiagnosticsResults() override {
        events.push_back("diagnostics cleared");
        listShown.clear();
    }
    void SetRunInProgress(bool running) override { runInProgress = running; }
    void SetCoverShown(bool shown) override { cover = shown; }
    bool CoverShown() const override { return cover; }
    void RepaintWindow() override {}
    void SetWaitCursor(bool shown) override { waitCursor = shown; }
    void SetPageControlEnabled(bool enabled) override { pageControlEnabled = enabled; }
    void ShowRefreshFailure() override { events.push_back("refresh failure shown"); }

    void SetTrayIcon(TrayChange change, int image) override { tray.push_back({change, image}); }
    // The full layout drops the panel shown so far and marks the window hidden; tests read the
    // layout string to tell which path ran.
    void LayOutFullWindow(std::optional<MonitorPanel> shownSoFar) override {
        if (shownSoFar) {
            panels.erase(*shownSoFar);
        }
        layout = "full";
        windowShown = false;
    }
    // A panel replaces the start-up checking panel and sets the layout to its size, as "449x260"
    // for the not-administrator panel.
    void LayOutPanel(MonitorPanel panel, int width, int height) override {
        panels.erase(MonitorPanel::InitialChecking);
        panels.insert(panel);
        layout = std::to_string(width) + "x" + std::to_string(height);
        windowShown = false;
    }
    void HidePanel(MonitorPanel panel) override { panels.erase(panel); }
    bool PanelShown(MonitorPanel panel) const override { return panels.count(panel) == 1; }
    void SetAdminAddressText(const std::string& dotted) override { adminText = dotted; }
    void ShowWindow() override { windowShown = true; }
    void HideWindow() override { windowShown = false; }
    void CloseWindow() override {
        events.push_back("window closed");
        windowShown = false;
    }
    bool WindowShown() const override { return windowShown; }
    PageIndex ActivePage() const override { return page; }
    void SelectPage(PageIndex selected) override { page = selected; }
    // Keeps the latest set and every set in order, for tests that compare successive tab changes.
    void ApplyTabs(const TabChanges& changes) override {
        tabs = changes;
        tabHistory.push_back(changes);
    }
    void SetRouterMenuItems(bool enabled) override { routerMenuItems = enabled; }
    bool PasswordGateShown() const override { return gateShown; }
    void CancelPasswordGate() override { gateShown = false; }
    void NotifyRouterLost() override { events.push_back("router lost"); }

    ScriptedRouter router;
    std::set<MonitorTimer> running;
    std::map<MonitorTimer, int> interval;
    std::vector<std::uint64_t> probes;
    std::vector<ProbeConditions> probeConditions;
    std::vector<std::string> events;
    std::vector<CommandCode> sent;
    std::vector<Section> sections;
    std::vector<int> wiredRows, wirelessRows;
    std::set<HostList> listShown;
    std::vector<HostList> rowsOK;
    std::optional<ConnectivityResult> result;
    std::vector<TrayCall> tray;
    // Starts with the checking panel shown, as at program start.
    std::set<MonitorPanel> panels{MonitorPanel::InitialChecking};
    std::optional<TabChanges> tabs;
    std::vector<TabChanges> tabHistory;
    // "startup" until a layout call; Later sets "unchanged" so a later run that lays nothing out
    // can be told apart.
    std::string layout = "startup";
    std::string adminText;
    PageIndex page = PageIndex::NetworkOverview;
    int rootImage = -1;
    int progressWidth = 0;
    // Starts true, so a run has to turn the administrator buttons off to be seen doing it.
    bool adminButtons = true;
    bool firmwareButtonHidden = false;
    bool runInProgress = false;
    bool cover = false;
    bool windowShown = false;
    bool gateShown = false;
    bool routerMenuItems = true;
    bool waitCursor = false;
    bool pageControlEnabled = true;

private:
    RouterModel* model_;
};

// The eight queries of a round, in the order the chain is expected to send them.
const std::vector<CommandCode> kAllQueries{
    CmdQueryStatus,          CmdQueryClients,        CmdQueryWireless,     CmdQueryMACAccess,
    CmdQueryParentalControl, CmdQueryPortForwarding, CmdQueryRemoteAccess, CmdQueryInternet};
// One sweep of the query rounds: the ticks from the progress start width (150 in the tests below)
// to the full width.
constexpr int kSweepTicks = CheckChain::ProgressFullWidth - CheckChain::ProgressStartWidth;

class Monitor : public ::testing::Test {
protected:
    // Each test begins as the start-up check: initial check running, its results to be covered and
    // periodicSendPhase set.
    Monitor() {
        model.link.HostIP = kHost;
        model.settings.OperationMode = GatewayMode;
        initialCheckRunning = 1;
        coverOnNextCheck = 1;
        periodicSendPhase = 1;
    }

    // The probe of the latest run reports the router on adapter 0.
    void ProbeFinds(bool found = true) {
        // The generation comes from the latest probe, so the result belongs to the current run;
        // when not found the result carries only the host address and no answer.
        ProbeResult result;
        result.generation = host.probes.back();
        result.hostIP = kHost;
        if (found) {
            result.answer = DiscoverAnswer{GatewayMode, {}, {10, 0, 2, 1}};
            result.adapterIndex = 0;
            result.routerReachable = true;
        }
        // Delivered by hand, as the probe itself never runs in these tests.
        chain.ProbeFinished(result);
    }

    void Tick(MonitorTimer timer) {
        switch (timer) {
        case MonitorTimer::QueryRounds:
            chain.InternetConnectivityCheckingTimerTimer();
            break;
        case MonitorTimer::ListenerSettle:
            chain.ListenerSettled();
            break;
        case MonitorTimer::WiredPhase:
            chain.LANConnectivityCheckTimerTimer();
            break;
        case MonitorTimer::WirelessPhase:
            chain.WirelessConnectivityCheckTimerTimer();
            break;
        case MonitorTimer::Poll:
            poll.PeriodicNetworkCheckingTimerTimer();
            break;
        case MonitorTimer::Refresh:
            refresh.RefreshTimerTimer();
            break;
        case MonitorTimer::FirmwareCheck:
            break;
        }
    }

    // Ticks the query rounds up to and including the next full width (one sweep).
    void Sweep() {
        // Stops early once the rounds end, so a sweep never ticks a stopped timer, then gives the
        // listener its settle tick if that timer was started.
        for (int i = 0; i < kSweepTicks + 1 && host.Running(MonitorTimer::QueryRounds); ++i) {
            Tick(MonitorTimer::QueryRounds);
        }
        if (host.Running(MonitorTimer::ListenerSettle)) {
            Tick(MonitorTimer::ListenerSettle);
        }
    }

    // Ticks whatever timer of the chain runs until the run is over; returns the sweeps it took.
    int RunToEnd() {
        int sweeps = 0;
        // Capped at 20 sweeps so a chain that never stops cannot hang the test; the count returned
        // is what the tests compare, as nine for a silent router.
        while (host.Running(MonitorTimer::QueryRounds) && sweeps < 20) {
            Sweep();
            ++sweeps;
        }
        // Then up to three ticks of each host-list phase, wired before wireless, since the wired
        // phase starts the wireless one.
        for (MonitorTimer phase : {MonitorTimer::WiredPhase, MonitorTimer::WirelessPhase}) {
            for (int i = 0; i < 3 && host.Running(phase); ++i) {
                Tick(phase);
            }
        }
        return sweeps;
    }

    // A whole run started by the start-up check (first) or later, with the probe finding the router.
    void Run(bool found = true) {
        chain.BtnStartDiagnosticsClick();
        ProbeFinds(found);
        RunToEnd();
    }

    // Marks the start-up check as over and resets what the tests inspect afterwards, so the next
    // run counts as a later one.
    void Later() {
        initialCheckRunning = 0;
        host.tray.clear();
        host.layout = "unchanged";
    }

    RouterModel model;
    SessionFlags flags;
    // References into flags, so the test writes the same session state that the monitor parts
    // read.
    std::atomic<std::int32_t>& initialCheckRunning = flags.InitialCheckRunning;
    char& authorized = flags.Authorized;
    char& modalBusy = flags.ModalBusyFlag;
    char coverOnNextCheck = 0;
    char periodicSendPhase = 0;
    std::int32_t missedReplyCount = 0;
    RecordingHost host{model};
    // Declared after host, model and the flags they refer to, since members are built in
    // declaration order and each part takes the ones before it.
    MonitorContext context{host, model, {flags, coverOnNextCheck, periodicSendPhase, missedReplyCount}};
    AdministratorRule rule{context};
    EndState endState{context, rule};
    CheckChain chain{context, endState};
    PeriodicPoll poll{context, chain, rule};
    NetworkRefresh refresh{context};
};

// --- Start of a run and the query rounds -------------------------------------------------------

TEST_F(Monitor, StartStopsTheOldListenerThenClearsTheModelThenTheFlags) {
    *model.link.receivedFlagOf(ReplyStatus) = 1;
    *model.link.guardOf(ReplyStatus) = GuardArmed; // the poll asked, no answer came
    // State left from an earlier run, which the start must wipe.
    model.link.InternetUp = 1;
    model.link.AdapterIndex = 2;
    // Timers running before the start; afterwards only the query rounds remain.
    host.running = {MonitorTimer::Poll, MonitorTimer::WiredPhase, MonitorTimer::FirmwareCheck};

    chain.BtnStartDiagnosticsClick();

    EXPECT_THAT(host.events, ElementsAre("listener stopped", "model cleared"));
    EXPECT_EQ(*model.link.receivedFlagOf(ReplyStatus), 0);
    // Every guard is disarmed, so a reply to the poll's unanswered status query cannot count for
    // this run.
    EXPECT_EQ(model.link.ReplyGuard, DisarmedGuards()) << "only this run's queries are answered";
    EXPECT_EQ(model.link.InternetUp, 0);
    EXPECT_EQ(model.link.AdapterIndex, -1);
    EXPECT_EQ(host.running, std::set<MonitorTimer>{MonitorTimer::QueryRounds});
    // The query rounds tick every 11 ms, and the progress bar starts at width 150.
    EXPECT_EQ(host.interval[MonitorTimer::QueryRounds], 11);
    EXPECT_EQ(host.progressWidth, 150);
    EXPECT_TRUE(host.runInProgress);
    EXPECT_TRUE(host.cover) << "the start-up check keeps the results covered";
    // The cover request is used up by the first run, so the second click below shows its results.
    EXPECT_EQ(coverOnNextCheck, 0);

    chain.BtnStartDiagnosticsClick();
    EXPECT_FALSE(host.cover) << "a run the user starts shows its results";
}

// A second click starts a new probe with a higher generation and resets the round count; a result
// still carrying the first generation is ignored, so AdapterIndex stays at the cleared -1.
TEST_F(Monitor, ActivatingTwiceRestartsTheRunAndDropsTheFirstProbe) {
    chain.BtnStartDiagnosticsClick();
    Sweep();
    EXPECT_EQ(chain.QueryRoundCount, 1);
    const std::uint64_t firstProbe = host.probes.back();

    chain.BtnStartDiagnosticsClick();
    EXPECT_EQ(chain.QueryRoundCount, 0);
    EXPECT_EQ(host.progressWidth, 150);
    ASSERT_EQ(host.probes.size(), 2u);
    EXPECT_GT(host.probes.back(), firstProbe);

    ProbeResult late;
    late.generation = firstProbe;
    late.adapterIndex = 0;
    late.routerReachable = true;
    chain.ProbeFinished(late);
    EXPECT_EQ(model.link.AdapterIndex, -1) << "a result of the replaced run";
}

// The first sweep starts the listener, pauses, then sends the eight queries; the second finds
// every reply in and sends nothing; the third ends the rounds with a pass.
TEST_F(Monitor, AllRepliesInTheFirstRoundEndTheRoundsAtTheThirdFullWidth) {
    chain.BtnStartDiagnosticsClick();
    ProbeFinds();
    Sweep(); // first full width: listener, a pause, then every query
    EXPECT_THAT(host.events, ElementsAre("listener stopped", "model cleared", "listener started"));
    EXPECT_EQ(host.sent, kAllQueries);
    EXPECT_TRUE(host.Running(MonitorTimer::QueryRounds)) << "the rounds go on after the pause";

    host.sent.clear();
    Sweep(); // second: all in, nothing sent
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(chain.AllRepliesReceived, 1);
    Sweep(); // third: the end of the rounds
    EXPECT_FALSE(host.Running(MonitorTimer::QueryRounds));
    EXPECT_EQ(host.result, ConnectivityResult::Pass);
    // The bar ends at 461 after a pass, against 311 for a run that fails.
    EXPECT_EQ(host.progressWidth, 461);
    EXPECT_EQ(model.link.RouterReachable, 1);
    EXPECT_TRUE(host.HostListShown(HostList::Wired));
    EXPECT_EQ(*model.link.receivedFlagOf(ReplyStatus), 0) << "the run's flags are reset at its end";
}

TEST_F(Monitor, OnlyTheMissingRepliesAreAskedForAgain) {
    struct Case {
        std::set<std::uint8_t> droppedOnce;
        std::vector<CommandCode> secondRound;
    };
    // Dropping either parental reply resends the one parental query, because both flags are set
    // from that query.
    const std::vector<Case> cases{
        {{ReplyParentalURLs}, {CmdQueryParentalControl}},
        {{ReplyParentalControl}, {CmdQueryParentalControl}},
        {{ReplyMACAccess, ReplyInternet}, {CmdQueryMACAccess, CmdQueryInternet}},
        {{ReplyClients}, {CmdQueryClients}},
    };
    // Each case drops the listed replies in the first sweep only; the second sweep must resend
    // just their queries and the third sends nothing.
    for (const Case& c : cases) {
        host.router.dropped = c.droppedOnce;
        chain.BtnStartDiagnosticsClick();
        ProbeFinds();
        Sweep();
        host.router.dropped.clear();
        host.sent.clear();
        Sweep();
        EXPECT_EQ(host.sent, c.secondRound);
        host.sent.clear();
        Sweep();
        EXPECT_TRUE(host.sent.empty());
        EXPECT_EQ(chain.AllRepliesReceived, 1);
    }
}

// Nine sweeps: eight that send every query and one that ends the rounds, so 8 x 8 = 64 commands in
// all.
TEST_F(Monitor, ARouterThatNeverAnswersGetsEightRoundsOfEveryQuery) {
    host.router.answers = false;
    chain.BtnStartDiagnosticsClick();
    ProbeFinds();
    EXPECT_EQ(RunToEnd(), 9) << "eight query rounds and one more sweep";
    std::vector<CommandCode> expected;
    for (int round = 0; round < 8; ++round) {
        expected.insert(expected.end(), kAllQueries.begin(), kAllQueries.end());
    }
    EXPECT_EQ(host.sent, expected);
    EXPECT_EQ(model.link.RouterReachable, 0);
    EXPECT_EQ(host.result, ConnectivityResult::RouterFail);
    EXPECT_EQ(host.progressWidth, 311);
    EXPECT_FALSE(host.HostListShown(HostList::Wired));
}

// Without a probe result the chain never starts the listener or sends anything, yet ends after the
// same nine sweeps as with a silent router.
TEST_F(Monitor, WithoutAProbeResultNothingIsSentAndNoListenerStarts) {
    chain.BtnStartDiagnosticsClick();
    EXPECT_EQ(RunToEnd(), 9);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_THAT(host.events, ElementsAre("listener stopped", "model cleared"));
    EXPECT_EQ(host.result, ConnectivityResult::RouterFail);
}

TEST_F(Monitor, InternetDownShowsTheInternetFailureLabel) {
    host.router.internetUp = false;
    Run();
    EXPECT_EQ(model.link.RouterReachable, 1);
    EXPECT_EQ(host.result, ConnectivityResult::InternetFail);
    EXPECT_EQ(host.progressWidth, 311);
}

TEST_F(Monitor, HostListsTakePresentClientsOfTheirMediumInSlotOrder) {
    chain.BtnStartDiagnosticsClick();
    ProbeFinds();
    // The clients arrive with the router's answers (after the run's clear).
    Sweep();
    // Written after the first sweep, once the run's clear has passed, so they remain to fill the
    // lists.
    model.clients[3] = {"a", {10, 0, 2, 3}, "", MediaWired, '1'};
    model.clients[5] = {"w", {10, 0, 2, 5}, "", MediaWireless, '1'};
    model.clients[7] = {"b", {10, 0, 2, 7}, "", MediaWired, '1'};
    // Present '0': left out of the wired list.
    model.clients[9] = {"gone", {10, 0, 2, 9}, "", MediaWired, '0'};
    Sweep();
    Sweep();
    EXPECT_THAT(host.wiredRows, ElementsAre(3, 7));
    EXPECT_TRUE(host.wirelessRows.empty()) << "filled in the second phase";

    // Wired rows are marked on the third 500 ms tick, the wireless ones three ticks later.
    Tick(MonitorTimer::WiredPhase);
    Tick(MonitorTimer::WiredPhase);
    EXPECT_TRUE(host.rowsOK.empty());
    // The third wired tick marks the wired rows, then fills and shows the wireless list.
    Tick(MonitorTimer::WiredPhase);
    EXPECT_THAT(host.rowsOK, ElementsAre(HostList::Wired));
    EXPECT_THAT(host.wirelessRows, ElementsAre(5));
    EXPECT_TRUE(host.HostListShown(HostList::Wireless));
    Tick(MonitorTimer::WirelessPhase);
    Tick(MonitorTimer::WirelessPhase);
    EXPECT_TRUE(host.runInProgress);
    // Only the third wireless tick marks the wireless rows and ends the run, stopping its timer.
    Tick(MonitorTimer::WirelessPhase);
    EXPECT_THAT(host.rowsOK, ElementsAre(HostList::Wired, HostList::Wireless));
    EXPECT_FALSE(host.runInProgress) << "the end state ends the run";
    EXPECT_TRUE(host.running.count(MonitorTimer::WirelessPhase) == 0);
}

// --- End state ----------------------------------------------------------------------------------

struct EndRow {
    const char* name;
    bool firstRun;
    bool found;
    bool internetUp;
    NetworkAddress admin;
    std::string layout;
    std::set<MonitorPanel> panels;
    bool windowShown;
    TrayCall tray;
    // The poll interval expected, or nullopt when no poll should run.
    std::optional<int> poll;
    std::int32_t missed;
    // The link.LinkProblem expected: 1 only when no router was found.
    int linkProblem;
    bool adminButtons;
};

// Each row sets up a first or a later run, runs it, checks the windows, tray, poll, flags and
// tabs, then rebuilds host and model for the next row.
TEST_F(Monitor, EndStateTable) {
    // First runs lay out a panel sized for their case and start the poll only when all is well;
    // later runs lay nothing out, only modify the icon and always poll, every 3000 ms without a
    // router and 5000 ms otherwise.
    const std::vector<EndRow> rows{
        {"first, admin here",
         true,
         true,
         true,
         kHost,
         "full",
         {},
         false,
         {TrayChange::Add, 3},
         5000,
         0,
         0,
         true},
        {"first, admin elsewhere",
         true,
         true,
         true,
         kOther,
         "449x260",
         {MonitorPanel::NotAdmin},
         true,
         {TrayChange::Add, 3},
         std::nullopt,
         0,
         0,
         false},
        {"first, Internet down",
         true,
         true,
         false,
         kHost,
         "417x172",
         {MonitorPanel::InternetFail},
         true,
         {TrayChange::Add, 4},
         std::nullopt,
         0,
         0,
         true},
        {"first, no router",
         true,
         false,
         true,
         kHost,
         "377x164",
         {MonitorPanel::RouterFail},
         true,
         {TrayChange::Add, 5},
         std::nullopt,
         0,
         1,
         true},
        {"later, Internet up",
         false,
         true,
         true,
         kHost,
         "unchanged",
         {},
         false,
         {TrayChange::Modify, 3},
         5000,
         0,
         0,
         true},
        {"later, Internet down",
         false,
         true,
         false,
         kHost,
         "unchanged",
         {},
         false,
         {TrayChange::Modify, 4},
         5000,
         0,
         0,
         true},
        {"later, admin elsewhere",
         false,
         true,
         true,
         kOther,
         "unchanged",
         {},
         false,
         {TrayChange::Modify, 3},
         5000,
         0,
         0,
         false},
        {"later, no router",
         false,
         false,
         true,
         kHost,
         "unchanged",
         {},
         false,
         {TrayChange::Modify, 5},
         3000,
         6,
         1,
         true},
    };
    for (const EndRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Aggregate order is answers, dropped, internetUp, admin, so found also decides whether
        // the router answers at all.
        host.router = {row.found, {}, row.internetUp, row.admin};
        if (row.firstRun) {
            initialCheckRunning = 1;
            host.panels = {MonitorPanel::InitialChecking};
            host.layout = "startup";
        } else {
            // A later row first ends a start-up check against a default router, which answers,
            // then turns the state into that of a later run.
            initialCheckRunning = 1;
            host.router = {};
            Run(); // the start-up check, ending well
            Later();
            host.router = {row.found, {}, row.internetUp, row.admin};
            host.panels.clear();
        }
        host.tray.clear();
        host.running.clear();
        // Preset to 3 to show how each case treats the count: a found router resets it to 0, a
        // first run without router keeps 3 and a later one sets 6.
        missedReplyCount = 3;
        Run(row.found);

        EXPECT_EQ(initialCheckRunning, 0);
        EXPECT_EQ(host.layout, row.layout);
        EXPECT_EQ(host.panels, row.panels);
        EXPECT_EQ(host.windowShown, row.windowShown);
        ASSERT_FALSE(host.tray.empty());
        EXPECT_EQ(host.tray.back(), row.tray);
        // The root image of the tree follows the icon image: 3 all well, 4 Internet down, 5 no
        // router.
        EXPECT_EQ(host.rootImage, row.tray.image);
        if (row.poll) {
            EXPECT_TRUE(host.Running(MonitorTimer::Poll));
            EXPECT_EQ(host.interval[MonitorTimer::Poll], *row.poll);
        } else {
            EXPECT_FALSE(host.Running(MonitorTimer::Poll));
        }
        EXPECT_EQ(missedReplyCount, row.found ? 0 : row.firstRun ? 3 : 6);
        EXPECT_EQ(model.link.LinkProblem, row.linkProblem);
        EXPECT_EQ(host.adminButtons, row.adminButtons);
        EXPECT_FALSE(host.runInProgress);
        EXPECT_EQ(host.sections.back(), Section::Wireless);
        EXPECT_EQ(host.routerMenuItems, row.found);
        // The firmware button is hidden whenever the Internet is down or no router was found.
        EXPECT_EQ(host.firmwareButtonHidden, !row.internetUp || !row.found);
        host = RecordingHost(model);
        model = RouterModel{};
        model.link.HostIP = kHost;
        model.settings.OperationMode = GatewayMode;
    }
}

// The buttons follow each run's administrator check, so a later run with this host as
// administrator turns them on again.
TEST_F(Monitor, AnAdministratorHereAgainGetsTheButtonsBack) {
    host.router.admin = kOther;
    Run();
    EXPECT_FALSE(host.adminButtons);
    host.router.admin = kHost;
    Later();
    Run();
    EXPECT_TRUE(host.adminButtons);
}

TEST_F(Monitor, AccessPointModeCountsTheInternetAsUpAndHidesTheGatewayTabs) {
    host.router.internetUp = false;
    authorized = 1;
    chain.BtnStartDiagnosticsClick();
    ProbeFinds();
    // Set after the probe, as the status reply would set it; in access point mode the Internet
    // counts as up though the router reports it down, and the gateway-only tabs are hidden.
    model.settings.OperationMode = AccessPointMode; // from the status reply
    RunToEnd();
    EXPECT_EQ(model.link.InternetUp, 1);
    EXPECT_EQ(host.tray.back(), (TrayCall{TrayChange::Add, 3}));
    ASSERT_TRUE(host.tabs);
    const TabChanges& tabs = *host.tabs;
    EXPECT_EQ(tabs[ToInt(PageIndex::Gaming)], TabChange::Hide);
    EXPECT_EQ(tabs[ToInt(PageIndex::NetworkAccessControl)], TabChange::Hide);
    EXPECT_EQ(tabs[ToInt(PageIndex::RemoteAccess)], TabChange::Hide);
    EXPECT_EQ(tabs[ToInt(PageIndex::Wireless)], TabChange::Show);
}

TEST(EndStateTabs, ByRouterAndLogin) {
    using T = TabChange;
    // Pages: overview, wireless, access control, gaming, remote, administration, diagnostics,
    // advanced settings, about.
    EXPECT_THAT(TabsWithRouter(true, true), ElementsAreArray({T::Show, T::Show, T::Show, T::Show, T::Show,
                                                              T::Show, T::Show, T::Show, T::Show}));
    // Without a login no settings page is left, whatever was shown before.
    EXPECT_THAT(TabsWithRouter(false, true),
                ElementsAreArray({T::PageWithoutTab, T::Hide, T::Hide, T::Hide, T::Hide, T::Hide,
                                  T::PageWithoutTab, T::Hide, T::PageWithoutTab}));
    // Without a router only the Diagnostics and About pages stay: as tabs with a login, as pages
    // without tabs otherwise.
    EXPECT_THAT(TabsWithoutRouter(true), ElementsAreArray({T::Hide, T::Hide, T::Hide, T::Hide, T::Hide,
                                                           T::Hide, T::Show, T::Hide, T::Show}));
    EXPECT_THAT(TabsWithoutRouter(false),
                ElementsAreArray({T::Hide, T::Hide, T::Hide, T::Hide, T::Hide, T::Hide, T::PageWithoutTab,
                                  T::Hide, T::PageWithoutTab}));
}

// Only a covered run with the window on the overview closes it; the Diagnostics and About pages
// stay open, as does a run the user started.
TEST_F(Monitor, ALaterRunWithoutRouterClosesAWindowInUseOnlyWhenItWasCovered) {
    struct Case {
        const char* name;
        PageIndex page;
        bool cover;
        bool closed;
    };
    const std::vector<Case> cases{
        {"overview opened during a run after a lost router", PageIndex::NetworkOverview, true, true},
        {"Diagnostics page", PageIndex::Diagnostics, true, false},
        {"About page", PageIndex::About, true, false},
        {"run started by the user", PageIndex::NetworkOverview, false, false},
    };
    Run();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Later();
        host.events.clear();
        host.router.answers = false;
        coverOnNextCheck = c.cover ? 1 : 0;
        chain.BtnStartDiagnosticsClick();
        // Opened after the run starts, as if the user opened the window meanwhile.
        host.windowShown = true;
        host.page = c.page;
        RunToEnd();
        EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "window closed"), c.closed ? 1 : 0);
        // Each failed later run leaves six missed replies and polls every 3000 ms.
        EXPECT_EQ(missedReplyCount, 6);
        EXPECT_EQ(host.interval[MonitorTimer::Poll], 3000);
    }
}

// --- Periodic poll ------------------------------------------------------------------------------

TEST_F(Monitor, AnAnsweringRouterKeepsTheIconAndTheCount) {
    Run();
    Later();
    host.sent.clear();
    // Six ticks send three status queries, one every other tick, and each status send updates the
    // icon with image 3.
    for (int tick = 0; tick < 6; ++tick) {
        Tick(MonitorTimer::Poll);
    }
    EXPECT_THAT(host.sent, ElementsAre(CmdQueryStatus, CmdQueryStatus, CmdQueryStatus))
        << "the Internet is up, so it is not asked for";
    EXPECT_THAT(host.tray, ElementsAreArray(std::vector<TrayCall>(3, {TrayChange::Modify, 3})));
    EXPECT_EQ(missedReplyCount, 0);
    EXPECT_EQ(host.interval[MonitorTimer::Poll], 5000);
}

TEST_F(Monitor, InternetDownIsAskedForEachSendPhaseAndAccessPointModeShowsImageThree) {
    host.router.internetUp = false;
    Run();
    Later();
    host.sent.clear();
    // The first tick sends the status query and the second the Internet query, because the
    // Internet was reported down.
    Tick(MonitorTimer::Poll);
    Tick(MonitorTimer::Poll);
    EXPECT_THAT(host.sent, ElementsAre(CmdQueryStatus, CmdQueryInternet));
    EXPECT_EQ(host.tray.back(), (TrayCall{TrayChange::Modify, 4}));

    // The same router in access point mode counts the Internet as up, so the icon and the root
    // image go back to 3.
    model.settings.OperationMode = AccessPointMode;
    Tick(MonitorTimer::Poll);
    Tick(MonitorTimer::Poll);
    EXPECT_EQ(host.tray.back(), (TrayCall{TrayChange::Modify, 3}));
    EXPECT_EQ(host.rootImage, 3);
}

TEST_F(Monitor, TwelveSilentTicksLoseTheRouter) {
    Run();
    Later();
    authorized = 1;
    host.windowShown = true;
    host.page = PageIndex::Gaming;
    model.clients[0] = {"pc", {10, 0, 2, 100}, "", MediaWired, '1'};
    host.router.answers = false;
    host.events.clear();
    // Taken before the ticks, to show that losing the router starts a new generation.
    const std::uint64_t generation = chain.Generation();

    // One send every other tick, so twelve silent ticks count six misses and flag the link problem
    // without touching the icon or starting a run.
    for (int tick = 1; tick <= 12; ++tick) {
        Tick(MonitorTimer::Poll);
        EXPECT_TRUE(host.tray.empty()) << "tick " << tick << " leaves the icon as it was";
    }
    EXPECT_EQ(missedReplyCount, 6);
    EXPECT_EQ(model.link.LinkProblem, 1);
    EXPECT_TRUE(host.probes.size() == 1) << "no run yet";

    // At six misses the next tick declares the router lost.
    Tick(MonitorTimer::Poll); // the thirteenth: the router is lost
    EXPECT_EQ(host.tray.front(), (TrayCall{TrayChange::Modify, 5}));
    EXPECT_FALSE(host.windowShown);
    EXPECT_EQ(authorized, 0);
    EXPECT_EQ(model.clients[0], ClientRecord{});
    EXPECT_GT(chain.Generation(), generation);
    // The lost procedure notifies, clears the tree and results, then starts a new run, which stops
    // the listener and clears the model.
    EXPECT_THAT(host.events, ElementsAre("router lost", "tree cleared", "diagnostics cleared",
                                         "listener stopped", "model cleared"));
    // The window was on the Gaming page, so it is hidden, the login dropped, and the About page
    // selected.
    EXPECT_EQ(host.page, PageIndex::About);
    EXPECT_FALSE(host.routerMenuItems);
    EXPECT_EQ(host.probes.size(), 2u) << "a new run";
    EXPECT_TRUE(host.cover) << "its results covered";
    EXPECT_FALSE(host.Running(MonitorTimer::Poll));
}

TEST_F(Monitor, WhereTheRouterLostProcedureFindsTheUser) {
    struct Case {
        const char* name;
        bool window;
        PageIndex page;
        bool gate;
        bool windowAfter;
        char authorizedAfter;
    };
    // Only the Diagnostics page keeps both window and login; the tray keeps the login; a password
    // gate is always cancelled and the login dropped with it.
    const std::vector<Case> cases{
        {"gaming page", true, PageIndex::Gaming, false, false, 0},
        {"Diagnostics page", true, PageIndex::Diagnostics, false, true, 1},
        {"password gate over a hidden window", false, PageIndex::Gaming, true, false, 0},
        {"in the tray", false, PageIndex::Gaming, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        authorized = 1;
        modalBusy = 1;
        host.windowShown = c.window;
        host.page = c.page;
        host.gateShown = c.gate;
        poll.HandleRouterLost();
        EXPECT_EQ(host.windowShown, c.windowAfter);
        EXPECT_FALSE(host.gateShown);
        EXPECT_EQ(authorized, c.authorizedAfter);
        EXPECT_EQ(host.page, PageIndex::About);
        // The Diagnostics tab is shown while the login is kept; otherwise its page stays without a
        // tab.
        const TabChange kept = c.authorizedAfter == 1 ? TabChange::Show : TabChange::PageWithoutTab;
        EXPECT_EQ((*host.tabs)[ToInt(PageIndex::Diagnostics)], kept);
    }
}

TEST_F(Monitor, ARefreshWithoutAnswerSharesTheMissCount) {
    Run();
    Later();
    // Six misses left by a refresh mean the very next poll tick loses the router and starts a run.
    missedReplyCount = 6; // what the overview's refresh leaves
    Tick(MonitorTimer::Poll);
    EXPECT_EQ(host.tray.front(), (TrayCall{TrayChange::Modify, 5}));
    EXPECT_EQ(host.probes.size(), 2u);
}

TEST_F(Monitor, ARouterThatStaysAwayIsSearchedForAgainAndAgain) {
    Run();
    Later();
    host.router.answers = false;
    missedReplyCount = 6;
    // Each lost-router tick starts a run that fails too, keeping six misses and the 3000 ms poll;
    // three runs and the start-up run make four probes.
    for (int run = 0; run < 3; ++run) {
        Tick(MonitorTimer::Poll); // router lost: a new run
        RunToEnd();
        EXPECT_EQ(host.interval[MonitorTimer::Poll], 3000);
        EXPECT_EQ(missedReplyCount, 6);
    }
    EXPECT_EQ(host.probes.size(), 4u);
}

TEST_F(Monitor, ARunAfterAFailedOneThatFindsTheRouterClearsTheLinkProblem) {
    Run();
    Later();
    host.router.answers = false;
    missedReplyCount = 6;
    Tick(MonitorTimer::Poll); // router lost: a run that ends without router
    RunToEnd();
    ASSERT_EQ(model.link.LinkProblem, 1);

    host.router.answers = true;
    // The probe of this search is told of the failed run; once it finds the router the run clears
    // the link problem and the misses and polls every 5000 ms again.
    Tick(MonitorTimer::Poll); // the next search, whose probe finds the router (by its ping, say)
    EXPECT_TRUE(host.probeConditions.back().linkProblem) << "the probe knows of the failed run";
    ProbeFinds(true);
    RunToEnd();
    EXPECT_EQ(model.link.LinkProblem, 0);
    EXPECT_EQ(missedReplyCount, 0);
    EXPECT_EQ(host.interval[MonitorTimer::Poll], 5000);
}

// --- Panels and the administrator rule ----------------------------------------------------------

TEST_F(Monitor, RouterFailureOKGoesToTheTrayAndSearchesAtTheNextTick) {
    host.router.answers = false;
    Run();
    host.tray.clear();
    host.interval[MonitorTimer::Poll] = 5000;
    // After a failed start-up run, OK restores the full window, adds the icon with image 5, closes
    // the window and starts the poll, whose next tick starts a new probe.
    poll.BtnRouterFailOKClick();
    EXPECT_EQ(host.layout, "full");
    EXPECT_TRUE(host.panels.empty());
    EXPECT_THAT(host.tray, ElementsAre(TrayCall{TrayChange::Add, 5}));
    EXPECT_EQ(host.events.back(), "window closed");
    EXPECT_TRUE(host.Running(MonitorTimer::Poll));
    Tick(MonitorTimer::Poll);
    EXPECT_EQ(host.probes.size(), 2u);
}

TEST_F(Monitor, InternetFailureOKDependsOnTheAdministrator) {
    for (NetworkAddress admin : {kHost, kOther}) {
        SCOPED_TRACE(admin == kHost ? "administrator here" : "administrator elsewhere");
        // A new host for each case, so panels and tray start as at program start.
        host = RecordingHost(model);
        initialCheckRunning = 1;
        host.router = {true, {}, false, admin};
        Run();
        ASSERT_EQ(host.panels, std::set<MonitorPanel>{MonitorPanel::InternetFail});
        host.tray.clear();
        poll.BtnInternetFailOKClick();
        // With the administrator here OK leads to the full window and a 5000 ms poll; with one
        // elsewhere it leads to the not-administrator panel and no poll, the icon being added in
        // both.
        if (admin == kHost) {
            EXPECT_EQ(host.layout, "full");
            EXPECT_THAT(host.tray, ElementsAre(TrayCall{TrayChange::Add, 4}));
            EXPECT_EQ(host.interval[MonitorTimer::Poll], 5000);
        } else {
            EXPECT_EQ(host.panels, std::set<MonitorPanel>{MonitorPanel::NotAdmin});
            EXPECT_EQ(host.adminText, "10.0.2.101");
            EXPECT_THAT(host.tray, ElementsAre(TrayCall{TrayChange::Add, 4}));
            EXPECT_FALSE(host.Running(MonitorTimer::Poll));
        }
    }
}

TEST_F(Monitor, NotAdministratorPanelAndItsOK) {
    host.router.admin = kOther;
    Run();
    EXPECT_EQ(host.adminText, "10.0.2.101");
    EXPECT_EQ(host.layout, "449x260");
    EXPECT_FALSE(host.adminButtons);
    // OK on the not-administrator panel restores the full window and starts the poll, but the
    // administrator buttons stay off.
    rule.BtnNotAdminOKClick();
    EXPECT_EQ(host.layout, "full");
    EXPECT_TRUE(host.panels.empty());
    EXPECT_EQ(host.tray.back(), (TrayCall{TrayChange::Add, 3}));
    EXPECT_EQ(host.interval[MonitorTimer::Poll], 5000);
    EXPECT_FALSE(host.adminButtons) << "the pages stay read-only";
}

TEST_F(Monitor, WithoutAnAddressOfItsOwnThisHostIsNeverTheAdministrator) {
    // A host address of 0 never matches, not even an AdminIP of 0, and the check leaves HostIP at
    // 0.
    for (NetworkAddress admin : {NetworkAddress{0}, kOther}) {
        model.link.HostIP = 0;
        model.settings.AdminIP = admin;
        EXPECT_FALSE(rule.CheckAdministratorRole());
        EXPECT_EQ(model.link.HostIP, 0u) << "the administrator's address is not taken over";
        EXPECT_FALSE(host.adminButtons);
    }
    model.link.HostIP = kHost;
    model.settings.AdminIP = kHost;
    EXPECT_TRUE(rule.CheckAdministratorRole());
}

} // namespace

// --- The overview's refresh --------------------------------------------------------------------

TEST_F(Monitor, RefreshSteps) {
    struct Case {
        const char* name;
        bool answers;
        std::set<std::uint8_t> dropped;
        std::vector<std::vector<CommandCode>> sentPerTick; // until the step that ends it
        bool success;
    };
    // Each case runs a refresh after a good run; the click stops the poll and clears the clients,
    // their count and reachability, then each refresh tick sends what is still missing until the
    // step that ends it; a dropped client reply is asked for five times in all, then fails like a
    // silent router.
    const std::vector<Case> cases{
        {"answered at once: the first good tick ends it",
         true,
         {},
         {{CmdQueryStatus, CmdQueryClients}, {}},
         true},
        {"only the missing client list is asked again",
         true,
         {CmdQueryClients},
         {{CmdQueryStatus, CmdQueryClients},
          {CmdQueryClients},
          {CmdQueryClients},
          {CmdQueryClients},
          {CmdQueryClients},
          {}},
         false},
        {"a silent router: five sends, then the message",
         false,
         {},
         {{CmdQueryStatus, CmdQueryClients},
          {CmdQueryStatus, CmdQueryClients},
          {CmdQueryStatus, CmdQueryClients},
          {CmdQueryStatus, CmdQueryClients},
          {CmdQueryStatus, CmdQueryClients},
          {}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run();
        Later();
        authorized = 1;
        model.clients[0] = {"pc", {10, 0, 2, 100}, "", MediaWired, '1'};
        model.link.ClientCount = 1;
        host.router.answers = c.answers;
        host.router.dropped = c.dropped;
        host.events.clear();
        host.sent.clear();
        host.tabHistory.clear();

        refresh.ImageNetworkViewRefreshSelectedClick();
        EXPECT_FALSE(host.Running(MonitorTimer::Poll));
        EXPECT_TRUE(host.waitCursor);
        EXPECT_FALSE(host.pageControlEnabled);
        EXPECT_THAT(host.events, ElementsAre("tree cleared"));
        EXPECT_EQ(model.clients[0], ClientRecord{});
        EXPECT_EQ(model.link.ClientCount, 0) << "the count goes with the table";
        EXPECT_EQ(model.link.RouterReachable, 0);
        // The first refresh step waits FirstStepMs; the ticks after it wait StepMs.
        EXPECT_EQ(host.interval[MonitorTimer::Refresh], NetworkRefresh::FirstStepMs);

        for (std::size_t tick = 0; tick < c.sentPerTick.size(); ++tick) {
            ASSERT_TRUE(host.Running(MonitorTimer::Refresh)) << "tick " << tick;
            host.sent.clear();
            Tick(MonitorTimer::Refresh);
            EXPECT_EQ(host.sent, c.sentPerTick[tick]) << "tick " << tick;
            // Between steps the refresh interval is StepMs and the poll stays stopped.
            if (tick + 1 < c.sentPerTick.size()) {
                EXPECT_EQ(host.interval[MonitorTimer::Refresh], NetworkRefresh::StepMs);
                EXPECT_FALSE(host.Running(MonitorTimer::Poll));
            }
        }
        // Success or not, the refresh ends by restarting the poll at 5000 ms, giving back cursor
        // and page control and resetting the reply flags.
        EXPECT_FALSE(host.Running(MonitorTimer::Refresh));
        EXPECT_TRUE(host.Running(MonitorTimer::Poll));
        EXPECT_EQ(host.interval[MonitorTimer::Poll], 5000);
        EXPECT_FALSE(host.waitCursor);
        EXPECT_TRUE(host.pageControlEnabled);
        EXPECT_EQ(*model.link.receivedFlagOf(ReplyStatus), 0);
        if (c.success) {
            EXPECT_EQ(missedReplyCount, 0);
            EXPECT_EQ(model.link.LinkProblem, 0);
            EXPECT_THAT(host.tabHistory, ElementsAre(TabsWithRouter(true, true)));
            EXPECT_EQ(host.page, PageIndex::NetworkOverview);
            EXPECT_TRUE(host.tray.empty());
        } else {
            // A failed refresh leaves six misses, the count at which the next poll tick loses the
            // router.
            EXPECT_EQ(missedReplyCount, 6);
            EXPECT_EQ(model.link.LinkProblem, 1);
            EXPECT_EQ(model.link.RouterReachable, 0);
            EXPECT_THAT(host.events,
                        ElementsAre("tree cleared", "router labels cleared", "refresh failure shown"));
            EXPECT_THAT(host.tray, ElementsAre(TrayCall{TrayChange::Modify, 5}));
            EXPECT_FALSE(host.routerMenuItems);
            EXPECT_EQ(host.page, PageIndex::Diagnostics);
            // The overview goes last, once the Diagnostics page is shown; the rest as without router.
            ASSERT_EQ(host.tabHistory.size(), 2u);
            // The first tab set keeps the overview and the second changes it; merged, they must
            // equal the tabs without a router.
            TabChanges all = host.tabHistory[0];
            EXPECT_EQ(all[ToInt(PageIndex::NetworkOverview)], TabChange::Keep);
            all[ToInt(PageIndex::NetworkOverview)] = host.tabHistory[1][ToInt(PageIndex::NetworkOverview)];
            EXPECT_EQ(all, TabsWithoutRouter(true));

            const std::size_t probes = host.probes.size();
            Tick(MonitorTimer::Poll); // the next poll tick finds the router lost
            EXPECT_EQ(host.events.back(), "model cleared");
            EXPECT_EQ(host.probes.size(), probes + 1) << "a new check run";
        }
    }
}

// Starting a check run ends a refresh under way: its timer stops and cursor and page control are
// given back.
TEST_F(Monitor, ACheckRunEndsARefreshUnderWay) {
    Run();
    Later();
    refresh.ImageNetworkViewRefreshSelectedClick();
    chain.BtnStartDiagnosticsClick();
    EXPECT_FALSE(host.Running(MonitorTimer::Refresh));
    EXPECT_FALSE(host.waitCursor);
    EXPECT_TRUE(host.pageControlEnabled);
}
