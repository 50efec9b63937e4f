/*
 * Tests the router profile file from end to end. WriteProfile turns a RouterModel into text,
 * ParseProfile reads that text into a Profile, and ProfileRefusal checks the values the way the
 * pages do. A load empties the rule tables and then applies each ProfileGroup in the order that
 * ProfileLoadSteps gives. FullModel builds a model with every section set, and OtherModel builds
 * one that differs everywhere; ParseLists fills the rule tables of each from its list texts.
 * RoundTrip writes a model, reads the file back and loads it over OtherModel, so any value the
 * file fails to carry shows up as OtherModel's value.
 */
#include "admin/ProfileChecks.h"
#include "admin/ProfileFile.h"
#include "admin/ProfileLoad.h"
#include "link/ListCodecs.h"
#include "link/RuleRows.h"

#include <gtest/gtest.h>

#include "link/CommandEncoder.h"
#include "pages/EditValues.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fills the rule tables and reservations from the model's list texts, as the replies do.
void ParseLists(RouterModel& model) {
    RouterSettingsImage& s = model.settings;
    // Slots are freed first because the "empty rule lists" case calls this again on a model that
    // is already parsed; without the free, its old rules would stay in use next to the new ones.
    FreeAllSlots(model.parental);
    FreeAllSlots(model.macAccess);
    FreeAllSlots(model.portForwarding);
    ParseParentalRules(s.ScheduleList.view(), model.parental);
    ParseMACAccessRules(s.MACList.view(), model.macAccess);
    ParsePortForwardingRules(s.PortForwarding.view(), model.portForwarding);
    // Port forwarding is the only table bound to rows here, and only once its parse has finished.
    BindRowsInSlotOrder(model.portForwarding);
    ParseReservedAddressLists(s.dhcp_user_mac.view(), s.dhcp_user_ip.view(), model.reserved);
}

// The URL list of the parental rule in `slot`, as the router reports it: in the rule and in the list
// kept for its entry of the schedule list.
void SetURL(RouterModel& model, std::size_t slot, const std::string& url) {
    // The rule and the schedule's URL entry are held apart, so setting only one of them would
    // leave the two out of step.
    model.parental[slot].URL = url;
    model.settings.ScheduleURLs[slot] = url;
}

// A router set up in every section: WEP with blanks in a key, two parental rules of which the
// second has no URL, a grant list, port forwarding, a DMZ host and remote access. Every value is
// one the pages would send.
std::unique_ptr<RouterModel> FullModel() {
    // Trailing and doubled blanks in the hint and SSID, and the leading blank of WEPKey1, must
    // reach the file unchanged; kFullFile shows each of them after the single blank that follows
    // the colon.
    auto model = std::make_unique<RouterModel>();
    RouterSettingsImage& s = model->settings;
    s.OperationMode = GatewayMode;
    s.ConnectionType = ConnectionStaticIP;
    // The password is written in scrambled form on the "Password(Encrypted)" line and read back as
    // plain text.
    s.Password = "Ab1";
    s.PasswordHint = "my  hint ";
    s.WanIP = {203, 0, 113, 5};
    s.WanNetmask = {255, 255, 255, 0};
    s.WanGateway = {203, 0, 113, 1};
    s.WanDNS1 = {198, 51, 100, 53};
    s.LanMAC = "00:11:22:33:44:55";
    s.WanMAC = "00:11:22:33:44:5a";
    s.LanIP = {192, 168, 2, 1};
    s.LanNetmask = {255, 255, 255, 0};
    // In the model, list entries are separated by blanks; the file writes them separated by
    // commas, and reading turns them back.
    s.dhcp_user_mac = "00:AA:BB:CC:DD:01 00:AA:BB:CC:DD:02";
    s.dhcp_user_ip = "192.168.2.50 192.168.2.51";
    s.Wireless = OnFlag;
    s.SSID = "Home Net  ";
    s.ChannelNo = 11;
    s.d11g_mode = GOnly;
    s.WirelessSecurity = SecurityWEP;
    // WEPAscii5 is written as the number "0".
    s.WEPEncryptionMethod = WEPAscii5;
    s.WEPDefaultKey = 1;
    s.WEPKey1 = " ab c";
    s.ParentalControl = CharOn;
    s.ScheduleList = "1|192.168.2.20|8:00AM-5:30PM|0 0|192.168.2.21|9:05PM-11:00PM|1";
    // MACGrantOn is written "Allow", DMZ CharOn is written "Set", and RemotePing OnFlag is written
    // "Disabled".
    s.MACAccessControl = MACGrantOn;
    s.MACList = "00:AA:BB:CC:DD:01 00:AA:BB:CC:DD:03";
    // The 0x01 byte inside the second description is written into the file unchanged.
    s.PortForwarding =
        "Web:1:80-80:192.168.2.10:80-80:TCP Game\x01One:0:6000-6010:192.168.2.12:7000-7000:Both";
    s.DMZ = CharOn;
    s.DMZAddr = "20";
    s.RemoteAccess = OnFlag;
    s.RemoteIP = {198, 51, 100, 7};
    s.RemotePort = 8080;
    s.RemotePing = OnFlag;
    s.UPnP = OnFlag;
    // The tables are parsed before SetURL so that the URL lands on parsed rule 0; rule 1 keeps no
    // URL and is written "URL: NotSet".
    ParseLists(*model);
    SetURL(*model, 0, "a.example;b.example");
    return model;
}

// The exact file that WriteProfile gives for FullModel: one "Key: value" line for each setting,
// each ending in LF. Unused WEP keys are written NotSet, and one URL line per parental rule
// follows ScheduleList, here two.
const std::string kFullFile = "OperationMode: Gateway\n"
                              "ConnectionType: StaticIP\n"
                              "Password(Encrypted): \xC1\xE2\xB1\n"
                              "PasswordHint: my  hint \n"
                              "WanIP: 203.0.113.5\n"
                              "WanNetmask: 255.255.255.0\n"
                              "WanGateway: 203.0.113.1\n"
                              "WanDNS1: 198.51.100.53\n"
                              "LanMAC: 00:11:22:33:44:55\n"
                              "WanMAC: 00:11:22:33:44:5a\n"
                              "LanIP: 192.168.2.1\n"
                              "LanNetmask: 255.255.255.0\n"
                              "dhcp_user_mac: 00:AA:BB:CC:DD:01,00:AA:BB:CC:DD:02\n"
                              "dhcp_user_ip: 192.168.2.50,192.168.2.51\n"
                              "Wireless: Enabled\n"
                              "SSID: Home Net  \n"
                              "ChannelNo: 11\n"
                              "d11g_mode: G_Only\n"
                              "WirelessSecurity: WEP\n"
                              "WEPEncryptionMethod: 0\n"
                              "WEPDefaultKey: 1\n"
                              "WEPKey1:  ab c\n"
                              "WEPKey2: NotSet\n"
                              "WEPKey3: NotSet\n"
                              "WEPKey4: NotSet\n"
                              "ParentalControl: Enabled\n"
                              "ScheduleList: 1|192.168.2.20|8:00AM-5:30PM|0,0|192.168.2.21|9:05PM-11:00PM|1\n"
                              "URL: a.example;b.example\n"
                              "URL: NotSet\n"
                              "MACAccessControl: Allow\n"
                              "MACList: 00:AA:BB:CC:DD:01,00:AA:BB:CC:DD:03\n"
                              "PortForwarding: Web:1:80-80:192.168.2.10:80-80:TCP,"
                              "Game\x01One:0:6000-6010:192.168.2.12:7000-7000:Both\n"
                              "DMZ: Set\n"
                              "DMZAddr: 20\n"
                              "RemoteAccess: Enabled\n"
                              "RemoteIP: 198.51.100.7\n"
                              "RemotePort: 8080\n"
                              "RemotePing: Disabled\n"
                              "UPnP: Enabled\n";

// A model that holds other settings everywhere, the DMZ host on, and stale rules with URLs: what a
// load must replace.
std::unique_ptr<RouterModel> OtherModel() {
    auto model = std::make_unique<RouterModel>();
    RouterSettingsImage& s = model->settings;
    // Each of these values differs from FullModel's, so a value that a load fails to set is seen
    // as OtherModel's value.
    s.Password = "old";
    s.SSID = "Other";
    s.WEPKey2 = "stale";
    s.WanIP = {10, 9, 8, 7};
    s.ParentalControl = CharOn;
    // There are three rules, one more than FullModel has, so a test can check that the third slot
    // comes out empty after a load.
    s.ScheduleList = "1|10.0.0.1|1:00AM-2:00AM|1 1|10.0.0.2|1:00AM-2:00AM|1 1|10.0.0.3|1:00AM-2:00AM|1";
    s.MACAccessControl = MACDenyOn;
    s.MACList = "00:00:00:00:00:0A 00:00:00:00:00:0B 00:00:00:00:00:0C";
    s.PortForwarding = "Old:1:1-1:10.0.0.9:1-1:UDP";
    s.dhcp_user_mac = "00:00:00:00:00:0A";
    s.dhcp_user_ip = "10.0.0.1";
    s.DMZ = CharOn;
    s.DMZAddr = "99";
    ParseLists(*model);
    // Every slot of the table gets a URL and host name, the unused slots included, so a load has
    // to clear them rather than only overwrite the rules it brings.
    for (ParentalRule& rule : model->parental) {
        rule.URL = "stale.example";
        rule.HostName = "stale-host";
    }
    return model;
}

// A load as the dialogs run it, without the pages and the router.
void Load(const Profile& profile, RouterModel& model) {
    // The tables are emptied before any group is applied, so none of OtherModel's stale rules can
    // remain among the loaded ones.
    EmptyRuleTables(model);
    // Groups run in the steps' order, from BasicSettings first to RemoteAccess last.
    for (const ProfileLoadStep& step : ProfileLoadSteps())
        ApplyProfileGroup(profile, step.group, model);
}

// model -> file -> a copy of OtherModel.
std::unique_ptr<RouterModel> RoundTrip(const RouterModel& model) {
    // The load goes over OtherModel rather than a cleared model, so a value the file drops cannot
    // pass by matching a zero default.
    auto loaded = OtherModel();
    const auto bytes = WriteProfile(model);
    // EXPECT rather than ASSERT, because the helper returns a value. On failure, value_or("")
    // yields an empty text, which ParseProfile refuses, so the model stays as OtherModel and the
    // later checks fail against it.
    EXPECT_TRUE(bytes);
    const auto profile = ParseProfile(bytes.value_or(""));
    EXPECT_TRUE(profile) << bytes.value_or("");
    if (profile)
        Load(*profile, *loaded);
    return loaded;
}

// Comparing in row order lets the loaded and the original tables hold the same rules in different
// slots, as happens after deletes and adds.
std::vector<std::string> URLsInRowOrder(const ParentalRules& rules) {
    std::vector<std::string> urls;
    for (const std::size_t slot : SlotsInRowOrder(rules))
        urls.push_back(rules[slot].URL.str());
    return urls;
}

// The loaded model carries what the profile carries: it writes the same file, and its rule tables
// hold the same rules and URLs as the original's.
void ExpectSameProfile(const RouterModel& original, const RouterModel& loaded) {
    // Equal files cover every value the file carries; the checks that follow compare the lists
    // rebuilt from the tables, so the tables must agree with the texts as well.
    EXPECT_EQ(WriteProfile(loaded), WriteProfile(original));
    EXPECT_EQ(BuildPortForwardingList(loaded.portForwarding),
              BuildPortForwardingList(original.portForwarding));
    EXPECT_EQ(BuildReservedAddressLists(loaded.reserved)->macs,
              BuildReservedAddressLists(original.reserved)->macs);
    EXPECT_EQ(BuildReservedAddressLists(loaded.reserved)->ips,
              BuildReservedAddressLists(original.reserved)->ips);
    // With parental control off, the load leaves no parental rule in use, even though the original
    // still holds its rules.
    if (original.settings.ParentalControl == CharOn) {
        EXPECT_EQ(BuildScheduleList(loaded.parental), BuildScheduleList(original.parental));
        EXPECT_EQ(URLsInRowOrder(loaded.parental), URLsInRowOrder(original.parental));
    } else {
        EXPECT_EQ(CountInUse(loaded.parental), 0u);
    }
    // This tests the loaded flag, because kept-off MAC modes load as OffFlag, and then no MAC rule
    // may be in use.
    if (loaded.settings.MACAccessControl != OffFlag)
        EXPECT_EQ(BuildMACList(loaded.macAccess), BuildMACList(original.macAccess));
    else
        EXPECT_EQ(CountInUse(loaded.macAccess), 0u);
}

// All 95 printable ASCII characters, from blank to tilde, in order.
std::string Printable() {
    std::string all;
    for (char c = ' '; c <= '~'; ++c)
        all += c;
    return all;
}

// A list of 20 entries, each made by `entry`, whose last entry is stretched (by `stretch`) until the
// text is exactly as long as a list field takes.
std::string LongestList(const std::function<std::string(int, std::size_t)>& entry) {
    // The entries are built unstretched and joined by blanks, and the shortfall is measured. Then
    // the last entry is cut off and rebuilt with that shortfall. Example: twenty 10-character
    // entries make 20*10+19 = 219 characters, so missing = ListTextMaxLength-219, and a last entry
    // that takes the full stretch brings the total to exactly ListTextMaxLength.
    std::string list;
    for (int i = 0; i < 20; ++i)
        list += (i ? " " : "") + entry(i, 0);
    const std::size_t missing = ListTextMaxLength - list.size();
    // An entry that caps its stretch, as TwentyRuleModel's can, leaves the list shorter than the
    // field.
    list.resize(list.size() - entry(19, 0).size());
    return list + entry(19, missing);
}

// Two uppercase hex digits of the low byte; for example, 19 gives 1 and 3, which is "13".
std::string Hex2(int i) {
    const char* digits = "0123456789ABCDEF";
    return {digits[(i >> 4) & 15], digits[i & 15]};
}

// ---- The file as written ----

TEST(WriteProfile, WritesTheLinesInOrderWithTheirKeysAndWords) {
    // An exact comparison, so the order of the lines, every key spelling and every value word are
    // all pinned.
    EXPECT_EQ(WriteProfile(*FullModel()), kFullFile);
}

TEST(WriteProfile, ClearedModelGivesACompleteFile) {
    RouterModel cleared{};
    // Unset texts and addresses are written NotSet, security 0 is written "Error", and
    // RemotePing's zero is written "Enabled". Switched-off sections drop their detail lines: here
    // there is no WEP, ScheduleList, URL, DMZAddr or remote address line. Unset netmasks use the
    // key spellings "WanNetMask" and "Lan_Netmask".
    EXPECT_EQ(WriteProfile(cleared), "OperationMode: AP\n"
                                     "ConnectionType: NotSet\n"
                                     "Password(Encrypted): NotSet\n"
                                     "PasswordHint: NotSet\n"
                                     "WanIP: NotSet\n"
                                     "WanNetMask: NotSet\n"
                                     "WanGateway: NotSet\n"
                                     "WanDNS1: NotSet\n"
                                     "LanMAC: NotSet\n"
                                     "WanMAC: NotSet\n"
                                     "LanIP: NotSet\n"
                                     "Lan_Netmask: NotSet\n"
                                     "dhcp_user_mac: NotSet\n"
                                     "dhcp_user_ip: NotSet\n"
                                     "Wireless: Disabled\n"
                                     "SSID: NotSet\n"
                                     "ChannelNo: 0\n"
                                     "d11g_mode: Mixed\n"
                                     "WirelessSecurity: Error\n"
                                     "ParentalControl: Disabled\n"
                                     "MACAccessControl: Deny\n"
                                     "MACList: NotSet\n"
                                     "PortForwarding: NotSet\n"
                                     "DMZ: NotSet\n"
                                     "RemoteAccess: Disabled\n"
                                     "RemotePing: Enabled\n"
                                     "UPnP: Disabled\n");
    // The reader therefore accepts a file without the detail lines of the sections that are off.
    EXPECT_TRUE(ParseProfile(*WriteProfile(cleared)));
}

// For WPA, the key and rekey lines take the place of the WEPEncryptionMethod, WEPDefaultKey and
// four key lines, directly before ParentalControl. The passphrase's leading blanks follow the
// separating blank.
TEST(WriteProfile, WPAWritesTheKeyAndRekeyInPlaceOfTheWEPLines) {
    auto model = FullModel();
    model->settings.WirelessSecurity = SecurityWPAAES;
    model->settings.WPA_PSK = "  pass phrase";
    model->settings.WPA_Rekey = 3600;
    const std::string file = *WriteProfile(*model);
    EXPECT_NE(
        file.find("WirelessSecurity: WPA_AES\nWPA_PSK:   pass phrase\nWPA_Rekey: 3600\nParentalControl:"),
        std::string::npos)
        << file;
}

// The cases are: a literal NotSet would read back as an empty text; a line end would split the
// line; a trailing CR would be taken as part of a CRLF end; the password's written form would hold
// a line feed; a comma is the file's list separator; and a MAC value must be a single word.
// WriteProfile returns no value for each of them.
TEST(WriteProfile, RefusesValuesThatWouldReadBackAsSomethingElse) {
    const std::vector<std::pair<const char*, std::function<void(RouterSettingsImage&)>>> cases = {
        {"SSID spelling NotSet", [](RouterSettingsImage& s) { s.SSID = "NotSet"; }},
        {"hint with a line end", [](RouterSettingsImage& s) { s.PasswordHint = "two\nlines"; }},
        {"key ending in CR", [](RouterSettingsImage& s) { s.WEPKey1 = "abcd\r"; }},
        {"password scrambling to LF", [](RouterSettingsImage& s) { s.Password = "a\x8A"; }},
        {"comma in a list entry",
         [](RouterSettingsImage& s) { s.PortForwarding = "Web,site:1:80-80:192.168.2.10:80-80:TCP"; }},
        {"blank in a MAC text", [](RouterSettingsImage& s) { s.WanMAC = "00 11"; }},
    };
    for (const auto& [name, change] : cases) {
        auto model = FullModel();
        change(model->settings);
        EXPECT_FALSE(WriteProfile(*model)) << name;
    }
}

// ---- Round trip: model -> file -> model ----

TEST(ProfileRoundTrip, CarriesEverySection) {
    // Each case edits a fresh FullModel and then has to survive a round trip.
    const std::vector<std::pair<const char*, std::function<void(RouterModel&)>>> cases = {
        {"WEP, keys 2-4 empty, key 1 with leading and inner blanks", [](RouterModel&) {}},
        {"WEP, every key with blanks",
         [](RouterModel& m) {
             m.settings.WEPKey2 = "a b";
             m.settings.WEPKey3 = "  x";
             // 26 characters is the longest key that reads; a 27-character key is refused.
             m.settings.WEPKey4 = std::string(26, ' ');
         }},
        {"WPA passphrase with leading and inner blanks",
         [](RouterModel& m) {
             m.settings.WirelessSecurity = SecurityWPATKIP;
             m.settings.WPA_PSK = "  my  pass phrase ";
             m.settings.WPA_Rekey = 86400;
         }},
        {"no security", [](RouterModel& m) { m.settings.WirelessSecurity = SecurityDisabled; }},
        {"SSID of blanks at both ends",
         [](RouterModel& m) { m.settings.SSID = " x" + std::string(30, ' '); }},
        {"addresses not set, first octet 0",
         [](RouterModel& m) {
             // An address whose first octet is 0 is written NotSet, so both the original and the
             // loaded model write it the same way.
             m.settings.WanIP = {0, 0, 0, 0};
             m.settings.WanNetmask = {0, 255, 0, 0};
             m.settings.LanNetmask = {0, 0, 0, 0};
         }},
        {"empty rule lists",
         [](RouterModel& m) {
             m.settings.ScheduleList = "";
             m.settings.MACList = "";
             m.settings.PortForwarding = "";
             // The lists are parsed again so that the tables are emptied as well as the texts.
             ParseLists(m);
         }},
        {"parental control off with rules in use",
         [](RouterModel& m) { m.settings.ParentalControl = CharOff; }},
        {"every parental rule with URLs, longest URL lists",
         [](RouterModel& m) {
             // 1023 is the longest URL list that reads; 1024 is refused.
             SetURL(m, 0, std::string(1023, 'u'));
             SetURL(m, 1, "x.example;y.example;z.example");
         }},
        {"deny list", [](RouterModel& m) { m.settings.MACAccessControl = MACDenyOn; }},
        {"remote access and ping off, UPnP off",
         [](RouterModel& m) {
             m.settings.RemoteAccess = OffFlag;
             m.settings.RemotePing = OffFlag;
             m.settings.UPnP = OffFlag;
         }},
        {"access point with DHCP and PPPoE",
         [](RouterModel& m) {
             m.settings.OperationMode = AccessPointMode;
             m.settings.ConnectionType = ConnectionPPPoE;
             m.settings.d11g_mode = MixedBG;
             m.settings.Wireless = OffFlag;
         }},
        {"numbers at the ends of their fields",
         [](RouterModel& m) {
             m.settings.WEPEncryptionMethod = WEPMethodNone;
             m.settings.ChannelNo = 255;
             m.settings.WEPDefaultKey = 128;
             // RemotePort is the largest 32-bit signed value; 2147483648 does not read.
             m.settings.RemotePort = 2147483647;
         }},
    };
    for (const auto& [name, change] : cases) {
        // Names the case in any failure reported from the lines below.
        SCOPED_TRACE(name);
        auto model = FullModel();
        change(*model);
        ExpectSameProfile(*model, *RoundTrip(*model));
    }
}

TEST(ProfileRoundTrip, PasswordsOfEveryPrintableCharacter) {
    const std::string all = Printable();
    // Chunks of 16, the longest password that reads: the 95 characters give five chunks of 16 and
    // a last chunk of 15.
    for (std::size_t at = 0; at < all.size(); at += 16) {
        auto model = FullModel();
        model->settings.Password = all.substr(at, 16);
        EXPECT_EQ(RoundTrip(*model)->settings.Password, all.substr(at, 16));
    }
    auto model = FullModel();
    // The word NotSet with blanks around it is not the NotSet word, so it must come back as it
    // was; an empty password is written NotSet and reads back as empty.
    model->settings.Password = " NotSet ";
    EXPECT_EQ(RoundTrip(*model)->settings.Password, " NotSet ");
    model->settings.Password = "";
    EXPECT_EQ(RoundTrip(*model)->settings.Password, "");
}

// FullModel with twenty rules in every list. The last port forwarding description is stretched by
// up to `stretchMax` characters, so that the list text is as long as its field takes when that
// allows.
std::unique_ptr<RouterModel> TwentyRuleModel(std::size_t stretchMax) {
    auto model = FullModel();
    RouterSettingsImage& s = model->settings;
    // The description is "G", two hex digits and at most stretchMax letters x. With
    // ListTextMaxLength the stretch is never capped, so the text reaches full length; with
    // GameDescriptionMaxLength-3 the description is at most GameDescriptionMaxLength long.
    s.PortForwarding = LongestList([stretchMax](int i, std::size_t stretch) {
        return "G" + Hex2(i) + std::string(std::min(stretch, stretchMax), 'x') + ":1:1000-2000:192.168.100." +
               std::to_string(100 + i) + ":1000-2000:Both";
    });
    s.ScheduleList = LongestList(
        [](int i, std::size_t) { return "1|192.168.100." + std::to_string(100 + i) + "|12:30PM-11:00PM|1"; });
    s.MACList = LongestList([](int i, std::size_t) { return "00:AA:BB:CC:DD:" + Hex2(i); });
    // The reservations reuse the MAC list, so twenty MACs pair with the twenty IPs below.
    s.dhcp_user_mac = s.MACList;
    s.dhcp_user_ip = LongestList([](int i, std::size_t) { return "192.168.100." + std::to_string(100 + i); });
    ParseLists(*model);
    return model;
}

TEST(ProfileRoundTrip, TwentyEntryListsAtTheirLongest) {
    auto model = TwentyRuleModel(ListTextMaxLength);
    const RouterSettingsImage& s = model->settings;
    for (std::size_t i = 0; i < 20; ++i)
        SetURL(*model, i, i % 2 ? std::string() : std::string(1023 - i, char('a' + i)));
    // If the text had not reached the field length, the test would not check the edge, so it stops
    // here.
    ASSERT_EQ(s.PortForwarding.size(), ListTextMaxLength);
    ASSERT_EQ(CountInUse(model->portForwarding), 20u);
    ASSERT_EQ(CountInUse(model->parental), 20u);

    const auto loaded = RoundTrip(*model);
    ExpectSameProfile(*model, *loaded);
    EXPECT_EQ(loaded->settings.PortForwarding, s.PortForwarding);
    EXPECT_EQ(CountInUse(loaded->portForwarding), 20u);
    EXPECT_EQ(CountInUse(loaded->macAccess), 20u);
    EXPECT_EQ(loaded->parental[18].URL.size(), 1023u - 18);
    EXPECT_TRUE(loaded->parental[19].URL.empty());
}

TEST(ProfileRoundTrip, KeptMACListsLoadSwitchedOff) {
    for (const std::uint8_t mode : {MACGrantKeptOff, MACDenyKeptOff}) {
        auto model = FullModel();
        model->settings.MACAccessControl = mode;
        const std::string file = *WriteProfile(*model);
        // Kept-off modes are written "Disabled" with no MACList line, so PortForwarding follows at
        // once.
        EXPECT_NE(file.find("MACAccessControl: Disabled\nPortForwarding:"), std::string::npos) << file;
        const auto loaded = RoundTrip(*model);
        EXPECT_EQ(loaded->settings.MACAccessControl, OffFlag);
        EXPECT_EQ(CountInUse(loaded->macAccess), 0u);
    }
}

TEST(ProfileRoundTrip, DMZOffSwitchesAnActiveDMZOff) {
    auto model = FullModel();
    model->settings.DMZ = CharOff;
    const auto loaded = RoundTrip(*model);
    // OtherModel had the DMZ on with host 99, so this checks that an off value is applied rather
    // than skipped.
    EXPECT_EQ(loaded->settings.DMZ, CharOff) << "OtherModel had the DMZ on";
}

TEST(ProfileRoundTrip, LoadReplacesTheOldRulesAndTheirURLs) {
    auto model = FullModel();
    const auto loaded = RoundTrip(*model);
    EXPECT_EQ(CountInUse(loaded->parental), 2u);
    EXPECT_EQ(loaded->parental[0].URL, "a.example;b.example");
    EXPECT_TRUE(loaded->parental[1].URL.empty());
    // Slot 2 held OtherModel's third rule and a stale URL.
    EXPECT_TRUE(loaded->parental[2].URL.empty()) << "nothing of a stale rule is kept";
    // The host name is not carried in the file, so after the load it is empty rather than
    // "stale-host".
    EXPECT_TRUE(loaded->parental[0].HostName.empty());
    EXPECT_EQ(CountInUse(loaded->macAccess), 2u);
    EXPECT_EQ(loaded->reserved[1].IP, "192.168.2.51");
    EXPECT_EQ(loaded->reserved[1].InUse, 1);
}

TEST(ProfileRoundTrip, NotSetKeepsTheSSIDAndOnlyTheFirstOctet) {
    auto model = FullModel();
    model->settings.SSID = "";
    model->settings.WanIP = {0, 1, 2, 3};
    const auto loaded = RoundTrip(*model);
    // An empty SSID is written NotSet, and loading NotSet leaves the model's SSID as it was.
    EXPECT_EQ(loaded->settings.SSID, "Other");
    // The first octet of 0 makes the address NotSet; the load sets only that octet, keeping 9, 8
    // and 7.
    EXPECT_EQ(loaded->settings.WanIP, (AddressOctets{0, 9, 8, 7})) << "OtherModel's 10.9.8.7, unset";
}

// ---- Reading ----

TEST(ParseProfile, LineEndsOfOtherSystemsReadTheSame) {
    const auto expected = ParseProfile(kFullFile);
    ASSERT_TRUE(expected);
    std::string crlf;
    for (const char c : kFullFile)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string spaced = kFullFile;
    // An LF, a CR LF and an LF, which make blank lines, go in front of the SSID line.
    spaced.insert(spaced.find("SSID:"), "\n\r\n\n");
    // The three variants are CRLF line ends, no final LF, and blank lines; each must parse equal
    // to the original.
    for (const std::string& file : {crlf, kFullFile.substr(0, kFullFile.size() - 1), spaced})
        EXPECT_EQ(ParseProfile(file), expected) << file;
}

// Every prefix, the empty one included, is refused, so a truncated file never loads in part.
TEST(ParseProfile, AFileCutAnywhereDoesNotRead) {
    // The last byte is the final LF, which may be missing.
    for (std::size_t size = 0; size + 1 < kFullFile.size(); ++size)
        EXPECT_FALSE(ParseProfile(kFullFile.substr(0, size))) << "cut at byte " << size;
}

// Replaces the first line equal to `line` and keeps its LF, so `by` may itself hold LFs to add
// lines. The test fails if the line is missing.
std::string Replaced(const std::string& file, const std::string& line, const std::string& by) {
    std::string result = file;
    const std::size_t at = result.find(line + "\n");
    EXPECT_NE(at, std::string::npos) << line;
    return at == std::string::npos ? result : result.replace(at, line.size(), by);
}

TEST(ParseProfile, ValuesAreCheckedAgainstTheirFields) {
    struct Case {
        std::string line;
        std::string by;
        bool reads;
    };
    // 1023 characters fit a list line; one more is refused.
    const std::string list1023 = std::string(1023, 'm');
    const std::vector<Case> cases = {
        {"SSID: Home Net  ", "SSID: " + std::string(32, 's'), true},
        {"SSID: Home Net  ", "SSID: " + std::string(33, 's'), false},
        {"Password(Encrypted): \xC1\xE2\xB1", "Password(Encrypted): " + std::string(16, '\xC1'), true},
        {"Password(Encrypted): \xC1\xE2\xB1", "Password(Encrypted): " + std::string(17, '\xC1'), false},
        {"PasswordHint: my  hint ", "PasswordHint: " + std::string(41, 'h'), false},
        {"WEPKey1:  ab c", "WEPKey1: " + std::string(26, 'k'), true},
        {"WEPKey1:  ab c", "WEPKey1: " + std::string(27, 'k'), false},
        {"DMZAddr: 20", "DMZAddr: 1000", false},
        {"URL: NotSet", "URL: " + std::string(1024, 'u'), false},
        {"MACList: 00:AA:BB:CC:DD:01,00:AA:BB:CC:DD:03", "MACList: " + list1023, true},
        {"MACList: 00:AA:BB:CC:DD:01,00:AA:BB:CC:DD:03", "MACList: " + list1023 + "m", false},
        {"LanMAC: 00:11:22:33:44:55", "LanMAC: 00:11:22:33:44:555", false},
        {"ChannelNo: 11", "ChannelNo: 255", true},
        {"ChannelNo: 11", "ChannelNo: 256", false},
        {"ChannelNo: 11", "ChannelNo: -129", false},
        {"ChannelNo: 11", "ChannelNo: 1x", false},
        {"RemotePort: 8080", "RemotePort: 2147483648", false},
        {"WanIP: 203.0.113.5", "WanIP: 203.0.113.256", false},
        {"WanIP: 203.0.113.5", "WanIP: 203.0.113", false},
        {"WanIP: 203.0.113.5", "WanIP: 203.0.113.5.1", false},
        {"RemoteIP: 198.51.100.7", "RemoteIP: NotSet", false},
        // Words: only those the line knows; every value one word; every key in its place.
        {"UPnP: Enabled", "UPnP: Enable", false},
        {"UPnP: Enabled", "UPnP: Enabled ", false},
        {"MACList: 00:AA:BB:CC:DD:01,00:AA:BB:CC:DD:03", "MACList: 00:AA:BB:CC:DD:01 00:AA:BB:CC:DD:03",
         false},
        {"WanNetmask: 255.255.255.0", "WanNetMask: NotSet", true},
        {"SSID: Home Net  ", "Name: Home Net  ", false},
        {"SSID: Home Net  ", "SSID:Home", false},
        {"SSID: Home Net  ", ": Home Net  ", false},
        // An empty text reads as empty; an empty word or list does not read.
        {"SSID: Home Net  ", "SSID: ", true},
        {"WEPKey2: NotSet", "WEPKey2: ", true},
        {"URL: NotSet", "URL: ", true},
        {"DMZAddr: 20", "DMZAddr: ", true},
        {"PasswordHint: my  hint ", "PasswordHint: ", true},
        {"MACList: 00:AA:BB:CC:DD:01,00:AA:BB:CC:DD:03", "MACList: ", false},
        {"WanIP: 203.0.113.5", "WanIP: ", false},
        {"ChannelNo: 11", "ChannelNo: ", false},
        {"UPnP: Enabled", "UPnP: Enabled\nUPnP: Enabled", false},
        {"URL: NotSet", "URL: NotSet\nURL: NotSet", false},
    };
    // Each case changes one line of kFullFile and checks only whether the result parses.
    for (const Case& c : cases)
        EXPECT_EQ(ParseProfile(Replaced(kFullFile, c.line, c.by)).has_value(), c.reads) << c.by;
}

TEST(ParseProfile, EmptyTextsReadAsEmptyAsNotSetDoes) {
    // Key 1 is replaced too, so that the only change under test is the empty keys and the empty
    // URL.
    std::string file = Replaced(kFullFile, "WEPKey1:  ab c", "WEPKey1: abcde");
    for (const char* key : {"WEPKey2", "WEPKey3", "WEPKey4"})
        file = Replaced(file, std::string(key) + ": NotSet", std::string(key) + ": ");
    file = Replaced(file, "URL: a.example;b.example", "URL: ");
    const auto profile = ParseProfile(file);
    ASSERT_TRUE(profile);
    // An empty value after ": " reads the same as NotSet does, as an empty string.
    EXPECT_EQ(profile->WEPKeys, (std::array<std::string, 4>{"abcde", "", "", ""}));
    EXPECT_EQ(profile->URLs, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(ProfileRefusal(*profile)) << "keys 2 to 4 may be empty";
}

TEST(ParseProfile, SecurityErrorIsNoneKnownAndLoadsAsNone) {
    auto model = FullModel();
    // Security 0 is written "Error"; it parses as 0 and loads as SecurityDisabled.
    model->settings.WirelessSecurity = 0;
    const auto profile = ParseProfile(*WriteProfile(*model));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->WirelessSecurity, 0) << "the history tells it from \"Disabled\"";
    EXPECT_EQ(RoundTrip(*model)->settings.WirelessSecurity, SecurityDisabled);
}

TEST(ParseProfile, ReadsTheValuesAsWritten) {
    const auto profile = ParseProfile(kFullFile);
    ASSERT_TRUE(profile);
    // The Profile holds the password as plain text and the channel as the text it was written as.
    // Lists have their commas turned back into blanks, and "RemotePing: Disabled" reads as OnFlag.
    EXPECT_EQ(profile->Password, "Ab1");
    EXPECT_EQ(profile->PasswordHint, "my  hint ");
    EXPECT_EQ(profile->SSID, "Home Net  ");
    EXPECT_EQ(profile->WEPEncryptionMethod, WEPAscii5);
    EXPECT_EQ(profile->ChannelNoText, "11");
    EXPECT_EQ(profile->WEPKeys, (std::array<std::string, 4>{" ab c", "", "", ""}));
    EXPECT_EQ(profile->URLs, (std::vector<std::string>{"a.example;b.example", ""}));
    EXPECT_EQ(profile->PortForwarding,
              "Web:1:80-80:192.168.2.10:80-80:TCP Game\x01One:0:6000-6010:192.168.2.12:7000-7000:Both");
    EXPECT_EQ(profile->RemotePing, OnFlag);
    // An empty file does not read.
    EXPECT_FALSE(ParseProfile(""));
}

// ---- What a load does ----

TEST(ProfileLoadSteps, GroupsInFileOrderWithTheirSectionsAndCommands) {
    std::vector<std::pair<std::optional<Section>, std::vector<CommandCode>>> steps;
    for (const ProfileLoadStep& step : ProfileLoadSteps())
        steps.emplace_back(step.section, step.commands);
    using V = std::vector<CommandCode>;
    // There are seven steps in file order. The second has no section and sends no command, and
    // parental control sends two commands.
    EXPECT_EQ(steps, (std::vector<std::pair<std::optional<Section>, V>>{
                         {Section::RouterStatus, V{CmdSetBasicSettings}},
                         {std::nullopt, V{}},
                         {Section::Wireless, V{CmdSetWireless}},
                         {Section::ParentalControl, V{CmdSetParentalControl, CmdSetParentalURLs}},
                         {Section::MACAccess, V{CmdSetMACAccess}},
                         {Section::PortForwarding, V{CmdSetPortForwarding}},
                         {Section::RemoteAccess, V{CmdSetRemoteAccess}},
                     }));
    EXPECT_EQ(ProfileLoadSteps().front().group, ProfileGroup::BasicSettings);
    EXPECT_EQ(ProfileLoadSteps().back().group, ProfileGroup::RemoteAccess);
}

TEST(ApplyProfileGroup, ChangesOnlyItsOwnGroup) {
    const auto profile = ParseProfile(kFullFile);
    ASSERT_TRUE(profile);
    auto model = OtherModel();
    // Only the Wireless group is applied: the SSID and keys change, with WEPKey2 going from
    // "stale" to empty, while the password and the DMZ host keep OtherModel's values.
    ApplyProfileGroup(*profile, ProfileGroup::Wireless, *model);
    EXPECT_EQ(model->settings.SSID, "Home Net  ");
    EXPECT_EQ(model->settings.WEPKey2, "");
    EXPECT_EQ(model->settings.Password, "old") << "basic settings untouched";
    EXPECT_EQ(model->settings.DMZAddr, "99") << "DMZ untouched";
}

// ---- Parental rules changed in the page and not applied ----

// The router holds three rules, each with its own URL list; in the page the first was deleted and
// a fourth added, neither applied. The profile holds the router's rules, each URL list on its own
// rule.
TEST(ProfileRoundTrip, UnappliedParentalDeletesAndAddsKeepEachURLListOnItsRule) {
    auto model = FullModel();
    RouterSettingsImage& s = model->settings;
    // Three rules, the third with host .22.
    s.ScheduleList =
        "1|192.168.2.20|8:00AM-5:30PM|0 0|192.168.2.21|9:00PM-11:00PM|1 0|192.168.2.22|1:00AM-2:00AM|1";
    ParseLists(*model);
    SetURL(*model, 0, "twenty.example");
    SetURL(*model, 1, "");
    SetURL(*model, 2, "twenty-two.example;b.example");
    // Row 0 is deleted, and a copy of slot 1 with host .23 and its own URL is added; neither
    // change reaches the settings texts.
    ASSERT_TRUE(DeleteRow(model->parental, 0));
    ParentalRule added = model->parental[1];
    added.IP = {192, 168, 2, 23};
    added.URL = "twenty-three.example";
    ASSERT_TRUE(AddRule(model->parental, added));

    const auto loaded = RoundTrip(*model);
    std::map<int, std::string> urlOfHost;
    // Keying by the last octet ignores the slot layout. The map holds .20, .21 and .22 with their
    // own URLs and has no .23, so the file carries the router's three rules and not the page's
    // edits.
    for (const std::size_t slot : SlotsInRowOrder(loaded->parental))
        urlOfHost[loaded->parental[slot].IP[3]] = loaded->parental[slot].URL.str();
    EXPECT_EQ(urlOfHost, (std::map<int, std::string>{
                             {20, "twenty.example"}, {21, ""}, {22, "twenty-two.example;b.example"}}));
}

// ---- Address reservations left "NotSet" ----

TEST(ProfileLoad, NotSetReservationsStayAsTheyWereAndSoDoesTheNextReservationCommand) {
    auto model = FullModel();
    // Empty reservation texts are written NotSet and parse as no value at all.
    model->settings.dhcp_user_mac = "";
    model->settings.dhcp_user_ip = "";
    const auto profile = ParseProfile(*WriteProfile(*model));
    ASSERT_TRUE(profile);
    ASSERT_FALSE(profile->dhcp_user_mac);
    ASSERT_FALSE(profile->dhcp_user_ip);

    // The router's reservations, and one an editor added since.
    auto loaded = OtherModel();
    // A reservation that is not in OtherModel's texts, so a load that rebuilt the table from those
    // texts would drop it.
    loaded->reserved[1] = {FixedText<18>("00:00:00:00:00:0B"), FixedText<16>("10.0.0.2"), 1};
    const ReservedAddressTable before = loaded->reserved;
    auto copy = std::make_unique<RouterModel>(*loaded);
    // The command is encoded on a copy, so the model going into Load is the same as the one the
    // "before" values came from.
    const EncodeResult nextBefore = EncodeCommand(CmdSetReservedAddresses, *copy, {});
    Load(*profile, *loaded);
    // NotSet for both lists leaves the table and the texts as they were, so the next reservation
    // command encodes the same datagram.
    EXPECT_EQ(loaded->reserved, before);
    EXPECT_EQ(loaded->settings.dhcp_user_mac, "00:00:00:00:00:0A");
    EXPECT_EQ(EncodeCommand(CmdSetReservedAddresses, *loaded, {}).datagram, nextBefore.datagram);

    // One list set, the other kept: both read as they now stand.
    auto oneSet = *profile;
    // Only the IP list is set. It pairs with the MAC the model kept, and because there is one
    // pair, reservation 1 is no longer in use.
    oneSet.dhcp_user_ip = "10.0.0.9";
    Load(oneSet, *loaded);
    EXPECT_EQ(loaded->reserved[0].MAC, "00:00:00:00:00:0A");
    EXPECT_EQ(loaded->reserved[0].IP, "10.0.0.9");
    EXPECT_EQ(loaded->reserved[1].InUse, 0);
}

// ---- Values checked as the pages check them ----

TEST(ProfileRefusal, ValuesAtTheEdgesOfWhatThePagesTakePass) {
    // The full file passes, and each case below swaps lines for values at the edges the pages
    // take; every variant must parse and pass.
    EXPECT_FALSE(ProfileRefusal(*ParseProfile(kFullFile)));
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const std::vector<Lines> cases = {
        {{"WEPKey1:  ab c", "WEPKey1: abcde"},
         {"WEPKey2: NotSet", "WEPKey2: fghij"},
         {"WEPDefaultKey: 1", "WEPDefaultKey: 2"}},
        {{"WEPEncryptionMethod: 0", "WEPEncryptionMethod: 3"},
         {"WEPKey1:  ab c", "WEPKey1: " + std::string(26, 'f')}},
        {{"ChannelNo: 11", "ChannelNo: 1"}},
        {{"ChannelNo: 11", "ChannelNo: 13"}},
        {{"SSID: Home Net  ", "SSID: NotSet"}},
        {{"SSID: Home Net  ", "SSID: " + std::string(32, '\xE9')}},
        {{"Password(Encrypted): \xC1\xE2\xB1", "Password(Encrypted): NotSet"}},
        {{"Password(Encrypted): \xC1\xE2\xB1", "Password(Encrypted): " + std::string(16, '\xFE')}},
        {{"PasswordHint: my  hint ", "PasswordHint: " + std::string(40, '~')}},
        {{"RemotePort: 8080", "RemotePort: 65535"}},
        {{"RemoteIP: 198.51.100.7", "RemoteIP: 1.0.0.1"}},
        {{"DMZAddr: 20", "DMZAddr: 255"}},
        {{"URL: a.example;b.example", "URL: a.example;b.example;c.example;d.example;e.example"}},
        {{"PortForwarding: "
          "Web:1:80-80:192.168.2.10:80-80:TCP,Game\x01One:0:6000-6010:192.168.2.12:7000-7000:Both",
          "PortForwarding: " + std::string(31, 'D') + ":1:1-65535:192.168.2.255:9-9:UDP"}},
        // The router's own addresses and MACs, which no page edits.
        {{"LanIP: 192.168.2.1", "LanIP: 10.255.255.254"},
         {"LanNetmask: 255.255.255.0", "LanNetmask: 255.0.0.0"}},
        {{"LanIP: 192.168.2.1", "LanIP: 223.255.255.2"},
         {"LanNetmask: 255.255.255.0", "LanNetmask: 255.255.255.252"}},
        {{"WanIP: 203.0.113.5", "WanIP: 0.0.0.0"}, {"WanNetmask: 255.255.255.0", "WanNetmask: 0.0.0.0"}},
        {{"WanIP: 203.0.113.5", "WanIP: NotSet"}, {"WanNetmask: 255.255.255.0", "WanNetMask: NotSet"}},
        {{"WanIP: 203.0.113.5", "WanIP: 1.0.0.0"},
         {"WanNetmask: 255.255.255.0", "WanNetmask: 255.255.255.255"}},
        {{"WanGateway: 203.0.113.1", "WanGateway: 223.255.255.255"},
         {"WanDNS1: 198.51.100.53", "WanDNS1: 0.0.0.0"}},
        {{"LanMAC: 00:11:22:33:44:55", "LanMAC: aa:BB:cc:DD:ee:FF"},
         {"WanMAC: 00:11:22:33:44:5a", "WanMAC: NotSet"}},
        {{"dhcp_user_mac: 00:AA:BB:CC:DD:01,00:AA:BB:CC:DD:02", "dhcp_user_mac: 00:aa:bb:cc:dd:0f"},
         {"dhcp_user_ip: 192.168.2.50,192.168.2.51", "dhcp_user_ip: 192.168.2.255"}},
        {{"dhcp_user_mac: 00:AA:BB:CC:DD:01,00:AA:BB:CC:DD:02", "dhcp_user_mac: NotSet"}},
        {{"ScheduleList: 1|192.168.2.20|8:00AM-5:30PM|0,0|192.168.2.21|9:05PM-11:00PM|1",
          "ScheduleList: 1|192.168.2.20|12:00PM-12:00PM|0,0|192.168.2.21|11:30PM-12:00AM|1"}},
    };
    for (const Lines& lines : cases) {
        std::string file = kFullFile;
        for (const auto& [line, by] : lines)
            file = Replaced(file, line, by);
        const auto profile = ParseProfile(file);
        ASSERT_TRUE(profile) << lines.front().second;
        EXPECT_EQ(ProfileRefusal(*profile), std::nullopt) << lines.front().second;
    }

    // WPA with the shortest passphrase and the longest rekey interval the page takes.
    auto model = FullModel();
    model->settings.WirelessSecurity = SecurityWPAAES;
    model->settings.WPA_PSK = "8 chars.";
    model->settings.WPA_Rekey = 9999;
    EXPECT_FALSE(ProfileRefusal(*ParseProfile(*WriteProfile(*model))));
    // The longest passphrase the page takes.
    model->settings.WPA_PSK = std::string(edit::LongestPassphrase, '~');
    EXPECT_FALSE(ProfileRefusal(*ParseProfile(*WriteProfile(*model))));

    // Twenty rules in every list, the longest description the editor takes.
    EXPECT_FALSE(
        ProfileRefusal(*ParseProfile(*WriteProfile(*TwentyRuleModel(edit::GameDescriptionMaxLength - 3)))));
}

} // namespace
