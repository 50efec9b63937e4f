#pragma once

#include "core/PageIndex.h"
#include "core/TabTable.h"
#include "link/Protocol.h"
#include "link/SettingsModel.h"
#include "platform/SingleInstance.h"
#include "platform/SupportRegistry.h"
#include "platform/Tray.h"
#include "platform/WorkerThread.h"
#include "text/MessageCatalogue.h"
#include "ui/HelpWindowId.h"
#include "ui/Session.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class AboutPage;
class CloseMessageServer;
class ControlDirectory;
class ImageButtonPair;
class FailurePanels;
class MainPages;
class MainWindowServices;
class PageControl;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class SessionEndSignals;
class TDiagnosticsPage;
class TWaitFrm;

// The main window: the program's home for the whole run. It owns the router model, the state
// flags, the timers, the tray icon and the page control; the pages build their own controls on
// its tab sheets. Closing it only hides it to the notification area; the program ends through
// the tray menu's Exit, the end of the session (SIGTERM, SIGHUP, SIGINT) or the private close message.
class TMainFrm : public QWidget {
    Q_OBJECT
public:
    // The desktop layers; defaults are the real ones.
    struct Platform {
        std::unique_ptr<Tray> tray;         // nullptr: the desktop's notification area
        SupportRegistry supportRegistry{};  // the support key file
        std::string runtimeFolder;          // lock and socket folder; empty: the user's own
        bool catchSessionEndSignals = true; // SIGTERM, SIGHUP and SIGINT end the program
    };

    enum class StartResult { Running, SecondCopy, Failed };
    enum class TrayMode { Add, Modify };

    // session (the model and the flags the windows share) must outlive the window.
    explicit TMainFrm(Session& session);
    TMainFrm(Session& session, Platform platform);
    ~TMainFrm() override;

    // Start-up: one copy per user, start-up layout, tray icon, flags. On Failed, StartError()
    // says why in one line.
    StartResult FormCreate();
    const std::string& StartError() const { return startError_; }
    // While the start-up check has not ended, every activation starts a check run.
    void FormActivate();
    void FormCloseQuery(bool& canClose);
    void FormClose();

    // Notification-area icon: image of ImageListNetwork and tip (cut to 127 characters). Modify
    // changes an icon in place and does nothing while none is shown. An icon shown already with
    // the same image and tip is left alone: nothing is painted and the desktop is not told.
    void SetTrayIcon(TrayMode mode, int image, const QString& tip);
    void RemoveTrayIcon();
    void ShutdownNetworking();

    // Layouts.
    void LayOutFullWindow(QWidget* panelShownSoFar);
    void LayOutPanel(QWidget* panel, int width, int height);
    void ApplyMainWindowShape();
    // A size of the 96 dpi layout on this screen.
    static int Scaled(int size);

    // What the window procedure handled on the first platform: session end, the close message,
    // the tray icon's mouse.
    void QueryEndSession();
    void EndSession();
    void ExternalCloseMessage();
    void TrayIconRightClick();
    void TrayIconDoubleClick();

    // Tray menu.
    void RouterSettings1Click();
    void MenuItemNetworkOverviewClick();
    void MenuItemDiagnosticsClick();
    void MenuItemAboutClick();
    void MenuItemExitClick();

    // Page control.
    void PageControl1Change();
    QWidget* TabSheet(PageIndex page) const;
    void SetTabs(TrayMenuItem item);
    // Connects the image buttons to page controls that the pages build later (TreeViewNetwork,
    // Panel12); call once the pages exist.
    void AttachPageRestorers();
    void HideHelpWindows();
    void ShowHelpWindow(HelpWindowId id);
    // Adds the window's named controls: the frame's own panels and menu, the Diagnostics and About
    // pages' and, through Pages, the settings pages'.
    void ListControls(ControlDirectory& controls) const;
    // Shows the window again, restoring it when minimized, and brings it to the front.
    void ShowAndBringToFront();
    // Hides the window to the notification area, or minimizes it when the desktop has none.
    void GoToTray();

    // Asks the router link to send the code (the release of the administrator role, the monitor's
    // queries); nothing is sent while no link is connected.
    void SendRouterCommand(CommandCode code);
    // The password gate was passed: the window comes to the front with every settings tab, on the
    // overview.
    void ShowSettingsAfterLogin();

    // The model and the flags the windows share.
    Session& session;
    MessageCatalogue Messages;

    // The frame's own flags, and those that its check runs hand to the monitor.
    char ExitRequested = 0;
    char SupportKeyPresent = 0;
    char CoverOnNextCheck = 0;
    char PeriodicSendPhase = 0;
    std::int32_t MissedReplyCount = 0;
    char FirmwareCheckSilent = 0;
    // The window procedure of the full window is in place: the tray icon and the close message act.
    bool MainWindowProcInstalled = false;

    // Controls of the frame. The three failure and administrator panels are laid out here and
    // filled by the connection monitor.
    QLabel* Image1;
    QFrame* PanelInitialChecking;
    QLabel* LblStartupChecking;
    QFrame* PanelInternetFail;
    QFrame* PanelRouterFail;
    QFrame* PanelNotAdmin;
    PageControl* PageControl1;
    AboutPage* About;
    QMenu* PopupMenuTrayIcon;
    QAction* RouterSettings1;
    QAction* MenuItemNetworkOverview;
    QAction* MenuItemDiagnostics;
    QAction* MenuItemAbout;
    QAction* MenuItemExit;

    // The main window's six timers; their handlers belong to the monitor, pages and firmware.
    QTimer* RefreshTimer;
    QTimer* InternetConnectivityCheckingTimer;
    QTimer* LANConnectivityCheckTimer;
    QTimer* WirelessConnectivityCheckTimer;
    QTimer* FirmwareUpdateCheckTimer;
    QTimer* PeriodicNetworkCheckingTimer;

    // Workers, owned here and joined when the program ends; the firmware upload, owned by its
    // dialog, is stopped and joined with them (WorkersStopAsked).
    std::unique_ptr<WorkerThread> ReceiveThread;
    std::unique_ptr<WorkerThread> PendingThread;

    // What the pages and dialogs use to reach the model, the user and the router.
    std::unique_ptr<MainWindowServices> Services;
    // The settings pages, built on the tab sheets; each shows its own sections of the session.
    std::unique_ptr<MainPages> Pages;
    // The Diagnostics page and the contents of the three panels; the connection monitor drives them.
    TDiagnosticsPage* Diagnostics = nullptr;
    FailurePanels* Panels = nullptr;

    // The wait dialog, made after this window by the program entry; not owned.
    QPointer<TWaitFrm> WaitFrm;

    Tray& TrayIcon() const { return *tray_; }

signals:
    // The main window was closed for good: the program ends.
    void ProgramEnded();

    // What the frame asks of the parts that the program's windows connect to it; a part that is
    // gone is disconnected, and nothing answers.
    void RouterCommandAsked(CommandCode code);
    void PasswordGateAsked();       // shown modally: returns once the gate has closed
    void CheckRunAsked();           // an activation while the start-up check is still running
    void DiagnosticsClearAsked();   // the Diagnostics page was selected
    void NetworkTreeRefreshAsked(); // the overview's refresh button
    void HelpWindowAsked(HelpWindowId id);
    void HelpWindowsHideAsked();
    // The program ends: workers owned elsewhere (the firmware upload) end with the frame's own,
    // told to end at once, then stopped and joined.
    void WorkersTerminateAsked();
    void WorkersStopAsked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Without a notification area, a right-click that no control takes for a menu of its own
    // opens the tray menu here, so that its items and Exit stay in reach.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A left press anywhere in the window may be the user's way to the password gate.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildImageButtons();
    void LoadTexts();
    void SetWindowButtons(bool systemMenu);
    // Without a notification area the window itself is the way to the settings, as the tray
    // icon's double click is elsewhere: while the user is not logged in, restoring it, activating
    // it or (where nothing can minimize it) clicking into it opens the password gate.
    bool WindowLeadsToTheGate() const;
    void OpenGateFromWindow();
    bool CheckRunInProgress() const;
    // The tray menu at a place on the screen, where the tray's rules let it open.
    void PopUpTrayMenu(const QPoint& at);
    void ShowPageFromTray(PageIndex page, TrayMenuItem item);
    void JoinWorkers();
    std::array<WorkerThread*, 2> Workers() const;

    std::unique_ptr<Tray> tray_;
    int trayImage_ = -1; // what the tray shows while tray_->Shown()
    QString trayTip_;
    SupportRegistry supportRegistry_;
    std::string runtimeFolder_;
    bool catchSessionEndSignals_;
    SingleInstance singleInstance_;
    std::unique_ptr<CloseMessageServer> closeMessageServer_;
    std::unique_ptr<SessionEndSignals> sessionEndSignals_;
    std::vector<ImageButtonPair*> imageButtons_;
    bool gateRequested_ = false;     // OpenGateFromWindow has queued the gate
    bool focusWentToDialog_ = false; // the last deactivation was to one of the program's dialogs
    bool gateClosedSinceActivation_ = false;
    std::string startError_;
};
