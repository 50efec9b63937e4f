/*
 * Drives the poll on one timer whose ticks alternate between sending the status and Internet
 * queries and checking whether a status reply came. The shared MissedReplyCount counts check
 * phases without a reply. Once it reaches MissesForLost, a tick does not re-arm the timer; it
 * empties the window and model and starts a new check run through the chain. Each failure panel's
 * OK handler hands back to the poll.
 */
#include "monitor/PeriodicPoll.h"

#include "monitor/EndState.h"

namespace {

// Gives the received flag of a reply code as a writable reference, so it can be tested and cleared
// in place.
std::uint8_t& Flag(LinkState& link, std::uint8_t code) {
    return *link.receivedFlagOf(code);
}

} // namespace

void PeriodicPoll::PeriodicNetworkCheckingTimerTimer() {
    // Tested before the timer is re-armed, so on the lost path the poll timer ends up stopped.
    if (c_.flags.MissedReplyCount >= MissesForLost) {
        HandleRouterLost();
        return;
    }
    c_.host.StartTimer(MonitorTimer::Poll, IntervalMs);
    if (c_.flags.PeriodicSendPhase == 1) {
        SendPhase();
    } else {
        CheckPhase();
    }
}

void PeriodicPoll::SendPhase() {
    if (Flag(c_.model.link, ReplyStatus) == 0) {
        c_.host.SendRouterCommand(CmdQueryStatus);
    }
    // The Internet query repeats only while the model holds the Internet as down.
    if (c_.model.link.InternetUp == 0) {
        c_.host.SendRouterCommand(CmdQueryInternet);
    }
    c_.flags.PeriodicSendPhase = 0;
}

void PeriodicPoll::CheckPhase() {
    LinkState& link = c_.model.link;
    if (Flag(link, ReplyStatus) == 1) {
        c_.flags.MissedReplyCount = 0;
        c_.SetLinkProblem(0);
        Flag(link, ReplyStatus) = 0;
        Flag(link, ReplyInternet) = 0;
        // In access point mode the Internet counts as up, so the icon shows router and Internet.
        if (c_.model.settings.OperationMode == AccessPointMode) {
            link.InternetUp = 1;
        }
        const int image = link.InternetUp == 1 ? ImageRouterAndInternet : ImageInternetDown;
        c_.host.SetRootImage(image);
        c_.host.SetTrayIcon(TrayChange::Modify, image);
    } else {
        // The next status query asks for the full answer.
        c_.SetLinkProblem(1);
        // Example: six check phases in a row without a status reply (twelve ticks, alternating
        // send and check) bring the count from 0 to 6, and the thirteenth tick takes the lost
        // path.
        ++c_.flags.MissedReplyCount;
    }
    c_.flags.PeriodicSendPhase = 1;
}

void PeriodicPoll::HandleRouterLost() {
    LinkState& link = c_.model.link;
    Flag(link, ReplyStatus) = 0;
    Flag(link, ReplyInternet) = 0;
    c_.host.HideFirmwareButton();
    c_.host.SetTrayIcon(TrayChange::Modify, ImageRouterNotFound);

    // Take the window out of use; any dialog open over it ends, so nothing writes into the model
    // emptied below.
    const PageIndex page = c_.host.ActivePage();
    // The Diagnostics and About pages do not count as in use, so a window left on them stays
    // shown.
    const bool windowInUse =
        c_.host.WindowShown() && page != PageIndex::Diagnostics && page != PageIndex::About;
    // A shown window in use is hidden in preference to cancelling the password gate; either case
    // ends the session's authorization and clears its modal-busy flag.
    if (windowInUse || c_.host.PasswordGateShown()) {
        if (windowInUse) {
            c_.host.HideWindow();
        } else {
            c_.host.CancelPasswordGate();
        }
        c_.flags.session.Authorized = 0;
        c_.flags.session.ModalBusyFlag = 0;
    }
    c_.host.StopTimer(MonitorTimer::Poll);

    EmptyClientTable(c_.model);
    // Called before BtnStartDiagnosticsClick at the end, so the run started there belongs to the
    // new generation.
    chain_.NewGeneration();
    c_.host.NotifyRouterLost();
    c_.host.ClearNetworkTree();
    c_.host.ClearDiagnosticsResults();
    c_.host.SetRouterMenuItems(false);
    // Authorized is read after the block above may have cleared it.
    c_.host.ApplyTabs(TabsWithoutRouter(c_.flags.session.Authorized == 1));
    c_.host.SelectPage(PageIndex::About);

    c_.flags.CoverOnNextCheck = 1;
    chain_.BtnStartDiagnosticsClick();
}

void PeriodicPoll::BtnInternetFailOKClick() {
    c_.host.HidePanel(MonitorPanel::InternetFail);
    // On this early return the poll timer is not started here.
    if (!rule_.CheckAdministratorRole()) {
        return; // the not-administrator panel is up now
    }
    c_.host.LayOutFullWindow(std::nullopt);
    c_.host.SetTrayIcon(TrayChange::Add, ImageInternetDown);
    c_.host.StartTimer(MonitorTimer::Poll, IntervalMs);
}

void PeriodicPoll::BtnRouterFailOKClick() {
    c_.host.LayOutFullWindow(MonitorPanel::RouterFail);
    c_.host.SetTrayIcon(TrayChange::Add, ImageRouterNotFound);
    // With the count at the limit, the first poll tick after the timer resumes goes to
    // HandleRouterLost.
    c_.flags.MissedReplyCount = MissesForLost;
    c_.host.ResumeTimer(MonitorTimer::Poll);
    c_.flags.session.ModalBusyFlag = 0;
    c_.host.CloseWindow();
}
