#pragma once

#include "link/ReceivePacketUnit.h"
#include "monitor/AdministratorRule.h"
#include "monitor/CheckChain.h"
#include "monitor/EndState.h"
#include "monitor/MonitorHost.h"
#include "monitor/NetworkRefresh.h"
#include "monitor/PeriodicPoll.h"
#include "ui/ControlDirectory.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class FailurePanels;
class MainPages;
class QTimer;
class QWidget;
class TDiagnosticsPage;
class TMainFrm;

// The connection monitor in the main window: drives the check chain and the periodic poll from the
// window's timers, and lets them act on the window, its Diagnostics page and panels, the pages and
// the workers.
class ConnectionMonitor : public QObject, private MonitorHost {
    Q_OBJECT
public:
    // The workers a check run starts; either may be empty (then that worker is not started).
    struct Workers {
        // A reply listener bound to hostIP, not started yet.
        std::function<std::unique_ptr<TReceivePacket>(NetworkAddress hostIP)> makeListener;
        std::function<ProbeEnvironment()> probeEnvironment;
    };

    // pages may be null while the settings pages are not built.
    ConnectionMonitor(TMainFrm& mainFrm, MainPages* pages, Workers workers);
    ~ConnectionMonitor() override;

    CheckChain& Chain() { return chain_; }
    PeriodicPoll& Poll() { return poll_; }
    NetworkRefresh& Refresh() { return refresh_; }
    AdministratorRule& Rule() { return rule_; }
    TDiagnosticsPage& Diagnostics() { return *diagnostics_; }
    FailurePanels& Panels() { return *panels_; }

    // Changes whenever the model was emptied (a new check run, a lost router). A dialog that
    // writes into the model checks that it is unchanged since the dialog opened.
    std::uint64_t ModelEpoch() const { return chain_.Generation(); }
    // The status image last given to the tray icon (3, 4 or 5; 0 before any).
    int TrayImage() const { return trayImage_; }

signals:
    // The router-lost procedure has emptied the client list and taken the window out of use.
    void RouterLost();

private:
    QTimer* Timer(MonitorTimer timer) const;
    QWidget* PanelWidget(MonitorPanel panel) const;
    QWidget* PasswordGate() const;
    // The named button, from the window's controls; nullptr when the window has none of that name.
    QWidget* Button(const char* name) const;
    void ReapProbes(bool wait);
    void CloseOpenDialogs();
    // The buttons held during a check run: on only for the administrator and between runs.
    void HoldButtonsDuringCheckRun();

    // MonitorHost
    int Scaled(int size) const override;
    void StartTimer(MonitorTimer timer, int intervalMs) override;
    void ResumeTimer(MonitorTimer timer) override;
    void StopTimer(MonitorTimer timer) override;
    void StartProbe(std::uint64_t generation, ProbeConditions conditions) override;
    void StartListener() override;
    void StopListener() override;
    void SendRouterCommand(CommandCode code) override;
    void ClearModelSections() override;
    void SectionChanged(Section section) override;
    void ShowRouterPanel() override;
    void ClearNetworkTree() override;
    void ClearRouterLabels() override;
    void SetRootImage(int image) override;
    void SetAdministratorButtons(bool enabled) override;
    void HideFirmwareButton() override;
    void HideConnectivityResults() override;
    void SetProgressWidth(int width) override;
    void ShowProgressLabel() override;
    void ShowConnectivityResult(ConnectivityResult result) override;
    void FillHostList(HostList list) override;
    void ShowHostList(HostList list) override;
    bool HostListShown(HostList list) const override;
    void MarkHostRowsOK(HostList list) override;
    void ClearDiagnosticsResults() override;
    void SetRunInProgress(bool running) override;
    void SetCoverShown(bool shown) override;
    bool CoverShown() const override;
    void RepaintWindow() override;
    void SetWaitCursor(bool shown) override;
    void SetPageControlEnabled(bool enabled) override;
    void ShowRefreshFailure() override;
    void SetTrayIcon(TrayChange change, int image) override;
    void LayOutFullWindow(std::optional<MonitorPanel> shownSoFar) override;
    void LayOutPanel(MonitorPanel panel, int width, int height) override;
    void HidePanel(MonitorPanel panel) override;
    bool PanelShown(MonitorPanel panel) const override;
    void SetAdminAddressText(const std::string& dotted) override;
    void ShowWindow() override;
    void HideWindow() override;
    void CloseWindow() override;
    bool WindowShown() const override;
    PageIndex ActivePage() const override;
    void SelectPage(PageIndex page) override;
    void ApplyTabs(const TabChanges& tabs) override;
    void SetRouterMenuItems(bool enabled) override;
    bool PasswordGateShown() const override;
    void CancelPasswordGate() override;
    void NotifyRouterLost() override;

    TMainFrm& frm_;
    MainPages* pages_;
    Workers workers_;
    TDiagnosticsPage* diagnostics_;
    FailurePanels* panels_;
    ControlDirectory controls_; // the window's named controls, listed once the pages exist
    QTimer* listenerSettleTimer_;
    TReceivePacket* listener_ = nullptr; // held by the window's ReceiveThread
    // Probes of replaced runs, asked to stop and joined once they have ended.
    std::vector<std::unique_ptr<WorkerThread>> retiredProbes_;
    int trayImage_ = 0;
    bool administratorButtons_ = true;
    bool runInProgress_ = false;
    bool waitCursor_ = false;

    MonitorContext context_;
    AdministratorRule rule_;
    EndState endState_;
    CheckChain chain_;
    PeriodicPoll poll_;
    NetworkRefresh refresh_;
};
