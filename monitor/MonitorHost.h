#pragma once

// What the connection monitor needs of the main window. The monitor's logic (check chain, end
// state, periodic poll, administrator rule) is plain code over this interface and the model; the
// main window's adapter (ConnectionMonitor) implements it on the real widgets and timers, and the
// unit tests implement it with a recorder, driving the timer ticks themselves.

#include "core/PageIndex.h"
#include "link/Protocol.h"
#include "link/SessionState.h"
#include "link/SettingsModel.h"
#include "monitor/PendingUnit.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

// The main window's timers that the monitor switches. ListenerSettle is the one-shot pause that
// gives a newly started reply listener its socket before the first queries go out.
enum class MonitorTimer {
    QueryRounds,
    ListenerSettle,
    WiredPhase,
    WirelessPhase,
    Poll,
    FirmwareCheck,
    Refresh
};

enum class MonitorPanel { InitialChecking, InternetFail, RouterFail, NotAdmin };

// The Diagnostics page's three result labels.
enum class ConnectivityResult { Pass, InternetFail, RouterFail };

// The Diagnostics page's two host lists.
enum class HostList { Wired, Wireless };

enum class TrayChange { Add, Modify };

// What one page's tab and page become; Keep leaves both as they are.
enum class TabChange { Keep, Show, Hide, PageWithoutTab };
using TabChanges = std::array<TabChange, kPageCount>;

// Status images of the tray icon and the network tree's root node.
inline constexpr int ImageRouterAndInternet = 3;
inline constexpr int ImageInternetDown = 4;
inline constexpr int ImageRouterNotFound = 5;

// The state flags that the monitor reads and writes: the session's, and the check runs' own
// (which live on the window).
struct MainWindowFlags {
    SessionFlags& session;
    char& CoverOnNextCheck;
    char& PeriodicSendPhase;
    std::int32_t& MissedReplyCount;
};

class MonitorHost {
public:
    virtual ~MonitorHost() = default;

    // A size of the 96 dpi layout on this screen.
    virtual int Scaled(int size) const = 0;

    // Timers. Start sets the interval and (re)starts; Resume starts at the current interval.
    virtual void StartTimer(MonitorTimer timer, int intervalMs) = 0;
    virtual void ResumeTimer(MonitorTimer timer) = 0;
    virtual void StopTimer(MonitorTimer timer) = 0;

    // Workers. A probe reports back through CheckChain::ProbeFinished; a listener is bound to the
    // model's HostIP. StopListener stops and joins the listener and drops its late replies.
    virtual void StartProbe(std::uint64_t generation, ProbeConditions conditions) = 0;
    virtual void StartListener() = 0;
    virtual void StopListener() = 0;
    virtual void SendRouterCommand(CommandCode code) = 0;

    // The model's sections and the pages that show them.
    virtual void ClearModelSections() = 0; // router status, wireless, access control, port forwarding, remote
    virtual void SectionChanged(Section section) = 0;
    virtual void ShowRouterPanel() = 0;   // GBRouterInfo shown, GBHostInfo hidden
    virtual void ClearNetworkTree() = 0;  // every node but the root; router panel; no selection
    virtual void ClearRouterLabels() = 0; // the router panel's eight value labels
    virtual void SetRootImage(int image) = 0;
    virtual void SetAdministratorButtons(bool enabled) = 0;
    virtual void HideFirmwareButton() = 0;

    // The Diagnostics page.
    virtual void HideConnectivityResults() = 0; // the result labels, the list labels and lists
    virtual void SetProgressWidth(int width) = 0;
    virtual void ShowProgressLabel() = 0;
    virtual void ShowConnectivityResult(ConnectivityResult result) = 0;
    virtual void FillHostList(HostList list) = 0; // rows of the present clients of that medium
    virtual void ShowHostList(HostList list) = 0;
    virtual bool HostListShown(HostList list) const = 0;
    virtual void MarkHostRowsOK(HostList list) = 0;
    virtual void ClearDiagnosticsResults() = 0;
    virtual void SetRunInProgress(bool running) = 0;
    virtual void SetCoverShown(bool shown) = 0;
    virtual bool CoverShown() const = 0;
    virtual void RepaintWindow() = 0;
    virtual void SetWaitCursor(bool shown) = 0;
    virtual void SetPageControlEnabled(bool enabled) = 0; // the page control with the network tree
    // The "_ErrRefreshFail" message titled "_Warning"; returns once the user has closed it.
    virtual void ShowRefreshFailure() = 0;

    // The main window, its panels, tabs and tray.
    virtual void SetTrayIcon(TrayChange change, int image) = 0; // the tip goes with the image
    virtual void LayOutFullWindow(std::optional<MonitorPanel> shownSoFar) = 0;
    virtual void LayOutPanel(MonitorPanel panel, int width, int height) = 0;
    virtual void HidePanel(MonitorPanel panel) = 0;
    virtual bool PanelShown(MonitorPanel panel) const = 0;
    virtual void SetAdminAddressText(const std::string& dotted) = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;  // also ends any dialog open over it
    virtual void CloseWindow() = 0; // to the tray, as the user's close does
    virtual bool WindowShown() const = 0;
    virtual PageIndex ActivePage() const = 0;
    virtual void SelectPage(PageIndex page) = 0;
    virtual void ApplyTabs(const TabChanges& tabs) = 0;
    virtual void SetRouterMenuItems(bool enabled) = 0;
    virtual bool PasswordGateShown() const = 0;
    virtual void CancelPasswordGate() = 0;
    // The router-lost procedure has emptied the model's client table.
    virtual void NotifyRouterLost() = 0;
};

// Everything the monitor's parts work on.
struct MonitorContext {
    MonitorHost& host;
    RouterModel& model;
    MainWindowFlags flags;

    void SetLinkProblem(std::uint8_t value) { model.link.LinkProblem = value; }
};
