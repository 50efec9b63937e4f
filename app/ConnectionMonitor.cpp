/*
 * Connects the main window's timers, the Diagnostics Start button, the failure panels' OK buttons
 * and three window signals to the check chain, periodic poll, administrator rule and network
 * refresh, and serves as their MonitorHost so they can act on the window without knowing its
 * widgets. All four share context_, built from the session's model and the window's flags. Timers
 * are named by the MonitorTimer enum, and all but the listener-settle timer belong to the window.
 * Probe threads are replaced, not joined, and old ones wait in retiredProbes_ until reaped. Button
 * enabling comes from two flags, the administrator state and the check run in progress, which are
 * always combined in HoldButtonsDuringCheckRun.
 */
#include "app/ConnectionMonitor.h"

#include "admin/AdministrationPage.h"
#include "app/MainPages.h"
#include "app/MainUnit.h"
#include "monitor/DiagnosticsPage.h"
#include "monitor/FailurePanels.h"
#include "pages/NetworkOverviewPage.h"
#include "platform/Dialogs.h"
#include "ui/PageControl.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <array>

namespace {

// The buttons only the administrator host may use, always switched together.
constexpr std::array<const char*, 30> kAdministratorButtons{
    "BtnWirelessDefault",
    "BtnWirelessApply",
    "BtnWirelessRestore",
    "BtnParentalControlSettingsAdd",
    "BtnParentalControlSettingsEdit",
    "BtnParentalControlDelete",
    "BtnParentalControlDeleteAll",
    "BtnParentalControlSettingsRestore",
    "BtnParentalControlSettingsApply",
    "BtnMACAccessRuleAdd",
    "BtnMACAccessRuleEdit",
    "BtnMACAccessRuleDelete",
    "BtnMACAccessDeleteAll",
    "BtnMACAccessRuleRestore",
    "BtnMACAccessRuleApply",
    "BtnGamingNew",
    "BtnGamingEdit",
    "BtnGamingDelete",
    "BtnGamingDeleteAll",
    "BtnGamingApply",
    "BtnGamingRestore",
    "BtnRemoteAccessApply",
    "BtnRemoreAccessRestore",
    "BtnChangePasswd",
    "BtnFactoryDefault",
    "BtnSaveConfig",
    "BtnLoadConfig",
    "BtnLoadConfigHistory",
    "BtnFWUpgrade",
    "BtnWebUI",
};

// Off while a run is in progress: buttons whose work stops the check run's timers, which would
// leave a run unfinished, and the pages' Apply, which would check and send pages the run has
// emptied and not yet filled again.
constexpr std::array<const char*, 10> kHeldDuringCheckRun{
    "BtnChangePasswd",       "BtnFactoryDefault",
    "BtnSaveConfig",         "BtnLoadConfig",
    "BtnLoadConfigHistory",  "BtnWirelessApply",
    "BtnGamingApply",        "BtnRemoteAccessApply",
    "BtnMACAccessRuleApply", "BtnParentalControlSettingsApply",
};

// Caps CloseOpenDialogs at 16 rounds, so the loop ends even if activeModalWidget keeps returning a
// widget after it has been closed and hidden.
constexpr int kMostDialogsToClose = 16;

} // namespace

// Members are built in their declared order: context_ first, then rule_, endState_ (given rule_),
// chain_ (given endState_) and poll_ (given chain_ and rule_). Declaring one of them above what it
// takes would hand it a reference to an object not yet constructed.
ConnectionMonitor::ConnectionMonitor(TMainFrm& mainFrm, MainPages* pages, Workers workers)
    : QObject(&mainFrm), frm_(mainFrm), pages_(pages), workers_(std::move(workers)),
      diagnostics_(mainFrm.Diagnostics), panels_(mainFrm.Panels),
      listenerSettleTimer_(new QTimer(this)), context_{*this, mainFrm.session.Model(),
                                                       MainWindowFlags{mainFrm.session.Flags(),
                                                                       mainFrm.CoverOnNextCheck,
                                                                       mainFrm.PeriodicSendPhase,
                                                                       mainFrm.MissedReplyCount}},
      rule_(context_), endState_(context_, rule_), chain_(context_, endState_),
      poll_(context_, chain_, rule_), refresh_(context_) {
    // Fills the directory that Button searches; a name not found there makes Button return
    // nullptr, and the loops below then skip that name.
    frm_.ListControls(controls_);
    listenerSettleTimer_->setObjectName(QStringLiteral("ListenerSettleTimer"));
    listenerSettleTimer_->setSingleShot(true);
    listenerSettleTimer_->setTimerType(Qt::PreciseTimer); // the settle wait is at least its second

    // Each lambda is connected with this as its context, so no timer or button can call into the
    // monitor once it is destroyed.
    connect(frm_.InternetConnectivityCheckingTimer, &QTimer::timeout, this,
            [this] { chain_.InternetConnectivityCheckingTimerTimer(); });
    connect(listenerSettleTimer_, &QTimer::timeout, this, [this] { chain_.ListenerSettled(); });
    connect(frm_.LANConnectivityCheckTimer, &QTimer::timeout, this,
            [this] { chain_.LANConnectivityCheckTimerTimer(); });
    connect(frm_.WirelessConnectivityCheckTimer, &QTimer::timeout, this,
            [this] { chain_.WirelessConnectivityCheckTimerTimer(); });
    connect(frm_.PeriodicNetworkCheckingTimer, &QTimer::timeout, this,
            [this] { poll_.PeriodicNetworkCheckingTimerTimer(); });
    connect(frm_.RefreshTimer, &QTimer::timeout, this, [this] { refresh_.RefreshTimerTimer(); });
    connect(diagnostics_->BtnStartDiagnostics, &QPushButton::clicked, this,
            [this] { chain_.BtnStartDiagnosticsClick(); });
    connect(panels_->BtnInternetFailOK, &QPushButton::clicked, this,
            [this] { poll_.BtnInternetFailOKClick(); });
    connect(panels_->BtnRouterFailOK, &QPushButton::clicked, this, [this] { poll_.BtnRouterFailOKClick(); });
    connect(panels_->BtnNotAdminOK, &QPushButton::clicked, this, [this] { rule_.BtnNotAdminOKClick(); });

    // A check run asked for by the window goes through the same handler as the Start button, so
    // both paths behave the same.
    connect(&frm_, &TMainFrm::CheckRunAsked, this, [this] { chain_.BtnStartDiagnosticsClick(); });
    connect(&frm_, &TMainFrm::DiagnosticsClearAsked, this,
            [this] { diagnostics_->BtnDiagnosticsClearClick(); });
    connect(&frm_, &TMainFrm::NetworkTreeRefreshAsked, this,
            [this] { refresh_.ImageNetworkViewRefreshSelectedClick(); });
}

ConnectionMonitor::~ConnectionMonitor() {
    // Drops the override cursor only if this monitor set one, keeping QApplication's cursor stack
    // balanced.
    SetWaitCursor(false);
    // Queued probe results name this object; they are dropped once it is gone. The probes are
    // joined first, so none publishes into a half-destroyed monitor.
    ReapProbes(true);
    // The current probe is stopped after the retired ones, so no probe thread outlives the
    // monitor.
    if (frm_.PendingThread) {
        frm_.PendingThread->Stop();
    }
}

QWidget* ConnectionMonitor::Button(const char* name) const {
    return controls_.Find<QWidget>(name);
}

// Every enum value maps to a window timer, except ListenerSettle, which the monitor itself owns.
QTimer* ConnectionMonitor::Timer(MonitorTimer timer) const {
    switch (timer) {
    case MonitorTimer::QueryRounds:
        return frm_.InternetConnectivityCheckingTimer;
    case MonitorTimer::ListenerSettle:
        return listenerSettleTimer_;
    case MonitorTimer::WiredPhase:
        return frm_.LANConnectivityCheckTimer;
    case MonitorTimer::WirelessPhase:
        return frm_.WirelessConnectivityCheckTimer;
    case MonitorTimer::Poll:
        return frm_.PeriodicNetworkCheckingTimer;
    case MonitorTimer::FirmwareCheck:
        return frm_.FirmwareUpdateCheckTimer;
    case MonitorTimer::Refresh:
        return frm_.RefreshTimer;
    }
    return nullptr;
}

QWidget* ConnectionMonitor::PanelWidget(MonitorPanel panel) const {
    switch (panel) {
    case MonitorPanel::InitialChecking:
        return frm_.PanelInitialChecking;
    case MonitorPanel::InternetFail:
        return frm_.PanelInternetFail;
    case MonitorPanel::RouterFail:
        return frm_.PanelRouterFail;
    case MonitorPanel::NotAdmin:
        return frm_.PanelNotAdmin;
    }
    return nullptr;
}

int ConnectionMonitor::Scaled(int size) const {
    return TMainFrm::Scaled(size);
}

// Restarts the timer with the new interval, even if it is already running.
void ConnectionMonitor::StartTimer(MonitorTimer timer, int intervalMs) {
    Timer(timer)->start(intervalMs);
}

// Starts again with the interval the timer already holds, so it is restarted if it is running.
void ConnectionMonitor::ResumeTimer(MonitorTimer timer) {
    Timer(timer)->start();
}

void ConnectionMonitor::StopTimer(MonitorTimer timer) {
    Timer(timer)->stop();
}

// With wait false, only probes no longer Running are removed and stopped; a probe still busy stays
// for a later call. With wait true, every probe is stopped and removed.
void ConnectionMonitor::ReapProbes(bool wait) {
    std::erase_if(retiredProbes_, [wait](const std::unique_ptr<WorkerThread>& probe) {
        if (!wait && probe->Running()) {
            return false;
        }
        probe->Stop();
        return true;
    });
}

void ConnectionMonitor::StartProbe(std::uint64_t generation, ProbeConditions conditions) {
    // The probe of a replaced run may sit in a DHCP renewal; it is not waited for here, only
    // asked to stop, and its result will not match the new generation.
    if (frm_.PendingThread) {
        frm_.PendingThread->Terminate();
        retiredProbes_.push_back(std::move(frm_.PendingThread));
    }
    // Removes and stops the retired probes that have already ended, so the list does not grow with
    // each new run.
    ReapProbes(false);
    // With no environment source, the old probe is still retired but no new one starts, so no
    // result arrives for this generation.
    if (!workers_.probeEnvironment) {
        return;
    }
    // Runs on the probe's thread. It posts a copy of the result to this object's thread, where
    // chain_ handles it, and Qt drops the call if the monitor has been destroyed by then.
    auto publish = [this](const ProbeResult& result) {
        QMetaObject::invokeMethod(
            this, [this, result] { chain_.ProbeFinished(result); }, Qt::QueuedConnection);
    };
    frm_.PendingThread =
        std::make_unique<TPending>(generation, conditions, workers_.probeEnvironment(), publish);
    frm_.PendingThread->Start();
}

// Any earlier listener is stopped first, so at most one listener runs.
void ConnectionMonitor::StartListener() {
    StopListener();
    if (!workers_.makeListener) {
        return;
    }
    std::unique_ptr<TReceivePacket> listener = workers_.makeListener(frm_.session.Model().link.HostIP);
    // The raw pointer is taken before ownership moves to the window's ReceiveThread. StopListener
    // relies on it to know a listener exists.
    listener_ = listener.get();
    listener->Start();
    frm_.ReceiveThread = std::move(listener);
}

void ConnectionMonitor::StopListener() {
    if (listener_ == nullptr) {
        return;
    }
    // Retiring before Stop and reset means no queued reply reaches the chain once the thread is
    // gone.
    listener_->Retire(); // its replies still queued are dropped
    frm_.ReceiveThread->Stop();
    frm_.ReceiveThread.reset();
    listener_ = nullptr;
}

void ConnectionMonitor::SendRouterCommand(CommandCode code) {
    frm_.SendRouterCommand(code);
}

// Empties the five model sections that a check run or a lost router discards. Nothing happens
// while the pages are not built.
void ConnectionMonitor::ClearModelSections() {
    if (pages_ == nullptr) {
        return;
    }
    pages_->ClearRouterStatus();
    pages_->ClearWirelessSettings();
    pages_->ClearAccessControl();
    pages_->ClearPortForwarding();
    pages_->ClearRemoteAccess();
}

void ConnectionMonitor::SectionChanged(Section section) {
    frm_.session.Changed(section);
}

void ConnectionMonitor::ShowRouterPanel() {
    if (pages_ != nullptr) {
        pages_->NetworkOverview().ShowRouterPanel();
    }
}

void ConnectionMonitor::ClearNetworkTree() {
    if (pages_ != nullptr) {
        pages_->NetworkOverview().ClearNetworkTree();
    }
    // Runs even without pages; ShowRouterPanel does its own null check.
    ShowRouterPanel();
}

void ConnectionMonitor::ClearRouterLabels() {
    if (pages_ != nullptr) {
        pages_->NetworkOverview().ClearRouterLabels();
    }
}

void ConnectionMonitor::SetRootImage(int image) {
    if (pages_ != nullptr) {
        pages_->NetworkOverview().SetRootImage(image);
    }
}

// The flag is kept so that HoldButtonsDuringCheckRun can combine it with the run state. Every held
// button is also in the administrator list, so the hold must come after the loop. For example,
// with enabled true during a run, BtnWirelessApply is switched on by the loop and off again by the
// hold.
void ConnectionMonitor::SetAdministratorButtons(bool enabled) {
    administratorButtons_ = enabled;
    for (const char* name : kAdministratorButtons) {
        if (auto* button = Button(name)) {
            button->setEnabled(enabled);
        }
    }
    if (pages_ != nullptr) {
        pages_->RefreshRuleButtons();
    }
    HoldButtonsDuringCheckRun();
}

void ConnectionMonitor::HoldButtonsDuringCheckRun() {
    for (const char* name : kHeldDuringCheckRun) {
        if (auto* button = Button(name)) {
            // On only when both hold: the host is the administrator and no run is in progress.
            button->setEnabled(administratorButtons_ && !runInProgress_);
        }
    }
}

void ConnectionMonitor::HideFirmwareButton() {
    if (pages_ != nullptr) {
        pages_->Administration().HideFirmwareButton();
    }
}

// The progress label LblInternetConnectivity is not hidden here; only the three result labels and
// both host lists with their captions are.
void ConnectionMonitor::HideConnectivityResults() {
    TDiagnosticsPage& d = *diagnostics_;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             d.LblInternetConnectivityPass, d.LblInternetConnectivityInternetFail,
             d.LblInternetConnectivityRouterFail, d.LblLANConnectivity, d.LVLANConnectivityResult,
             d.LblWirelessConnectivity, d.LVWirelessConnectivityResult}) {
        widget->hide();
    }
}

// Only the width changes; the label keeps its height.
void ConnectionMonitor::SetProgressWidth(int width) {
    QLabel* label = diagnostics_->LblInternetConnectivity;
    label->resize(width, label->height());
}

void ConnectionMonitor::ShowProgressLabel() {
    diagnostics_->LblInternetConnectivity->show();
}

// Exactly the label that matches result is shown and the other two are hidden, so a result never
// leaves an earlier one visible.
void ConnectionMonitor::ShowConnectivityResult(ConnectivityResult result) {
    TDiagnosticsPage& d = *diagnostics_;
    d.LblInternetConnectivityPass->setVisible(result == ConnectivityResult::Pass);
    d.LblInternetConnectivityInternetFail->setVisible(result == ConnectivityResult::InternetFail);
    d.LblInternetConnectivityRouterFail->setVisible(result == ConnectivityResult::RouterFail);
}

void ConnectionMonitor::FillHostList(HostList list) {
    if (list == HostList::Wired) {
        diagnostics_->FillHostList(diagnostics_->LVLANConnectivityResult, MediaWired);
    } else {
        diagnostics_->FillHostList(diagnostics_->LVWirelessConnectivityResult, MediaWireless);
    }
}

void ConnectionMonitor::ShowHostList(HostList list) {
    TDiagnosticsPage& d = *diagnostics_;
    const bool wired = list == HostList::Wired;
    (wired ? d.LblLANConnectivity : d.LblWirelessConnectivity)->show();
    (wired ? d.LVLANConnectivityResult : d.LVWirelessConnectivityResult)->show();
}

// isHidden reports the widget's own hidden state, so a list counts as shown even while its page or
// the window is not on screen.
bool ConnectionMonitor::HostListShown(HostList list) const {
    const TDiagnosticsPage& d = *diagnostics_;
    return !(list == HostList::Wired ? d.LVLANConnectivityResult : d.LVWirelessConnectivityResult)
                ->isHidden();
}

void ConnectionMonitor::MarkHostRowsOK(HostList list) {
    diagnostics_->MarkRowsOK(list == HostList::Wired ? diagnostics_->LVLANConnectivityResult
                                                     : diagnostics_->LVWirelessConnectivityResult);
}

void ConnectionMonitor::ClearDiagnosticsResults() {
    diagnostics_->BtnDiagnosticsClearClick();
}

// The Clear button is off during a run, and the held buttons are worked out again from the new
// state.
void ConnectionMonitor::SetRunInProgress(bool running) {
    runInProgress_ = running;
    diagnostics_->BtnDiagnosticsClear->setEnabled(!running);
    HoldButtonsDuringCheckRun();
}

void ConnectionMonitor::SetCoverShown(bool shown) {
    diagnostics_->PanelCover->setVisible(shown);
}

bool ConnectionMonitor::CoverShown() const {
    return !diagnostics_->PanelCover->isHidden();
}

void ConnectionMonitor::RepaintWindow() {
    frm_.update();
}

// The flag stops a repeated call from pushing a second override cursor that one restore would not
// remove.
void ConnectionMonitor::SetWaitCursor(bool shown) {
    if (shown == waitCursor_) {
        return;
    }
    waitCursor_ = shown;
    if (shown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void ConnectionMonitor::SetPageControlEnabled(bool enabled) {
    frm_.PageControl1->setEnabled(enabled);
    if (pages_ != nullptr) {
        pages_->NetworkOverview().SetTreeEnabled(enabled);
    }
}

void ConnectionMonitor::ShowRefreshFailure() {
    Dialogs::Instance().MessageBox(frm_.Messages.ErrRefreshFail, frm_.Messages.Warning,
                                   mb::Ok | mb::IconWarning);
}

// The tip follows the image: the tray caption for router and Internet, the Internet-fail panel's
// first line for Internet down, and the router-fail panel's first line for anything else.
void ConnectionMonitor::SetTrayIcon(TrayChange change, int image) {
    QString tip;
    switch (image) {
    case ImageRouterAndInternet:
        tip = frm_.Messages.TrayIconCaption;
        break;
    case ImageInternetDown:
        tip = panels_->LblInternetFail0->text();
        break;
    default:
        tip = panels_->LblRouterFail0->text();
        break;
    }
    const auto mode = change == TrayChange::Add ? TMainFrm::TrayMode::Add : TMainFrm::TrayMode::Modify;
    // A Modify while the tray icon is not shown leaves TrayImage as it was, but the window is
    // still told of the change.
    if (mode == TMainFrm::TrayMode::Add || frm_.TrayIcon().Shown()) {
        trayImage_ = image;
    }
    frm_.SetTrayIcon(mode, image, tip);
}

// When no panel has been shown yet, nullptr is passed.
void ConnectionMonitor::LayOutFullWindow(std::optional<MonitorPanel> shownSoFar) {
    frm_.LayOutFullWindow(shownSoFar ? PanelWidget(*shownSoFar) : nullptr);
}

void ConnectionMonitor::LayOutPanel(MonitorPanel panel, int width, int height) {
    frm_.LayOutPanel(PanelWidget(panel), width, height);
}

void ConnectionMonitor::HidePanel(MonitorPanel panel) {
    PanelWidget(panel)->hide();
}

bool ConnectionMonitor::PanelShown(MonitorPanel panel) const {
    return !PanelWidget(panel)->isHidden();
}

void ConnectionMonitor::SetAdminAddressText(const std::string& dotted) {
    panels_->LblAdminIP->setText(QString::fromStdString(dotted));
}

void ConnectionMonitor::ShowWindow() {
    frm_.ShowAndBringToFront();
}

void ConnectionMonitor::CloseOpenDialogs() {
    // A rule editor or a confirmation left open would otherwise write into the emptied model.
    for (int i = 0; i < kMostDialogsToClose; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        modal->close();
        // A widget that ignored its close event is still visible. Hiding it lets the next round
        // reach the modal beneath it.
        if (modal->isVisible()) {
            modal->hide();
        }
    }
}

void ConnectionMonitor::HideWindow() {
    // Dialogs are closed first, so none is left writing into the model while the window is away.
    CloseOpenDialogs();
    frm_.GoToTray(); // minimized where the desktop has no tray: still there to be opened again
}

void ConnectionMonitor::CloseWindow() {
    frm_.close();
}

// A minimized window counts as not shown.
bool ConnectionMonitor::WindowShown() const {
    return frm_.isVisible() && !frm_.isMinimized();
}

PageIndex ConnectionMonitor::ActivePage() const {
    return frm_.PageControl1->ActivePage();
}

void ConnectionMonitor::SelectPage(PageIndex page) {
    frm_.PageControl1->SetActivePage(page);
}

// tabs holds one entry for each page index from 0 to kPageCount-1. Keep leaves a page's switches
// untouched, and each other value sets the pair listed for it.
void ConnectionMonitor::ApplyTabs(const TabChanges& tabs) {
    for (int i = 0; i < kPageCount; ++i) {
        const auto page = static_cast<PageIndex>(i);
        switch (tabs[static_cast<std::size_t>(i)]) {
        case TabChange::Keep:
            break;
        case TabChange::Show:
            frm_.PageControl1->SetSwitches(page, {true, true});
            break;
        case TabChange::Hide:
            frm_.PageControl1->SetSwitches(page, {false, false});
            break;
        case TabChange::PageWithoutTab:
            frm_.PageControl1->SetSwitches(page, {false, true});
            break;
        }
    }
}

void ConnectionMonitor::SetRouterMenuItems(bool enabled) {
    frm_.RouterSettings1->setEnabled(enabled);
    frm_.MenuItemNetworkOverview->setEnabled(enabled);
}

// Returns the first top-level widget whose object name is "AuthorizationFrm", or nullptr when
// there is none.
QWidget* ConnectionMonitor::PasswordGate() const {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("AuthorizationFrm")) {
            return window;
        }
    }
    return nullptr;
}

bool ConnectionMonitor::PasswordGateShown() const {
    QWidget* gate = PasswordGate();
    return gate != nullptr && gate->isVisible();
}

// A dialog gate is rejected, which ends its exec as Cancel would; any other gate is only hidden; a
// missing gate is ignored.
void ConnectionMonitor::CancelPasswordGate() {
    QWidget* gate = PasswordGate();
    if (auto* dialog = qobject_cast<QDialog*>(gate)) {
        dialog->reject(); // the gate's Cancel
    } else if (gate != nullptr) {
        gate->hide();
    }
}

// Receivers learn of the loss only after the router-lost procedure has run.
void ConnectionMonitor::NotifyRouterLost() {
    emit RouterLost();
}
