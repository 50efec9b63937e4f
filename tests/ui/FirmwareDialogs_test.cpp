// The firmware check dialog and the upgrade progress dialog, driven through their handlers with
// scripted downloads, a recording router link and scripted message boxes.
#include "app/UITextCatalogue.h"
#include "firmware/CheckFirmwareUnit.h"
#include "firmware/UpgradeFirmwareOngoingUnit.h"
#include "link/SettingsModel.h"
#include "platform/SystemLanguage.h"
#include "text/MessageCatalogue.h"
#include "ui/support/FakePageServices.h"
#include "ui/support/ScriptedDialogs.h"

#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The router's version text with its bracketed date, which the list dates are compared against;
// the router-date case drops the bracket to make the comparison impossible.
constexpr const char* RouterFirmware = "2.0.0.5 (05/27/2003)";
// A list whose first word carries a newer date than the router's; the words after it are not used,
// and the check shows the version with the date in the router's format.
constexpr const char* NewerList = "SL47002.0.0.6_20040101 more words\n";
// Same date as the router but a higher version number; the equal-dates test expects it reported up
// to date, so the date decides.
constexpr const char* SameDateList = "SL47009.9.9.9_20030527\n";
// The poll's interval before a check, as a run that did not find the router leaves it: every exit of
// the check starts it again at this interval, the end of an upgrade at 5000 ms.
constexpr int PollBefore = 3000;

// Binary mode writes the bytes as given; the temporary stream flushes and closes at the end of the
// statement.
void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
}

// Both firmware dialogs share one FakePageServices, one host holding busy and a version callback,
// a scripted download and scripted boxes. Tests call the dialogs' handlers directly instead of
// waiting for real timers.
class FirmwareDialogs : public ::testing::Test {
protected:
    // One recorded download request; run is the number the fake returned, which Arrive sends back
    // with the result.
    struct Download {
        std::string serverFile;
        std::string local;
        std::uint64_t run;
    };

    // services takes model and texts by construction, which works because both are declared before
    // it.
    FirmwareDialogs() : services(model, texts) {
        SetSystemLanguageIdForTesting(1033);
        // The catalogue path names a file that does not exist in the empty folder, so the dialogs
        // fall back to their built-in texts.
        SetUITextCataloguePathForTesting(folder.filePath("none.ini").toStdString());
        // The downloads' local names are relative, so FileList.txt and linux.trx land in the
        // temporary folder.
        QDir::setCurrent(folder.path());
        texts.LblInternetFail0Caption = "<NoInternet>";
        texts.Error = "<Error>";
        model.settings.FirmwareVersion = RouterFirmware;
        model.settings.LanIP = {127, 0, 0, 1};
        model.link.HostIP = 0x6402a8c0;
        model.settings.AdminIP = model.link.HostIP;
        model.link.InternetUp = 1;
        // A poll already running at PollBefore lets every exit be checked by the interval it is
        // restarted at.
        services.StartPoll(PollBefore);

        // ongoing exists before check because check is given a pointer to it as its upgrade
        // dialog.
        ongoing = std::make_unique<TUpgradeFirmwareOngoingFrm>(nullptr, services, host);
        check = std::make_unique<TCheckFirmwareFrm>(nullptr, services, host);
        check->SetUpgradeDialog(ongoing.get());
        // handOverMs of 0 passes to the progress dialog without a gap; the main-window input test
        // raises it to 100 to open one.
        check->SetTimings({.tickMs = 1000, .imageTickMs = 50, .handOverMs = 0});
        ongoing->SetTimings({.tickMs = 2500, .confirmedTickMs = 100, .pollAfterMs = 5000});
        check->FailureText = ongoing->FailureText = "<Fail>";
        ongoing->SuccessText = "<Done>";
        // Each request is recorded and gets the next run number, starting at 1; the cancel
        // callback only counts.
        check->SetDownload(
            [this](const std::string& serverFile, const std::filesystem::path& local, std::uint64_t) {
                downloads.push_back({serverFile, local.string(), ++lastRun});
                return lastRun;
            },
            [this] { ++cancels; });
        // Forms are shown without a nested loop and ShowModal returns 0 at once, so the test body
        // keeps control.
        dialogs.onShowModal = [](QDialog& form) {
            form.show();
            return 0;
        };
    }
    // The destructor body runs before the members are destroyed, so the working folder leaves the
    // temporary one before QTemporaryDir deletes it.
    ~FirmwareDialogs() override {
        QDir::setCurrent(QDir::tempPath());
        SetUITextCataloguePathForTesting(std::nullopt);
        SetSystemLanguageIdForTesting(std::nullopt);
    }

    // The last download comes in with `content`, or fails with `status`.
    void Arrive(const std::string& content, FtpStatus status = FtpStatus::Done) {
        ASSERT_FALSE(downloads.empty());
        // Only a completed download leaves a file; for a failure no file is written and the dialog
        // sees only the status.
        if (status == FtpStatus::Done)
            WriteFile(downloads.back().local, content);
        // The run number ties the result to its request; a result for an earlier run is what the
        // late-result test expects to change nothing.
        check->VORPFTPResult({downloads.back().run, status});
    }
    // Clicks the button and lets the list arrive.
    void StartCheck(const std::string& list) {
        check->BtnFWUpgradeClick();
        ASSERT_EQ(downloads.size(), 1u);
        EXPECT_EQ(downloads[0].serverFile, "QRVFWLST.txt");
        EXPECT_EQ(downloads[0].local, "FileList.txt");
        Arrive(list);
    }
    void TickCheckUntilHidden() {
        // Capped at 200 ticks so a dialog that never hides cannot hang the test.
        for (int i = 0; i < 200 && check->isVisible(); ++i)
            check->FWTimerTimer();
    }
    // Each way out must hide both dialogs, clear busy and restart the poll: at 5000 ms after an
    // upgrade ran, at PollBefore otherwise.
    void ExpectLeftWithPollRunning(int pollMs = PollBefore) {
        EXPECT_FALSE(check->isVisible());
        EXPECT_FALSE(ongoing->isVisible());
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(services.pollMs, pollMs);
    }
    std::vector<QString> BoxTexts() const {
        std::vector<QString> shown;
        for (const auto& box : dialogs.boxes)
            shown.push_back(box.text);
        return shown;
    }

    // Declared first, so it is destroyed last, after everything that wrote into it.
    QTemporaryDir folder;
    RouterModel model;
    MessageCatalogue texts;
    FakePageServices services;
    ScriptedDialogs dialogs;
    char busy = 0;
    QString shownVersion = "<router's>";
    // host hands busy and the version callback to both dialogs; the marker starting value shows
    // whether a version was ever reported.
    FirmwareDialogHost host{busy, [this](const QString& version) { shownVersion = version; }};
    std::unique_ptr<TUpgradeFirmwareOngoingFrm> ongoing;
    std::unique_ptr<TCheckFirmwareFrm> check;
    std::vector<Download> downloads;
    std::uint64_t lastRun = 0;
    int cancels = 0;
};

TEST_F(FirmwareDialogs, WithoutInternetOnlyTheErrorBoxShows) {
    // With the internet down the click ends at the error box: no download, no modal form, and the
    // poll left at PollBefore.
    model.link.InternetUp = 0;
    check->BtnFWUpgradeClick();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "<NoInternet>");
    EXPECT_EQ(dialogs.boxes[0].title, "<Error>");
    EXPECT_TRUE(dialogs.modals.empty());
    EXPECT_TRUE(downloads.empty());
    EXPECT_EQ(services.pollMs, PollBefore);
}

TEST_F(FirmwareDialogs, NewerFirmwareChosenInFrenchIsAnnouncedUploadedAndConfirmed) {
    // The full path: list, newer notice at step 3, Yes, language choice, image download at step 4,
    // fast ticks to a full bar, hand-over, announce, confirmation and the done box.
    StartCheck(NewerList);
    EXPECT_EQ(busy, 1);
    // A running check stops the poll, reported as interval 0, and sets busy.
    EXPECT_EQ(services.pollMs, 0);
    EXPECT_EQ(check->CheckStep, 3);
    EXPECT_FALSE(check->PanelNotify->isHidden());
    EXPECT_TRUE(check->PanelCheck->isHidden());
    EXPECT_FALSE(check->FWTimer->isActive()); // the notice waits without a time limit
    EXPECT_EQ(check->LblCurrentFWVersion->text(), RouterFirmware);
    EXPECT_EQ(check->LblDetectedFWVersion->text(), "2.0.0.6 (01/01/2004)");

    // The tick is counted before the click, as if a second had passed while the list came.
    check->FWTimerTimer(); // one second of the check had passed before the list came
    QTest::mouseClick(check->Button1, Qt::LeftButton);
    EXPECT_TRUE(check->FWTimer->isActive());
    EXPECT_FALSE(check->PanelLanguageVersion->isHidden());
    EXPECT_TRUE(check->LanguageButtons[0]->isChecked());
    // The second language button selects the French image, downloaded as linux_fr.bin and saved
    // under linux.trx.
    check->LanguageButtons[1]->setChecked(true);
    QTest::mouseClick(check->BtnChooseLanguageSelect, Qt::LeftButton);
    ASSERT_EQ(downloads.size(), 2u);
    EXPECT_EQ(downloads[1].serverFile, "linux_fr.bin");
    EXPECT_EQ(downloads[1].local, "linux.trx");
    // 1500 bytes, a size that must show up in the announce payload below.
    Arrive(std::string(1500, 'x'));
    EXPECT_EQ(check->CheckStep, 4);
    // Once the image is in, the bar advances at imageTickMs.
    EXPECT_EQ(check->FWTimer->interval(), 50);
    TickCheckUntilHidden();
    EXPECT_EQ(check->FWProgressBar->value(), 100);

    // The hand-over: the progress dialog announces the image's size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.modals.size() == 2; }, 2000));
    EXPECT_EQ(dialogs.modals[1], ongoing.get());
    EXPECT_EQ(ongoing->LblPercentage->text(), "0 %");
    EXPECT_EQ(ongoing->Timer1->interval(), 2500);
    // Only the announce has been sent so far, and its handshake waits for the router's answer.
    ASSERT_EQ(services.Codes(), std::vector<int>{CmdFirmwareAnnounce});
    EXPECT_NE(services.sink.sent[0].payload.find("1500"), std::string::npos);
    EXPECT_TRUE(services.Sender().Handshake().announcePending);

    // Before confirmation each tick adds 1 % at the 2500 ms pace, and no version is reported.
    ongoing->Timer1Timer();
    EXPECT_EQ(ongoing->LblPercentage->text(), "1 %");
    EXPECT_EQ(shownVersion, "<router's>");
    // After confirmation, the next tick switches to 100 ms and reports the newer version to the
    // host.
    ongoing->UploadConfirmed();
    ongoing->Timer1Timer();
    EXPECT_EQ(ongoing->Timer1->interval(), 100);
    EXPECT_EQ(shownVersion, "2.0.0.6 (01/01/2004)");
    // One tick before confirmation, one after it and 98 more make 100 %; the 101st tick then ends
    // the run with the done box.
    for (int i = 0; i < 98; ++i)
        ongoing->Timer1Timer();
    EXPECT_EQ(ongoing->LblPercentage->text(), "100 %");
    EXPECT_TRUE(dialogs.boxes.empty());
    ongoing->Timer1Timer();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"<Done>"});
    // Ending clears the pending announce; the check closes after it, with the poll at the
    // post-upgrade 5000 ms.
    EXPECT_FALSE(services.Sender().Handshake().announcePending);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !check->isVisible(); }, 2000));
    ExpectLeftWithPollRunning(5000);

    // The next check starts afresh: checking look, empty bar, slow pace, the last language kept.
    check->BtnFWUpgradeClick();
    EXPECT_EQ(check->FWProgressBar->value(), 0);
    EXPECT_EQ(check->FWTimer->interval(), 1000);
    EXPECT_FALSE(check->PanelCheck->isHidden());
    EXPECT_TRUE(check->LanguageButtons[1]->isChecked());
}

TEST_F(FirmwareDialogs, EveryUnreadableOrFailedStepEndsWithTheFailureText) {
    struct Case {
        const char* name;
        std::string list;
        FtpStatus listStatus;
        const char* routerText;
    } cases[] = {
        {"refused (550)", "", FtpStatus::Refused, RouterFirmware},
        {"server not reached", "", FtpStatus::CannotConnect, RouterFirmware},
        {"stalled", "", FtpStatus::TimedOut, RouterFirmware},
        {"login refused", "", FtpStatus::LoginRefused, RouterFirmware},
        {"garbage list word", "not-a-firmware-list\n", FtpStatus::Done, RouterFirmware},
        {"month 13", "SL47002.0.0.6_20041301\n", FtpStatus::Done, RouterFirmware},
        {"empty list", "  \n", FtpStatus::Done, RouterFirmware},
        {"router date unreadable", NewerList, FtpStatus::Done, "2.0.0.5"},
    };
    // Each case must end with one failure box, the poll back at PollBefore and no router command
    // sent, whether the list download failed, its word was unreadable or the router's version had
    // no date.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes and downloads are cleared per case, so Arrive answers this case's download and the
        // box list holds only its boxes.
        dialogs.boxes.clear();
        downloads.clear();
        model.settings.FirmwareVersion = c.routerText;
        check->BtnFWUpgradeClick();
        Arrive(c.list, c.listStatus);
        EXPECT_EQ(BoxTexts(), std::vector<QString>{"<Fail>"});
        ExpectLeftWithPollRunning();
        EXPECT_TRUE(services.Codes().empty());
    }
}

TEST_F(FirmwareDialogs, AFailedOrEmptyImageIsNeverHandedOver) {
    // A refused, a timed-out and an empty image (Done with zero bytes) each end in the failure box
    // before any hand-over.
    for (FtpStatus status : {FtpStatus::Refused, FtpStatus::TimedOut, FtpStatus::Done}) {
        dialogs.boxes.clear();
        downloads.clear();
        StartCheck(NewerList);
        check->Button1Click();
        check->BtnChooseLanguageSelectClick();
        Arrive("", status); // Done with no bytes: an empty image
        EXPECT_EQ(BoxTexts(), std::vector<QString>{"<Fail>"});
        ExpectLeftWithPollRunning();
        // The short wait lets a deferred hand-over run if one had been scheduled; the last modal
        // form must still be the check.
        QTest::qWait(20);
        EXPECT_EQ(dialogs.modals.back(), check.get());
    }
    EXPECT_TRUE(services.Codes().empty());
}

TEST_F(FirmwareDialogs, TheMainWindowTakesNoInputBetweenTheTwoDialogs) {
    // With handOverMs at 100 there is a gap in which neither dialog is visible; input to another
    // window in that gap must not arrive, while after the run a click does.
    QPushButton mainWindow(QStringLiteral("main window"));
    int clicks = 0;
    QObject::connect(&mainWindow, &QPushButton::clicked, [&] { ++clicks; });
    mainWindow.show();
    check->SetTimings({.tickMs = 1000, .imageTickMs = 50, .handOverMs = 100});
    StartCheck(NewerList);
    check->Button1Click();
    check->BtnChooseLanguageSelectClick();
    Arrive(std::string(10, 'x'));
    TickCheckUntilHidden();
    ASSERT_FALSE(ongoing->isVisible());
    QTest::mouseClick(&mainWindow, Qt::LeftButton);
    QTest::keyClick(&mainWindow, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return ongoing->isVisible(); }, 5000));
    ongoing->UploadConfirmed();
    // Confirmation first, then 101 ticks: 100 fill the bar and the last ends the run.
    for (int i = 0; i < 101; ++i)
        ongoing->Timer1Timer();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"<Done>"});
    QTest::mouseClick(&mainWindow, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FirmwareDialogs, EqualDatesAreUpToDateAndUpgradeOffersTheChoiceWithoutTimeLimit) {
    // Equal dates show the up-to-date text with the upgrade and abort buttons; no timer runs here
    // or in the language choice reached from it.
    StartCheck(SameDateList);
    EXPECT_EQ(check->LblChecking0->text(), check->UpToDateText);
    EXPECT_FALSE(check->BtnUpgradeLanguage->isHidden());
    EXPECT_FALSE(check->BtnAbort->isHidden());
    EXPECT_TRUE(check->FWProgressBar->isHidden());
    EXPECT_FALSE(check->FWTimer->isActive());
    check->BtnUpgradeLanguageClick();
    EXPECT_FALSE(check->PanelLanguageVersion->isHidden());
    EXPECT_FALSE(check->FWTimer->isActive());
    check->BtnChooseLanguageCancelClick();
    EXPECT_TRUE(dialogs.boxes.empty());
    ExpectLeftWithPollRunning();
}

TEST_F(FirmwareDialogs, AnUpgradeChosenWithoutANewerVersionNeverWritesAVersionLabel) {
    // An upgrade offered without a newer version runs to the done box, but the host's version
    // callback is never called.
    StartCheck(SameDateList);
    check->BtnUpgradeLanguageClick();
    check->BtnChooseLanguageSelectClick();
    Arrive(std::string(10, 'x'));
    TickCheckUntilHidden();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.modals.size() == 2; }, 2000));
    ongoing->UploadConfirmed();
    for (int i = 0; i < 101; ++i)
        ongoing->Timer1Timer();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"<Done>"});
    EXPECT_EQ(shownVersion, "<router's>");
}

TEST_F(FirmwareDialogs, TheBarRunningOutEndsTheCheckAndALateResultIsDropped) {
    // Idle in the language choice after Yes: the time-out closes the dialog without a box.
    StartCheck(NewerList);
    check->Button1Click();
    TickCheckUntilHidden();
    EXPECT_TRUE(dialogs.boxes.empty());
    ExpectLeftWithPollRunning();

    // A download still running when the time is up has failed; it is broken off, and its late
    // result changes nothing.
    downloads.clear();
    check->BtnFWUpgradeClick();
    // The list download never arrives, so the ticks run the bar out: one failure box and one
    // cancel.
    TickCheckUntilHidden();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"<Fail>"});
    EXPECT_EQ(cancels, 1);
    ExpectLeftWithPollRunning();
    // The late list answers the old run and is ignored: no notice panel and no second box.
    Arrive(NewerList);
    EXPECT_TRUE(check->PanelNotify->isHidden());
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// The window manager's frame is part of the sizes the dialogs are given.
TEST_F(FirmwareDialogs, EachLookHasItsOuterSize) {
    const auto outer = [](const QWidget& window) { return window.frameGeometry().size(); };
    check->BtnFWUpgradeClick();
    // Without a frame the outer sizes would equal the client sizes and the checks below would
    // prove nothing.
    ASSERT_NE(check->frameGeometry().size(), check->size()) << "the test needs windows with a frame";
    // The checking look is 170 high, the notice and language choice 250, and the image download
    // returns to 170.
    EXPECT_EQ(outer(*check), QSize(376, 170));
    Arrive(NewerList);
    EXPECT_EQ(outer(*check), QSize(376, 250));
    check->Button1Click();
    EXPECT_EQ(outer(*check), QSize(376, 250));
    check->BtnChooseLanguageSelectClick();
    EXPECT_EQ(outer(*check), QSize(376, 170));
    Arrive(std::string(10, 'x'));
    TickCheckUntilHidden();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ongoing->isVisible(); }, 2000));
    EXPECT_EQ(outer(*ongoing), QSize(345, 179));
}

TEST_F(FirmwareDialogs, NoAndEscLeaveTheCheck) {
    // No on the notice, and Esc in the language choice, each leave the check without a box.
    StartCheck(NewerList);
    QTest::mouseClick(check->Button2, Qt::LeftButton);
    ExpectLeftWithPollRunning();
    downloads.clear();
    StartCheck(NewerList);
    check->Button1Click();
    QTest::keyClick(check.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialogs.boxes.empty());
    ExpectLeftWithPollRunning();
}

// Shows the progress dialog directly, in the state a hand-over leaves: the image file written,
// busy set and the poll stopped.
class UpgradeProgress : public FirmwareDialogs {
protected:
    void Show(const std::string& image = std::string(2048, 'i')) {
        WriteFile("linux.trx", image);
        busy = 1;
        services.pollMs = 0;
        dialogs.ShowModal(*ongoing);
    }
};

// Each case fails a different step after one tick; every case must end at once with one failure
// box, both handshake flags cleared, busy reset and the poll at 5000 ms.
TEST_F(UpgradeProgress, EveryFailedStepEndsTheRunAtOnceAndCancelsTheHandshake) {
    struct Case {
        const char* name;
        std::function<void(TUpgradeFirmwareOngoingFrm&)> fail;
    } cases[] = {
        {"announce refused", [](TUpgradeFirmwareOngoingFrm& progress) { progress.AnnounceRefused(); }},
        {"upload command not sent",
         [](TUpgradeFirmwareOngoingFrm& progress) { progress.UploadCommandNotSent(); }},
        {"upload port closed",
         [](TUpgradeFirmwareOngoingFrm& progress) {
             // Nothing listens on the loopback's upload port: the real upload thread fails.
             ASSERT_TRUE(progress.StartUpload());
             // Allows up to 10 s for the upload thread to give up on the closed port.
             EXPECT_TRUE(QTest::qWaitFor([&] { return !progress.Running(); }, 10000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        Show();
        ongoing->Timer1Timer();
        c.fail(*ongoing);
        EXPECT_EQ(BoxTexts(), std::vector<QString>{"<Fail>"});
        EXPECT_FALSE(ongoing->Running());
        EXPECT_FALSE(ongoing->Timer1->isActive());
        EXPECT_FALSE(services.Sender().Handshake().announcePending);
        EXPECT_FALSE(services.Sender().Handshake().uploadPending);
        EXPECT_EQ(busy, 0);
        EXPECT_EQ(services.pollMs, 5000);
        // A confirmation after the end is not seen.
        ongoing->UploadConfirmed();
        EXPECT_EQ(ongoing->UpgradeDone, 0);
    }
}

TEST_F(UpgradeProgress, TheEndWaitsForAnImageStillOnItsWay) {
    // A router of our own on a loopback address nothing else uses; the upload's 20 ms pause after
    // each of 100 frames keeps it sending for about two seconds.
    QTcpServer router;
    // The server only has to accept connections; if the port is already taken, listen fails and
    // the test is skipped.
    if (!router.listen(QHostAddress(QStringLiteral("127.0.0.77")), 6781))
        GTEST_SKIP() << "the upload port is taken on 127.0.0.77";
    model.settings.LanIP = {127, 0, 0, 77};
    Show(std::string(100 * 1024, 'i'));
    ASSERT_TRUE(ongoing->StartUpload());
    // Without confirmation the 101st tick would fail the run, but while the upload still runs no
    // box may show yet.
    for (int i = 0; i < 101; ++i)
        ongoing->Timer1Timer();
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(ongoing->Running());
    // The router confirms while the last frames are still going out.
    ongoing->UploadConfirmed();
    // Up to 15 s for the upload to finish and the done box to follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.boxes.empty(); }, 15000));
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"<Done>"});
    EXPECT_EQ(services.pollMs, 5000);
}

TEST_F(UpgradeProgress, AnEmptyOrUnsentAnnounceEndsAtOnce) {
    // An empty image with failFrom at -1, and an image with failFrom at 0: each must end with one
    // failure box and the poll at 5000 ms, with nothing recorded as sent.
    for (int failFrom : {-1, 0}) {
        dialogs.boxes.clear();
        services.sink.failFrom = failFrom;
        Show(failFrom == -1 ? "" : "image");
        // The end comes asynchronously after Show, so the box is waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.boxes.size() == 1; }, 2000));
        EXPECT_EQ(dialogs.boxes[0].text, "<Fail>");
        EXPECT_EQ(services.pollMs, 5000);
    }
    EXPECT_TRUE(services.sink.sent.empty());
}

TEST_F(UpgradeProgress, WithoutConfirmationTheFailureComesAtTheHundredAndFirstTick) {
    // 100 unconfirmed ticks fill the bar at the slow pace; the 101st gives the failure and empties
    // the bar.
    Show();
    for (int i = 0; i < 100; ++i)
        ongoing->Timer1Timer();
    EXPECT_EQ(ongoing->LblPercentage->text(), "100 %");
    EXPECT_EQ(ongoing->Timer1->interval(), 2500);
    EXPECT_TRUE(dialogs.boxes.empty());
    ongoing->Timer1Timer();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"<Fail>"});
    EXPECT_EQ(ongoing->ProgressBar1->value(), 0);

    // A second run starts from the same state.
    dialogs.boxes.clear();
    // A second Show must start again at 0 %, UpgradeDone 0 and the slow interval.
    Show();
    EXPECT_EQ(ongoing->LblPercentage->text(), "0 %");
    EXPECT_EQ(ongoing->UpgradeDone, 0);
    EXPECT_EQ(ongoing->Timer1->interval(), 2500);
}

TEST(FirmwareDialogTexts, EnglishReadsFourKeysOtherLanguagesReadEveryCaption) {
    QTemporaryDir folder;
    const std::string catalogue = folder.filePath("texts.ini").toStdString();
    // The entries marked NOT READ must never appear: the English case keeps built-in texts for
    // them, while the French case reads every caption its section lists.
    WriteFile(catalogue, "[English]\n_CheckFirmwareFrmCaption=Firmware\n_LblChecking0=Checking\n"
                         "_LblChecking1=NOT READ\n_BtnOKCaption=NOT READ\n"
                         "[French]\n_CheckFirmwareFrmCaption=Micrologiciel\n_LblChecking0=Recherche\n"
                         "_BtnOKCaption=Choisir\n_BtnCancelCaption=Annuler\n"
                         "_UpgradeFirmwareOngoingFrmCaption=Mise a jour\n");
    SetUITextCataloguePathForTesting(catalogue);
    RouterModel model;
    MessageCatalogue texts;
    FakePageServices services(model, texts);
    char busy = 0;
    // No version callback is given, since no check runs here.
    const FirmwareDialogHost host{busy, nullptr};
    struct Case {
        LanguageId language;
        const char* title;
        const char* checking;
        const char* waitLabel;
        const char* select;
        const char* cancel;
    } cases[] = {
        {1033, "Firmware", "Checking", "Please wait...", "Select", "Cancel"},
        {1036, "Micrologiciel", "Recherche", "", "Choisir", "Annuler"},
    };
    for (const Case& c : cases) {
        SetSystemLanguageIdForTesting(c.language);
        TCheckFirmwareFrm check(nullptr, services, host);
        EXPECT_EQ(check.windowTitle(), c.title);
        EXPECT_EQ(check.LblChecking0->text(), c.checking);
        // The French section has no wait label, so the expected text is empty rather than the
        // built-in one.
        EXPECT_EQ(check.LblChecking1->text(), c.waitLabel);
        EXPECT_EQ(check.BtnChooseLanguageSelect->text(), c.select);
        EXPECT_EQ(check.BtnChooseLanguageCancel->text(), c.cancel);
        EXPECT_EQ(check.BtnAbort->text(), c.cancel);
    }
    // Built after the loop, with the French case's language still set, so its title comes from the
    // French section.
    TUpgradeFirmwareOngoingFrm ongoing(nullptr, services, host);
    EXPECT_EQ(ongoing.windowTitle(), "Mise a jour");
    EXPECT_EQ(ongoing.LblPercentage->text(), "0 %");
    // Reset so later tests do not read this catalogue or language.
    SetUITextCataloguePathForTesting(std::nullopt);
    SetSystemLanguageIdForTesting(std::nullopt);
}

} // namespace
