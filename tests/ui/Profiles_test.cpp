// Saving a profile, loading one from the Administration page, and the configuration history
// dialog: files in a scratch working directory, the user scripted, the router a recording sink.
#include "MainPagesFixture.h"

#include "admin/ConfigHistory.h"
#include "admin/ConfigHistoryUnit.h"
#include "admin/ProfileActions.h"
#include "admin/ProfileFile.h"
#include "admin/ProfileLoad.h"
#include "app/UITextCatalogue.h"
#include "link/ListCodecs.h"
#include "link/Protocol.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemLanguage.h"
#include "ui/support/ScriptedDialogs.h"

#include <QDir>
#include <QGroupBox>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const std::vector<int> kLoadCodes = {CmdSetBasicSettings, CmdSetWireless,  CmdSetParentalControl,
                                     CmdSetParentalURLs,  CmdSetMACAccess, CmdSetPortForwarding,
                                     CmdSetRemoteAccess,  CmdCommit};

class Profiles : public MainPagesTest {
protected:
    Profiles() {
        texts = KeyTexts();
        FillSample(model);
        auto& s = model.settings;
        s.Password = "secret pass";
        s.PasswordHint = "the usual";
        // The list texts of the sample's rules, as the router reports them with its rules.
        ShowAllSections(*pages);
        s.PortForwarding = BuildPortForwardingList(model.portForwarding).value();
        s.MACList = BuildMACList(model.macAccess).value();
        s.ScheduleList = BuildScheduleList(model.parental).value();
        previous_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
    }
    ~Profiles() override { QDir::setCurrent(previous_); }

    QString PathOf(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    // Saves the model through the save button's handler, answering the dialog with `name`.
    void Save(const char* name) {
        dialogs.files.push_back(PathOf(name));
        actions.BtnSaveConfigClick();
    }

    // Moves the model away from the saved sample, as a router changed since would be.
    void ChangeModel() {
        auto& s = model.settings;
        s.SSID = "Elsewhere";
        s.Password = "other";
        s.WirelessSecurity = SecurityDisabled;
        s.RemoteAccess = OffFlag;
        s.DMZ = CharOff;
        s.UPnP = OffFlag;
        s.ChannelNo = 11;
        ShowAllSections(*pages);
    }

    std::string Bytes(const char* name) const {
        return ReadWholeFile(PathOf(name).toStdString(), 1 << 20).value_or("");
    }

    QStringList Shown() const {
        QStringList shown;
        for (const auto& box : dialogs.boxes)
            shown << box.text;
        return shown;
    }

    ScriptedDialogs dialogs;
    ProfileActions actions{services};
    QTemporaryDir folder_;
    QString previous_;
};

// ---- saving ----

TEST_F(Profiles, SaveWritesTheProfileOwnerOnlyAndListsItInTheHistory) {
    Save("home.pro");
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const FileDialogRequest& request = dialogs.fileDialogs[0];
    EXPECT_EQ(request.mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(request.filters, (QStringList{"Skylantern Profile (*.pro)", "All Files (*)"}));
    EXPECT_EQ(request.defaultSuffix, "pro");
    EXPECT_EQ(request.fileName, "Skylantern.pro");
    EXPECT_EQ(request.folder, PathOf("Configuration Files"));

    EXPECT_EQ(Bytes("home.pro"), WriteProfile(model).value());
    struct stat info {};
    ASSERT_EQ(stat(PathOf("home.pro").toUtf8().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadConfigHistory(ConfigHistoryFileName),
              std::vector<std::string>{PathOf("home.pro").toStdString()});
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(services.sink.sent.empty());

    // The next save proposes the name chosen last; saving it again lists it twice.
    Save("home.pro");
    EXPECT_EQ(dialogs.fileDialogs[1].fileName, PathOf("home.pro"));
    EXPECT_EQ(ReadConfigHistory(ConfigHistoryFileName).size(), 2u);
}

TEST_F(Profiles, CancelledOrFailedSaveWritesNoHistoryLine) {
    actions.BtnSaveConfigClick(); // the dialog cancelled
    EXPECT_FALSE(fs::exists(ConfigHistoryFileName));
    EXPECT_TRUE(dialogs.boxes.empty());

    Save("missing folder/home.pro");
    EXPECT_EQ(Shown(), QStringList{"_ErrConfigSaveFail"});
    EXPECT_FALSE(fs::exists(ConfigHistoryFileName));
}

// ---- loading ----

TEST_F(Profiles, LoadSendsEachGroupAfterShowingItThenCommitsWaitsAndSaysSo) {
    Save("home.pro");
    const std::string saved = Bytes("home.pro");
    ASSERT_NE(saved.find("\nURL: www.example.com\nMACAccessControl: Deny\nMACList: 00"), std::string::npos);
    ChangeModel();
    EmptyRuleTables(model);
    services.sectionsShown.clear();
    // How many commands had gone out when each section was shown.
    std::vector<std::size_t> sentBefore;
    services.showSection = [&](int code) {
        sentBefore.push_back(services.sink.sent.size());
        pages->ShowSettingsSection(code);
    };

    dialogs.files.push_back(PathOf("home.pro"));
    actions.BtnLoadConfigClick();
    EXPECT_EQ(dialogs.fileDialogs.back().mode, FileDialogRequest::Mode::Open);
    EXPECT_EQ(services.Codes(), kLoadCodes);
    EXPECT_EQ(services.sectionsShown, (std::vector<int>{11, 12, 118, 16, 17, 15}));
    EXPECT_EQ(sentBefore, (std::vector<std::size_t>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(WriteProfile(model).value(), saved);
    EXPECT_EQ(pages->Wireless().EditSSID->text(), "HomeNet");
    EXPECT_EQ(services.waits, 1);
    EXPECT_EQ(Shown(), QStringList{"_MSGConfigApplied"});
    EXPECT_EQ(services.pollMs, 5000);
}

TEST_F(Profiles, AProfileThatDoesNotParseChangesAndSendsNothing) {
    Save("home.pro");
    const std::string saved = Bytes("home.pro");
    ASSERT_TRUE(WriteFileAtomically(PathOf("cut.pro").toStdString(), saved.substr(0, saved.size() / 2)));
    ChangeModel();
    const std::string before = WriteProfile(model).value();

    for (const char* name : {"cut.pro", "gone.pro"}) {
        dialogs.boxes.clear();
        dialogs.files.push_back(PathOf(name));
        actions.BtnLoadConfigClick();
        EXPECT_EQ(Shown(), QStringList{"_ErrConfigLoadFail"}) << name;
    }
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_EQ(WriteProfile(model).value(), before);
    EXPECT_EQ(services.waits, 0);
}

TEST_F(Profiles, LoadStopsAtTheFirstFailedSendAndPutsTheModelBack) {
    Save("home.pro");
    ChangeModel();
    const std::string before = WriteProfile(model).value();
    services.sink.failFrom = 2; // the parental control command
    dialogs.files.push_back(PathOf("home.pro"));
    actions.BtnLoadConfigClick();
    EXPECT_EQ(services.sink.attempts, 3);
    EXPECT_EQ(services.Codes(), (std::vector<int>{CmdSetBasicSettings, CmdSetWireless}));
    EXPECT_EQ(WriteProfile(model).value(), before);
    EXPECT_EQ(Shown(), QStringList{"_ErrRefreshFail"});
    EXPECT_EQ(services.waits, 0);
}

// ---- the history dialog ----

// The dialog's own texts read as their keys.
struct KeyCatalogue {
    explicit KeyCatalogue(const QString& file) {
        SetSystemLanguageIdForTesting(1033);
        std::string text = "[English]\n";
        for (const char* key : {"_MSGLoadConfigConfirm", "_MSGDeleteConfigConfirm", "_ErrNoConfigHistory",
                                "_ErrConfigNotSpecified", "_ErrConfigDeleteNotSpecified"})
            text += std::string(key) + "=" + key + "\n";
        EXPECT_TRUE(WriteFileAtomically(file.toStdString(), text));
        SetUITextCataloguePathForTesting(file.toStdString());
    }
    ~KeyCatalogue() {
        SetUITextCataloguePathForTesting(std::nullopt);
        SetSystemLanguageIdForTesting(std::nullopt);
    }
};

class ConfigHistory : public Profiles {
protected:
    ConfigHistory() {
        window.resize(100, 100);
        Save("home.pro");
        // A listed profile that is gone, and one without a folder.
        EXPECT_TRUE(
            WriteConfigHistory(ConfigHistoryFileName, {PathOf("home.pro").toStdString(),
                                                       PathOf("gone.pro").toStdString(), "bare.pro"}));
        dialogs.boxes.clear();
    }

    QTreeWidget* List() const { return frm.LVConfigHistory; }
    void Select(int row) {
        List()->clearSelection();
        List()->topLevelItem(row)->setSelected(true);
    }

    KeyCatalogue catalogue{PathOf("catalogue.ini")};
    QWidget window;
    TConfigHistoryFrm frm{window, services};
};

TEST_F(ConfigHistory, ListsTheHistoryAndDescribesTheSelectedProfile) {
    frm.FormShow();
    ASSERT_EQ(List()->topLevelItemCount(), 3);
    EXPECT_EQ(Cell(List(), 0, 0), "home.pro");
    EXPECT_EQ(Cell(List(), 0, 1), PathOf("home.pro"));
    EXPECT_EQ(Cell(List(), 2, 0), "bare.pro");
    EXPECT_TRUE(List()->selectedItems().isEmpty());

    Select(1);
    EXPECT_FALSE(frm.GBConfigInfo->isVisibleTo(&frm));
    EXPECT_TRUE(frm.GBConfigFileUnavailable->isVisibleTo(&frm));
    EXPECT_FALSE(frm.BtnCFGLoad->isEnabled());

    Select(0);
    EXPECT_TRUE(frm.GBConfigInfo->isVisibleTo(&frm));
    EXPECT_TRUE(frm.BtnCFGLoad->isEnabled());
    EXPECT_EQ(frm.LblDeviceModeValue->text(), "Gateway");
    EXPECT_EQ(frm.LblConnectionTypeValue->text(), "DHCP");
    EXPECT_EQ(frm.LblWanIPValue->text(), "80.12.1.7");
    EXPECT_EQ(frm.LblWanNetmaskValue->text(), "_NotActive");
    EXPECT_EQ(frm.LblSSIDValue->text(), "HomeNet");
    EXPECT_EQ(frm.LblChannelValue->text(), "6");
    EXPECT_EQ(frm.LblNetworkModeValue->text(), "802.11b & 802.11g");
    EXPECT_EQ(frm.LblWEPValue->text(), "_MSGEnabled");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ConfigHistory, AMissingOrEmptyHistorySaysSoAndLoadAndDeleteNeedARow) {
    for (const bool present : {false, true}) {
        fs::remove(ConfigHistoryFileName);
        if (present) {
            ASSERT_TRUE(WriteFileAtomically(ConfigHistoryFileName, ""));
        }
        dialogs.boxes.clear();
        frm.FormShow();
        EXPECT_EQ(List()->topLevelItemCount(), 0);
        EXPECT_EQ(Shown(), QStringList{"_ErrNoConfigHistory"});
    }
    dialogs.boxes.clear();
    frm.BtnCFGLoad->click();
    frm.BtnCFGDelete->click();
    EXPECT_EQ(Shown(), (QStringList{"_ErrConfigNotSpecified", "_ErrConfigDeleteNotSpecified"}));
    EXPECT_TRUE(services.sink.sent.empty());
}

TEST_F(ConfigHistory, DeleteThenCloseRewritesTheHistoryButTheTitleBarCloseWritesNothing) {
    frm.FormShow();
    Select(1);
    dialogs.answers = {mb::IdCancel};
    frm.BtnCFGDelete->click();
    EXPECT_EQ(List()->topLevelItemCount(), 3);
    dialogs.answers = {mb::IdOk};
    frm.BtnCFGDelete->click();
    EXPECT_EQ(Shown(), (QStringList{"_MSGDeleteConfigConfirm", "_MSGDeleteConfigConfirm"}));
    ASSERT_EQ(List()->topLevelItemCount(), 2);
    EXPECT_TRUE(List()->selectedItems().isEmpty());

    // The title bar's close and Esc: the deletion is dropped.
    frm.show();
    frm.close();
    EXPECT_EQ(ReadConfigHistory(ConfigHistoryFileName).size(), 3u);

    frm.FormShow();
    Select(1);
    frm.BtnCFGDelete->click();
    frm.BtnCFGCancel->click();
    EXPECT_EQ(ReadConfigHistory(ConfigHistoryFileName),
              (std::vector<std::string>{PathOf("home.pro").toStdString(), "bare.pro"}));
}

TEST_F(ConfigHistory, LoadAsksThenLoadsLikeThePageAndLeavesTheHistoryAlone) {
    const std::string saved = Bytes("home.pro");
    const std::string history = Bytes("History.txt");
    ChangeModel();
    frm.FormShow();
    Select(0);
    dialogs.answers = {mb::IdCancel};
    frm.BtnCFGLoad->click();
    EXPECT_TRUE(services.sink.sent.empty());

    dialogs.answers = {mb::IdOk};
    frm.BtnCFGLoad->click();
    EXPECT_EQ(services.Codes(), kLoadCodes);
    EXPECT_EQ(WriteProfile(model).value(), saved);
    EXPECT_EQ(Shown(), (QStringList{"_MSGLoadConfigConfirm", "_MSGLoadConfigConfirm", "_MSGConfigApplied"}));
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(Bytes("History.txt"), history);
}

TEST_F(ConfigHistory, ALostRouterEndsTheListWithoutLoading) {
    frm.FormShow();
    Select(0);
    ++services.epoch;
    frm.BtnCFGLoad->click();
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(frm.result(), QDialog::Rejected);
}

} // namespace
