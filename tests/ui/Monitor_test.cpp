// The connection monitor on a real main window with its pages: check runs driven through the
// window's timers' handlers against a scripted router, then what the user sees.
#include "admin/AuthorizationUnit.h"
#include "app/ConnectionMonitor.h"
#include "app/MainPages.h"
#include "app/MainUnit.h"
#include "core/TabTable.h"
#include "monitor/DiagnosticsPage.h"
#include "monitor/FailurePanels.h"
#include "pages/NetworkOverviewPage.h"
#include "ui/PageControl.h"
#include "ui/support/ShellTestEnvironment.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fstream>
#include <set>

namespace {

// inet_pton writes the address in network byte order, and s_addr is returned in that order.
NetworkAddress Address(const char* dotted) {
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}

// Drives a real window and monitor through timer handlers; routerAnswers, internetUp and admin
// script the router's replies and are set before StartUpCheck.
class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Appended to the environment's catalogue before the window is made; these texts are the
        // tray tips and panel captions the tests expect, such as "No router.".
        std::ofstream(environment.folder.filePath(QStringLiteral("catalogue.ini")).toStdString(),
                      std::ios::app)
            << "_LblInternetFail0Caption=No Internet.\n_LblRouterFail0Caption=No router.\n_BtnOKCaption=OK\n"
               "_LblInternetConnectivityPassCaption=PASS!\n";
        mainFrm = environment.MakeMainFrm(tray);
        // The monitor gets empty Workers, so results come in through ProbeFinds and the scripted
        // replies.
        monitor =
            std::make_unique<ConnectionMonitor>(*mainFrm, mainFrm->Pages.get(), ConnectionMonitor::Workers{});
        // Each command the window sends is answered at once by Answer, which also records it in
        // sent.
        QObject::connect(mainFrm.get(), &TMainFrm::RouterCommandAsked,
                         [this](CommandCode code) { Answer(code); });
        // The tests assume a running start; ASSERT_EQ stops the test otherwise.
        ASSERT_EQ(mainFrm->FormCreate(), TMainFrm::StartResult::Running);
    }

    // The router answers a query by what its reply would leave in the model.
    bool Answer(CommandCode code) {
        // A command is recorded even when the router stays silent.
        sent.push_back(code);
        RouterModel& model = mainFrm->session.Model();
        // A silent router sets no received flag, so no reply ever arrives; the router-panel test
        // relies on this.
        if (!routerAnswers) {
            return true;
        }
        *model.link.receivedFlagOf(code) = 1;
        switch (code) {
        case CmdQueryStatus:
            model.settings.AdminIP = admin;
            break;
        case CmdQueryParentalControl:
            *model.link.receivedFlagOf(ReplyParentalURLs) = 1;
            break;
        case CmdQueryInternet:
            model.link.InternetUp = internetUp ? 1 : 0;
            break;
        case CmdQueryClients:
            // Client slots 2 and 4 hold one wired and one wireless client, so each diagnostics
            // list gets exactly one row.
            model.clients[2] = {"desk", {192, 0, 2, 100}, "00:11:22:33:44:55", MediaWired, '1'};
            model.clients[4] = {"laptop", {192, 0, 2, 101}, "00:11:22:33:44:66", MediaWireless, '1'};
            break;
        default:
            break;
        }
        return true;
    }

    void ProbeFinds() {
        ProbeResult result;
        // The result is stamped with the chain's current generation; hostIP matches the default
        // admin, so the host is the administrator.
        result.generation = monitor->Chain().Generation();
        result.hostIP = Address("192.0.2.100");
        result.answer = DiscoverAnswer{GatewayMode, {203, 0, 113, 5}, {192, 0, 2, 1}};
        result.adapterIndex = 0;
        result.routerReachable = true;
        monitor->Chain().ProbeFinished(result);
    }

    // Fires whatever timer of the chain is running until the run is over.
    void RunToEnd() {
        // Fires the first active timer, in order internet, settle, LAN and wireless, by emitting
        // its timeout directly, so no real time passes; the run is over when none is active.
        for (int tick = 0; tick < 10000; ++tick) {
            if (mainFrm->InternetConnectivityCheckingTimer->isActive()) {
                emit mainFrm->InternetConnectivityCheckingTimer->timeout({});
            } else if (auto* settle = monitor->findChild<QTimer*>(QStringLiteral("ListenerSettleTimer"));
                       settle->isActive()) {
                emit settle->timeout({});
            } else if (mainFrm->LANConnectivityCheckTimer->isActive()) {
                emit mainFrm->LANConnectivityCheckTimer->timeout({});
            } else if (mainFrm->WirelessConnectivityCheckTimer->isActive()) {
                emit mainFrm->WirelessConnectivityCheckTimer->timeout({});
            } else {
                return;
            }
        }
        // FAIL returns only from this helper; the calling test carries on with its checks.
        FAIL() << "the run did not end";
    }

    void StartUpCheck(bool found = true) {
        // Activating the window starts the check; with found false no probe result comes, so no
        // router is found.
        mainFrm->FormActivate();
        if (found) {
            ProbeFinds();
        }
        RunToEnd();
    }

    QWidget* Control(const char* name) const {
        return mainFrm->findChild<QWidget*>(QString::fromLatin1(name));
    }

    ShellTestEnvironment environment;
    FakeTray* tray = nullptr;
    std::unique_ptr<TMainFrm> mainFrm;
    std::unique_ptr<ConnectionMonitor> monitor;
    std::vector<CommandCode> sent;
    bool routerAnswers = true;
    bool internetUp = true;
    NetworkAddress admin = Address("192.0.2.100");
};

TEST_F(MonitorTest, StartUpWithRouterAndInternetEndsInTheTray) {
    mainFrm->show();
    StartUpCheck();

    EXPECT_FALSE(mainFrm->isVisible());
    EXPECT_TRUE(mainFrm->PanelInitialChecking->isHidden());
    EXPECT_EQ(mainFrm->session.Flags().InitialCheckRunning, 0);
    EXPECT_TRUE(tray->shown);
    EXPECT_EQ(tray->lastTip, QStringLiteral("Router and Internet OK"));
    // The Internet-down test expects image 4 here and a lost router 5.
    EXPECT_EQ(monitor->TrayImage(), 3);
    EXPECT_TRUE(mainFrm->PeriodicNetworkCheckingTimer->isActive());
    EXPECT_EQ(mainFrm->PeriodicNetworkCheckingTimer->interval(), 5000);
    EXPECT_TRUE(mainFrm->MainWindowProcInstalled);

    TDiagnosticsPage& page = monitor->Diagnostics();
    EXPECT_FALSE(page.LblInternetConnectivityPass->isHidden());
    EXPECT_TRUE(page.LblInternetConnectivityRouterFail->isHidden());
    // After a run the label is 461 pixels wide; while a run goes on, or after Clear, it is 150.
    EXPECT_EQ(page.LblInternetConnectivity->width(), 461);
    ASSERT_EQ(page.LVLANConnectivityResult->topLevelItemCount(), 1);
    QTreeWidgetItem* wired = page.LVLANConnectivityResult->topLevelItem(0);
    EXPECT_EQ(wired->text(TDiagnosticsPage::HostNameColumn), QStringLiteral("desk"));
    EXPECT_EQ(wired->text(TDiagnosticsPage::IPColumn), QStringLiteral("192.0.2.100"));
    // The status text is padded with eight spaces.
    EXPECT_EQ(wired->text(TDiagnosticsPage::StatusColumn), QStringLiteral("        OK"));
    ASSERT_EQ(page.LVWirelessConnectivityResult->topLevelItemCount(), 1);
    EXPECT_EQ(page.LVWirelessConnectivityResult->topLevelItem(0)->text(0), QStringLiteral("laptop"));
    EXPECT_TRUE(page.BtnDiagnosticsClear->isEnabled()) << "the run is over";
    EXPECT_TRUE(Control("BtnGamingApply")->isEnabled());
    EXPECT_TRUE(mainFrm->RouterSettings1->isEnabled());
}

TEST_F(MonitorTest, PollTicksThatChangeNothingLeaveTheTrayAndTheRootImageAlone) {
    StartUpCheck();
    auto* tree = mainFrm->findChild<QTreeWidget*>(QStringLiteral("TreeViewNetwork"));
    ASSERT_NE(tree, nullptr);
    const qint64 rootIcon = tree->topLevelItem(0)->icon(0).cacheKey();
    const int trayShows = tray->showCalls;
    auto tick = [this] { emit mainFrm->PeriodicNetworkCheckingTimer->timeout({}); };

    // Poll ticks alternate send and check phases; with unchanged answers neither the tray nor the
    // root icon's cache key changes.
    for (int i = 0; i < 4; ++i) { // two send phases and two check phases, the router answering
        tick();
    }
    EXPECT_EQ(tray->showCalls, trayShows);
    EXPECT_EQ(tree->topLevelItem(0)->icon(0).cacheKey(), rootIcon);

    // The flag scripts the next replies and the model is also changed at once, so the next check
    // phase sees the drop.
    internetUp = false;
    mainFrm->session.Model().link.InternetUp = 0;
    tick(); // send phase: asks for the Internet state
    tick(); // check phase: the image changes
    EXPECT_EQ(tray->showCalls, trayShows + 1);
    EXPECT_EQ(tray->lastTip, QStringLiteral("No Internet."));
    EXPECT_NE(tree->topLevelItem(0)->icon(0).cacheKey(), rootIcon);
    EXPECT_EQ(tree->topLevelItem(0)->data(0, TNetworkOverviewPage::ImageIndexRole).toInt(), 4);
}

TEST_F(MonitorTest, TheCheckAndPollTimersArePrecise) {
    // A coarse timer may fire 5 % early: the settle wait and the list phases would come up short.
    for (QTimer* timer : {mainFrm->InternetConnectivityCheckingTimer, mainFrm->LANConnectivityCheckTimer,
                          mainFrm->WirelessConnectivityCheckTimer, mainFrm->PeriodicNetworkCheckingTimer,
                          monitor->findChild<QTimer*>(QStringLiteral("ListenerSettleTimer"))}) {
        EXPECT_EQ(timer->timerType(), Qt::PreciseTimer) << timer->objectName().toStdString();
    }
}

TEST_F(MonitorTest, ActivationsDuringTheStartUpCheckRestartIt) {
    // A second activation after the first timer tick starts a new generation; the narrow label and
    // the disabled Clear button show a run in progress.
    mainFrm->FormActivate();
    const std::uint64_t first = monitor->Chain().Generation();
    emit mainFrm->InternetConnectivityCheckingTimer->timeout({});
    mainFrm->FormActivate();
    EXPECT_GT(monitor->Chain().Generation(), first);
    EXPECT_EQ(monitor->Diagnostics().LblInternetConnectivity->width(), 150);
    EXPECT_FALSE(monitor->Diagnostics().BtnDiagnosticsClear->isEnabled());

    StartUpCheck();
    mainFrm->FormActivate(); // the check is over: no new run
    EXPECT_TRUE(monitor->Diagnostics().BtnDiagnosticsClear->isEnabled());
}

TEST_F(MonitorTest, SilentRouterLeavesTheRouterPanelAndItsOKSearchesAgain) {
    routerAnswers = false;
    // No probe and no replies end in the router panel at 377 by 164 pixels, with no poll timer
    // running.
    StartUpCheck(false);
    EXPECT_TRUE(mainFrm->isVisible());
    EXPECT_FALSE(mainFrm->PanelRouterFail->isHidden());
    EXPECT_EQ(mainFrm->size(), QSize(377, 164));
    EXPECT_EQ(tray->lastTip, QStringLiteral("No router."));
    EXPECT_EQ(monitor->TrayImage(), 5);
    EXPECT_FALSE(mainFrm->PeriodicNetworkCheckingTimer->isActive());
    EXPECT_FALSE(monitor->Diagnostics().LblInternetConnectivityRouterFail->isHidden());

    mainFrm->FormActivate(); // the panel's own activation
    EXPECT_TRUE(monitor->Diagnostics().BtnDiagnosticsClear->isEnabled()) << "no new run";

    QTest::mouseClick(monitor->Panels().BtnRouterFailOK, Qt::LeftButton);
    EXPECT_FALSE(mainFrm->isVisible());
    EXPECT_TRUE(tray->shown);
    // Its OK sets the missed-reply count to 6, the same value that makes a poll tick run the
    // router-lost procedure in the tests below.
    EXPECT_EQ(mainFrm->MissedReplyCount, 6);
    ASSERT_TRUE(mainFrm->PeriodicNetworkCheckingTimer->isActive());
    const std::uint64_t before = monitor->Chain().Generation();
    emit mainFrm->PeriodicNetworkCheckingTimer->timeout({});
    EXPECT_GT(monitor->Chain().Generation(), before) << "the router-lost procedure started a run";
    EXPECT_FALSE(monitor->Diagnostics().PanelCover->isHidden());
}

TEST_F(MonitorTest, AnotherAdministratorGetsThePanelAndReadOnlyPages) {
    // Only the status reply changes, so the not-admin panel shows this address and the
    // administrator's buttons stay disabled.
    admin = Address("192.0.2.77");
    StartUpCheck();
    EXPECT_TRUE(mainFrm->isVisible());
    EXPECT_FALSE(mainFrm->PanelNotAdmin->isHidden());
    EXPECT_EQ(mainFrm->size(), QSize(449, 260));
    EXPECT_EQ(monitor->Panels().LblAdminIP->text(), QStringLiteral("192.0.2.77"));
    EXPECT_EQ(monitor->TrayImage(), 3);
    for (const char* name : {"BtnWirelessApply", "BtnGamingNew", "BtnMACAccessRuleAdd", "BtnChangePasswd",
                             "BtnFactoryDefault", "BtnFWUpgrade", "BtnWebUI"}) {
        ASSERT_NE(Control(name), nullptr) << name;
        EXPECT_FALSE(Control(name)->isEnabled()) << name;
    }

    QTest::mouseClick(monitor->Panels().BtnNotAdminOK, Qt::LeftButton);
    EXPECT_FALSE(mainFrm->isVisible());
    EXPECT_TRUE(mainFrm->PanelNotAdmin->isHidden());
    EXPECT_TRUE(mainFrm->PeriodicNetworkCheckingTimer->isActive());
    // Closing the panel does not enable the administrator's buttons.
    EXPECT_FALSE(Control("BtnGamingApply")->isEnabled());
}

TEST_F(MonitorTest, InternetDownLeavesItsPanelUntilOK) {
    internetUp = false;
    StartUpCheck();
    EXPECT_FALSE(mainFrm->PanelInternetFail->isHidden());
    EXPECT_EQ(mainFrm->size(), QSize(417, 172));
    EXPECT_EQ(monitor->TrayImage(), 4);
    EXPECT_EQ(tray->lastTip, QStringLiteral("No Internet."));
    // While the Internet is down the firmware-upgrade button is hidden.
    EXPECT_TRUE(Control("BtnFWUpgrade")->isHidden());

    QTest::mouseClick(monitor->Panels().BtnInternetFailOK, Qt::LeftButton);
    EXPECT_FALSE(mainFrm->isVisible());
    // Closing the panel keeps the Internet-down tray image.
    EXPECT_EQ(monitor->TrayImage(), 4);
    EXPECT_TRUE(mainFrm->PeriodicNetworkCheckingTimer->isActive());
}

TEST_F(MonitorTest, RouterLostClosesADialogLeftOpenOverTheWindow) {
    StartUpCheck();
    // An authorized session on the Gaming page with a modal dialog open: the state the router-lost
    // procedure must undo.
    mainFrm->session.Flags().Authorized = 1;
    mainFrm->PageControl1->SetActivePage(PageIndex::Gaming);
    mainFrm->show();
    QDialog editor(mainFrm.get());
    editor.setModal(true);
    editor.show();
    QSignalSpy lost(monitor.get(), &ConnectionMonitor::RouterLost);
    const std::uint64_t epoch = monitor->ModelEpoch();

    // Six missed replies make the next poll tick treat the router as lost.
    mainFrm->MissedReplyCount = 6;
    emit mainFrm->PeriodicNetworkCheckingTimer->timeout({});

    EXPECT_EQ(lost.count(), 1);
    EXPECT_NE(monitor->ModelEpoch(), epoch);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_FALSE(mainFrm->isVisible());
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 0);
    EXPECT_EQ(monitor->TrayImage(), 5);
    EXPECT_EQ(mainFrm->PageControl1->ActivePage(), PageIndex::About);
    EXPECT_FALSE(mainFrm->PageControl1->Switches(PageIndex::Gaming).pageShown);
    // The model is emptied too: client slot 2 is back to a default record and the tree's root has
    // no children left.
    EXPECT_EQ(mainFrm->session.Model().clients[2], ClientRecord{});
    auto* tree = mainFrm->findChild<QTreeWidget*>(QStringLiteral("TreeViewNetwork"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
}

// Without a tray the window stays findable, minimized (or in sight where nothing can minimize it):
// it shows no settings before the login, and a lost router minimizes it rather than hiding it.
TEST_F(MonitorTest, WithoutATrayTheWindowShowsNoSettingsBeforeTheLogin) {
    // Without a tray the window is minimized rather than hidden, and only pages that need no login
    // are shown.
    tray->available = false;
    StartUpCheck();
    EXPECT_TRUE(mainFrm->isMinimized());
    EXPECT_TRUE(mainFrm->PageControl1->TabsShown().empty());
    for (int i = 0; i < kPageCount; ++i) {
        const auto page = static_cast<PageIndex>(i);
        EXPECT_EQ(mainFrm->PageControl1->PageShown(page), !NeedsLogin(page)) << i;
    }

    mainFrm->session.Flags().Authorized = 1;
    // Stands in for a login: authorized flag set and the tab row applied before the router is
    // lost.
    mainFrm->PageControl1->ApplyTabRow(TabsLeftBy(TrayMenuItem::RouterSettings, true, true), true);
    mainFrm->PageControl1->SetActivePage(PageIndex::Gaming);
    mainFrm->ShowAndBringToFront();
    mainFrm->MissedReplyCount = 6;
    emit mainFrm->PeriodicNetworkCheckingTimer->timeout({});
    EXPECT_TRUE(mainFrm->isVisible());
    EXPECT_TRUE(mainFrm->isMinimized());
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 0);
    EXPECT_FALSE(mainFrm->PageControl1->PageShown(PageIndex::Gaming));
}

TEST_F(MonitorTest, DiagnosticsClearHidesResultsAndListsBecomeReadOnlyOnClick) {
    StartUpCheck();
    TDiagnosticsPage& page = monitor->Diagnostics();
    QTreeWidget* list = page.LVLANConnectivityResult;
    list->setCurrentItem(list->topLevelItem(0));
    // Calls the click handler directly; the item stays selected and the list is made read-only.
    page.LVLANConnectivityResultClick();
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);

    mainFrm->PageControl1->SetActivePage(PageIndex::Diagnostics);
    // Opening the Diagnostics page hides the last results and shows the cover, but keeps the
    // list's rows.
    mainFrm->PageControl1Change();
    EXPECT_TRUE(page.LblInternetConnectivity->isHidden());
    EXPECT_TRUE(page.LblInternetConnectivityPass->isHidden());
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(list->topLevelItemCount(), 1) << "the rows are kept";
    EXPECT_EQ(page.LblInternetConnectivity->width(), 150);
    EXPECT_FALSE(page.PanelCover->isHidden());

    // A run started by the user hides the cover again.
    QTest::mouseClick(page.BtnStartDiagnostics, Qt::LeftButton);
    EXPECT_TRUE(page.PanelCover->isHidden()) << "a run the user starts shows its results";
    EXPECT_FALSE(page.LblInternetConnectivity->isHidden());
}

TEST_F(MonitorTest, ButtonsThatStopTheCheckOrSendEmptiedPagesWaitForTheRunToEnd) {
    StartUpCheck();
    // These buttons are disabled for the length of a user-started run and enabled again at its
    // end.
    const char* held[] = {"BtnChangePasswd",       "BtnFactoryDefault",
                          "BtnSaveConfig",         "BtnLoadConfig",
                          "BtnLoadConfigHistory",  "BtnWirelessApply",
                          "BtnGamingApply",        "BtnRemoteAccessApply",
                          "BtnMACAccessRuleApply", "BtnParentalControlSettingsApply"};
    for (const char* name : held) {
        EXPECT_TRUE(Control(name)->isEnabled()) << name;
    }
    monitor->Chain().BtnStartDiagnosticsClick();
    for (const char* name : held) {
        EXPECT_FALSE(Control(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Control("BtnWirelessRestore")->isEnabled()) << "only these buttons";
    ProbeFinds();
    RunToEnd();
    for (const char* name : held) {
        EXPECT_TRUE(Control(name)->isEnabled()) << name;
    }

    // Not the administrator: the end of a run enables none of them.
    admin = Address("192.0.2.77");
    monitor->Chain().BtnStartDiagnosticsClick();
    ProbeFinds();
    RunToEnd();
    for (const char* name : held) {
        EXPECT_FALSE(Control(name)->isEnabled()) << name;
    }
}

TEST_F(MonitorTest, RouterLostCancelsThePasswordGate) {
    StartUpCheck();
    // A password is set before the gate is made; showing the gate sets the busy flag.
    mainFrm->session.Model().settings.Password = "Secret12";
    TAuthorizationFrm gate(mainFrm.get(), mainFrm->session);
    gate.show();
    ASSERT_EQ(mainFrm->session.Flags().ModalBusyFlag, 1);

    mainFrm->MissedReplyCount = 6;
    emit mainFrm->PeriodicNetworkCheckingTimer->timeout({});

    // Losing the router closes the gate and clears both the busy flag and the authorization.
    EXPECT_FALSE(gate.isVisible());
    EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 0);
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 0);
}

} // namespace
