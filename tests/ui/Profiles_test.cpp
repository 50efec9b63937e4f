// Saving a profile, loading one from the Administration page, and the configuration history
// dialog: files in a scratch working directory, the user scripted, the router a recording sink.
#include "MainPagesFixture.h"

#include "admin/ConfigHistory.h"
#include "admin/ConfigHistoryUnit.h"
#include "admin/ProfileActions.h"
#include "admin/ProfileChecks.h"
#include "admin/ProfileFile.h"
#include "admin/ProfileLoad.h"
#include "core/UITextCatalogue.h"
#include "link/ListCodecs.h"
#include "link/Protocol.h"
#include "link/RuleRows.h"
#include "pages/EditValues.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemLanguage.h"
#include "ui/support/DemoRouter.h"
#include "ui/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The commands of a full load in the order they go out: seven groups and then the commit. The load
// tests compare the sink's codes with this list.
const std::vector<int> kLoadCodes = {CmdSetBasicSettings, CmdSetWireless,  CmdSetParentalControl,
                                     CmdSetParentalURLs,  CmdSetMACAccess, CmdSetPortForwarding,
                                     CmdSetRemoteAccess,  CmdCommit};

// Starts from the sample model with a password and hint set, and rebuilds the list texts from the
// sample's rule tables so both agree. It then moves the working directory into a temporary folder,
// so "History.txt" and "Configuration Files" are created there.
class Profiles : public MainPagesTest {
protected:
    Profiles() {
        texts = KeyTexts();
        FillSample(model);
        auto& s = model.settings;
        s.Password = "secret pass";
        s.PasswordHint = "the usual";
        // The list texts of the sample's rules, as the router reports them with its rules.
        ShowAllSections(services.CurrentSession());
        // `value()` throws if a list cannot be built, so a sample that does not fit the lists ends
        // the test at once.
        s.PortForwarding = BuildPortForwardingList(model.portForwarding).value();
        s.MACList = BuildMACList(model.macAccess).value();
        s.ScheduleList = BuildScheduleList(model.parental).value();
        s.ScheduleURLs[0] = model.parental[0].URL;
        previous_ = QDir::currentPath();
        // The current path is saved first so the destructor can put it back.
        QDir::setCurrent(folder_.path());
    }
    // Runs before the members are destroyed, so the working directory is restored before `folder_`
    // removes the temporary folder.
    ~Profiles() override { QDir::setCurrent(previous_); }

    QString PathOf(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    // Saves the model through the save button's handler, answering the dialog with `name`.
    void Save(const char* name) {
        // Queues the answer for the next file dialog. With no answer queued, a dialog counts as
        // cancelled.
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
        ShowAllSections(services.CurrentSession());
    }

    std::string Bytes(const char* name) const {
        // Reads at most 16 MiB. A file that cannot be read gives "<unreadable>", so a comparison
        // fails with a readable value instead of throwing.
        return ReadWholeFile(PathOf(name).toStdString(), 16 << 20).value_or("<unreadable>");
    }
    // The listed paths of "History.txt".
    static std::vector<std::string> Listed() { return ReadConfigHistory(ConfigHistoryFileName).paths; }

    QStringList Shown() const {
        // Every box since the last clear, in the order they were raised.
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
    // The save dialog offers the profile filter and then all files, adds "pro" when no suffix is
    // typed, and opens in "Configuration Files" under the working directory.
    EXPECT_EQ(request.filters, (QStringList{"Skylantern Profile (*.pro)", "All Files (*)"}));
    EXPECT_EQ(request.defaultSuffix, "pro");
    EXPECT_EQ(request.fileName, "Skylantern.pro");
    EXPECT_EQ(request.folder, PathOf("Configuration Files"));

    // The file holds exactly what WriteProfile makes of the model, byte for byte.
    EXPECT_EQ(Bytes("home.pro"), WriteProfile(model).value());
    struct stat info {};
    ASSERT_EQ(stat(PathOf("home.pro").toUtf8().constData(), &info), 0);
    // Only the owner may read or write the profile, which holds the password.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The history lists the profile by its absolute path.
    EXPECT_EQ(Listed(), std::vector<std::string>{PathOf("home.pro").toStdString()});
    EXPECT_TRUE(fs::is_directory(PathOf("Configuration Files").toStdString())) << "made for the dialog";
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(services.sink.sent.empty());

    // The next save proposes the name chosen last; saving it again lists it twice.
    Save("home.pro");
    // The second dialog proposes the full path chosen last, not the default name.
    EXPECT_EQ(dialogs.fileDialogs[1].fileName, PathOf("home.pro"));
    // The history keeps duplicates: two saves under one name give two lines.
    EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(Profiles, AHistoryThatCannotTakeTheLineSaysSoAndIsLeftAlone) {
    // A history far larger than the reader takes: the profile is written, the history untouched.
    const std::string large(5'300'000, 'x');
    // 5,300,000 bytes is more than the history reader takes. The save still writes the profile but
    // reports a failure and leaves the history as it was, byte for byte.
    ASSERT_TRUE(WriteFileAtomically(ConfigHistoryFileName, large));
    Save("home.pro");
    EXPECT_EQ(Shown(), QStringList{"_ErrConfigSaveFail"});
    EXPECT_EQ(Bytes("home.pro"), WriteProfile(model).value());
    EXPECT_EQ(Bytes("History.txt"), large);
}

TEST_F(Profiles, CancelledOrFailedSaveWritesNoHistoryLine) {
    // With no file queued the dialog is cancelled: no history file is created and no box is
    // raised.
    actions.BtnSaveConfigClick(); // the dialog cancelled
    EXPECT_FALSE(fs::exists(ConfigHistoryFileName));
    EXPECT_TRUE(dialogs.boxes.empty());

    // The folder does not exist, so the write fails. The failure is reported and no history line
    // is added.
    Save("missing folder/home.pro");
    EXPECT_EQ(Shown(), QStringList{"_ErrConfigSaveFail"});
    EXPECT_FALSE(fs::exists(ConfigHistoryFileName));
}

TEST_F(Profiles, TheOpenDialogStartsInTheProfilesFolderMadeForIt) {
    // The profiles folder is created even when the open dialog is then cancelled.
    actions.BtnLoadConfigClick(); // cancelled
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs[0].folder, PathOf("Configuration Files"));
    EXPECT_TRUE(fs::is_directory(PathOf("Configuration Files").toStdString()));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// ---- loading ----

TEST_F(Profiles, LoadSendsEachGroupAfterShowingItThenCommitsWaitsAndSaysSo) {
    Save("home.pro");
    const std::string saved = Bytes("home.pro");
    // Checks the layout that later line edits rely on: the URL line, then the MAC access line,
    // then the MAC list.
    ASSERT_NE(saved.find("\nURL: www.example.com\nMACAccessControl: Deny\nMACList: 00"), std::string::npos);
    ChangeModel();
    // The rule tables are emptied so that the load must rebuild them from the file.
    EmptyRuleTables(model);
    services.sectionsShown.clear();
    // How many commands had gone out when each section was shown.
    std::vector<std::size_t> sentBefore;
    // Each time a section is shown, records how many commands have gone out by then.
    QObject::connect(&services.CurrentSession(), &Session::SectionChanged,
                     [&](Section) { sentBefore.push_back(services.sink.sent.size()); });

    dialogs.files.push_back(PathOf("home.pro"));
    actions.BtnLoadConfigClick();
    EXPECT_EQ(dialogs.fileDialogs.back().mode, FileDialogRequest::Mode::Open);
    EXPECT_EQ(services.Codes(), kLoadCodes);
    EXPECT_EQ(services.sectionsShown,
              (std::vector<Section>{Section::RouterStatus, Section::Wireless, Section::ParentalControl,
                                    Section::MACAccess, Section::PortForwarding, Section::RemoteAccess}));
    // Each page is shown before its command goes out. RouterStatus is shown at 0 sent, Wireless at
    // 1 and parental control at 2. MACAccess comes at 4, because parental control sends rules and
    // URLs. Port forwarding is at 5 and remote access at 6; the remote access command and the
    // commit make the 8 codes.
    EXPECT_EQ(sentBefore, (std::vector<std::size_t>{0, 1, 2, 4, 5, 6}));
    // After the load the model serializes back to the saved bytes, so every group was applied.
    EXPECT_EQ(WriteProfile(model).value(), saved);
    EXPECT_EQ(pages->Wireless().EditSSID->text(), "HomeNet");
    EXPECT_EQ(services.waits, 1);
    EXPECT_EQ(Shown(), QStringList{"_MSGConfigApplied"});
    EXPECT_EQ(services.pollMs, 5000);
}

TEST_F(Profiles, AProfileThatDoesNotParseChangesAndSendsNothing) {
    Save("home.pro");
    const std::string saved = Bytes("home.pro");
    // The first half of a real profile, which cannot be read as a whole profile.
    ASSERT_TRUE(WriteFileAtomically(PathOf("cut.pro").toStdString(), saved.substr(0, saved.size() / 2)));
    ChangeModel();
    const std::string before = WriteProfile(model).value();

    // A cut file and a missing file fail the same way. Nothing is sent, the model stays as it was,
    // and no wait follows.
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

// The saved file with the line of `key` replaced by `line` (several lines for a block).
std::string WithLine(const std::string& file, const std::string& key, const std::string& line) {
    // The search needs the newline before the key, so the file's first line cannot be replaced.
    // The name must be followed by ": ", so "WEPKey1" does not also match a longer name.
    const std::size_t at = file.find("\n" + key + ": ");
    EXPECT_NE(at, std::string::npos) << key;
    // A missing key fails the expectation above and returns the file unchanged.
    if (at == std::string::npos)
        return file;
    const std::size_t end = file.find('\n', at + 1);
    // Keeps the newline before the line and the one after it. Example: "A: 1\nB: 2\nC: 3\n" with
    // key B and line "B: 9" gives at = 4 and end = 9, so the result is "A: 1\n" + "B: 9" + "\nC:
    // 3\n".
    return file.substr(0, at + 1) + line + file.substr(end);
}

// Entries joined by commas, as a profile writes a list.
std::string ListOf(int count, const std::function<std::string(int)>& entry) {
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + entry(i);
    return list;
}

std::string Scrambled(std::string_view password) {
    std::string scrambled(password);
    for (char& c : scrambled)
        c = static_cast<char>(static_cast<unsigned char>(c) + ProfilePasswordShift);
    return scrambled;
}

// Every value here reads as a profile, but no page or editor would send it: the file sends nothing
// and says so.
TEST_F(Profiles, AValueAPageWouldRefuseSendsNothing) {
    Save("home.pro");
    const std::string saved = Bytes("home.pro");
    // Replaces the WEP security line and the six lines after it with a WPA-TKIP block. The result
    // is checked below to load cleanly, so the WPA cases change only one value.
    const std::string wpa =
        std::regex_replace(saved, std::regex("WirelessSecurity: WEP\n(.*\n){6}"),
                           "WirelessSecurity: WPA_TKIP\nWPA_PSK: eight ch\nWPA_Rekey: 60\n");
    ASSERT_TRUE(ParseProfile(wpa) && !ProfileRefusal(*ParseProfile(wpa))) << wpa;
    // Rule i names 192.168.2.(100 + i), so 21 rules use .100 to .120, all distinct.
    const auto rule = [](int i) { return "1|192.168.2." + std::to_string(100 + i) + "|8:00AM-5:30PM|0"; };
    // With the saved URL line, the twenty the reader takes for the twenty rules it reads.
    std::string nineteenURLs;
    for (int i = 0; i < 19; ++i)
        nineteenURLs += (i ? "\nURL: " : "URL: ") + std::string("NotSet");
    const auto macs = [](int count) {
        // The last field is 10 + i in decimal digits, so 25 entries run from 10 to 34. All are
        // well formed and distinct, and only their count can be refused.
        return ListOf(count, [](int i) { return "00:11:22:33:44:" + std::to_string(10 + i); });
    };
    const std::string aes = std::regex_replace(wpa, std::regex("WPA_TKIP"), "WPA_AES");
    // One reservation, its MAC and its address.
    const std::string reserved =
        WithLine(WithLine(saved, "dhcp_user_mac", "dhcp_user_mac: 00:11:22:33:44:55"), "dhcp_user_ip",
                 "dhcp_user_ip: 192.168.2.100");
    // The reservation file must load cleanly, so the reservation cases below are refused only for
    // their own line.
    ASSERT_TRUE(ParseProfile(reserved) && !ProfileRefusal(*ParseProfile(reserved))) << reserved;
    struct Case {
        std::string base;
        std::string key;
        std::string line;
        std::string_view refusal;
    };
    // Each case names a base file, the key whose line is replaced, the new text, and the key
    // ProfileRefusal must name. They cover control and non-ASCII bytes in texts, numbers out of
    // range, malformed rules, lists longer than the tables, and addresses the router should not
    // take.
    const std::vector<Case> cases = {
        {saved, "SSID", "SSID: Home\x01Net", "SSID"},
        {saved, "SSID", "SSID: Home\x85Net", "SSID"},
        {saved, "SSID", "SSID: Home\x7FNet", "SSID"},
        {saved, "ChannelNo", "ChannelNo: 99", "ChannelNo"},
        {saved, "ChannelNo", "ChannelNo: 255", "ChannelNo"},
        {saved, "ChannelNo", "ChannelNo: -1", "ChannelNo"},
        {saved, "ChannelNo", "ChannelNo: 0", "ChannelNo"},
        {saved, "Password(Encrypted)", "Password(Encrypted): " + Scrambled("new\nline"),
         "Password(Encrypted)"},
        {saved, "Password(Encrypted)", "Password(Encrypted): " + Scrambled("caf\xE9"), "Password(Encrypted)"},
        {saved, "Password(Encrypted)", "Password(Encrypted): " + Scrambled("tab\there"),
         "Password(Encrypted)"},
        {saved, "PasswordHint", "PasswordHint: the\x01usual", "PasswordHint"},
        {saved, "PasswordHint", "PasswordHint: caf\xE9", "PasswordHint"},
        {saved, "WEPEncryptionMethod", "WEPEncryptionMethod: 7", "WEPEncryptionMethod"},
        {saved, "WEPEncryptionMethod", "WEPEncryptionMethod: -1", "WEPEncryptionMethod"},
        {saved, "WEPKey1", "WEPKey1: 012345678", "WEPKey"},
        {saved, "WEPKey1", "WEPKey1: ", "WEPKey"},
        {saved, "WEPKey3", "WEPKey3: 0123", "WEPKey"},
        {saved, "WEPKey2",
         "WEPKey2: 01234\x02"
         "6789",
         "WEPKey"},
        {saved, "WEPDefaultKey", "WEPDefaultKey: 3", "WEPDefaultKey"},
        {saved, "WEPDefaultKey", "WEPDefaultKey: 5", "WEPDefaultKey"},
        {saved, "WEPDefaultKey", "WEPDefaultKey: 0", "WEPDefaultKey"},
        {wpa, "WPA_PSK", "WPA_PSK: seven c", "WPA_PSK"},
        {wpa, "WPA_PSK", "WPA_PSK: ", "WPA_PSK"},
        {wpa, "WPA_PSK",
         "WPA_PSK: eight\x02"
         "ch",
         "WPA_PSK"},
        {wpa, "WPA_Rekey", "WPA_Rekey: 0", "WPA_Rekey"},
        {wpa, "WPA_Rekey", "WPA_Rekey: -5", "WPA_Rekey"},
        {wpa, "WPA_Rekey", "WPA_Rekey: 10000", "WPA_Rekey"},
        {saved, "RemotePort", "RemotePort: 70000", "RemotePort"},
        {saved, "RemotePort", "RemotePort: -5", "RemotePort"},
        {saved, "RemotePort", "RemotePort: 0", "RemotePort"},
        {saved, "RemoteIP", "RemoteIP: 0.1.2.3", "RemoteIP"},
        {saved, "RemoteIP", "RemoteIP: 10.0.0.0", "RemoteIP"},
        {saved, "DMZAddr", "DMZAddr: 1", "DMZAddr"},
        {saved, "DMZAddr", "DMZAddr: 256", "DMZAddr"},
        {saved, "DMZAddr", "DMZAddr: 7x", "DMZAddr"},
        {saved, "DMZAddr", "DMZAddr: ", "DMZAddr"},
        {saved, "PortForwarding", "PortForwarding: Web:1:0-99999:192.168.2.100:8080-8090:TCP",
         "PortForwarding"},
        {saved, "PortForwarding", "PortForwarding: Web:1:80-80:192.168.2.100:0-0:TCP", "PortForwarding"},
        {saved, "PortForwarding", "PortForwarding: Web:1:90-80:192.168.2.100:8080-8090:TCP",
         "PortForwarding"},
        {saved, "PortForwarding", "PortForwarding: Web:1:80:192.168.2.100:8080-8090:TCP", "PortForwarding"},
        {saved, "PortForwarding", "PortForwarding: Web:1:80-80:192.168.2.0:8080-8090:TCP", "PortForwarding"},
        {saved, "PortForwarding", "PortForwarding: Web:1:80-80:192.168.2:8080-8090:TCP", "PortForwarding"},
        {saved, "PortForwarding", "PortForwarding: Web:1:80-80:192.168.2.100:8080-8090:FTP",
         "PortForwarding"},
        {saved, "PortForwarding", "PortForwarding: Web:2:80-80:192.168.2.100:8080-8090:TCP",
         "PortForwarding"},
        {saved, "PortForwarding", "PortForwarding: Web\x85:1:80-80:192.168.2.100:8080-8090:TCP",
         "PortForwarding"},
        {saved, "PortForwarding",
         "PortForwarding: " + std::string(32, 'D') + ":1:80-80:192.168.2.100:80-80:TCP", "PortForwarding"},
        {saved, "PortForwarding", "PortForwarding: Web:1:80-80:192.168.2.100:8080-8090:TCP:extra",
         "PortForwarding"},
        {saved, "ScheduleList", "ScheduleList: 1|192.168.2.1|8:00AM-5:30PM|0", "ScheduleList"},
        {saved, "ScheduleList", "ScheduleList: 1|192.168.2.100|13:00AM-5:30PM|0", "ScheduleList"},
        {saved, "ScheduleList",
         "ScheduleList: 1|192.168.2.100|8:00AM-5:30PM|0,0|192.168.2.100|9:00AM-5:30PM|1\nURL: NotSet",
         "ScheduleList"},
        {saved, "URL", "URL: a.example;b.example;c.example;d.example;e.example;f.example", "URL"},
        {saved, "URL", "URL: a.example;;b.example", "URL"},
        {saved, "URL", "URL: caf\xE9.example", "URL"},
        {saved, "URL", "URL: a,b.example", "URL"},
        {saved, "MACList", "MACList: 00:11:22:33:44:6G", "MACList"},
        {saved, "MACList", "MACList: 00:11:22:33:44:666", "MACList"},
        {saved, "MACList", "MACList: 00:11:22:33:44:66,00:11:22:33:44:66", "MACList"},
        // Lists of more entries than the tables hold.
        {saved, "MACList", "MACList: " + macs(21), "MACList"},
        {saved, "MACList", "MACList: " + macs(25), "MACList"},
        {saved, "PortForwarding",
         "PortForwarding: " +
             ListOf(21, [](int i) { return "G" + std::to_string(i) + ":1:1-1:192.168.2.100:1-1:UDP"; }),
         "PortForwarding"},
        {saved, "ScheduleList", "ScheduleList: " + ListOf(21, rule) + "\n" + nineteenURLs, "ScheduleList"},
        {saved, "dhcp_user_mac", "dhcp_user_mac: " + macs(25), "dhcp_user_mac"},
        {saved, "dhcp_user_ip",
         "dhcp_user_ip: " + ListOf(21, [](int i) { return "192.168.2." + std::to_string(100 + i); }),
         "dhcp_user_ip"},
        // Values that no page edits: the router would move to such an address, or send them on.
        {saved, "LanIP", "LanIP: 255.255.255.255", "LanIP"},
        {saved, "LanIP", "LanIP: 127.0.0.1", "LanIP"},
        {saved, "LanIP", "LanIP: 234.2.2.2", "LanIP"},
        {saved, "LanIP", "LanIP: 224.0.0.1", "LanIP"},
        {saved, "LanIP", "LanIP: 0.168.2.1", "LanIP"},
        {saved, "LanIP", "LanIP: 192.168.2.0", "LanIP"},
        {saved, "LanIP", "LanIP: 192.168.2.255", "LanIP"},
        {saved, "LanIP", "LanIP: NotSet", "LanIP"},
        {saved, "LanNetmask", "LanNetmask: 0.255.0.255", "LanNetmask"},
        {saved, "LanNetmask", "LanNetmask: 255.0.255.0", "LanNetmask"},
        {saved, "LanNetmask", "LanNetmask: 254.0.0.0", "LanNetmask"},
        {saved, "LanNetmask", "LanNetmask: 255.255.255.254", "LanNetmask"},
        {saved, "LanNetmask", "Lan_Netmask: NotSet", "LanNetmask"},
        {saved, "WanIP", "WanIP: 255.255.255.255", "WanIP"},
        {saved, "WanIP", "WanIP: 127.0.0.1", "WanIP"},
        {saved, "WanIP", "WanIP: 224.0.0.0", "WanIP"},
        {saved, "WanIP", "WanIP: 0.1.2.3", "WanIP"},
        {saved, "WanNetMask", "WanNetmask: 0.255.0.255", "WanNetmask"},
        {saved, "WanNetMask", "WanNetmask: 255.255.0.255", "WanNetmask"},
        {saved, "WanGateway", "WanGateway: 127.0.0.1", "WanGateway"},
        {saved, "WanDNS1", "WanDNS1: 239.255.255.250", "WanDNS1"},
        {saved, "LanMAC",
         "LanMAC: \x1b[2J\x07"
         "AA:BB:CC:DD:",
         "LanMAC"},
        {saved, "LanMAC", "LanMAC: ZZ:ZZ:ZZ:ZZ:ZZ:ZZ", "LanMAC"},
        {saved, "LanMAC", "LanMAC: 00-0C-41-AA-BB-CC", "LanMAC"},
        {saved, "WanMAC", "WanMAC: 00:0c:41:aa:bb:\xFF\xFE", "WanMAC"},
        {saved, "WanMAC", "WanMAC: 00:0c:41:aa:bb:c", "WanMAC"},
        {reserved, "dhcp_user_mac", "dhcp_user_mac: \x1b[31m,ZZ", "dhcp_user_mac"},
        {reserved, "dhcp_user_mac", "dhcp_user_mac: 00:11:22:33:44:5", "dhcp_user_mac"},
        {reserved, "dhcp_user_ip", "dhcp_user_ip: 999.1.1.1,x", "dhcp_user_ip"},
        {reserved, "dhcp_user_ip", "dhcp_user_ip: 192.168.2.0", "dhcp_user_ip"},
        {reserved, "dhcp_user_ip", "dhcp_user_ip: 192.168.2.0100", "dhcp_user_ip"},
        {reserved, "dhcp_user_ip", "dhcp_user_ip: 192.168.02.100", "dhcp_user_ip"},
        {reserved, "dhcp_user_ip", "dhcp_user_ip: 192.168.2.100,192.168.2.101", "dhcp_user_ip"},
        {saved, "dhcp_user_ip", "dhcp_user_ip: 192.168.2.100x", "dhcp_user_ip"},
        {wpa, "WPA_PSK", "WPA_PSK: " + std::string(65, 'k'), "WPA_PSK"},
        {aes, "WPA_PSK", "WPA_PSK: " + std::string(67, 'k'), "WPA_PSK"},
        {saved, "ScheduleList", "ScheduleList: 1|192.168.2.100|8:00XX-5:30PM|0", "ScheduleList"},
        {saved, "ScheduleList", "ScheduleList: 1|192.168.2.100|8:00AM-5:30A\x9b|0", "ScheduleList"},
        {saved, "ScheduleList", "ScheduleList: 1|192.168.2.100|12:00XX-12:00XX|0", "ScheduleList"},
        {saved, "ScheduleList", "ScheduleList: 1|192.168.2.100|8:00-5:30PM|0", "ScheduleList"},
    };
    // The model is changed away from every base file, so a load that applied anything would show
    // in the serialization.
    ChangeModel();
    const std::string before = WriteProfile(model).value();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Every case must still parse, so the refusal comes from checking the values and not from
        // the reader.
        const std::string file = WithLine(c.base, c.key, c.line);
        const auto profile = ParseProfile(file);
        ASSERT_TRUE(profile) << "reads as a profile";
        EXPECT_EQ(ProfileRefusal(*profile), c.refusal);
        ASSERT_TRUE(WriteFileAtomically(PathOf("hostile.pro").toStdString(), file));
        // Only the boxes are cleared each time. The sink is never cleared, so the check below
        // covers every case before it too.
        dialogs.boxes.clear();
        dialogs.files.push_back(PathOf("hostile.pro"));
        actions.BtnLoadConfigClick();
        EXPECT_EQ(Shown(), QStringList{"_ErrConfigLoadFail"});
        EXPECT_TRUE(services.sink.sent.empty());
        EXPECT_EQ(WriteProfile(model).value(), before);
    }
    // No case got as far as the wait after a commit.
    EXPECT_EQ(services.waits, 0);
}

// What a router holds is what a profile saved from it may hold: the file loads again and sends
// every group. The test router's states, and a router that has no WAN address yet.
TEST_F(Profiles, AProfileSavedFromTheTestRouterLoadsAgain) {
    // Each entry names a router state and the change it applies over the demo router.
    const std::vector<std::pair<const char*, std::function<void(RouterSettingsImage&)>>> routers = {
        {"the demo state", [](RouterSettingsImage&) {}},
        {"the test state",
         [](RouterSettingsImage& s) {
             s.ConnectionType = ConnectionPPPoE;
             s.WanDNS1 = {0, 0, 0, 0};
             s.WirelessSecurity = SecurityWEP;
             s.WEPEncryptionMethod = WEPAscii5;
             s.WEPDefaultKey = 2;
             s.WEPKey1 = "12345";
             s.WEPKey2 = "abcde";
             s.MACAccessControl = MACDenyOn;
             s.DMZ = CharOn;
             s.DMZAddr = "12";
             s.RemoteAccess = OnFlag;
             s.RemoteIP = {203, 0, 113, 7};
             s.RemotePort = 8088;
             // Three rules, the third running past midnight and the second from 12:00AM to
             // 12:00AM.
             s.ScheduleList = "1|192.0.2.10|8:00AM-5:30PM|0 0|192.0.2.11|12:00AM-12:00AM|1 "
                              "0|192.0.2.12|9:00PM-6:00AM|1";
             s.dhcp_user_mac = "00:16:3E:00:00:01";
             s.dhcp_user_ip = "192.0.2.10";
         }},
        {"no WAN address yet, a class A LAN, the longest key",
         [](RouterSettingsImage& s) {
             // Every WAN address is zero, as on a router that has not been given one.
             s.WanIP = s.WanNetmask = s.WanGateway = s.WanDNS1 = {0, 0, 0, 0};
             s.LanIP = {10, 0, 0, 1};
             s.LanNetmask = {255, 0, 0, 0};
             // A WPA key exactly as long as the longest passphrase the editor allows.
             s.WPA_PSK = std::string(edit::LongestPassphrase, 'f');
             s.dhcp_user_mac = "00:16:3e:1a:00:01";
             s.dhcp_user_ip = "10.0.0.20";
         }},
    };
    for (const auto& [name, change] : routers) {
        SCOPED_TRACE(name);
        // Replaces the model with a default-constructed one, so nothing from an earlier router
        // carries over.
        model = *std::make_unique<RouterModel>();
        FillDemoRouter(model);
        change(model.settings);
        // The rule and reservation tables are rebuilt from the changed list texts, so tables and
        // texts agree before the save.
        FreeAllSlots(model.parental);
        ParseParentalRules(model.settings.ScheduleList.view(), model.parental);
        ParseReservedAddressLists(model.settings.dhcp_user_mac.view(), model.settings.dhcp_user_ip.view(),
                                  model.reserved);
        ShowAllSections(services.CurrentSession());
        Save("router.pro");
        const std::string saved = Bytes("router.pro");
        const auto profile = ParseProfile(saved);
        ASSERT_TRUE(profile) << saved;
        // No refusal: what the router holds, its own profile may hold.
        EXPECT_EQ(ProfileRefusal(*profile), std::nullopt) << saved;

        ChangeModel();
        // Only this load's commands are compared, not the last round's.
        services.sink.sent.clear();
        dialogs.boxes.clear();
        dialogs.files.push_back(PathOf("router.pro"));
        actions.BtnLoadConfigClick();
        EXPECT_EQ(services.Codes(), kLoadCodes);
        EXPECT_EQ(Shown(), QStringList{"_MSGConfigApplied"});
        EXPECT_EQ(WriteProfile(model).value(), saved);
    }
}

TEST_F(Profiles, LoadStopsAtTheFirstFailedSendAndPutsTheModelBack) {
    Save("home.pro");
    ChangeModel();
    const std::string before = WriteProfile(model).value();
    // The failure is counted from 0, so it hits the third send, kLoadCodes[2]. Three attempts were
    // made, only the first two commands went out, and the model is put back as it was before the
    // load.
    services.sink.failFrom = 2; // the parental control command
    dialogs.files.push_back(PathOf("home.pro"));
    actions.BtnLoadConfigClick();
    EXPECT_EQ(services.sink.attempts, 3);
    EXPECT_EQ(services.Codes(), (std::vector<int>{CmdSetBasicSettings, CmdSetWireless}));
    EXPECT_EQ(WriteProfile(model).value(), before);
    EXPECT_EQ(Shown(), QStringList{"_ErrRefreshFail"});
    EXPECT_EQ(services.waits, 0);
}

// A page shows its group as the file has it; only the command then settles it. A MAC mode that
// grants with no rule listed shows the grant type, and goes out as "no rule in use".
TEST_F(Profiles, ThePagesShowTheLoadedValuesBeforeTheyAreSent) {
    Save("home.pro");
    // Allow mode with no MAC listed.
    std::string file = WithLine(Bytes("home.pro"), "MACAccessControl", "MACAccessControl: Allow");
    file = WithLine(file, "MACList", "MACList: NotSet");
    ASSERT_TRUE(WriteFileAtomically(PathOf("allow.pro").toStdString(), file));
    ChangeModel();
    dialogs.files.push_back(PathOf("allow.pro"));
    actions.BtnLoadConfigClick();
    ASSERT_EQ(services.Codes(), kLoadCodes);
    // Index 4 is the MAC access command. With no rule listed it goes out as "0", and the model
    // ends with MAC control off.
    EXPECT_EQ(services.sink.sent[4].payload, "0");
    EXPECT_EQ(model.settings.MACAccessControl, OffFlag);
    // The page still shows control on with the grant type, as the file had it, while the command
    // sent turned it off.
    EXPECT_TRUE(pages->MACAccess().CBEnableMACControl->isChecked());
    EXPECT_EQ(pages->MACAccess().CBMACRuleType1->currentIndex(), 0) << "the grant type as loaded";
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

// Each test starts with home.pro saved and a history of three entries: a profile that exists, one
// that is gone, and a name without a folder. The bytes as written are kept in `history`, and the
// save's boxes are cleared.
class ConfigHistory : public Profiles {
protected:
    ConfigHistory() {
        window.resize(100, 100);
        Save("home.pro");
        // A listed profile that is gone, and one without a folder.
        EXPECT_TRUE(
            WriteConfigHistory(ConfigHistoryFileName, {PathOf("home.pro").toStdString(),
                                                       PathOf("gone.pro").toStdString(), "bare.pro"}));
        history = Bytes("History.txt");
        dialogs.boxes.clear();
    }

    QTreeView* List() const { return frm.LVConfigHistory; }
    int Rows() const { return List()->model()->rowCount(); }
    QString Cell(int row, int column) const { return List()->model()->index(row, column).data().toString(); }
    bool NoneSelected() const { return List()->selectionModel()->selectedRows().isEmpty(); }
    // The folder in the local 8-bit file-name encoding, so a path can be built from raw bytes such
    // as a Latin-1 character.
    std::string FolderBytes() const { return QFile::encodeName(folder_.path()).toStdString(); }
    void Select(int row) {
        // Clearing first means only the row made current can end up selected.
        List()->clearSelection();
        List()->setCurrentIndex(List()->model()->index(row, 0));
    }

    // Members are built in declaration order. The catalogue is ready before `frm` reads its texts,
    // and it outlives the dialog. The base constructor has already moved into the temporary
    // folder, so PathOf works here.
    KeyCatalogue catalogue{PathOf("catalogue.ini")};
    QWidget window;
    TConfigHistoryFrm frm{&window, services};
    std::string history; // "History.txt" as the fixture wrote it
};

TEST_F(ConfigHistory, ListsTheHistoryAndDescribesTheSelectedProfile) {
    frm.FormShow();
    // Column 0 holds the file name and column 1 the full path. A name without a folder shows just
    // as it is.
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Cell(0, 0), "home.pro");
    EXPECT_EQ(Cell(0, 1), PathOf("home.pro"));
    EXPECT_EQ(Cell(2, 0), "bare.pro");
    EXPECT_TRUE(NoneSelected());

    // A missing profile shows the "unavailable" box instead of its description and disables Load.
    Select(1);
    EXPECT_FALSE(frm.GBConfigInfo->isVisibleTo(&frm));
    EXPECT_TRUE(frm.GBConfigFileUnavailable->isVisibleTo(&frm));
    EXPECT_FALSE(frm.BtnCFGLoad->isEnabled());

    Select(0);
    EXPECT_TRUE(frm.GBConfigInfo->isVisibleTo(&frm));
    EXPECT_TRUE(frm.BtnCFGLoad->isEnabled());
    // The description is read from the file itself, so it shows the sample's values and not the
    // changed model's.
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
    // An absent history and an empty history are reported alike, with no rows.
    for (const bool present : {false, true}) {
        fs::remove(ConfigHistoryFileName);
        if (present) {
            ASSERT_TRUE(WriteFileAtomically(ConfigHistoryFileName, ""));
        }
        dialogs.boxes.clear();
        frm.FormShow();
        EXPECT_EQ(Rows(), 0);
        EXPECT_EQ(Shown(), QStringList{"_ErrNoConfigHistory"});
    }
    dialogs.boxes.clear();
    // With no row selected, Load and Delete each report their own "not specified" message, and
    // nothing is sent.
    frm.BtnCFGLoad->click();
    frm.BtnCFGDelete->click();
    EXPECT_EQ(Shown(), (QStringList{"_ErrConfigNotSpecified", "_ErrConfigDeleteNotSpecified"}));
    EXPECT_TRUE(services.sink.sent.empty());
}

TEST_F(ConfigHistory, DeleteThenCloseRewritesTheHistoryButTheTitleBarCloseWritesNothing) {
    frm.FormShow();
    Select(1);
    dialogs.answers = {mb::IdCancel};
    // Each Delete asks first: a Cancel answer keeps all three rows, and an Ok answer removes the
    // row and leaves none selected.
    frm.BtnCFGDelete->click();
    EXPECT_EQ(Rows(), 3);
    dialogs.answers = {mb::IdOk};
    frm.BtnCFGDelete->click();
    EXPECT_EQ(Shown(), (QStringList{"_MSGDeleteConfigConfirm", "_MSGDeleteConfigConfirm"}));
    ASSERT_EQ(Rows(), 2);
    EXPECT_TRUE(NoneSelected());

    // The title bar's close and Esc: the deletion is dropped.
    frm.show();
    // Closing through the title bar drops the deletion: the history on disk still lists three
    // paths.
    frm.close();
    EXPECT_EQ(Listed().size(), 3u);

    frm.FormShow();
    Select(1);
    frm.BtnCFGDelete->click();
    // The Close button writes the list as it stands, without the deleted row.
    frm.BtnCFGCancel->click();
    EXPECT_EQ(Listed(), (std::vector<std::string>{PathOf("home.pro").toStdString(), "bare.pro"}));
}

// Opening the list and closing it with Close changes nothing on disk, whatever the file holds.
TEST_F(ConfigHistory, CloseWithoutADeletionLeavesTheHistoryByteForByte) {
    const std::string home = PathOf("home.pro").toStdString();
    // A history as written, one over the reader's size, one with a Latin-1 byte, and one with a CR
    // inside an entry, CR LF line ends and no final LF. Opening and closing without a deletion
    // rewrites none of them.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"as written", history},
        {"over the size the reader takes", std::string(5'300'000, 'x')},
        {"a Latin-1 path", home + "\n" + FolderBytes() + "/M\xFCller.pro\n"},
        {"an entry holding a CR, CR LF ends, no last LF", home + "\r\nbare\r.pro\n\n" + home},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WriteFileAtomically(ConfigHistoryFileName, bytes));
        dialogs.boxes.clear();
        frm.FormShow();
        if (Rows() > 0)
            Select(0);
        frm.BtnCFGCancel->click();
        EXPECT_EQ(Bytes("History.txt"), bytes);
    }
    // The large one was reported, not listed as empty.
    ASSERT_TRUE(WriteFileAtomically(ConfigHistoryFileName, cases[1].second));
    dialogs.boxes.clear();
    frm.FormShow();
    // The oversized history is reported as a failed load with no rows, not shown as an empty list.
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Shown(), QStringList{"_ErrConfigLoadFail"});
}

TEST_F(ConfigHistory, ADeletionIsSavedWithEveryOtherPathByteForByte) {
    const std::string latin1 = FolderBytes() + "/M\xFCller.pro";
    const std::string withCR = FolderBytes() + "/two\rlines.pro";
    // Four lines: a Latin-1 path, a path holding a CR, a bare name, and the Latin-1 path again.
    ASSERT_TRUE(
        WriteFileAtomically(ConfigHistoryFileName, latin1 + "\n" + withCR + "\nbare.pro\n" + latin1 + "\n"));
    frm.FormShow();
    ASSERT_EQ(Rows(), 4);
    Select(2);
    frm.BtnCFGDelete->click();
    frm.BtnCFGCancel->click();
    // Deleting the bare name keeps both copies of the Latin-1 path and the CR inside the other
    // path, byte for byte.
    EXPECT_EQ(Bytes("History.txt"), latin1 + "\n" + withCR + "\n" + latin1 + "\n");
    EXPECT_TRUE(dialogs.boxes.size() == 1) << "the confirmation only";
}

// Thousands of rows and a line of megabytes: every row listed in file order, the long line cut
// where it shows and described as not found, the file kept byte for byte, as read or less a row.
TEST_F(ConfigHistory, ALargeHistoryListsEveryRowInOrderAndKeepsTheFileByteForByte) {
    std::vector<std::string> paths;
    for (int row = 0; row < 2000; ++row)
        paths.push_back(FolderBytes() + "/saved " + std::to_string(row) + ".pro");
    constexpr int kLongRow = 1000;
    // A 3,000,000-byte path inserted at row 1000, so 2001 rows in all. The rows after it show
    // "saved (row - 1)".
    paths.insert(paths.begin() + kLongRow, FolderBytes() + "/" + std::string(3'000'000, 'x') + ".pro");
    std::string bytes;
    for (const std::string& path : paths)
        (bytes += path) += '\n';
    ASSERT_TRUE(WriteFileAtomically(ConfigHistoryFileName, bytes));

    frm.show();
    // Lets the list fit its columns before their widths are checked.
    QCoreApplication::processEvents(); // the columns fitted
    ASSERT_EQ(Rows(), static_cast<int>(paths.size()));
    for (int row = 0; row < Rows(); ++row) {
        if (row == kLongRow)
            continue;
        const std::string name = "saved " + std::to_string(row < kLongRow ? row : row - 1) + ".pro";
        ASSERT_EQ(Cell(row, 0), QString::fromStdString(name)) << row;
        ASSERT_EQ(Cell(row, 1), QString::fromStdString(paths[static_cast<std::size_t>(row)])) << row;
    }
    const QString longPath = QString::fromStdString(paths[kLongRow]);
    for (const QString& shown : {Cell(kLongRow, 0), Cell(kLongRow, 1)}) {
        // Both cells of the long row show at most 4096 characters and then an ellipsis. What comes
        // before the ellipsis is a part of the real path.
        EXPECT_LE(shown.size(), 4096 + 1);
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << "an ellipsis marks the cut";
        EXPECT_TRUE(longPath.contains(shown.chopped(1)));
    }
    // The columns fit the rows in sight, not the long line far below them.
    const QFontMetrics metrics = List()->fontMetrics();
    // Column 1 is wide enough for the first row but narrower than the long row's full text.
    EXPECT_GE(List()->columnWidth(1), metrics.horizontalAdvance(Cell(0, 1)));
    EXPECT_LT(List()->columnWidth(1), metrics.horizontalAdvance(Cell(kLongRow, 1)));

    Select(kLongRow);
    EXPECT_TRUE(frm.GBConfigFileUnavailable->isVisibleTo(&frm));
    // The cut path names no file that exists, so the row is described as unavailable and Load is
    // disabled.
    EXPECT_FALSE(frm.BtnCFGLoad->isEnabled());
    frm.BtnCFGCancel->click();
    EXPECT_EQ(Bytes("History.txt"), bytes) << "not rewritten";

    frm.FormShow();
    Select(1);
    dialogs.answers = {mb::IdOk};
    frm.BtnCFGDelete->click();
    frm.BtnCFGCancel->click();
    const std::string second = paths[1] + '\n';
    EXPECT_EQ(Bytes("History.txt"),
              bytes.substr(0, paths[0].size() + 1) + bytes.substr(paths[0].size() + 1 + second.size()));
}

TEST_F(ConfigHistory, AFailedWriteSaysSo) {
    frm.FormShow();
    Select(2);
    frm.BtnCFGDelete->click();
    // A folder that is not empty now stands where the list is written.
    fs::remove(ConfigHistoryFileName);
    // A non-empty folder now stands where the list is written, so the rewrite on Close cannot
    // replace it.
    fs::create_directories(fs::path(ConfigHistoryFileName) / "inside");
    dialogs.boxes.clear();
    frm.BtnCFGCancel->click();
    EXPECT_EQ(Shown(), QStringList{"_ErrConfigSaveFail"});
    // The failure is reported and the folder is left in place.
    EXPECT_TRUE(fs::is_directory(fs::path(ConfigHistoryFileName) / "inside"));
}

TEST_F(ConfigHistory, AProfileWhoseNameIsNoTextIsDescribedAndLoaded) {
    const std::string latin1 = FolderBytes() + "/M\xFCller.pro";
    // A copy of home.pro under a name that is not valid text in the path encoding.
    ASSERT_TRUE(WriteFileAtomically(latin1, Bytes("home.pro")));
    ASSERT_TRUE(WriteFileAtomically(ConfigHistoryFileName, latin1 + "\n"));
    ChangeModel();
    frm.FormShow();
    ASSERT_EQ(Rows(), 1);
    Select(0);
    EXPECT_TRUE(frm.GBConfigInfo->isVisibleTo(&frm));
    EXPECT_EQ(frm.LblSSIDValue->text(), "HomeNet");
    dialogs.answers = {mb::IdOk};
    frm.BtnCFGLoad->click();
    EXPECT_EQ(services.Codes(), kLoadCodes);
    // Loading from the list leaves the history unchanged.
    EXPECT_EQ(Bytes("History.txt"), latin1 + "\n");
}

// Opens the FIFO for writing once the deadline passes, which frees a reader that waits for a
// writer; the test then fails instead of hanging.
class FifoGuard {
public:
    // `thread_` is declared last, so the thread starts only after the mutex, the condition
    // variable and both flags exist.
    explicit FifoGuard(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { Run(); }) {}
    ~FifoGuard() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool Fired() const { return fired_; }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        // The predicate makes wait_for return true once `done_` is set, and false only when the 20
        // seconds pass first.
        if (wake_.wait_for(lock, std::chrono::seconds(20), [this] { return done_; }))
            return;
        fired_ = true;
        // Under POSIX, a non-blocking open for writing succeeds only while a reader has the FIFO
        // open. So it frees a reader stuck in open and otherwise fails at once.
        const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
    }

    std::string fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    // Atomic because the test thread reads it while the guard thread may set it.
    std::atomic<bool> fired_ = false;
    std::thread thread_;
};

// Tells whether a path was opened since the watch began; the kernel reports every open, also one
// that fails no check and one that does not wait.
class OpenWatch {
public:
    // Non-blocking, so Opened never waits when no event is pending.
    explicit OpenWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(inotify_add_watch(fd_, path.c_str(), IN_OPEN), 0) << path;
    }
    ~OpenWatch() { close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool Opened() const {
        alignas(inotify_event) char events[4096];
        // Reads the pending open events. A count above 0 means at least one open since the watch
        // began. With none pending, the non-blocking read returns -1. The read consumes the
        // events, so a later call sees only newer opens.
        return read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
};

// A FIFO or a device named in the history, or chosen to load, is refused by its type before any
// open: opening a FIFO without a writer could wait, opening a device can act.
TEST_F(ConfigHistory, AFifoOrADeviceIsRefusedWithoutBeingOpened) {
    const std::string fifo = FolderBytes() + "/fifo.pro";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A device of our own, so that no other program's opens count (not where nodes cannot be made).
    const std::string device = FolderBytes() + "/device.pro";
    // Where the node cannot be made, the device checks are skipped and the FIFO and "/dev/ptmx"
    // are still checked.
    const bool withDevice = mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    std::vector<std::string> listed = {PathOf("home.pro").toStdString(), fifo, "/dev/ptmx"};
    if (withDevice)
        listed.push_back(device);
    ASSERT_TRUE(WriteConfigHistory(ConfigHistoryFileName, listed));
    {
        FifoGuard guard(fifo);
        const OpenWatch fifoOpens(fifo);
        const std::optional<OpenWatch> deviceOpens =
            withDevice ? std::optional<OpenWatch>(std::in_place, device) : std::nullopt;
        frm.FormShow();
        // Row 0 is selected first and must enable Load. Then a disabled Load after selecting the
        // row comes from that row and is not left over from the one before.
        for (int row = 1; row < Rows(); ++row) {
            SCOPED_TRACE(listed[static_cast<std::size_t>(row)]);
            Select(0);
            ASSERT_TRUE(frm.BtnCFGLoad->isEnabled());
            Select(row);
            EXPECT_TRUE(frm.GBConfigFileUnavailable->isVisibleTo(&frm));
            EXPECT_FALSE(frm.BtnCFGLoad->isEnabled());
        }
        // Chosen in the open dialog.
        dialogs.boxes.clear();
        // decodeName turns the raw bytes into the name the open dialog would return for that path.
        dialogs.files.push_back(QFile::decodeName(QByteArray::fromStdString(fifo)));
        actions.BtnLoadConfigClick();
        EXPECT_EQ(Shown(), QStringList{"_ErrConfigLoadFail"});
        // The guard did not fire, so nothing waited on the FIFO, and inotify saw no open of it at
        // all.
        EXPECT_FALSE(guard.Fired()) << "a read waited for a writer";
        EXPECT_FALSE(fifoOpens.Opened());
        if (deviceOpens) {
            EXPECT_FALSE(deviceOpens->Opened());
        }
    }

    // The history itself a FIFO: reported, and left as it is.
    fs::remove(ConfigHistoryFileName);
    // The history itself is now a FIFO. Listing it must not open it or wait for a writer.
    ASSERT_EQ(mkfifo(std::string(ConfigHistoryFileName).c_str(), 0600), 0);
    {
        FifoGuard guard{std::string(ConfigHistoryFileName)};
        const OpenWatch opens{std::string(ConfigHistoryFileName)};
        dialogs.boxes.clear();
        frm.FormShow();
        frm.BtnCFGCancel->click();
        EXPECT_FALSE(guard.Fired()) << "the history waited for a writer";
        EXPECT_FALSE(opens.Opened());
    }
    EXPECT_EQ(Shown(), QStringList{"_ErrConfigLoadFail"});
    // The FIFO is still there: reporting the failure did not replace it.
    EXPECT_TRUE(fs::is_fifo(ConfigHistoryFileName));
    EXPECT_TRUE(services.sink.sent.empty());
}

TEST_F(ConfigHistory, TheDescriptionShowsTheChannelAsWrittenAndAnyWordButDisabledAsASecurity) {
    // "011" is written with a leading zero, which the description shows as it stands.
    std::string file = WithLine(Bytes("home.pro"), "ChannelNo", "ChannelNo: 011");
    // The WEP line and the six after it become a single "Error" line. Any security word other than
    // disabled is described as enabled.
    file =
        std::regex_replace(file, std::regex("WirelessSecurity: WEP\n(.*\n){6}"), "WirelessSecurity: Error\n");
    ASSERT_TRUE(WriteFileAtomically(PathOf("home.pro").toStdString(), file));
    frm.FormShow();
    Select(0);
    ASSERT_TRUE(frm.GBConfigInfo->isVisibleTo(&frm));
    EXPECT_EQ(frm.LblChannelValue->text(), "011");
    EXPECT_EQ(frm.LblWEPValue->text(), "_MSGEnabled");
}

TEST_F(ConfigHistory, LoadAsksThenLoadsLikeThePageAndLeavesTheHistoryAlone) {
    const std::string saved = Bytes("home.pro");
    const std::string history = Bytes("History.txt");
    ChangeModel();
    frm.FormShow();
    Select(0);
    dialogs.answers = {mb::IdCancel};
    // A Cancel answer to the confirmation sends nothing.
    frm.BtnCFGLoad->click();
    EXPECT_TRUE(services.sink.sent.empty());

    dialogs.answers = {mb::IdOk};
    frm.BtnCFGLoad->click();
    EXPECT_EQ(services.Codes(), kLoadCodes);
    EXPECT_EQ(WriteProfile(model).value(), saved);
    // Two confirmations, one per click, and then the applied message of the load itself.
    EXPECT_EQ(Shown(), (QStringList{"_MSGLoadConfigConfirm", "_MSGLoadConfigConfirm", "_MSGConfigApplied"}));
    // A completed load closes the list as accepted, and the history file is not touched.
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(Bytes("History.txt"), history);
}

TEST_F(ConfigHistory, ALostRouterEndsTheListWithoutLoading) {
    frm.FormShow();
    Select(0);
    // The epoch changes after the row was selected. The load then ends the list as rejected,
    // raises no box and sends nothing.
    ++services.epoch;
    frm.BtnCFGLoad->click();
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(frm.result(), QDialog::Rejected);
}

} // namespace
