// The password gate: what passes, the misses and the exit on the third, Enter, Esc and the tabs
// after a login; the gate's and the password dialog's captions in every language.
#include "admin/AuthorizationUnit.h"
#include "admin/PasswdUnit.h"
#include "app/MainUnit.h"
#include "core/LanguageSectionTable.h"
#include "ui/FontRule.h"
#include "ui/PageControl.h"
#include "ui/support/CaptionFit.h"
#include "ui/support/FakePageServices.h"
#include "ui/support/KeyCatalogue.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/ShellTestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Every test starts from a running main window in gateway mode with the router reachable and
// "Secret12" stored as the password. The gate's Passed signal leads to the settings window.
// ThirdMiss only counts into `exits`, so a test can see the third miss without ending the program.
class PasswordGate : public ::testing::Test {
protected:
    void SetUp() override {
        // MakeMainFrm fills `tray` through its argument. FormCreate must report Running, or the
        // ASSERT ends SetUp before the model is set up.
        mainFrm = environment.MakeMainFrm(tray);
        ASSERT_EQ(mainFrm->FormCreate(), TMainFrm::StartResult::Running);
        mainFrm->LayOutFullWindow(mainFrm->PanelInitialChecking);
        // The model is set before the gate is built, so the gate reads this state from the session
        // from its first showing.
        mainFrm->session.Model().link.RouterReachable = 1;
        mainFrm->session.Model().settings.OperationMode = GatewayMode;
        mainFrm->session.Model().settings.Password = "Secret12";
        gate = std::make_unique<TAuthorizationFrm>(mainFrm.get(), mainFrm->session);
        QObject::connect(gate.get(), &TAuthorizationFrm::Passed, mainFrm.get(),
                         &TMainFrm::ShowSettingsAfterLogin);
        // The real exit is wired only in the test that checks the exit path. Everywhere else a
        // third miss just raises `exits`.
        QObject::connect(gate.get(), &TAuthorizationFrm::ThirdMiss, [this] { ++exits; });
        // Showing the gate sets the session's ModalBusyFlag. The tests below check that it is 1
        // while the gate is up and 0 after it hides.
        gate->show();
    }

    // Types the entry and presses Submit; returns the texts of the boxes shown meanwhile.
    QStringList Submit(const QString& entry) {
        // `dialogs.boxes` keeps every box of the test. Starting at the count taken before the
        // click returns only the boxes raised by this one submission.
        const std::size_t before = dialogs.boxes.size();
        gate->EditPasswd->setText(entry);
        // The click runs the whole check before it returns, so the boxes it raised are already
        // recorded when the loop reads them.
        gate->BtnAuthorizationSubmit->click();
        QStringList shown;
        for (std::size_t i = before; i < dialogs.boxes.size(); ++i)
            shown << dialogs.boxes[i].text;
        return shown;
    }

    ShellTestEnvironment environment;
    // With these keys in the catalogue, the gate's caption and messages read as their keys. That
    // is why the expectations compare against strings such as "_ErrInvalidPasswd".
    KeyCatalogue catalogue{"_ErrInvalidPasswd", "_ErrFail3Times", "_BtnSubmitCaption"};
    ScriptedDialogs dialogs;
    FakeTray* tray = nullptr;
    // Declared before `gate`, so the gate is destroyed first, while the window it was created with
    // still exists.
    std::unique_ptr<TMainFrm> mainFrm;
    std::unique_ptr<TAuthorizationFrm> gate;
    // Counts ThirdMiss emissions; stays 0 unless three misses come in a row within one showing.
    int exits = 0;
};

TEST_F(PasswordGate, ShowingStartsCleanAndHoldsTheBusyFlag) {
    EXPECT_EQ(gate->objectName(), "AuthorizationFrm");
    EXPECT_EQ(gate->BtnAuthorizationSubmit->text(), "_BtnSubmitCaption"); // texts from the catalogue
    EXPECT_EQ(gate->EditPasswd->echoMode(), QLineEdit::Password);
    // The busy flag is held for as long as the gate is up.
    EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 1);
    EXPECT_EQ(gate->MissCount, 0);
    EXPECT_TRUE(gate->EditPasswd->text().isEmpty());
}

TEST_F(PasswordGate, AnythingButTheStoredPasswordIsAMiss) {
    // A different case, one character short, one extra, and empty are each a miss, so the
    // comparison is exact.
    for (const char* entry : {"secret12", "Secret1", "Secret123", ""}) {
        // Reset before each entry, so these four misses never add up to the third miss that ends
        // the program.
        gate->MissCount = 0;
        EXPECT_EQ(Submit(entry), QStringList{"_ErrInvalidPasswd"}) << entry;
        EXPECT_EQ(mainFrm->session.Flags().Authorized, 0) << entry;
        EXPECT_TRUE(gate->isVisible());
    }
    // The right password raises no box at all and sets Authorized.
    EXPECT_TRUE(Submit("Secret12").isEmpty());
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(environment.sent.empty()); // the check is the program's own
}

TEST_F(PasswordGate, AfterAMissTheBoxIsEmptyWithTheFocus) {
    // Qt reports focus only inside the active window, so the gate is made active before hasFocus
    // is checked.
    QApplication::setActiveWindow(gate.get());
    Submit("wrong");
    Submit("wrong");
    EXPECT_EQ(gate->MissCount, 2);
    EXPECT_TRUE(gate->EditPasswd->text().isEmpty());
    EXPECT_TRUE(gate->EditPasswd->hasFocus());
    // Misses leave the gate up and the busy flag held.
    EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 1);
}

TEST_F(PasswordGate, TheThirdMissInARowEndsTheProgram) {
    EXPECT_EQ(Submit("a"), QStringList{"_ErrInvalidPasswd"});
    EXPECT_EQ(Submit("b"), QStringList{"_ErrInvalidPasswd"});
    EXPECT_EQ(exits, 0);
    // The third miss raises the three-times message instead of the invalid-password one. It also
    // emits ThirdMiss once and hides the gate, which releases the busy flag.
    EXPECT_EQ(Submit("c"), QStringList{"_ErrFail3Times"});
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(gate->isVisible());
    EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 0);
}

TEST_F(PasswordGate, TheThirdMissLeavesThroughExitWhichReleasesTheAdministratorRole) {
    // Drops the fixture's gate and its counting connection. The gate built next has its ThirdMiss
    // wired to the main window's real exit handler.
    gate.reset();
    TAuthorizationFrm realExit(mainFrm.get(), mainFrm->session);
    QObject::connect(&realExit, &TAuthorizationFrm::ThirdMiss, mainFrm.get(), &TMainFrm::MenuItemExitClick);
    realExit.show();
    // The spy is made before the misses so that it catches the ProgramEnded that the third miss
    // causes.
    QSignalSpy ended(mainFrm.get(), &TMainFrm::ProgramEnded);
    for (const char* entry : {"a", "b", "c"}) {
        realExit.EditPasswd->setText(entry);
        realExit.BtnAuthorizationSubmit->click();
    }
    EXPECT_EQ(mainFrm->ExitRequested, 1);
    // Leaving through the exit handler sends exactly one release of the administrator role, and
    // the program ends once.
    EXPECT_EQ(environment.CountSent(CmdReleaseAdmin), 1);
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(PasswordGate, CancelAndANewShowingAllowThreeMoreTries) {
    Submit("a");
    Submit("b");
    // Cancelling hides the gate and releases the busy flag. Trace: a and b make two misses; after
    // cancel and a new showing, c and d count as one and two, not three and four. So only e is the
    // third and exits.
    gate->BtnAuthorizationSubmitCancel->click();
    EXPECT_FALSE(gate->isVisible());
    EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 0);
    gate->show();
    Submit("c");
    Submit("d");
    EXPECT_EQ(exits, 0);
    Submit("e");
    EXPECT_EQ(exits, 1);
}

TEST_F(PasswordGate, EmptyStoredPasswordLetsAnEmptyEntryIn) {
    // With an empty stored password, the empty entry is the only one that matches; "x" is still a
    // miss.
    mainFrm->session.Model().settings.Password = "";
    EXPECT_EQ(Submit("x"), QStringList{"_ErrInvalidPasswd"});
    EXPECT_TRUE(Submit("").isEmpty());
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 1);
}

TEST_F(PasswordGate, EnterInThePasswordBoxSubmitsOnce) {
    QTest::keyClicks(gate->EditPasswd, "nope");
    // One box and a miss count of 1 show that Return submitted once, not twice.
    QTest::keyClick(gate->EditPasswd, Qt::Key_Return);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(gate->MissCount, 1);
    QTest::keyClicks(gate->EditPasswd, "Secret12");
    // The keypad Enter key submits too. The box is empty again after the miss, so the typed text
    // is exactly "Secret12".
    QTest::keyClick(gate->EditPasswd, Qt::Key_Enter);
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 1);
}

TEST_F(PasswordGate, EscAndTheWindowsCloseAreCancel) {
    // The periodic network check is started before the cancel, to show that cancelling the gate
    // leaves it running.
    mainFrm->PeriodicNetworkCheckingTimer->start(5000);
    QTest::keyClick(gate.get(), Qt::Key_Escape);
    EXPECT_FALSE(gate->isVisible());
    EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 0);
    EXPECT_EQ(mainFrm->session.Flags().Authorized, 0);
    EXPECT_TRUE(mainFrm->PeriodicNetworkCheckingTimer->isActive());

    gate->show();
    EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 1);
    // Closing the window goes the same way as Esc: the gate hides, the busy flag is released, and
    // no exit follows.
    gate->close();
    EXPECT_FALSE(gate->isVisible());
    EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 0);
    EXPECT_EQ(exits, 0);
}

TEST_F(PasswordGate, ALoginShowsTheWindowOnTheOverviewWithTheTabsOfTheMode) {
    struct Case {
        std::uint8_t mode;
        std::size_t tabs;
    };
    // Worked numbers: gateway mode shows 9 tabs and access-point mode 6. The difference of 3 is
    // the three pages checked below, which only gateway mode shows.
    for (const Case c : {Case{GatewayMode, 9}, Case{AccessPointMode, 6}}) {
        // Hidden in the tray, or minimized where the desktop has none: in front after the login.
        if (c.mode == GatewayMode)
            mainFrm->hide();
        else
            mainFrm->showMinimized();
        // Cleared so that each case is a fresh login and not one already authorized.
        mainFrm->session.Flags().Authorized = 0;
        mainFrm->session.Model().settings.OperationMode = c.mode;
        gate->show();
        Submit("Secret12");
        // The login brings the main window to the front: visible and not minimized, whether it
        // started hidden or minimized.
        EXPECT_TRUE(mainFrm->isVisible());
        EXPECT_FALSE(mainFrm->isMinimized());
        EXPECT_EQ(mainFrm->session.Flags().Authorized, 1);
        EXPECT_EQ(mainFrm->session.Flags().ModalBusyFlag, 0);
        EXPECT_FALSE(gate->isVisible());
        EXPECT_EQ(mainFrm->PageControl1->TabsShown().size(), c.tabs);
        // After a login the network overview page is always active, whatever the mode.
        EXPECT_EQ(mainFrm->PageControl1->ActivePage(), PageIndex::NetworkOverview);
        const bool gateway = c.mode == GatewayMode;
        for (PageIndex page : {PageIndex::NetworkAccessControl, PageIndex::Gaming, PageIndex::RemoteAccess})
            EXPECT_EQ(mainFrm->PageControl1->PageShown(page), gateway);
    }
}

TEST_F(PasswordGate, TheTrayOpensTheGateAndLeavesItAloneWhileItIsUp) {
    // Starts with no gate up and the busy flag free, so the first double-click finds nothing in
    // the way.
    gate->hide();
    mainFrm->session.Flags().ModalBusyFlag = 0;
    int shows = 0;
    // The lambda captures locals by reference. With `scope` as its context, the connection ends
    // when the test returns.
    QObject scope; // ends the connection with this test
    QObject::connect(mainFrm.get(), &TMainFrm::PasswordGateAsked, &scope, [&] {
        ++shows;
        gate->show();
    });
    mainFrm->TrayIconDoubleClick();
    // The second double-click comes while the gate is up and the busy flag is held, so it does not
    // ask again.
    mainFrm->TrayIconDoubleClick();
    EXPECT_EQ(shows, 1);
    gate->BtnAuthorizationSubmitCancel->click();
    // After the cancel frees the flag, the router-settings menu item asks for the gate like the
    // tray does.
    mainFrm->RouterSettings1Click();
    EXPECT_EQ(shows, 2);
}

} // namespace

// ---- the gate and the password dialog in every language of the shipped catalogue ----

namespace {

// The parameter is a language id; each value in the list below runs the whole test once.
class AdministrationDialogTexts : public ::testing::TestWithParam<LanguageId> {};

// For one language, sets up its fonts and the shipped text catalogue, then shows the gate and the
// password dialog one after the other. Every label and push button is measured, and all cut-off
// captions are gathered into one failure.
TEST_P(AdministrationDialogTexts, EveryCaptionShowsWhole) {
    ShellTestEnvironment environment;
    // Fonts are set from the language's section before any dialog is built, so the captions are
    // measured with the font they will really use.
    UseProgramFonts(SectionForLanguage(GetParam()));
    SetUITextCataloguePathForTesting(MW_SOURCE_DIR "/resources/VorpSL4700Meshwright.ini");
    SetSystemLanguageIdForTesting(GetParam());
    FakeTray* tray = nullptr;
    auto mainFrm = environment.MakeMainFrm(tray);
    RouterModel model;
    MessageCatalogue texts;
    // The password dialog takes page services over a model and message catalogue of its own, not
    // the main window's.
    FakePageServices services(model, texts);
    TAuthorizationFrm gate(mainFrm.get(), mainFrm->session);
    TPasswdFrm passwd(services, nullptr);

    std::vector<std::string> cutOff;
    for (QDialog* dialog : std::initializer_list<QDialog*>{&gate, &passwd}) {
        // Shown before measuring, so the layout has given each control its real size. Hidden
        // afterwards, so the next dialog is measured alone.
        dialog->show();
        EXPECT_FALSE(dialog->windowTitle().isEmpty());
        for (const QWidget* control : dialog->findChildren<QWidget*>()) {
            // Only labels and push buttons carry a caption here; every other child is skipped.
            const bool captioned = qobject_cast<const QLabel*>(control) != nullptr ||
                                   qobject_cast<const QPushButton*>(control) != nullptr;
            if (!captioned)
                continue;
            // CaptionCutOff returns a reason only when the caption does not fit. The control's
            // object name and that reason go into the list.
            if (const auto why = CaptionCutOff(*control))
                cutOff.push_back(control->objectName().toStdString() + " (" + *why + ")");
        }
        dialog->hide();
    }
    // Every cut-off control of both dialogs is printed in a single message, so one run shows them
    // all.
    EXPECT_TRUE(cutOff.empty()) << ::testing::PrintToString(cutOff);
}

// Ten language ids, each a separate instance of the test.
INSTANTIATE_TEST_SUITE_P(Languages, AdministrationDialogTexts,
                         ::testing::Values(1033, 1031, 1036, 3082, 1040, 1053, 1041, 1042, 2052, 1028));

} // namespace
