#pragma once

#include "monitor/EndState.h"
#include "monitor/MonitorHost.h"

#include <cstdint>

// A check run: finds the router (adapter probe), reads every section of its settings in query
// rounds, lists the wired and wireless hosts and ends in the end state. Three timers drive it:
// the query rounds (11 ms, one pixel of the progress label per tick), then the wired-list and the
// wireless-list phases (500 ms, work on the third tick). Every run has a generation: a probe
// result of an older run is dropped, and so are the replies of the listener it replaced.
class CheckChain {
public:
    static constexpr int MaxQueryRounds = 8;
    static constexpr int ProgressStartWidth = 150;
    static constexpr int ProgressFullWidth = 462;
    static constexpr int ListenerSettleMs = 1000;

    CheckChain(MonitorContext& context, EndState& endState) : c_(context), endState_(endState) {}

    // Starts a run from the beginning, whatever state the previous one is in.
    void BtnStartDiagnosticsClick();
    void InternetConnectivityCheckingTimerTimer();
    // The listener started in a query round has had its time to set up its socket.
    void ListenerSettled();
    void LANConnectivityCheckTimerTimer();
    void WirelessConnectivityCheckTimerTimer();

    // The probe started by the run `result.generation` has finished (user-interface thread).
    void ProbeFinished(const ProbeResult& result);

    // Increases with every run; a model cleared by a run or by the router-lost procedure has a new one.
    std::uint64_t Generation() const { return generation_; }
    void NewGeneration() { ++generation_; }

    std::int32_t QueryRoundCount = 0;
    char AllRepliesReceived = 0;
    char ReceiveThreadStarted = 0;

private:
    // Sends each query whose reply is still missing, or marks the replies all in.
    void SendMissingQueries();
    void EndQueryRounds();
    void ResetReplyFlags();
    // One 500 ms tick of a list phase; true on the tick that does the work.
    static bool PhaseTickDue(int& position);

    MonitorContext& c_;
    EndState& endState_;
    std::uint64_t generation_ = 0;
    int progressWidth_ = 0;
    int wiredPosition_ = 0;
    int wirelessPosition_ = 0;
};
