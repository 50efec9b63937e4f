// Every window and dialog of the program in each language of the shipped catalogue, on the fonts
// the program sets at start-up, with the test router's demo data wherever a window shows values:
// no caption, value, column title or list cell is wider than its box, and the image buttons keep
// their round pictures. (The help windows, whose lines scroll, have a fit test of their own.) Each
// window is saved as a picture under MW_TEST_OUTPUT_DIR. One language per test: the program
// chooses its fonts once per run.

#include "access/MACAccessControlUnit.h"
#include "access/MACAccessPage.h"
#include "access/ParentalControlUnit.h"
#include "access/ParentalPage.h"
#include "admin/AdministrationPage.h"
#include "admin/AuthorizationUnit.h"
#include "admin/ConfigHistory.h"
#include "admin/ConfigHistoryUnit.h"
#include "admin/PasswdUnit.h"
#include "admin/ProfileFile.h"
#include "app/MainPages.h"
#include "app/MainWindowServices.h"
#include "app/ProgramLanguage.h"
#include "app/WaitUnit.h"
#include "core/LanguageSectionTable.h"
#include "firmware/CheckFirmwareUnit.h"
#include "firmware/UpgradeFirmwareOngoingUnit.h"
#include "monitor/DiagnosticsPage.h"
#include "monitor/FailurePanels.h"
#include "pages/GameingEditUnit.h"
#include "pages/GamingPage.h"
#include "pages/NetworkOverviewPage.h"
#include "pages/PageControls.h"
#include "ui/ClickableLabel.h"
#include "ui/FontRule.h"
#include "ui/ImageButtonPair.h"
#include "ui/PageControl.h"
#include "ui/support/CaptionFit.h"
#include "ui/support/DemoRouter.h"
#include "ui/support/ScriptedDialogs.h"
#include "ui/support/ShellTestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const std::string kShippedCatalogue = MW_SOURCE_DIR "/resources/VorpSL4700Meshwright.ini";

// Shown only in part by design: the progress line of the connection check grows while a check
// runs; the gateway and Internet lines of the router panel lie beyond its right edge.
const std::set<QString> kPartlyShown = {"LblInternetConnectivity", "LblGateway", "LblGatewayValue",
                                        "LblInternetAccess", "LblInternetAccessValue"};

std::string LanguageName(LanguageId language) {
    std::string name(SectionForLanguage(language));
    std::erase(name, ' ');
    return name;
}

class WindowFit : public ::testing::TestWithParam<LanguageId> {
protected:
    WindowFit() {
        QDir::setCurrent(folder.path());
        SetSystemLanguageIdForTesting(GetParam());
        SetUITextCataloguePathForTesting(kShippedCatalogue);
        UseSystemLanguage(); // the fonts and Qt's translations, as start-up sets them
        mainFrm = environment.MakeMainFrm(tray);
        FillDemoRouter(mainFrm->session.Model());
        for (const Section section :
             {Section::RouterStatus, Section::Wireless, Section::ParentalControl, Section::MACAccess,
              Section::PortForwarding, Section::RemoteAccess, Section::NetworkTree}) {
            mainFrm->session.Changed(section);
        }
        dialogs.onShowModal = ShowOnly;
    }
    ~WindowFit() override {
        UseQtTranslations(catalogue_section::kEnglish);
        UIFontTable::Instance().Reset();
        QDir::setCurrent(QDir::tempPath());
    }

    PageServices& Services() { return *mainFrm->Services; }

    // A modal show that shows the dialog and returns at once.
    static int ShowOnly(QDialog& form) {
        form.show();
        return QDialog::Rejected;
    }

    // Collects what does not fit in root, as shown now, and saves its picture.
    void Check(const QString& name, QWidget& root) {
        QCoreApplication::processEvents(); // lists fit their columns once their rows are in
        for (const std::string& fault : FitFaults(root, kPartlyShown)) {
            faults.push_back(name.toStdString() + " " + fault);
        }
        for (const ImageButtonPair* pair : root.findChildren<ImageButtonPair*>()) {
            for (const ClickableLabel* picture : {pair->Unselected(), pair->Selected()}) {
                const QSize size = picture->pixmap().size();
                if (size.width() != size.height()) {
                    faults.push_back(name.toStdString() + " " + picture->objectName().toStdString() +
                                     ": the round picture is stretched");
                }
            }
        }
        const QString folderName = qEnvironmentVariable("MW_TEST_OUTPUT_DIR");
        if (!folderName.isEmpty() && QDir().mkpath(folderName)) {
            const QString file = QStringLiteral("%1/Fit_%2_%3.png")
                                     .arg(folderName, QString::fromStdString(LanguageName(GetParam())), name);
            EXPECT_TRUE(root.grab().save(file)) << file.toStdString();
        }
    }

    // A rule editor opened on a row of its page's list, checked while it is open.
    void CheckEditor(const QString& name, RuleEditor& editor, QTreeWidget* list, int row) {
        dialogs.onShowModal = [&](QDialog& form) {
            form.show();
            Check(name, form);
            form.hide();
            return int(QDialog::Rejected);
        };
        editor.Open(RuleEditor::Mode::Edit, row, list, name);
        dialogs.onShowModal = ShowOnly;
    }

    void CheckMainWindow() {
        mainFrm->LayOutFullWindow(mainFrm->PanelInitialChecking);
        mainFrm->show();
        PageControl& pages = *mainFrm->PageControl1;
        for (int page = 0; page < kPageCount; ++page) {
            pages.SetSwitches(static_cast<PageIndex>(page), {true, true});
        }
        // The host panel of a client, the results of a diagnostics run.
        TNetworkOverviewPage& overview = mainFrm->Pages->NetworkOverview();
        TDiagnosticsPage& diagnostics = *mainFrm->Diagnostics;
        diagnostics.FillHostList(diagnostics.LVLANConnectivityResult, MediaWired);
        diagnostics.FillHostList(diagnostics.LVWirelessConnectivityResult, MediaWireless);
        diagnostics.MarkRowsOK(diagnostics.LVLANConnectivityResult);
        diagnostics.MarkRowsOK(diagnostics.LVWirelessConnectivityResult);
        page::SetVisible({diagnostics.LblInternetConnectivityPass,
                          diagnostics.LblInternetConnectivityInternetFail,
                          diagnostics.LblInternetConnectivityRouterFail, diagnostics.LblLANConnectivity,
                          diagnostics.LVLANConnectivityResult, diagnostics.LblWirelessConnectivity,
                          diagnostics.LVWirelessConnectivityResult},
                         true);
        for (int page = 0; page < kPageCount; ++page) {
            pages.SetActivePage(static_cast<PageIndex>(page));
            QWidget* sheet = pages.Sheet(static_cast<PageIndex>(page));
            Check(sheet->objectName(), *sheet);
            if (page == 0) {
                QTreeWidgetItem* router = overview.TreeViewNetwork->topLevelItem(0);
                ASSERT_NE(router, nullptr);
                ASSERT_GT(router->childCount(), 3) << "the demo's clients";
                overview.TreeViewNetwork->setCurrentItem(router->child(3));
                overview.TreeViewNetworkKeyUp(Qt::Key_Down);
                Check(sheet->objectName() + "_Host", *sheet);
            }
        }
        // The panels in place of the pages.
        mainFrm->Panels->LblAdminIP->setText(QStringLiteral("192.0.2.20"));
        for (QFrame* panel : {mainFrm->PanelInitialChecking, mainFrm->PanelInternetFail,
                              mainFrm->PanelRouterFail, mainFrm->PanelNotAdmin}) {
            Check(panel->objectName(), *panel);
        }
    }

    void CheckRuleEditors() {
        TGamingEditFrm gaming(mainFrm.get(), Services());
        CheckEditor("GamingEditFrm", gaming, mainFrm->Pages->Gaming().LVGaming, 1);
        TParentalControlFrm parental(mainFrm.get(), Services());
        CheckEditor("ParentalControlFrm", parental, mainFrm->Pages->Parental().ListViewAccessList, 1);
        TMACAccessControlFrm mac(mainFrm.get(), Services(), mainFrm->Pages->MACAccess());
        CheckEditor("MACAccessControlFrm", mac, mainFrm->Pages->MACAccess().LVMACAccess, 0);
    }

    void CheckPasswordAndWaitDialogs() {
        TAuthorizationFrm gate(mainFrm.get(), mainFrm->session);
        Check("AuthorizationFrm", gate);
        TPasswdFrm passwd(Services(), mainFrm.get());
        Check("PasswdFrm", passwd);
        TWaitFrm wait(*mainFrm);
        Check("WaitFrm", wait);
    }

    // The list of saved profiles: one that is there, described, and one that is gone.
    void CheckConfigHistory() {
        const std::filesystem::path saved =
            std::filesystem::path(folder.path().toStdString()) / "Skylantern.pro";
        ASSERT_TRUE(SaveProfileFile(saved, mainFrm->session.Model()));
        ASSERT_TRUE(WriteConfigHistory(ConfigHistoryFileName,
                                       {saved.string(), (saved.parent_path() / "Weekend.pro").string()}));
        TConfigHistoryFrm history(mainFrm.get(), Services());
        history.show();
        history.FormShow();
        history.LVConfigHistory->setCurrentIndex(history.LVConfigHistory->model()->index(0, 0));
        Check("ConfigHistoryFrm", history);
        history.LVConfigHistory->setCurrentIndex(history.LVConfigHistory->model()->index(1, 0));
        Check("ConfigHistoryFrm_Missing", history);
    }

    // The firmware check in each of its looks, the newer firmware of the demo's server found.
    void CheckFirmwareDialogs() {
        const FirmwareDialogHost host{[](const QString&) {}};
        TUpgradeFirmwareOngoingFrm ongoing(mainFrm.get(), Services(), host);
        Check("UpgradeFirmwareOngoingFrm", ongoing);
        TCheckFirmwareFrm check(mainFrm.get(), Services(), host);
        check.SetUpgradeDialog(&ongoing);
        std::vector<std::filesystem::path> downloads;
        check.SetDownload(
            [&](const std::string&, const std::filesystem::path& local, std::uint64_t) {
                downloads.push_back(local);
                return downloads.size();
            },
            [] {});
        const auto listArrives = [&](const char* list) {
            ASSERT_FALSE(downloads.empty());
            std::ofstream(downloads.back(), std::ios::binary) << list;
            check.VORPFTPResult({downloads.size(), FtpStatus::Done});
        };
        check.BtnFWUpgradeClick();
        Check("CheckFirmwareFrm_Checking", check);
        listArrives("SL47002.0.0.6_20040101\n");
        ASSERT_TRUE(check.PanelNotify->isVisible()) << "no newer firmware";
        Check("CheckFirmwareFrm_Newer", check);
        check.Button1Click();
        Check("CheckFirmwareFrm_Languages", check);
        check.BtnChooseLanguageCancelClick();
        check.BtnFWUpgradeClick();
        listArrives("SL47002.0.0.5_20030527\n");
        ASSERT_TRUE(check.BtnUpgradeLanguage->isVisible()) << "not up to date";
        Check("CheckFirmwareFrm_UpToDate", check);
        check.BtnAbortClick();
    }

    QTemporaryDir folder;
    ShellTestEnvironment environment;
    ScriptedDialogs dialogs;
    FakeTray* tray = nullptr;
    std::unique_ptr<TMainFrm> mainFrm;
    std::vector<std::string> faults;
};

TEST_P(WindowFit, EveryTextShowsWholeInEveryWindow) {
    CheckMainWindow();
    CheckRuleEditors();
    CheckPasswordAndWaitDialogs();
    CheckConfigHistory();
    CheckFirmwareDialogs();
    std::string all;
    for (const std::string& fault : faults) {
        all += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << LanguageName(GetParam()) << ", " << faults.size() << " cut off:" << all;
}

// English (US), German, French, Spanish, Italian, Swedish, Japanese, Korean, Simplified Chinese,
// Traditional Chinese.
INSTANTIATE_TEST_SUITE_P(Languages, WindowFit,
                         ::testing::Values(1033, 1031, 1036, 3082, 1040, 1053, 1041, 1042, 2052, 1028),
                         [](const auto& info) { return LanguageName(info.param); });

} // namespace
