/*
 * Tests the main window of the tray program: start-up, tray icon rules, the ways it closes or
 * ends, its pages and its help buttons. Each test checks what the window, the fake tray and the
 * queue of sent commands show afterwards. ShellTest builds one TMainFrm per test from a
 * ShellTestEnvironment and turns the help, gate and diagnostics-clear requests the window emits
 * into counters, so those signals can be checked without real help windows or dialogs. Most tests
 * call FormCreate and then StartToFullWindow, and only then drive the tray, the menu or mouse
 * events. Message boxes are captured by a ScriptedDialogs object while it is in scope.
 */
#include "app/AboutPage.h"
#include "app/MainUnit.h"
#include "core/TabTable.h"
#include "platform/WorkerThread.h"
#include "ui/ClickableLabel.h"
#include "ui/ImageButtonPair.h"
#include "ui/PageControl.h"
#include "ui/PageTabRow.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/ShellTestEnvironment.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>

namespace {

class ShellTest : public ::testing::Test {
protected:
    // MakeMainFrm fills in tray, so the tray pointer is only usable from here on. The four
    // connections count requests that have no visible effect in these tests; tests compare the
    // counters against expected totals and may reset them.
    void SetUp() override {
        mainFrm = environment.MakeMainFrm(tray);
        QObject::connect(mainFrm.get(), &TMainFrm::HelpWindowsHideAsked, [this] { ++helpHideAllCalls; });
        QObject::connect(mainFrm.get(), &TMainFrm::HelpWindowAsked,
                         [this](HelpWindowId id) { helpShown.push_back(id); });
        QObject::connect(mainFrm.get(), &TMainFrm::PasswordGateAsked, [this] { ++gateShows; });
        QObject::connect(mainFrm.get(), &TMainFrm::DiagnosticsClearAsked, [this] { ++diagnosticsClears; });
    }

    // Start-up, then the full window in the tray, as after a check that found the router.
    void StartToFullWindow() {
        // An ASSERT inside a void helper only returns from the helper, so a failed start still
        // lets the calling test run on and report follow-up failures.
        ASSERT_EQ(mainFrm->FormCreate(), TMainFrm::StartResult::Running);
        mainFrm->LayOutFullWindow(mainFrm->PanelInitialChecking);
        mainFrm->SetTrayIcon(TMainFrm::TrayMode::Add, 3, QStringLiteral("ok"));
        // The link and mode fields are set directly instead of through a real check, so each test
        // starts with a reachable router in gateway mode and nothing sent.
        mainFrm->session.Model().link.RouterReachable = 1;
        mainFrm->session.Model().settings.OperationMode = GatewayMode;
    }

    ShellTestEnvironment environment;
    // Filled in by MakeMainFrm in SetUp; nullptr before that.
    FakeTray* tray = nullptr;
    std::unique_ptr<TMainFrm> mainFrm;
    // Counters and records fed only by the connections made in SetUp; they start at zero or empty
    // for each test.
    int helpHideAllCalls = 0;
    std::vector<HelpWindowId> helpShown;
    int gateShows = 0;
    int diagnosticsClears = 0;
};

// A worker that runs until it is asked to stop.
class IdleWorker final : public WorkerThread {
public:
    // Stop runs before the object is gone because Execute runs on the worker thread and keeps
    // reading Terminated from this object.
    ~IdleWorker() override { Stop(); }

protected:
    void Execute() override {
        // Checks Terminated every 5 ms, so a Terminate or Stop ends the loop after at most about
        // one sleep.
        while (!Terminated()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

void MouseMove(QWidget* widget) {
    // The move is at local point (2,2) with the matching global position and no button held;
    // sendEvent delivers it at once, so the hover reaction can be checked on the next line without
    // processing events.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Grabs the window into MW_TEST_OUTPUT_DIR when the test run asks for pictures.
void SaveScreenshot(QWidget& window, const char* name) {
    const QString outputDir = qEnvironmentVariable("MW_TEST_OUTPUT_DIR");
    // Nothing is written when the variable is unset or the folder cannot be made; only a failed
    // save of the grabbed image fails the test.
    if (!outputDir.isEmpty() && QDir().mkpath(outputDir)) {
        EXPECT_TRUE(window.grab().save(outputDir + QLatin1Char('/') + QLatin1String(name)));
    }
}

void Click(QWidget* widget) {
    // Clicks at (2,2), near the top-left corner, so small controls are hit wherever they are laid
    // out.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
}

} // namespace

// The first window stays running while a second one starts. The second must show exactly one
// warning box, never show its tray icon, and send nothing to the network.
TEST_F(ShellTest, SecondCopyShowsOnlyItsMessageAndEnds) {
    ASSERT_EQ(mainFrm->FormCreate(), TMainFrm::StartResult::Running);
    EXPECT_TRUE(tray->shown);

    ScriptedDialogs script;
    FakeTray* secondTray = nullptr;
    // The second window gets its own fake tray, so showCalls counts only what the second copy
    // does.
    auto second = environment.MakeMainFrm(secondTray);
    EXPECT_EQ(second->FormCreate(), TMainFrm::StartResult::SecondCopy);
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, "Meshwright is already running.");
    EXPECT_EQ(script.boxes[0].title, "Warning");
    EXPECT_EQ(script.boxes[0].flags, unsigned(mb::Ok | mb::IconWarning));
    EXPECT_EQ(secondTray->showCalls, 0);
    EXPECT_TRUE(environment.sent.empty());
}

// Checks the state right after FormCreate: the small start-up panel with the full window parts
// hidden, the tray tip, the start flags, and the fact that nothing was sent.
TEST_F(ShellTest, StartsWithTheStartupPanelTrayIconAndFlags) {
    ASSERT_EQ(mainFrm->FormCreate(), TMainFrm::StartResult::Running);
    EXPECT_EQ(mainFrm->size(), QSize(289, 92));
    EXPECT_FALSE(mainFrm->PanelInitialChecking->isHidden());
    EXPECT_TRUE(mainFrm->PageControl1->isHidden());
    EXPECT_TRUE(mainFrm->Image1->isHidden());
    EXPECT_TRUE(tray->shown);
    EXPECT_EQ(tray->lastTip, "Checking network connection, please wait...");
    EXPECT_EQ(mainFrm->session.Flags().InitialCheckRunning, 1);
    EXPECT_EQ(mainFrm->CoverOnNextCheck, 1);
    EXPECT_EQ(mainFrm->PeriodicSendPhase, 1);
    EXPECT_EQ(mainFrm->FirmwareCheckSilent, 1);
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 0);
    EXPECT_FALSE(mainFrm->MainWindowProcInstalled);
    EXPECT_TRUE(environment.sent.empty()); // nothing goes to the network on its own

    // Before the full window the tray icon is inert.
    emit tray->RightClicked();
    EXPECT_FALSE(mainFrm->PopupMenuTrayIcon->isVisible());

    // Shown only so the screenshot has something to grab.
    mainFrm->show();
    SaveScreenshot(*mainFrm, "startup-panel.png");
}

TEST_F(ShellTest, LayoutSizesFollowThePixelsPerInch) {
    SetPixelsPerInchForTesting(120);
    ASSERT_EQ(mainFrm->FormCreate(), TMainFrm::StartResult::Running);
    EXPECT_EQ(mainFrm->size(), QSize(361, 115));
    mainFrm->LayOutPanel(mainFrm->PanelRouterFail, 377, 164);
    EXPECT_EQ(mainFrm->size(), QSize(471, 205));
    // Laying out the router-failure panel leaves the tray icon hidden and hides the start-up
    // panel.
    EXPECT_FALSE(tray->shown);
    EXPECT_TRUE(mainFrm->PanelInitialChecking->isHidden());
    // The full layout hides both the window and the panel it replaces, shows the page control and
    // installs the window shape; the mask is checked by its bounding rectangle only.
    mainFrm->LayOutFullWindow(mainFrm->PanelRouterFail);
    EXPECT_EQ(mainFrm->size(), QSize(807, 633));
    EXPECT_TRUE(mainFrm->PanelRouterFail->isHidden());
    EXPECT_FALSE(mainFrm->PageControl1->isHidden());
    EXPECT_TRUE(mainFrm->isHidden());
    EXPECT_TRUE(mainFrm->MainWindowProcInstalled);
    EXPECT_EQ(mainFrm->mask().boundingRect(), QRect(0, 0, 810, 633));
}

// Each way of ending runs in a fresh environment and window, so the ended program and stopped
// threads of one pass cannot affect the next.
TEST_F(ShellTest, ExitCloseMessageAndSessionEndAllEndTheSameWay) {
    enum class Way { TrayExit, CloseMessage, Terminate, HangUp, Interrupt };
    for (Way way : {Way::TrayExit, Way::CloseMessage, Way::Terminate, Way::HangUp, Way::Interrupt}) {
        SCOPED_TRACE(static_cast<int>(way));
        ShellTestEnvironment local;
        FakeTray* localTray = nullptr;
        // Declared before frame so it is destroyed after frame; the lambdas below hold it by
        // reference for as long as the window can emit.
        IdleWorker upload; // a firmware upload on its way, owned by its dialog
        // The key file path does not exist, so no support key is found.
        auto frame = local.MakeMainFrm(localTray, "/nonexistent", true);
        ASSERT_EQ(frame->FormCreate(), TMainFrm::StartResult::Running);
        frame->LayOutFullWindow(frame->PanelInitialChecking);
        frame->SetTrayIcon(TMainFrm::TrayMode::Add, 3, QStringLiteral("ok"));
        frame->PeriodicNetworkCheckingTimer->start();
        // A real running receive thread, so the test can check that ending the program stops it.
        frame->ReceiveThread = std::make_unique<IdleWorker>();
        frame->ReceiveThread->Start();
        upload.Start();
        // These connections pass the window's terminate and stop requests to the upload worker,
        // which the window does not own.
        QObject::connect(frame.get(), &TMainFrm::WorkersTerminateAsked, [&upload] { upload.Terminate(); });
        QObject::connect(frame.get(), &TMainFrm::WorkersStopAsked, [&upload] { upload.Stop(); });
        QSignalSpy ended(frame.get(), &TMainFrm::ProgramEnded);

        // Declared outside the switch so it stays connected until the end of the pass, while the
        // server is still reading what was written.
        QLocalSocket peer;
        switch (way) {
        case Way::TrayExit:
            frame->MenuItemExit->trigger();
            break;
        case Way::CloseMessage:
            peer.connectToServer(QString::fromStdString(local.folder.path().toStdString()) +
                                 QStringLiteral("/VorpSkylantern4700Meshwright.sock"));
            ASSERT_TRUE(peer.waitForConnected(2000));
            // The close message text, sent as is; the other case in the next test shows that other
            // texts are ignored.
            peer.write("32000");
            peer.flush();
            break;
        case Way::Terminate:
            // raise sends the signal to this process at once; under the default action the test
            // run itself would end, so these passes need the window to have its own handling in
            // place.
            std::raise(SIGTERM);
            break;
        case Way::HangUp:
            std::raise(SIGHUP);
            break;
        case Way::Interrupt: // Ctrl-C in a terminal
            std::raise(SIGINT);
            break;
        }
        // qWaitFor keeps processing events for up to 3 s, because the socket and signal paths end
        // the program only from the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended.count() > 0; }, 3000));
        EXPECT_EQ(ended.count(), 1);
        EXPECT_EQ(frame->ExitRequested, 1);
        EXPECT_FALSE(localTray->shown);
        // Every way must send exactly one command, the admin release, and nothing else.
        EXPECT_EQ(local.CountSent(CmdReleaseAdmin), 1);
        EXPECT_EQ(local.sent.size(), 1u);
        EXPECT_FALSE(frame->PeriodicNetworkCheckingTimer->isActive());
        EXPECT_FALSE(frame->ReceiveThread->Running()); // asked to stop and joined
        EXPECT_FALSE(upload.Running());
    }
}

// The close message arrives first before the full window exists, then the other text arrives once
// the shape is applied; neither may end the program.
TEST_F(ShellTest, CloseMessageIsIgnoredUntilTheFullWindowAndFromOtherTexts) {
    ASSERT_EQ(mainFrm->FormCreate(), TMainFrm::StartResult::Running);
    QSignalSpy ended(mainFrm.get(), &TMainFrm::ProgramEnded);
    const QString socketPath =
        environment.folder.path() + QStringLiteral("/VorpSkylantern4700Meshwright.sock");
    // Each text goes over a new connection, and the 100 ms wait gives the server time to read it
    // before the next step.
    for (const char* text : {"32000", "hello"}) {
        QLocalSocket peer;
        peer.connectToServer(socketPath);
        ASSERT_TRUE(peer.waitForConnected(2000));
        peer.write(text);
        peer.flush();
        QTest::qWait(100);
        if (std::string(text) == "32000") {
            // Applying the shape after the first text means the second text, "hello", is sent when
            // a close message would already count, so its being ignored comes from its text alone.
            mainFrm->ApplyMainWindowShape(); // from now on the message counts
        }
    }
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(mainFrm->ExitRequested, 0);
}

TEST_F(ShellTest, TrayRightClickAndDoubleClickRules) {
    StartToFullWindow();
    // The clear button's enabled state stands for a running check: disabled means a check run is
    // under way.
    auto* runMark = mainFrm->TabSheet(PageIndex::Diagnostics)
                        ->findChild<QPushButton*>(QStringLiteral("BtnDiagnosticsClear"));
    ASSERT_NE(runMark, nullptr);

    enum class Opens { ErrorBox, Nothing, Window, Gate };
    struct Case {
        char modal;
        bool checkRunning;
        int reachable;
        char authorized;
        bool menu;
        Opens doubleClick;
    };
    // Read from the rows: the menu opens when no modal dialog is up or a check is running. A
    // double click gives the error box whenever the router is unreachable; otherwise nothing while
    // modal, the window when authorized, and the gate when not. For example {1, true, 1, 0} opens
    // the menu but nothing on double click.
    const Case cases[] = {
        {0, false, 1, 1, true, Opens::Window},   {0, false, 1, 0, true, Opens::Gate},
        {1, false, 1, 0, false, Opens::Nothing}, {1, true, 1, 0, true, Opens::Nothing},
        {1, false, 1, 1, false, Opens::Nothing}, {0, true, 1, 0, true, Opens::Gate},
        {0, false, 0, 1, true, Opens::ErrorBox}, {1, false, 0, 0, false, Opens::ErrorBox},
        {1, true, 0, 1, true, Opens::ErrorBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "modal " << int(c.modal) << " running " << c.checkRunning << " reachable "
                     << c.reachable << " authorized " << int(c.authorized));
        // Each case starts hidden, with the menu closed, the gate counter at zero and a new
        // script, so boxes and gate shows come only from this case.
        mainFrm->hide();
        mainFrm->PopupMenuTrayIcon->hide();
        mainFrm->session.Flags().ModalBusyFlag = c.modal;
        runMark->setEnabled(!c.checkRunning);
        mainFrm->session.Model().link.RouterReachable = c.reachable;
        mainFrm->session.Flags().Authorized = c.authorized;
        gateShows = 0;
        ScriptedDialogs script;

        emit tray->RightClicked();
        EXPECT_EQ(mainFrm->PopupMenuTrayIcon->isVisible(), c.menu);
        // Closed again so the double click does not find the menu already open.
        mainFrm->PopupMenuTrayIcon->hide();

        emit tray->DoubleClicked();
        EXPECT_EQ(script.boxes.size(), c.doubleClick == Opens::ErrorBox ? 1u : 0u);
        if (!script.boxes.empty()) {
            EXPECT_EQ(script.boxes[0].text, "Cannot reach the router.");
            EXPECT_EQ(script.boxes[0].title, "Error");
        }
        EXPECT_EQ(mainFrm->isVisible(), c.doubleClick == Opens::Window);
        EXPECT_EQ(gateShows, c.doubleClick == Opens::Gate ? 1 : 0);
    }
}

TEST_F(ShellTest, ClosingHidesToTheTrayHidesHelpAndForgetsTheLogin) {
    StartToFullWindow();
    mainFrm->session.Flags().Authorized = 1;
    // Opens the full window on the About page while logged in, the state a close must undo.
    mainFrm->MenuItemAboutClick();
    ASSERT_TRUE(mainFrm->isVisible());
    QSignalSpy ended(mainFrm.get(), &TMainFrm::ProgramEnded);

    // close returns false because the close event is refused; the window is hidden to the tray
    // instead, the login is dropped, help windows are hidden once and the page goes back to the
    // overview.
    EXPECT_FALSE(mainFrm->close());
    EXPECT_FALSE(mainFrm->isVisible());
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 0);
    EXPECT_EQ(helpHideAllCalls, 1);
    EXPECT_EQ(mainFrm->PageControl1->ActivePage(), PageIndex::NetworkOverview);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(environment.sent.empty());
    EXPECT_TRUE(tray->shown);

    // The login was dropped by the close, so the same double click now leads to the gate.
    emit tray->DoubleClicked(); // the password is asked again
    EXPECT_EQ(gateShows, 1);
}

// The same close as above, but made during a modal dialog: it is refused and changes nothing, so
// the page, the visibility and the login all stay as they were.
TEST_F(ShellTest, ClosingDuringAModalDialogOnDiagnosticsKeepsTheWindow) {
    StartToFullWindow();
    mainFrm->session.Model().link.RouterReachable = 0;
    mainFrm->session.Flags().Authorized = 1;
    mainFrm->MenuItemDiagnosticsClick(); // only Diagnostics and About are left
    // Set after the menu click so that the click itself runs as usual.
    mainFrm->session.Flags().ModalBusyFlag = 1;
    EXPECT_FALSE(mainFrm->close());
    EXPECT_EQ(mainFrm->PageControl1->ActivePage(), PageIndex::Diagnostics);
    EXPECT_TRUE(mainFrm->isVisible());
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 1);
}

// With no notification area the full window starts minimized; a close minimizes it again and drops
// the login.
TEST_F(ShellTest, WithoutANotificationAreaClosingMinimizesAndTakesTheSettingsAway) {
    tray->available = false;
    StartToFullWindow();
    EXPECT_TRUE(mainFrm->isMinimized()); // the full window is findable on the task bar
    mainFrm->session.Flags().Authorized = 1;
    mainFrm->MenuItemAboutClick();
    EXPECT_FALSE(mainFrm->isMinimized());
    ASSERT_EQ(mainFrm->PageControl1->TabsShown().size(), 9u);

    EXPECT_FALSE(mainFrm->close());
    EXPECT_TRUE(mainFrm->isMinimized());
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 0);
    // Where nothing can minimize it the window stays in sight: with nothing that needs the login.
    EXPECT_TRUE(mainFrm->PageControl1->TabsShown().empty());
    // After the close every page is checked: shown exactly when it does not need the login.
    for (int i = 0; i < kPageCount; ++i) {
        const auto page = static_cast<PageIndex>(i);
        EXPECT_EQ(mainFrm->PageControl1->PageShown(page), !NeedsLogin(page)) << i;
    }
}

// Without a notification area the window stands for the tray icon: restoring it, activating it or
// clicking into it while nobody is logged in opens the password gate, and the click goes no further.
TEST_F(ShellTest, WithoutANotificationAreaTheWindowItselfLeadsToTheGate) {
    tray->available = false;
    StartToFullWindow();
    // Returns true when the gate count rises within 5 s and has risen by exactly one at that
    // moment.
    const auto gateOpensAfter = [&](const std::function<void()>& action) {
        const int before = gateShows;
        action();
        return QTest::qWaitFor([&] { return gateShows > before; }, 5000) && gateShows == before + 1;
    };
    // The fake gate is cancelled at once: the window then stays in sight, showing no settings, so
    // that its right-click menu (and Exit) can be reached without the password.
    EXPECT_TRUE(gateOpensAfter([&] { mainFrm->showNormal(); })); // restored from the task bar
    QApplication::processEvents();
    EXPECT_FALSE(mainFrm->isMinimized());
    EXPECT_TRUE(mainFrm->isVisible());
    // A plain button on the overview sheet, owned by it as its Qt parent, used to see whether
    // clicks get through.
    auto* probe = new QPushButton(mainFrm->TabSheet(PageIndex::NetworkOverview));
    probe->show();
    QSignalSpy pressed(probe, &QPushButton::pressed);
    // The click opens the gate and the button never sees a press: it is swallowed.
    EXPECT_TRUE(gateOpensAfter([&] { Click(probe); }));
    EXPECT_EQ(pressed.count(), 0);

    // Activation: focus coming back from one of the program's dialogs is no new way in; focus
    // coming from anywhere else is.
    const auto activate = [](QWidget& window) {
        window.windowHandle()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    };
    QDialog box(mainFrm.get());
    QWidget otherProgram;
    // Held busy while the window is shown and activated so those steps open no gate; the flag is
    // then cleared before focus comes back from the dialog.
    mainFrm->session.Flags().ModalBusyFlag = 1;
    mainFrm->showNormal();
    activate(*mainFrm);
    box.show();
    activate(box);
    mainFrm->session.Flags().ModalBusyFlag = 0;
    const int before = gateShows;
    activate(*mainFrm);
    QApplication::processEvents();
    EXPECT_EQ(gateShows, before);
    // Focus now comes from an unrelated window, which must open the gate.
    box.hide();
    otherProgram.show();
    activate(otherProgram);
    EXPECT_TRUE(gateOpensAfter([&] { activate(*mainFrm); }));

    // Once logged in, or where the router cannot be reached, a click is only a click.
    for (const auto& [authorized, reachable] : {std::pair{1, 1}, std::pair{0, 0}}) {
        mainFrm->session.Flags().Authorized = static_cast<char>(authorized);
        mainFrm->session.Model().link.RouterReachable = reachable;
        mainFrm->showNormal();
        const int shows = gateShows;
        Click(probe);
        QApplication::processEvents();
        EXPECT_EQ(gateShows, shows);
        EXPECT_EQ(pressed.count(), 1);
        pressed.clear();
    }
}

// With a tray icon the window itself neither blocks a click nor opens the gate on activation, even
// while logged out.
TEST_F(ShellTest, WithANotificationAreaTheWindowIsNoWayToTheGate) {
    StartToFullWindow();
    mainFrm->MenuItemNetworkOverviewClick(); // shown without a login
    auto* probe = new QPushButton(mainFrm->TabSheet(PageIndex::NetworkOverview));
    probe->show();
    QSignalSpy pressed(probe, &QPushButton::pressed);
    Click(probe);
    QWidget otherProgram;
    otherProgram.show();
    otherProgram.windowHandle()->requestActivate();
    mainFrm->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainFrm.get()));
    QApplication::processEvents();
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(gateShows, 0);
}

namespace {

// A right-click as the window system delivers it: the press, then the context menu event for the
// control under the mouse, which passes it on to its parents when it has no menu of its own.
void RightClick(TMainFrm& window, QPoint at) {
    // Clicks through the QWindow at a point in window coordinates, so the press goes to whichever
    // control lies under it.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, at);
}

QPoint Centre(QWidget* control, QWidget* window) {
    // Centre of the control, mapped into the coordinates of the given window, as RightClick
    // expects.
    return control->mapTo(window, control->rect().center());
}

std::vector<std::pair<QString, bool>> ItemsOf(const QMenu* menu) {
    // Object name and enabled state of each action, in menu order, whatever its kind.
    std::vector<std::pair<QString, bool>> items;
    for (const QAction* item : menu->actions()) {
        items.emplace_back(item->objectName(), item->isEnabled());
    }
    return items;
}

} // namespace

// Without a notification area a right-click on the window opens the tray's own menu wherever no
// control has a menu of its own: logged out too, where a left click would open the password gate.
TEST_F(ShellTest, WithoutANotificationAreaARightClickOnTheWindowOpensTheTrayMenu) {
    tray->available = false;
    StartToFullWindow();
    QSignalSpy ended(mainFrm.get(), &TMainFrm::ProgramEnded);
    // In sight and logged out, as where nothing can minimize it (held busy so the restore opens no gate).
    mainFrm->session.Flags().ModalBusyFlag = 1;
    mainFrm->MenuItemAboutClick();
    QApplication::processEvents();
    mainFrm->session.Flags().ModalBusyFlag = 0;
    ASSERT_TRUE(mainFrm->isVisible());
    QMenu* menu = mainFrm->PopupMenuTrayIcon;

    // The banner, and a place on the page where there is no control.
    const QPoint banner(mainFrm->width() / 2, 40);
    ASSERT_EQ(mainFrm->childAt(banner), mainFrm->Image1);
    QWidget* sheet = mainFrm->TabSheet(PageIndex::About);
    // 4 px inside the sheet's bottom-right corner, asserted to hit the sheet itself and no
    // control.
    const QPoint emptyPlace = sheet->mapTo(mainFrm.get(), QPoint(sheet->width() - 4, sheet->height() - 4));
    ASSERT_EQ(mainFrm->childAt(emptyPlace), sheet);

    // Clicks the centre of the item's rectangle inside the menu; the ASSERT only returns from the
    // lambda.
    const auto chooseFromMenu = [&](QAction* item) {
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    };

    RightClick(*mainFrm, banner);
    // The menu must be the active popup right after the click, and the right-click alone must open
    // no gate.
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    QApplication::processEvents();
    EXPECT_EQ(gateShows, 0);
    // Router Settings goes through the gate, as from the tray.
    chooseFromMenu(mainFrm->RouterSettings1);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(gateShows, 1);

    // The items as the tray has them: a lost router disables two.
    mainFrm->RouterSettings1->setEnabled(false);
    mainFrm->MenuItemNetworkOverview->setEnabled(false);
    RightClick(*mainFrm, emptyPlace);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    const std::vector<std::pair<QString, bool>> expected = {
        {"RouterSettings1", false},    {"MenuItemLine1", true}, {"MenuItemNetworkOverview", false},
        {"MenuItemDiagnostics", true}, {"MenuItemAbout", true}, {"MenuItemLine2", true},
        {"MenuItemExit", true}};
    EXPECT_EQ(ItemsOf(menu), expected);
    menu->hide();

    // The tray's rule: not while a modal dialog holds the program, unless a check run is under way.
    mainFrm->session.Flags().ModalBusyFlag = 1;
    RightClick(*mainFrm, banner);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    mainFrm->session.Flags().ModalBusyFlag = 0;

    // A control with a menu of its own keeps it.
    mainFrm->session.Flags().Authorized = 1;
    mainFrm->session.Model().link.RouterReachable = 1;
    mainFrm->MenuItemNetworkOverviewClick();
    mainFrm->PageControl1->SetActivePage(PageIndex::Wireless);
    auto* ssid = mainFrm->TabSheet(PageIndex::Wireless)->findChild<QLineEdit*>(QStringLiteral("EditSSID"));
    ASSERT_NE(ssid, nullptr);
    ssid->setEnabled(true); // as with wireless on: a disabled control passes the click on
    ASSERT_TRUE(ssid->isVisible());
    ASSERT_EQ(mainFrm->childAt(Centre(ssid, mainFrm.get())), ssid);
    RightClick(*mainFrm, Centre(ssid, mainFrm.get()));
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_NE(popup, nullptr);
    EXPECT_NE(popup, menu);
    // Closed so the next right-click is not eaten by this popup.
    if (popup != nullptr) {
        popup->close();
    }

    // Exit ends the program as the tray's does: the administrator role is given back.
    RightClick(*mainFrm, banner);
    chooseFromMenu(mainFrm->MenuItemExit);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(mainFrm->ExitRequested, 1);
    EXPECT_EQ(environment.CountSent(CmdReleaseAdmin), 1);
    EXPECT_EQ(environment.sent.size(), 1u);
}

// With a notification area the window has no menu: the tray icon's is the one.
TEST_F(ShellTest, WithANotificationAreaARightClickOnTheWindowOpensNothing) {
    StartToFullWindow();
    // Checked both logged out and logged in; neither opens a popup or the gate.
    for (char authorized : {0, 1}) {
        mainFrm->session.Flags().Authorized = authorized;
        mainFrm->MenuItemAboutClick();
        ASSERT_TRUE(mainFrm->isVisible());
        RightClick(*mainFrm, QPoint(mainFrm->width() / 2, 40));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << int(authorized);
    }
    EXPECT_EQ(gateShows, 0);
}

TEST_F(ShellTest, TrayMenuItemsLeaveTheTabsOfTheTable) {
    StartToFullWindow();
    using enum PageIndex;
    std::vector<PageIndex> none;

    // Logged out: the overview is shown with no tab row and no gate.
    mainFrm->MenuItemNetworkOverviewClick(); // not authorized: the page without any tab
    EXPECT_EQ(mainFrm->PageControl1->TabsShown(), none);
    EXPECT_EQ(mainFrm->PageControl1->ActivePage(), NetworkOverview);
    EXPECT_TRUE(mainFrm->TabSheet(NetworkOverview)->isVisible());
    EXPECT_TRUE(mainFrm->isVisible());
    EXPECT_EQ(gateShows, 0);

    mainFrm->hide();
    // With the router unreachable Router Settings leaves only Diagnostics and About, and still
    // asks for the gate.
    mainFrm->session.Model().link.RouterReachable = 0;
    mainFrm->RouterSettings1Click();
    EXPECT_EQ(mainFrm->PageControl1->TabsShown(), (std::vector<PageIndex>{Diagnostics, About}));
    EXPECT_EQ(gateShows, 1);

    mainFrm->session.Flags().Authorized = 1;
    mainFrm->session.Model().link.RouterReachable = 1;
    mainFrm->session.Model().settings.OperationMode = AccessPointMode;
    mainFrm->MenuItemAboutClick();
    EXPECT_EQ(mainFrm->PageControl1->TabsShown(),
              (std::vector<PageIndex>{NetworkOverview, Wireless, Administration, Diagnostics,
                                      AdvancedSettings, About}));
    EXPECT_EQ(mainFrm->PageControl1->ActivePage(), About);
    mainFrm->session.Model().settings.OperationMode = GatewayMode;
    mainFrm->MenuItemNetworkOverviewClick();
    EXPECT_EQ(mainFrm->PageControl1->TabsShown().size(), 9u);
    SaveScreenshot(*mainFrm, "full-window-overview.png");
    mainFrm->PageControl1->SetActivePage(About);
    SaveScreenshot(*mainFrm, "full-window-about.png");
}

// A tab click hides the help windows each time; only moving to Diagnostics asks for its results to
// be cleared and shows the cover.
TEST_F(ShellTest, PageChangeHidesHelpWindowsAndCoversTheDiagnosticsResults) {
    StartToFullWindow();
    auto* cover =
        mainFrm->TabSheet(PageIndex::Diagnostics)->findChild<QWidget*>(QStringLiteral("PanelCover"));
    ASSERT_NE(cover, nullptr);
    mainFrm->session.Flags().Authorized = 1;
    mainFrm->MenuItemNetworkOverviewClick();

    const auto clickTab = [&](PageIndex page) {
        // Finds the tab by its page and clicks its centre; ADD_FAILURE fails the test without
        // leaving the lambda when no tab matches.
        for (PageTab* tab : mainFrm->PageControl1->findChildren<PageTab*>()) {
            if (tab->Page() == page) {
                QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
                return;
            }
        }
        ADD_FAILURE() << "no tab for page " << ToInt(page);
    };

    clickTab(PageIndex::Gaming);
    EXPECT_EQ(mainFrm->PageControl1->ActivePage(), PageIndex::Gaming);
    EXPECT_EQ(helpHideAllCalls, 1);
    EXPECT_EQ(diagnosticsClears, 0);

    clickTab(PageIndex::Diagnostics);
    EXPECT_EQ(mainFrm->PageControl1->ActivePage(), PageIndex::Diagnostics);
    EXPECT_EQ(helpHideAllCalls, 2);
    EXPECT_EQ(diagnosticsClears, 1);
    EXPECT_FALSE(cover->isHidden());
}

TEST_F(ShellTest, ImageButtonsOpenHelpOnlyOnAClickOfTheSelectedPicture) {
    StartToFullWindow();
    QWidget* gaming = mainFrm->TabSheet(PageIndex::Gaming);
    // Names are used as they stand in the page.
    auto* unselected = gaming->findChild<ClickableLabel*>(QStringLiteral("ImageGamingUnseleted"));
    auto* selected = gaming->findChild<ClickableLabel*>(QStringLiteral("ImageGamingSeleted"));
    ASSERT_NE(unselected, nullptr);
    ASSERT_NE(selected, nullptr);

    // Hovering the unselected picture swaps in the selected one; moving over the sheet swaps back
    // without opening help.
    MouseMove(unselected);
    EXPECT_TRUE(unselected->isHidden());
    EXPECT_FALSE(selected->isHidden());
    MouseMove(gaming); // the mouse leaves over the tab sheet: no window
    EXPECT_FALSE(unselected->isHidden());
    EXPECT_TRUE(selected->isHidden());
    EXPECT_TRUE(helpShown.empty());

    MouseMove(unselected);
    // Image18 also restores the unselected picture, as do the other controls listed in the next
    // test.
    MouseMove(gaming->findChild<QWidget*>(QStringLiteral("Image18")));
    EXPECT_TRUE(selected->isHidden());

    MouseMove(unselected);
    // Only a click on the selected picture opens the help window, and the picture is restored
    // afterwards.
    Click(selected);
    EXPECT_EQ(helpShown, std::vector<HelpWindowId>{HelpWindowId::FormHelpGaming});
    EXPECT_TRUE(selected->isHidden());

    // The overview's two buttons reset each other; the refresh button refreshes the tree.
    int refreshes = 0;
    // The connection is tied to scope, so it ends when scope is destroyed at the end of this test
    // and no longer touches the local counter.
    QObject scope; // ends the connection with this test
    QObject::connect(mainFrm.get(), &TMainFrm::NetworkTreeRefreshAsked, &scope, [&] { ++refreshes; });
    QWidget* overview = mainFrm->TabSheet(PageIndex::NetworkOverview);
    auto* helpUnselected = overview->findChild<ClickableLabel*>(QStringLiteral("ImageNetworkViewUnselected"));
    auto* refreshUnselected =
        overview->findChild<ClickableLabel*>(QStringLiteral("ImageNetworkViewRefreshUnselected"));
    auto* refreshSelected =
        overview->findChild<ClickableLabel*>(QStringLiteral("ImageNetworkViewRefreshSelected"));
    // Hovering refresh after help restores help's unselected picture; clicking the selected
    // refresh picture asks for one tree refresh.
    MouseMove(helpUnselected);
    MouseMove(refreshUnselected);
    EXPECT_FALSE(helpUnselected->isHidden());
    Click(refreshSelected);
    EXPECT_EQ(refreshes, 1);
}

// Every control next to a help button restores it, the Administration page's Panel12 too.
TEST_F(ShellTest, EveryRestoringControlOfAHelpButtonRestoresIt) {
    StartToFullWindow();
    struct Row {
        PageIndex page;
        const char* unselected;
        const char* selected;
        std::vector<const char*> restorers;
    };
    // Each row names a help button pair and the controls whose hover must restore it, the tab
    // sheet itself included.
    const Row rows[] = {
        {PageIndex::NetworkOverview,
         "ImageNetworkViewUnselected",
         "ImageNetworkViewSelected",
         {"Image7", "TreeViewNetwork", "TabSheetNetworkOverview"}},
        {PageIndex::Wireless,
         "ImageWirelessSettingsUnselected",
         "ImageWirelessSettingsSelected",
         {"Image4", "Image10", "Image11", "Image12", "TabSheetLAN"}},
        {PageIndex::NetworkAccessControl,
         "ImageNetworkAccessControlUnselected",
         "ImageNetworkAccessControlSelected",
         {"Image14", "Image15", "Image16", "Image17", "TabSheetNetworkAccessControl"}},
        {PageIndex::Gaming,
         "ImageGamingUnseleted",
         "ImageGamingSeleted",
         {"Image5", "Image13", "Image18", "Image19", "TabSheetGaming"}},
        {PageIndex::RemoteAccess,
         "ImageRemoteAccessUnselected",
         "ImageRemoteAccessSelected",
         {"Image6", "Image20", "Image21", "Image22", "TabSheetRemoteAccess"}},
        {PageIndex::Administration,
         "ImageAdminUnselected",
         "ImageAdminSelected",
         {"Image23", "Image24", "Image25", "Image26", "TabSheetAdministration", "Panel12"}},
        {PageIndex::Diagnostics,
         "ImageDiagnosticsUnselected",
         "ImageDiagnosticsSelected",
         {"Image27", "Image28", "Image29", "Image30", "TabSheetDiagnostics"}},
    };
    for (const Row& row : rows) {
        QWidget* sheet = mainFrm->TabSheet(row.page);
        auto* unselected = sheet->findChild<ClickableLabel*>(QString::fromLatin1(row.unselected));
        auto* selected = sheet->findChild<ClickableLabel*>(QString::fromLatin1(row.selected));
        ASSERT_NE(unselected, nullptr) << row.unselected;
        ASSERT_NE(selected, nullptr) << row.selected;
        for (const char* name : row.restorers) {
            SCOPED_TRACE(name);
            // findChild only searches descendants, so a restorer named like the sheet is matched
            // by checking the sheet's own name first.
            QWidget* restorer = sheet->objectName() == QLatin1String(name)
                                    ? sheet
                                    : sheet->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(restorer, nullptr);
            // Each restorer starts from a freshly selected picture, so each one is tested on its
            // own.
            MouseMove(unselected);
            ASSERT_FALSE(selected->isHidden());
            MouseMove(restorer);
            EXPECT_TRUE(selected->isHidden());
            EXPECT_FALSE(unselected->isHidden());
        }
    }
    // Hover alone, in any of these rows, never opens help.
    EXPECT_TRUE(helpShown.empty());
}

// The cover hides the results and shows the empty page in their place; the help button beside it
// stays whole and under the mouse.
TEST_F(ShellTest, DiagnosticsCoverShowsTheEmptyPageAndLeavesTheHelpButtonClear) {
    StartToFullWindow();
    mainFrm->session.Flags().Authorized = 1;
    mainFrm->MenuItemNetworkOverviewClick();
    mainFrm->PageControl1->SetActivePage(PageIndex::Diagnostics);
    QWidget* sheet = mainFrm->TabSheet(PageIndex::Diagnostics);
    auto* cover = sheet->findChild<QWidget*>(QStringLiteral("PanelCover"));
    auto* results = sheet->findChild<QWidget*>(QStringLiteral("GroupBoxConnectionCheck"));
    auto* help = sheet->findChild<QWidget*>(QStringLiteral("ImageDiagnosticsUnselected"));
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(results, nullptr);
    ASSERT_NE(help, nullptr);
    // The cover is shown directly and events are processed so the results group reports itself
    // hidden.
    cover->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(cover->isVisible());
    EXPECT_FALSE(results->isVisible());

    // What the window shows where the cover lies, against the page with none of its own controls
    // (the help button stays: it belongs to the frame).
    const QRect area(cover->mapTo(mainFrm.get(), QPoint(0, 0)), cover->size());
    const QImage covered = mainFrm->grab(area).toImage();
    std::vector<QWidget*> hidden;
    // Hides the sheet's direct children that are shown, other than the cover and the picture
    // buttons, and records them so exactly those are shown again.
    for (auto* child : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && child != cover && !qobject_cast<ClickableLabel*>(child)) {
            child->hide();
            hidden.push_back(child);
        }
    }
    const QImage empty = mainFrm->grab(area).toImage();
    for (QWidget* child : hidden) {
        child->show();
    }
    EXPECT_EQ(covered, empty) << "the cover does not look like the empty page";
    SaveScreenshot(*mainFrm, "DiagnosticsCovered.png");

    // Where the cover's place meets the help button, the button is what the mouse finds.
    const QRect overlap = cover->geometry().intersected(help->geometry());
    if (!overlap.isEmpty()) {
        EXPECT_EQ(sheet->childAt(overlap.center()), help);
    }

    // Hiding the cover again must bring the results back into view.
    cover->hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(results->isVisible()) << "a run the user starts shows the results";
}

// The key file is written only in the second pass; its presence decides the flag and the user
// guide labels, while the version label is the same either way.
TEST_F(ShellTest, SupportKeyDecidesTheUserGuideLink) {
    for (bool present : {false, true}) {
        ShellTestEnvironment local;
        // A file in the test environment's folder, passed to MakeMainFrm as the key file path.
        const std::string keyFile = local.folder.filePath(QStringLiteral("2.0.ini")).toStdString();
        if (present) {
            std::ofstream(keyFile) << "BrowserApp=https://guide.vorp.example/\n";
        }
        FakeTray* localTray = nullptr;
        auto frame = local.MakeMainFrm(localTray, keyFile);
        ASSERT_EQ(frame->FormCreate(), TMainFrm::StartResult::Running);
        EXPECT_EQ(frame->SupportKeyPresent, present ? 1 : 0);
        EXPECT_EQ(frame->About->LblNUGExplain->isHidden(), !present);
        EXPECT_EQ(frame->About->LblVorpNetworkUserGuide->isHidden(), !present);
        EXPECT_EQ(frame->About->LblVorpNetworkUserGuide->isEnabled(), present);
        EXPECT_EQ(frame->About->LblMWVersion->text(), "Version 1.02");
    }
}
