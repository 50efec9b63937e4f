/*
 * Builds and runs the program's main window, which stays in the tray or minimized until the user
 * asks for it. The constructor lays out the background, the four overlapping panels, the page
 * control, the tray menu, the timers, the settings pages and the help and refresh image buttons.
 * FormCreate then runs the start-up steps in order: single instance, close-message socket, flags,
 * tray icon and start-up panel. LayOutFullWindow or LayOutPanel later switch to the full window or
 * to a failure panel. State is shared through the session's flags and model. Closing only hides
 * the window unless ExitRequested is 1, and presses while logged out are redirected to the
 * password gate.
 */
#include "app/MainUnit.h"

#include "app/AboutPage.h"
#include "app/MainPages.h"
#include "app/MainWindowServices.h"
#include "app/MainWindowTexts.h"
#include "monitor/DiagnosticsPage.h"
#include "monitor/FailurePanels.h"
#include "platform/CloseMessageServer.h"
#include "platform/Dialogs.h"
#include "platform/SessionEndSignals.h"
#include "platform/Tray.h"
#include "resources/Artwork.h"
#include "ui/ClickableLabel.h"
#include "ui/ControlDirectory.h"
#include "ui/DesktopPlacement.h"
#include "ui/FontRule.h"
#include "ui/ImageButtonPair.h"
#include "ui/PageControl.h"
#include "ui/TextLoader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <array>

namespace {

// Layout sizes at 96 dpi.
constexpr QSize kStartupSize(289, 92);
// LayOutFullWindow fixes the window to this size.
constexpr QSize kFullWindowSize(646, 507);
// ApplyMainWindowShape masks the window to this region, which is two pixels wider than the full
// window size.
constexpr QSize kFullWindowRegion(648, 507);
// The constructor's fixed size, which is also the size the background picture is drawn for.
constexpr QSize kClientSize(640, 480);
constexpr QRect kPageControlPlace(24, 80, 593, 377);

// The tray tip holds at most this many characters; longer texts are cut.
constexpr int kTrayTipCharacters = 127;
// The tray image passed to NetworkImage while the start-up check runs.
constexpr int kStartupImage = 3;

// Where each page's help button sits on its sheet, and the transparent strips around it that
// restore it when the mouse leaves (left, top, right, bottom).
constexpr QRect kHelpButtonPlace(545, 4, 32, 32);
// The refresh button ends at 505 + 32 = 537, leaving an 8-pixel gap before the help button at 545.
constexpr QRect kRefreshButtonPlace(505, 4, 32, 32);

// One help button per page: the object names of its two images, the help window it opens, and its
// strip names in StripPlace's side order.
struct HelpButtonRow {
    PageIndex page;
    const char* unselected;
    const char* selected;
    HelpWindowId help;
    std::array<const char*, 4> strips; // nullptr: no strip there
};

// The overview row must stay first, because BuildImageButtons takes imageButtons_.front() as the
// overview's help button.
const std::array<HelpButtonRow, 7> kHelpButtons = {{
    {PageIndex::NetworkOverview,
     "ImageNetworkViewUnselected",
     "ImageNetworkViewSelected",
     HelpWindowId::FormHelpNetworkOverview,
     {nullptr, nullptr, nullptr, "Image7"}},
    {PageIndex::Wireless,
     "ImageWirelessSettingsUnselected",
     "ImageWirelessSettingsSelected",
     HelpWindowId::FormHelpWirelessSettings,
     {"Image4", "Image10", "Image11", "Image12"}},
    {PageIndex::NetworkAccessControl,
     "ImageNetworkAccessControlUnselected",
     "ImageNetworkAccessControlSelected",
     HelpWindowId::FormHelpNetworkControl,
     {"Image14", "Image15", "Image16", "Image17"}},
    {PageIndex::Gaming,
     "ImageGamingUnseleted",
     "ImageGamingSeleted",
     HelpWindowId::FormHelpGaming,
     {"Image5", "Image13", "Image18", "Image19"}},
    {PageIndex::RemoteAccess,
     "ImageRemoteAccessUnselected",
     "ImageRemoteAccessSelected",
     HelpWindowId::FormHelpRemoteAccess,
     {"Image6", "Image20", "Image21", "Image22"}},
    {PageIndex::Administration,
     "ImageAdminUnselected",
     "ImageAdminSelected",
     HelpWindowId::FormHelpAdministration,
     {"Image23", "Image24", "Image25", "Image26"}},
    {PageIndex::Diagnostics,
     "ImageDiagnosticsUnselected",
     "ImageDiagnosticsSelected",
     HelpWindowId::FormHelpDiagnostics,
     {"Image27", "Image28", "Image29", "Image30"}},
}};

// Gives a 6-pixel strip beside the button on side 0 to 3 (left, top, right, bottom), with the top
// and bottom strips widened over both corners. For the help button (545, 4, 32, 32): left (539, 4,
// 6, 32); top would start at y = -2 and is clamped to (539, 0, 44, 6); right starts after right()
// = 576, giving (577, 4, 6, 32); bottom starts after bottom() = 35, giving (539, 36, 44, 6).
QRect StripPlace(QRect button, int side) {
    constexpr int kStrip = 6;
    switch (side) {
    case 0:
        return {button.left() - kStrip, button.top(), kStrip, button.height()};
    case 1:
        return {button.left() - kStrip, std::max(0, button.top() - kStrip), button.width() + 2 * kStrip,
                kStrip};
    case 2:
        return {button.right() + 1, button.top(), kStrip, button.height()};
    default:
        return {button.left() - kStrip, button.bottom() + 1, button.width() + 2 * kStrip, kStrip};
    }
}

// The strip draws nothing over the sheet. It is returned so that a button pair can take it as a
// restorer.
ClickableLabel* TransparentImage(QWidget* parent, const char* name, QRect place) {
    auto* image = new ClickableLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(place);
    image->setAttribute(Qt::WA_TranslucentBackground);
    return image;
}

// Every panel starts hidden. FormCreate shows the start-up panel, and LayOutPanel swaps it for
// another panel.
QFrame* Panel(QWidget* parent, const char* name, QRect place) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(place);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->hide();
    return panel;
}

// The timer is returned stopped, with its interval in milliseconds; nothing here starts it.
QTimer* Timer(QObject* parent, const char* name, int intervalMs) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    // The waits are counted in these intervals: a coarse timer could fire up to 5 % early.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    return timer;
}

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

} // namespace

// Passes an empty Platform, so the other constructor falls back to the system tray.
TMainFrm::TMainFrm(Session& session) : TMainFrm(session, Platform{}) {}

// The window starts with fixed-size flags, and SetWindowButtons below replaces them before
// anything is shown.
TMainFrm::TMainFrm(Session& session, Platform platform)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), session(session),
      tray_(std::move(platform.tray)), supportRegistry_(std::move(platform.supportRegistry)),
      runtimeFolder_(std::move(platform.runtimeFolder)),
      catchSessionEndSignals_(platform.catchSessionEndSignals) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Meshwright"));
    setAttribute(Qt::WA_QuitOnClose, false); // hiding to the tray must not end the program
    // A platform that supplies no tray gets the system tray.
    if (!tray_) {
        tray_ = std::make_unique<SystemTray>();
    }
    // No system menu or close button until LayOutFullWindow calls this again with true.
    SetWindowButtons(false);
    setFixedSize(Scaled(kClientSize.width()), Scaled(kClientSize.height()));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(MainBackground(kClientSize));

    // The four panels all sit at (8, 8) and overlap. Their sizes differ, and LayOutPanel sizes the
    // window to fit whichever one it shows.
    PanelInitialChecking = Panel(this, "PanelInitialChecking", {8, 8, 265, 49});
    LblStartupChecking = new QLabel(PanelInitialChecking);
    LblStartupChecking->setObjectName(QStringLiteral("LblStartupChecking"));
    LblStartupChecking->setTextFormat(Qt::PlainText);
    LblStartupChecking->setText(QStringLiteral("Checking network connection, please wait..."));
    LblStartupChecking->setAlignment(Qt::AlignCenter);
    LblStartupChecking->setWordWrap(true);
    LblStartupChecking->setGeometry(4, 4, 257, 41);
    PanelInternetFail = Panel(this, "PanelInternetFail", {8, 8, 393, 129});
    PanelRouterFail = Panel(this, "PanelRouterFail", {8, 8, 353, 121});
    PanelNotAdmin = Panel(this, "PanelNotAdmin", {8, 8, 425, 217});

    PageControl1 = new PageControl(this);
    PageControl1->setGeometry(kPageControlPlace);
    connect(PageControl1, &PageControl::Changed, this, &TMainFrm::PageControl1Change);

    // The About page holds a reference to SupportKeyPresent. FormCreate sets that value later and
    // then has About apply it.
    About = new AboutPage(*TabSheet(PageIndex::About), *this, supportRegistry_, SupportKeyPresent);

    PopupMenuTrayIcon = new QMenu(this);
    PopupMenuTrayIcon->setObjectName(QStringLiteral("PopupMenuTrayIcon"));
    RouterSettings1 = MenuItem(PopupMenuTrayIcon, "RouterSettings1", QStringLiteral("Router Settings"));
    PopupMenuTrayIcon->addSeparator()->setObjectName(QStringLiteral("MenuItemLine1"));
    MenuItemNetworkOverview =
        MenuItem(PopupMenuTrayIcon, "MenuItemNetworkOverview", QStringLiteral("Network Overview"));
    MenuItemDiagnostics =
        MenuItem(PopupMenuTrayIcon, "MenuItemDiagnostics", QStringLiteral("Network Diagnostics"));
    MenuItemAbout = MenuItem(PopupMenuTrayIcon, "MenuItemAbout", QStringLiteral("About"));
    PopupMenuTrayIcon->addSeparator()->setObjectName(QStringLiteral("MenuItemLine2"));
    MenuItemExit = MenuItem(PopupMenuTrayIcon, "MenuItemExit", QStringLiteral("Exit"));
    connect(RouterSettings1, &QAction::triggered, this, &TMainFrm::RouterSettings1Click);
    connect(MenuItemNetworkOverview, &QAction::triggered, this, &TMainFrm::MenuItemNetworkOverviewClick);
    connect(MenuItemDiagnostics, &QAction::triggered, this, &TMainFrm::MenuItemDiagnosticsClick);
    connect(MenuItemAbout, &QAction::triggered, this, &TMainFrm::MenuItemAboutClick);
    connect(MenuItemExit, &QAction::triggered, this, &TMainFrm::MenuItemExitClick);

    // The start-up sequence does not start these timers; the owner starts each one.
    RefreshTimer = Timer(this, "RefreshTimer", 10);
    InternetConnectivityCheckingTimer = Timer(this, "InternetConnectivityCheckingTimer", 11);
    LANConnectivityCheckTimer = Timer(this, "LANConnectivityCheckTimer", 500);
    WirelessConnectivityCheckTimer = Timer(this, "WirelessConnectivityCheckTimer", 500);
    FirmwareUpdateCheckTimer = Timer(this, "FirmwareUpdateCheckTimer", 10000);
    PeriodicNetworkCheckingTimer = Timer(this, "PeriodicNetworkCheckingTimer", 5000);

    // The tray's clicks arrive here before FormCreate. TrayIconRightClick and TrayIconDoubleClick
    // ignore them until the full window is laid out.
    connect(tray_.get(), &Tray::RightClicked, this, &TMainFrm::TrayIconRightClick);
    connect(tray_.get(), &Tray::DoubleClicked, this, &TMainFrm::TrayIconDoubleClick);

    // The pages keep a reference to Services, so Services is built first and must outlive them.
    Services = std::make_unique<MainWindowServices>(*this);
    Pages = std::make_unique<MainPages>(
        MainPages::Sheets{TabSheet(PageIndex::NetworkOverview), TabSheet(PageIndex::Wireless),
                          TabSheet(PageIndex::NetworkAccessControl), TabSheet(PageIndex::Gaming),
                          TabSheet(PageIndex::RemoteAccess), TabSheet(PageIndex::Administration),
                          TabSheet(PageIndex::AdvancedSettings)},
        *Services);
    // Diagnostics gets the shared model and the scaling function, not the page services.
    Diagnostics = new TDiagnosticsPage(TabSheet(PageIndex::Diagnostics), session.Model(), &TMainFrm::Scaled);
    Panels = new FailurePanels(PanelInternetFail, PanelRouterFail, PanelNotAdmin);
    // After the pages, so that the image buttons lie above every control of their page.
    BuildImageButtons();
    // Must come after BuildImageButtons, because it looks through imageButtons_ for the buttons on
    // a page's sheet.
    AttachPageRestorers();

    LoadTexts();
    // An application-wide filter, so eventFilter sees presses on every child widget before the
    // widget does.
    QApplication::instance()->installEventFilter(this);
}

TMainFrm::~TMainFrm() {
    // Stops both worker threads first, even when FormClose has already stopped them.
    JoinWorkers();
    Pages.reset(); // before the sheets they hold go with this window
}

void TMainFrm::LoadTexts() {
    LoadMainWindowTexts(*this, Messages);
}

void TMainFrm::BuildImageButtons() {
    const QPixmap helpUnselected = ImageButtonPicture(ImageButtonFace::Help, false);
    const QPixmap helpSelected = ImageButtonPicture(ImageButtonFace::Help, true);
    // Records the overview's bottom strip so that the refresh button, which sits beside it, is
    // also restored when the mouse enters it.
    QWidget* overviewHelpStrip = nullptr;
    for (const HelpButtonRow& row : kHelpButtons) {
        QWidget* sheet = TabSheet(row.page);
        auto* button =
            new ImageButtonPair(sheet, row.unselected, row.selected, kHelpButtonPlace, helpUnselected,
                                helpSelected, [this, help = row.help] { ShowHelpWindow(help); });
        // Leaving the button onto the bare sheet restores it, as does leaving onto any of its
        // strips.
        button->AddRestorer(sheet);
        for (int side = 0; side < 4; ++side) {
            // A nullptr entry means that side has no strip. The overview row has only its bottom
            // strip, Image7.
            if (row.strips[static_cast<std::size_t>(side)] != nullptr) {
                QWidget* strip = TransparentImage(sheet, row.strips[static_cast<std::size_t>(side)],
                                                  StripPlace(kHelpButtonPlace, side));
                button->AddRestorer(strip);
                if (row.page == PageIndex::NetworkOverview) {
                    overviewHelpStrip = strip; // its only strip, below the help button
                }
            }
        }
        imageButtons_.push_back(button);
    }

    // The overview's refresh button sits beside its help button; the two reset each other.
    QWidget* overview = TabSheet(PageIndex::NetworkOverview);
    // The first table row is the overview, so the front button is the overview's help button.
    ImageButtonPair* overviewHelp = imageButtons_.front();
    auto* refresh = new ImageButtonPair(
        overview, "ImageNetworkViewRefreshUnselected", "ImageNetworkViewRefreshSelected", kRefreshButtonPlace,
        ImageButtonPicture(ImageButtonFace::Refresh, false),
        ImageButtonPicture(ImageButtonFace::Refresh, true), [this] { emit NetworkTreeRefreshAsked(); });
    refresh->AddRestorer(overview);
    refresh->AddRestorer(overviewHelpStrip);
    // This strip lies left of the refresh button, in the gap between the two buttons, so it
    // restores both.
    QWidget* refreshStrip = TransparentImage(overview, "Image8", StripPlace(kRefreshButtonPlace, 0));
    overviewHelp->AddRestorer(refreshStrip);
    refresh->AddRestorer(refreshStrip);
    refresh->AddPartner(overviewHelp);
    overviewHelp->AddPartner(refresh);
    imageButtons_.push_back(refresh);
}

// Every button whose parent is the page's sheet also takes the page's control as a restorer. On
// the overview this reaches both the help button and the refresh button.
void TMainFrm::AttachPageRestorers() {
    // Page controls that also restore the buttons of their page.
    const std::pair<PageIndex, QWidget*> restorers[] = {
        {PageIndex::NetworkOverview, Pages->NetworkTreeControl()},
        {PageIndex::Administration, Pages->AdministrationPanel()},
    };
    for (const auto& [page, control] : restorers) {
        for (ImageButtonPair* button : imageButtons_) {
            if (button->parent() == TabSheet(page)) {
                button->AddRestorer(control);
            }
        }
    }
}

void TMainFrm::ListControls(ControlDirectory& controls) const {
    // Each panel is listed itself and then with its named children. The tray menu is handled the
    // same way below.
    for (QWidget* panel : {PanelInitialChecking, PanelInternetFail, PanelRouterFail, PanelNotAdmin}) {
        controls.Add(panel);
        controls.AddNamedWithin(*panel);
    }
    controls.Add(PopupMenuTrayIcon);
    controls.AddNamedWithin(*PopupMenuTrayIcon);
    // The pages the frame builds itself; the settings pages list their own.
    controls.AddNamedWithin(*TabSheet(PageIndex::Diagnostics));
    controls.AddNamedWithin(*TabSheet(PageIndex::About));
    // Pages is null only once the destructor has reset it.
    if (Pages) {
        Pages->ListControls(controls);
    }
}

// The steps run in order and stop at the first failure. Failed leaves the reason in startError_,
// and SecondCopy means another copy already holds the folder.
TMainFrm::StartResult TMainFrm::FormCreate() {
    // 1. One copy per user.
    if (runtimeFolder_.empty()) {
        const auto folder = SingleInstance::RuntimeFolder(&startError_);
        if (!folder) {
            return StartResult::Failed;
        }
        runtimeFolder_ = *folder;
    }
    // Only Acquired continues. AlreadyRunning warns the user first, while Failed only records the
    // error.
    switch (singleInstance_.TryAcquire(runtimeFolder_)) {
    case SingleInstance::Outcome::AlreadyRunning:
        Dialogs::Instance().MessageBox(Messages.ProgramHasRun, Messages.Warning, mb::Ok | mb::IconWarning);
        return StartResult::SecondCopy;
    case SingleInstance::Outcome::Failed:
        startError_ = singleInstance_.Error();
        return StartResult::Failed;
    case SingleInstance::Outcome::Acquired:
        break;
    }
    closeMessageServer_ = std::make_unique<CloseMessageServer>();
    connect(closeMessageServer_.get(), &CloseMessageServer::ExternalCloseMessage, this,
            &TMainFrm::ExternalCloseMessage);
    // Without the socket the program still works; it only cannot be closed by message.
    closeMessageServer_->Listen(QString::fromStdString(runtimeFolder_));
    // A session end runs both steps: QueryEndSession stops the timers and workers, then EndSession
    // sets ExitRequested so that the close goes through.
    if (catchSessionEndSignals_) {
        sessionEndSignals_ = std::make_unique<SessionEndSignals>();
        connect(sessionEndSignals_.get(), &SessionEndSignals::SessionEnding, this, [this] {
            QueryEndSession();
            EndSession();
        });
    }

    // 2. Start-up size.
    setFixedSize(Scaled(kStartupSize.width()), Scaled(kStartupSize.height()));
    // 3. Flags; the reply guards start disarmed: a reply counts only once its query was sent.
    session.Flags().Authorized = 0;
    session.Flags().ModalBusyFlag = 0;
    ExitRequested = 0;
    session.Model().link.ReplyGuard = DisarmedGuards();
    // 4. Support key.
    SupportKeyPresent = supportRegistry_.KeyPresent() ? 1 : 0;
    // Must come after SupportKeyPresent is set, since About reads it.
    About->ApplySupportKey();
    // 5. Tray icon (inert until the full window is laid out).
    SetTrayIcon(TrayMode::Add, kStartupImage, LblStartupChecking->text());
    // 6. Start-up panel.
    PanelInitialChecking->show();
    Image1->hide();
    PageControl1->hide();
    // 8. The socket layer needs no start-up here; the flags of a fresh run.
    session.Flags().InitialCheckRunning = 1;
    session.Model().link.LinkProblem = 0;
    FirmwareCheckSilent = 1;
    CoverOnNextCheck = 1;
    PeriodicSendPhase = 1;
    MissedReplyCount = 0;
    return StartResult::Running;
}

// Nothing in this method clears InitialCheckRunning, so repeated activations during the check each
// emit the request.
void TMainFrm::FormActivate() {
    if (session.Flags().InitialCheckRunning == 1) {
        emit CheckRunAsked();
    }
}

// Only an explicit exit lets the close through. Any other close hides the window to the tray and
// drops the login. For example, closing from Wireless with the overview tab shown lands on Network
// Overview, hides or minimizes the window, and sets Authorized to 0.
void TMainFrm::FormCloseQuery(bool& canClose) {
    if (ExitRequested == 1) {
        canClose = true;
        return;
    }
    canClose = false;
    HideHelpWindows();
    // A page that is not shown cannot be active, so without the overview tab the window falls back
    // to Diagnostics.
    PageControl1->SetActivePage(PageControl1->PageShown(PageIndex::NetworkOverview)
                                    ? PageIndex::NetworkOverview
                                    : PageIndex::Diagnostics);
    // While a modal job runs on Diagnostics, the close is refused and the window stays in sight,
    // still logged in.
    if (session.Flags().ModalBusyFlag == 1 && PageControl1->ActivePage() == PageIndex::Diagnostics) {
        return;
    }
    GoToTray();
    session.Flags().Authorized = 0;
    // Where nothing can minimize the window it stays in sight: its settings go with the login.
    PageControl1->HideWhatNeedsLogin();
}

// The tray icon goes first, then the admin release is emitted before the timers stop, and the
// workers are stopped last.
void TMainFrm::FormClose() {
    RemoveTrayIcon();
    SendRouterCommand(CmdReleaseAdmin);
    ShutdownNetworking();
    JoinWorkers();
}

// A user's close goes through the same query as the menu's Exit, and ProgramEnded is emitted only
// for an accepted close.
void TMainFrm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    emit ProgramEnded();
}

void TMainFrm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            // Runs before the gate check, so the initial-check request is sent on every
            // activation.
            FormActivate();
            // Focus coming back from the gate or a message box is not the user opening the window.
            if (!focusWentToDialog_ && !gateClosedSinceActivation_) {
                OpenGateFromWindow();
            }
            // Both marks cover a single return of focus and are cleared here.
            focusWentToDialog_ = false;
            gateClosedSinceActivation_ = false;
        } else {
            // Records whether focus left for a dialog, so that its return is not taken as the user
            // opening the window.
            focusWentToDialog_ = qobject_cast<QDialog*>(QApplication::activeWindow()) != nullptr;
        }
    } else if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (change->oldState().testFlag(Qt::WindowMinimized) && !isMinimized()) {
            OpenGateFromWindow(); // restored from the task bar
        }
    }
}

// With a tray icon, the window's right-clicks are ignored and the tray offers the menu instead.
// Without a tray, the window offers the menu itself.
void TMainFrm::contextMenuEvent(QContextMenuEvent* event) {
    if (tray_->Available()) {
        event->ignore();
        return;
    }
    PopUpTrayMenu(event->globalPos());
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only presses in widgets whose top-level window is this one count, and only while a press
    // would lead to the gate.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this &&
        WindowLeadsToTheGate()) {
        // The right button asks for the tray menu (its context menu event follows the press); its
        // Router Settings leads to the gate.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
            OpenGateFromWindow();
        }
        return true; // the press does nothing else
    }
    return QWidget::eventFilter(watched, event);
}

// MainWindowProcInstalled is set only by ApplyMainWindowShape, so nothing leads to the gate before
// the full window is laid out.
bool TMainFrm::WindowLeadsToTheGate() const {
    // Where the router cannot be reached the window shows only Diagnostics and About, which need
    // no login, and the gate could not open.
    // The desktop is asked last: only a press or an activation while logged out gets that far.
    return MainWindowProcInstalled && session.Flags().Authorized == 0 && session.Flags().ModalBusyFlag == 0 &&
           ExitRequested == 0 && session.Model().link.RouterReachable == 1 && !tray_->Available();
}

void TMainFrm::OpenGateFromWindow() {
    if (gateRequested_ || !WindowLeadsToTheGate()) {
        return;
    }
    // A restore and its activation come together, and the window manager may activate the window
    // again while the gate opens or as it goes: one gate at a time, once the event that led here is
    // over.
    gateRequested_ = true;
    QTimer::singleShot(0, this, [this] {
        // A right-click that activated the window has opened the tray menu instead.
        if (WindowLeadsToTheGate() && !PopupMenuTrayIcon->isVisible()) {
            // Takes the tray double-click path, which raises the window if it is in sight and
            // emits PasswordGateAsked.
            TrayIconDoubleClick();
            // Cancelled, the window stays in sight without its settings: a click asks again, and a
            // right-click offers the tray's menu, whose Exit must stay in reach without a login.
            gateClosedSinceActivation_ = true;
        }
        // Cleared even when the conditions no longer hold, so a later event can ask again.
        gateRequested_ = false;
    });
}

void TMainFrm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Image1->setGeometry(rect());
}

// Modify does nothing while no icon is shown, whereas Add shows one. The tip is cut before
// comparing, so a 200-character tip is shown as its first 127 characters, and a repeat whose first
// 127 characters match changes nothing.
void TMainFrm::SetTrayIcon(TrayMode mode, int image, const QString& tip) {
    if (mode == TrayMode::Modify && !tray_->Shown()) {
        return;
    }
    const QString shownTip = tip.left(kTrayTipCharacters);
    if (tray_->Shown() && image == trayImage_ && shownTip == trayTip_) {
        return;
    }
    trayImage_ = image;
    trayTip_ = shownTip;
    tray_->Show(QIcon(NetworkImage(image)), shownTip);
}

void TMainFrm::RemoveTrayIcon() {
    tray_->Remove();
}

// Stops only these two timers; QueryEndSession stops all six.
void TMainFrm::ShutdownNetworking() {
    PeriodicNetworkCheckingTimer->stop();
    FirmwareUpdateCheckTimer->stop();
}

int TMainFrm::Scaled(int size) {
    return ScaledToScreen(size);
}

// Replaces every flag, so without systemMenu the title bar has no close button. Changing the flags
// of a shown window makes Qt hide it.
void TMainFrm::SetWindowButtons(bool systemMenu) {
    Qt::WindowFlags flags =
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (systemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags);
}

// The window ends hidden, or minimized when there is no tray. The start-up tray icon is removed.
// ApplyMainWindowShape enables the tray menu, the double-click and the gate from here on.
void TMainFrm::LayOutFullWindow(QWidget* panelShownSoFar) {
    if (panelShownSoFar != nullptr) {
        panelShownSoFar->hide();
    }
    RemoveTrayIcon();
    hide();
    PageControl1->show();
    Image1->show();
    setFixedSize(Scaled(kFullWindowSize.width()), Scaled(kFullWindowSize.height()));
    ::CentreOnDesktop(*this);
    SetWindowButtons(true);
    ApplyMainWindowShape();
    if (!tray_->Available()) {
        GoToTray(); // stays findable on the task bar
    }
}

// Takes the panel's width and height at 96 dpi, scales them, and leaves the window hidden and
// centred.
void TMainFrm::LayOutPanel(QWidget* panel, int width, int height) {
    hide();
    RemoveTrayIcon();
    PanelInitialChecking->hide();
    panel->show();
    setFixedSize(Scaled(width), Scaled(height));
    ::CentreOnDesktop(*this);
}

// Setting MainWindowProcInstalled here marks the full window as laid out, and the tray handlers
// and gate check read it.
void TMainFrm::ApplyMainWindowShape() {
    MainWindowProcInstalled = true;
    setMask(QRegion(0, 0, Scaled(kFullWindowRegion.width()), Scaled(kFullWindowRegion.height())));
}

// With a tray the window hides. Without one it minimizes, so the task bar still shows it.
void TMainFrm::GoToTray() {
    if (tray_->Available()) {
        hide();
        return;
    }
    showMinimized();
}

// Any worker that is still running is terminated rather than waited for, since the session is
// ending.
void TMainFrm::QueryEndSession() {
    for (QTimer* timer :
         {RefreshTimer, InternetConnectivityCheckingTimer, LANConnectivityCheckTimer,
          WirelessConnectivityCheckTimer, FirmwareUpdateCheckTimer, PeriodicNetworkCheckingTimer}) {
        timer->stop();
    }
    for (WorkerThread* worker : Workers()) {
        if (worker != nullptr && worker->Running()) {
            worker->Terminate();
        }
    }
    emit WorkersTerminateAsked();
}

void TMainFrm::EndSession() {
    // Set before close() so that FormCloseQuery lets the close through.
    ExitRequested = 1;
    close();
}

void TMainFrm::ExternalCloseMessage() {
    // A close message that arrives before the full window is laid out is ignored.
    if (MainWindowProcInstalled) {
        EndSession();
    }
}

// Runs from FormClose and again from the destructor. Null workers are skipped, so calling it twice
// is harmless here.
void TMainFrm::JoinWorkers() {
    for (WorkerThread* worker : Workers()) {
        if (worker != nullptr) {
            worker->Stop();
        }
    }
    emit WorkersStopAsked();
}

// Either thread may be null before it is created.
std::array<WorkerThread*, 2> TMainFrm::Workers() const {
    return {ReceiveThread.get(), PendingThread.get()};
}

bool TMainFrm::CheckRunInProgress() const {
    return Diagnostics != nullptr && Diagnostics->CheckRunInProgress();
}

void TMainFrm::TrayIconRightClick() {
    PopUpTrayMenu(QCursor::pos());
}

void TMainFrm::PopUpTrayMenu(const QPoint& at) {
    if (!MainWindowProcInstalled) {
        return;
    }
    // While a modal job runs, the menu opens only if that job is the check run.
    if (session.Flags().ModalBusyFlag == 0 || CheckRunInProgress()) {
        PopupMenuTrayIcon->popup(at);
    }
}

// The checks run in this order. An unreachable router shows an error even while busy, and a busy
// window ignores the click. When logged in, the window is shown, and a minimized window comes back
// on the overview. When logged out, the password gate is asked for, after the window is raised if
// it is in sight.
void TMainFrm::TrayIconDoubleClick() {
    if (!MainWindowProcInstalled) {
        return;
    }
    if (session.Model().link.RouterReachable != 1) {
        Dialogs::Instance().MessageBox(Messages.ErrRefreshFail, Messages.Error, mb::Ok);
        return;
    }
    if (session.Flags().ModalBusyFlag == 1) {
        return;
    }
    if (session.Flags().Authorized == 1) {
        if (isHidden()) {
            show();
        } else if (isMinimized()) {
            PageControl1->SetActivePage(PageIndex::NetworkOverview);
            showNormal();
        }
        raise();
        activateWindow();
        return;
    }
    if (isVisible() && !isMinimized()) {
        raise();
        activateWindow();
    }
    emit PasswordGateAsked();
}

QWidget* TMainFrm::TabSheet(PageIndex page) const {
    return PageControl1->Sheet(page);
}

// The tab row depends on the menu item, the login and whether the router is reachable. Gateway
// operation mode is passed separately.
void TMainFrm::SetTabs(TrayMenuItem item) {
    const RouterModel& model = session.Model();
    PageControl1->ApplyTabRow(
        TabsLeftBy(item, session.Flags().Authorized == 1, model.link.RouterReachable == 1),
        model.settings.OperationMode == GatewayMode);
}

void TMainFrm::ShowAndBringToFront() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TMainFrm::ShowPageFromTray(PageIndex page, TrayMenuItem item) {
    // The page is set before and again after SetTabs, so the requested page is active once the tab
    // row has been rebuilt.
    PageControl1->SetActivePage(page);
    SetTabs(item);
    PageControl1->SetActivePage(page);
    ShowAndBringToFront();
}

void TMainFrm::MenuItemNetworkOverviewClick() {
    ShowPageFromTray(PageIndex::NetworkOverview, TrayMenuItem::NetworkOverview);
    PageControl1->repaint();
}

void TMainFrm::MenuItemDiagnosticsClick() {
    ShowPageFromTray(PageIndex::Diagnostics, TrayMenuItem::Diagnostics);
    // A check run is asked for each time Diagnostics is opened from the tray.
    emit CheckRunAsked();
}

void TMainFrm::MenuItemAboutClick() {
    ShowPageFromTray(PageIndex::About, TrayMenuItem::About);
}

void TMainFrm::RouterSettings1Click() {
    // The tab row is set for router settings before the login check, so it is ready for the gate.
    SetTabs(TrayMenuItem::RouterSettings);
    if (session.Flags().Authorized == 1) {
        ShowAndBringToFront();
    } else {
        emit PasswordGateAsked();
    }
}

void TMainFrm::MenuItemExitClick() {
    // Same as EndSession, but the timers and workers are left to FormClose.
    ExitRequested = 1;
    close();
}

// Every page change hides the help windows and covers the diagnostics results. Entering
// Diagnostics also asks for them to be cleared.
void TMainFrm::PageControl1Change() {
    if (PageControl1->ActivePage() == PageIndex::Diagnostics) {
        emit DiagnosticsClearAsked();
    }
    HideHelpWindows();
    if (Diagnostics != nullptr) {
        Diagnostics->CoverResults();
    }
}

void TMainFrm::HideHelpWindows() {
    emit HelpWindowsHideAsked();
}

void TMainFrm::ShowHelpWindow(HelpWindowId id) {
    emit HelpWindowAsked(id);
}

void TMainFrm::SendRouterCommand(CommandCode code) {
    emit RouterCommandAsked(code);
}

void TMainFrm::ShowSettingsAfterLogin() {
    ShowAndBringToFront();
    // Logged in and reachable are passed directly, because this runs right after a successful
    // login.
    PageControl1->ApplyTabRow(TabsLeftBy(TrayMenuItem::RouterSettings, true, true),
                              session.Model().settings.OperationMode == GatewayMode);
    // Through the wireless page, so the window opens on the overview as a page change.
    PageControl1->SetActivePage(PageIndex::Wireless);
    PageControl1->SetActivePage(PageIndex::NetworkOverview);
}
