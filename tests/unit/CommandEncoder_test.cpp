/*
 * Tests the router command encoder and sender by filling a RouterModel, sometimes writing a page's
 * settings into it with UpdateModel, then calling SendRouterCommand and checking what a
 * RecordingSink captured instead of a real send. The golden table compares each command's single
 * datagram, and its target host, with bytes built by Command. Other tests cover the model updates
 * alone, the reply guards and flags in LinkState, the administrator and login gates, the size
 * limits, and the firmware announce and upload handshake. Most tests use AuthorizedSender; the
 * login tests use a plain CommandSender and grant authorization through SetAuthorized.
 */
#include "link/CommandSender.h"
#include "link/ModelUpdates.h"
#include "link/RuleRows.h"
#include "support/LinkTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using namespace linktest;

// Adds one enabled TCP rule with the same range for incoming and outgoing ports. ASSERT_TRUE in a
// helper ends only the helper, so the calling test carries on and reports the failure afterwards.
void AddPortForwarding(RouterModel& model, std::string_view description, std::string_view ports,
                       std::string_view ip, char state = RuleOn) {
    PortForwardingRule rule;
    rule.Description = description;
    rule.IncomingPorts = ports;
    rule.OutgoingPorts = ports;
    rule.IP = ip;
    rule.Protocol = "TCP";
    rule.State = state;
    ASSERT_TRUE(AddRule(model.portForwarding, rule));
}

// Adds one enabled MAC access rule; as in AddPortForwarding, a refused add fails the test without
// stopping the caller.
void AddMAC(RouterModel& model, std::string_view mac) {
    MACAccessRule rule;
    rule.MAC = mac;
    rule.State = RuleOn;
    ASSERT_TRUE(AddRule(model.macAccess, rule));
}

// Fills one parental slot with fixed times of 8:00 AM to 5:30 PM. The slot picks the array entry,
// while the row sets RowIndex, which decides where the rule goes on the wire, so a test can make
// the two orders differ.
void SetParental(RouterModel& model, std::size_t slot, std::uint8_t row, AddressNumbers ip,
                 std::string_view url) {
    ParentalRule& rule = model.parental[slot];
    rule.IP = ip;
    rule.InternetAccess = '1';
    rule.StartHour = 8;
    rule.StartMinute = 0;
    rule.StartPeriod = "AM";
    rule.EndHour = 5;
    rule.EndMinute = 30;
    rule.EndPeriod = "PM";
    rule.WebAccess = '0';
    rule.URL = url;
    rule.RowIndex = row;
}

// Builds a reserved-address entry; the golden case below shows that only entries with InUse set
// are sent.
ReservedAddress Reservation(std::string_view mac, std::string_view ip, std::uint8_t inUse) {
    ReservedAddress entry;
    entry.MAC = mac;
    entry.IP = ip;
    entry.InUse = inUse;
    return entry;
}

// Baseline wireless page: radio on, SSID "home" on channel 6 in mixed B/G mode, with security left
// at its default, so each case changes only what it tests.
WirelessSettings Wireless() {
    WirelessSettings values;
    values.radioOn = true;
    values.ssid = "home";
    values.channel = 6;
    values.mixedBG = true;
    return values;
}

// One golden case: prepare, which may be null, edits the fresh model; send issues exactly one
// command; expected is the whole datagram.
struct GoldenCase {
    const char* name;
    std::function<void(RouterModel&)> prepare;
    std::function<SendStatus(CommandSender&)> send;
    std::string expected;
};

// Sends from the model as it stands, with no page values written first.
SendStatus Send(CommandSender& sender, CommandCode code) {
    return sender.SendRouterCommand(code);
}

// A page's change: its values written into the model, then its command sent from the model.
template <typename Settings>
SendStatus Send(CommandSender& sender, const Settings& values, CommandCode code) {
    // EXPECT rather than ASSERT, so a refused update is reported but the command is still sent
    // from whatever the model holds.
    EXPECT_TRUE(UpdateModel(sender.Model(), values));
    return sender.SendRouterCommand(code);
}

// One table of what each command puts on the wire. HostIP is 192.0.2.10.
const std::vector<GoldenCase>& GoldenCases() {
    // Built once and reused on later calls. The status payload is a kind character followed by the
    // four HostIP octets, so C0 00 02 0A is 192.0.2.10. The kind is '2' on a sound link and '0'
    // once LinkProblem is set. Release admin carries only the octets, and the plain queries carry
    // no payload.
    static const std::vector<GoldenCase> cases = {
        {"status while link is sound", nullptr, [](auto& s) { return Send(s, CmdQueryStatus); },
         Command(11, "2\xC0\x00\x02\x0A"s)},
        {"status after a failed send", [](RouterModel& m) { m.link.LinkProblem = 1; },
         [](auto& s) { return Send(s, CmdQueryStatus); }, Command(11, "0\xC0\x00\x02\x0A"s)},
        {"query wireless", nullptr, [](auto& s) { return Send(s, CmdQueryWireless); }, Command(12)},
        {"query remote access", nullptr, [](auto& s) { return Send(s, CmdQueryRemoteAccess); }, Command(15)},
        {"query MAC access", nullptr, [](auto& s) { return Send(s, CmdQueryMACAccess); }, Command(16)},
        {"query port forwarding", nullptr, [](auto& s) { return Send(s, CmdQueryPortForwarding); },
         Command(17)},
        {"query parental", nullptr, [](auto& s) { return Send(s, CmdQueryParentalControl); }, Command(18)},
        {"query parental URLs", nullptr, [](auto& s) { return Send(s, CmdQueryParentalURLs); }, Command(118)},
        {"query Internet", nullptr, [](auto& s) { return Send(s, CmdQueryInternet); }, Command(19)},
        {"query clients", nullptr, [](auto& s) { return Send(s, CmdQueryClients); }, Command(33)},
        {"factory reset", nullptr, [](auto& s) { return Send(s, CmdFactoryReset); }, Command(37)},
        {"commit", nullptr, [](auto& s) { return Send(s, CmdCommit); }, Command(39)},
        {"release admin", nullptr, [](auto& s) { return Send(s, CmdReleaseAdmin); },
         Command(41, "\xC0\x00\x02\x0A"s)},

        {"wireless off, no security", nullptr,
         [](auto& s) {
             // Texts go as a length byte followed by the characters, here 0x04 then "home", and
             // the channel goes as a raw byte, 0x06. Radio off is the character '0', while radio
             // on in the cases below is the byte 0x01.
             auto values = Wireless();
             values.radioOn = false;
             values.mixedBG = false;
             return Send(s, values, CmdSetWireless);
         },
         Command(22, "0\x04home\x06\x04\x01"s)},
        {"WEP key of 5 ASCII characters", nullptr,
         [](auto& s) {
             // An ASCII WEP key goes out as the hexadecimal digits of its characters, so "abcde"
             // becomes the 10 digits "6162636465" with length byte 0x0A. Each of the four key
             // slots takes that width, so the three empty keys add 3 × 10 = 30 zero bytes. The
             // byte before the key text follows defaultKey: 0x01 here, 0x03 below.
             auto values = Wireless();
             values.security = WirelessSecurity::WEP;
             values.wepMethod = WEPAscii5;
             values.wepKeys = {"abcde", "", "", ""};
             values.defaultKey = 1;
             return Send(s, values, CmdSetWireless);
         },
         Command(22, "\x01\x04home\x06\x01\x02\x0A\x01\x01"
                     "6162636465"s +
                         std::string(30, '\0'))},
        {"WEP hexadecimal keys of 26 digits", nullptr,
         [](auto& s) {
             // Hexadecimal keys go as typed, 26 digits (0x1A) per slot. The empty second and
             // fourth keys each become 26 zero bytes, so all four slots keep the same width.
             auto values = Wireless();
             values.security = WirelessSecurity::WEP;
             values.wepMethod = WEPHex26;
             values.wepKeys = {"0123456789ABCDEF0123456789", "", "FFFFFFFFFFFFFFFFFFFFFFFFFF", ""};
             values.defaultKey = 3;
             return Send(s, values, CmdSetWireless);
         },
         Command(22, "\x01\x04home\x06\x01\x02\x1A\x02\x03"
                     "0123456789ABCDEF0123456789"s +
                         std::string(26, '\0') + "FFFFFFFFFFFFFFFFFFFFFFFFFF" + std::string(26, '\0'))},
        {"WEP without a key method ends after the security byte", nullptr,
         [](auto& s) {
             // With no key method there is no key width to send, so the payload stops at the
             // security byte 0x02.
             auto values = Wireless();
             values.security = WirelessSecurity::WEP;
             values.wepMethod = WEPMethodNone;
             return Send(s, values, CmdSetWireless);
         },
         Command(22, "\x01\x04home\x06\x01\x02"s)},
        {"WPA with AES", nullptr,
         [](auto& s) {
             // The passphrase and the rekey interval both go as length-prefixed text: 0x0D for the
             // 13 characters of "secret phrase", then 0x04 and "3600".
             auto values = Wireless();
             values.security = WirelessSecurity::WPAAES;
             values.wpaKey = "secret phrase";
             values.wpaRekey = 3600;
             return Send(s, values, CmdSetWireless);
         },
         Command(22, "\x01\x04home\x06\x01\x04\x0Dsecret phrase\x04"
                     "3600"s)},

        {"remote access on, WAN pings answered", nullptr,
         [](auto& s) {
             // The remote address goes as four raw octets (10, 44, 255, 7 become 0A 2C FF 07). The
             // port goes as decimal text after its length, 0x04 then "8080", and two flag bytes
             // follow.
             return Send(s, RemoteAccessSettings{true, {10, 44, 255, 7}, 8080, true, true},
                         CmdSetRemoteAccess);
         },
         Command(25, "\x01\x0A\x2C\xFF\x07\x04"
                     "8080"
                     "0\x01"s)},
        {"remote access off, WAN pings ignored", nullptr,
         [](auto& s) {
             // Port 0 still goes as text, 0x01 then "0", and the unset address goes as four zero
             // bytes.
             return Send(s, RemoteAccessSettings{false, {0, 0, 0, 0}, 0, false, false}, CmdSetRemoteAccess);
         },
         Command(25, "0\x00\x00\x00\x00\x01"
                     "0\x01"
                     "0"s)},

        {"MAC access with no rule", nullptr,
         [](auto& s) {
             // With no MAC rule in the table, the payload is only "0", whatever the page flags
             // are.
             return Send(s, MACAccessSettings{true, true}, CmdSetMACAccess);
         },
         Command(26, "0")},
        {"MAC access, deny list with control off",
         [](RouterModel& m) {
             AddMAC(m, "00:11:22:33:44:55");
             AddMAC(m, "66:77:88:99:AA:BB");
         },
         [](auto& s) {
             // The list goes as its length in decimal text, preceded by that text's own length
             // (0x02 then "35"). Then come the 35 characters: two 17-character MACs joined by a
             // space.
             return Send(s, MACAccessSettings{false, false}, CmdSetMACAccess);
         },
         Command(26, "10\x02\x02"
                     "3500:11:22:33:44:55 66:77:88:99:AA:BB"s)},

        {"port forwarding with no rule still carries the DMZ", nullptr,
         [](auto& s) {
             // With no rule the payload starts with '0', yet the DMZ part still follows: '1' for
             // on, then the host as length-prefixed text, 0x03 then "100".
             return Send(s, DMZSettings{true, "100"}, CmdSetPortForwarding);
         },
         Command(27, "01\x03"
                     "100"s)},
        {"port forwarding with a rule and the DMZ off",
         [](RouterModel& m) {
             AddPortForwarding(m, "Game", "100-200", "192.0.2.5");
             m.settings.DMZAddr = "7";
         },
         [](auto& s) {
             // A rule is Description:State:IncomingPorts:IP:OutgoingPorts:Protocol, here
             // 4+2+8+10+8+4 = 36 characters, sent as 0x02 "36" and then the text. With the DMZ
             // off, the page's host "99" is not written, so the host sent is the model's earlier
             // "7".
             return Send(s, DMZSettings{false, "99"}, CmdSetPortForwarding);
         },
         Command(27, "1\x02"
                     "36Game:1:100-200:192.0.2.5:100-200:TCP0\x01"
                     "7"s)},

        {"parental rules go in row order, not slot order",
         [](RouterModel& m) {
             // Rules go out sorted by RowIndex, so slot 7 (row 0) comes before slot 3 (row 1).
             // Each rule is InternetAccess|IP|times|WebAccess, 27 characters, and two joined by a
             // space give the 55 sent as 0x02 "55".
             SetParental(m, 3, 1, {192, 0, 2, 3}, "a.com");
             SetParental(m, 7, 0, {192, 0, 2, 7}, "");
         },
         [](auto& s) { return Send(s, ParentalSettings{true}, CmdSetParentalControl); },
         Command(28, "11\x02"
                     "551|192.0.2.7|8:00AM-5:30PM|0 1|192.0.2.3|8:00AM-5:30PM|0"s)},
        {"parental URLs in the same row order, empty as none",
         [](RouterModel& m) {
             // URLs follow the same row order, each as its own length-prefixed text after a
             // leading 0x02. An empty URL is sent as "none", 0x04 then "none".
             SetParental(m, 3, 1, {192, 0, 2, 3}, "a.com");
             SetParental(m, 7, 0, {192, 0, 2, 7}, "");
         },
         [](auto& s) { return Send(s, CmdSetParentalURLs); },
         Command(128, "\x02\x04none\x05"
                      "a.com"s)},
        {"parental control off with no rule", nullptr,
         [](auto& s) { return Send(s, ParentalSettings{false}, CmdSetParentalControl); }, Command(28, "00")},

        {"password with an empty hint",
         [](RouterModel& m) {
             // An empty hint ends the payload with the character '0' after the length-prefixed
             // password, where the basic-settings case sends a length-prefixed hint.
             m.settings.Password = "pw";
             m.settings.PasswordHint = "";
         },
         [](auto& s) { return Send(s, CmdSetPassword); }, Command(29, "\x02pw0"s)},
        {"basic settings with unset WanIP and empty WanMAC",
         [](RouterModel& m) {
             RouterSettingsImage& st = m.settings;
             st.OperationMode = 1;
             st.ConnectionType = 2;
             st.Password = "pw";
             st.PasswordHint = "hint";
             st.WanIP = {0, 9, 9, 9};
             st.WanNetmask = {255, 255, 255, 0};
             st.WanGateway = {203, 0, 113, 1};
             st.WanDNS1 = {203, 0, 113, 2};
             st.LanMAC = "00:11:22:33:44:55";
             st.WanMAC = "";
             st.LanIP = {192, 0, 2, 1};
             st.LanNetmask = {255, 255, 255, 0};
         },
         [](auto& s) { return Send(s, CmdSetBasicSettings); },
         Command(38, "\x01\x02\x02pw\x04hint\x01\x01\x01\x01\xFF\xFF\xFF\x00\xCB\x00\x71\x01\xCB\x00\x71\x02"
                     "00:11:22:33:44:5500:00:00:00:00:00\xC0\x00\x02\x01\xFF\xFF\xFF\x00"s)},
        {"reserved addresses in table order",
         [](RouterModel& m) {
             // Only entries with InUse set are sent, in table order, so slot 6 is skipped. The
             // MACs and the IPs go as two lists of 35 and 21 characters; 21 is two 10-character
             // addresses and a space.
             m.reserved[2] = Reservation("00:11:22:33:44:55", "192.0.2.50", 1);
             m.reserved[5] = Reservation("66:77:88:99:AA:BB", "192.0.2.60", 1);
             m.reserved[6] = Reservation("CC:CC:CC:CC:CC:CC", "192.0.2.70", 0);
         },
         [](auto& s) { return Send(s, CmdSetReservedAddresses); },
         Command(42, "\x02"
                     "3500:11:22:33:44:55 66:77:88:99:AA:BB\x02"
                     "21192.0.2.50 192.0.2.60"s)},
        {"no reserved address", nullptr, [](auto& s) { return Send(s, CmdSetReservedAddresses); },
         Command(42, "\x01"
                     "0\x01"
                     "0"s)},
    };
    return cases;
}

TEST(CommandEncoder, GoldenBytesOfEveryCommand) {
    // Each case gets a fresh model, sink and sender, so no case sees state left by another.
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        auto model = AdminModel();
        if (c.prepare)
            c.prepare(*model);
        RecordingSink sink;
        AuthorizedSender sender(*model, sink);
        EXPECT_EQ(c.send(sender), SendStatus::Sent);
        // ASSERT ends the test before the indexing below can read an empty capture.
        ASSERT_EQ(sink.sent.size(), 1u);
        EXPECT_EQ(sink.sent[0], c.expected);
        EXPECT_EQ(sink.hosts[0], model->link.HostIP);
    }
}

TEST(CommandEncoder, StatusKindIsZeroDuringTheStartUpCheck) {
    auto model = AdminModel();
    RecordingSink sink;
    AuthorizedSender sender(*model, sink);
    bool initial = true;
    // The callback is read on every status send, so flipping initial between the two sends changes
    // the kind character from '0' to '2'.
    sender.SetInitialCheckRunning([&] { return initial; });
    sender.SendRouterCommand(CmdQueryStatus);
    initial = false;
    sender.SendRouterCommand(CmdQueryStatus);
    ASSERT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(sink.sent[0][protocol::PayloadOffset], '0');
    EXPECT_EQ(sink.sent[1][protocol::PayloadOffset], '2');
}

TEST(ModelUpdates, PageValuesAreInTheModelAfterTheSend) {
    auto model = AdminModel();
    RecordingSink sink;
    AuthorizedSender sender(*model, sink);
    auto values = Wireless();
    values.security = WirelessSecurity::WEP;
    values.wepMethod = WEPAscii13;
    values.wepKeys = {"abcdefghijklm", "", "", ""};
    values.defaultKey = 1;
    // The page overload writes the values first, so after the send the settings image holds them
    // in the router's own forms: mode, flag, security and method constants.
    ASSERT_EQ(Send(sender, values, CmdSetWireless), SendStatus::Sent);

    const RouterSettingsImage& s = model->settings;
    EXPECT_EQ(s.SSID, "home");
    EXPECT_EQ(s.ChannelNo, 6);
    EXPECT_EQ(s.d11g_mode, MixedBG);
    EXPECT_EQ(s.Wireless, OnFlag);
    EXPECT_EQ(s.WirelessSecurity, SecurityWEP);
    EXPECT_EQ(s.WEPEncryptionMethod, WEPAscii13);
    EXPECT_EQ(s.WEPKey1, "abcdefghijklm");
    EXPECT_EQ(s.WEPDefaultKey, 1);

    // A DMZ that is on writes both its flag and its host.
    ASSERT_EQ(Send(sender, DMZSettings{true, "42"}, CmdSetPortForwarding), SendStatus::Sent);
    EXPECT_EQ(model->settings.DMZ, CharOn);
    EXPECT_EQ(model->settings.DMZAddr, "42");

    // The MAC list text ends up as the table's one rule once the access command is sent.
    AddMAC(*model, "00:11:22:33:44:55");
    ASSERT_EQ(Send(sender, MACAccessSettings{true, true}, CmdSetMACAccess), SendStatus::Sent);
    EXPECT_EQ(model->settings.MACAccessControl, MACGrantOn);
    EXPECT_EQ(model->settings.MACList, "00:11:22:33:44:55");
}

// Only the chosen security kind's values are written; the others stay as the router has them.
TEST(ModelUpdates, WirelessWritesOnlyTheChosenSecurityKind) {
    auto model = AdminModel();
    RouterSettingsImage& s = model->settings;
    // Existing WEP and WPA values, as the router would have reported them.
    s.WEPEncryptionMethod = WEPHex10;
    s.WEPKey1 = "0123456789";
    s.WPA_PSK = "kept phrase";
    auto values = Wireless();
    values.security = WirelessSecurity::WPATKIP;
    values.wpaKey = "new phrase";
    values.wepKeys = {"other", "", "", ""};
    // With WPA TKIP chosen, only the passphrase is written, and the WEP key on the page is
    // ignored.
    ASSERT_TRUE(UpdateModel(*model, values));
    EXPECT_EQ(s.WirelessSecurity, SecurityWPATKIP);
    EXPECT_EQ(s.WPA_PSK, "new phrase");
    EXPECT_EQ(s.WEPKey1, "0123456789");

    // Disabled writes only the security kind, so neither the passphrase nor the WEP method
    // changes.
    values.security = WirelessSecurity::Disabled;
    values.wpaKey = "ignored";
    ASSERT_TRUE(UpdateModel(*model, values));
    EXPECT_EQ(s.WirelessSecurity, SecurityDisabled);
    EXPECT_EQ(s.WPA_PSK, "new phrase");
    EXPECT_EQ(s.WEPEncryptionMethod, WEPHex10);
}

TEST(ModelUpdates, ATextThatDoesNotFitIsRefused) {
    struct Oversize {
        const char* name;
        std::function<bool(RouterModel&)> update;
    };
    // Each limit is tried one step past it: 33 characters for the SSID, 27 for a WEP key, 4 digits
    // for the DMZ host.
    const std::vector<Oversize> cases = {
        {"SSID over 32 characters",
         [](RouterModel& m) {
             auto values = Wireless();
             values.ssid = std::string(33, 's');
             return UpdateModel(m, values);
         }},
        {"WEP key over 26 characters",
         [](RouterModel& m) {
             auto values = Wireless();
             values.security = WirelessSecurity::WEP;
             values.wepKeys = {"", "", "", std::string(27, 'k')};
             return UpdateModel(m, values);
         }},
        {"DMZ address over 3 digits",
         [](RouterModel& m) {
             return UpdateModel(m, DMZSettings{true, "1000"});
         }},
    };
    for (const Oversize& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = AdminModel();
        EXPECT_FALSE(c.update(*model));
    }
    // With the DMZ off its host is not written, so it need not fit.
    auto model = AdminModel();
    model->settings.DMZAddr = "7";
    // UpdateModel still reports success, and DMZAddr keeps "7".
    EXPECT_TRUE(UpdateModel(*model, DMZSettings{false, "1000"}));
    EXPECT_EQ(model->settings.DMZAddr, "7");
}

// Updating the model with the values read back from it leaves it as the set commands send it.
TEST(ModelUpdates, ValuesReadBackFromTheModelNormaliseIt) {
    auto model = AdminModel();
    RouterSettingsImage& s = model->settings;
    // Values outside what the pages can express.
    s.d11g_mode = 9;
    s.WirelessSecurity = 7;
    s.RemotePing = 5;
    s.MACAccessControl = MACDenyKeptOff;
    AddMAC(*model, "00:11:22:33:44:55");
    // Each *Of reads page values from the image, and UpdateModel writes them back. Values with no
    // page form come back normalised: mode 9 becomes GOnly, security 7 becomes Disabled, ping 5
    // becomes OffFlag. MACDenyKeptOff stays, since a MAC rule exists.
    UpdateModel(*model, WirelessSettingsOf(s));
    UpdateModel(*model, RemoteAccessSettingsOf(s));
    UpdateModel(*model, MACAccessSettingsOf(s));
    EXPECT_EQ(s.d11g_mode, GOnly);
    EXPECT_EQ(s.WirelessSecurity, SecurityDisabled);
    EXPECT_EQ(s.RemotePing, OffFlag);
    EXPECT_EQ(s.MACAccessControl, MACDenyKeptOff);
}

TEST(ModelUpdates, MACAccessWithNoRuleTurnsTheModeOffWhateverTheBoxSays) {
    auto model = AdminModel();
    model->settings.MACAccessControl = MACDenyOn;
    model->settings.MACList = "00:11:22:33:44:55";
    // The rule table decides, not MACList: with the table empty the control becomes OffFlag, even
    // though the list text still names a MAC and the page asks for access control.
    ASSERT_TRUE(UpdateModel(*model, MACAccessSettings{true, false}));
    EXPECT_EQ(model->settings.MACAccessControl, OffFlag);
}

// With every rule deleted the list text goes too: a Restore or a saved profile after the send must
// not bring the deleted rules back. The datagram is the no-rule form either way.
TEST(CommandEncoder, WithNoRuleInUseTheListTextsAreEmptied) {
    auto model = AdminModel();
    auto& s = model->settings;
    s.MACList = "00:11:22:33:44:55";
    s.PortForwarding = "Web:1:80-80:192.168.2.5:80-80:TCP";
    s.ScheduleList = "1|192.168.2.5|8:00AM-5:00PM|0";
    RecordingSink sink;
    AuthorizedSender sender(*model, sink);
    ASSERT_EQ(Send(sender, MACAccessSettings{true, false}, CmdSetMACAccess), SendStatus::Sent);
    ASSERT_EQ(Send(sender, DMZSettings{false, ""}, CmdSetPortForwarding), SendStatus::Sent);
    ASSERT_EQ(Send(sender, ParentalSettings{true}, CmdSetParentalControl), SendStatus::Sent);
    EXPECT_TRUE(s.MACList.empty());
    EXPECT_TRUE(s.PortForwarding.empty());
    EXPECT_TRUE(s.ScheduleList.empty());
    ASSERT_EQ(sink.sent.size(), 3u);
    // MAC access and port forwarding carry the rule marker in the first payload byte. Parental
    // control carries it in the second, after its control flag. In each, '0' is the no-rule form.
    EXPECT_EQ(sink.sent[0][protocol::PayloadOffset], '0');
    EXPECT_EQ(sink.sent[1][protocol::PayloadOffset], '0');
    EXPECT_EQ(sink.sent[2][protocol::PayloadOffset + 1], '0');
}

TEST(CommandSender, QueriesArmTheirReplyAndTouchTheLinkState) {
    auto model = AdminModel();
    LinkState& link = model->link;
    // Every guard starts parsed and every received flag set, so each send's effect shows up as a
    // change.
    link.ReplyGuard.fill(GuardParsed);
    link.ReplyReceivedFlag.fill(1);
    link.InternetUp = 1;
    link.RouterReachable = 1;
    RecordingSink sink;
    AuthorizedSender sender(*model, sink);

    // A query arms the guard of the reply it awaits and, here, clears that reply's received flag.
    sender.SendRouterCommand(CmdQueryWireless);
    EXPECT_EQ(*link.guardOf(ReplyWireless), GuardArmed);
    EXPECT_EQ(*link.receivedFlagOf(ReplyWireless), 0);
    EXPECT_EQ(*link.guardOf(ReplyStatus), GuardParsed); // others untouched

    // The clients query arms its guard and clears RouterReachable, but keeps the received flag.
    sender.SendRouterCommand(CmdQueryClients);
    EXPECT_EQ(*link.guardOf(ReplyClients), GuardArmed);
    EXPECT_EQ(*link.receivedFlagOf(ReplyClients), 1); // not cleared by the sender
    EXPECT_EQ(link.RouterReachable, 0);

    // The Internet query clears both its received flag and InternetUp until a reply comes.
    sender.SendRouterCommand(CmdQueryInternet);
    EXPECT_EQ(*link.receivedFlagOf(ReplyInternet), 0);
    EXPECT_EQ(link.InternetUp, 0);

    // A set command can also clear a reply's received flag.
    sender.SendRouterCommand(CmdSetReservedAddresses);
    EXPECT_EQ(*link.receivedFlagOf(ReplyReservedAddresses), 0);
}

TEST(CommandSender, AFailedSendIsReportedAndSetsLinkProblem) {
    auto model = AdminModel();
    RecordingSink sink;
    sink.succeed = false;
    AuthorizedSender sender(*model, sink);
    // The model is updated before the send, so DMZAddr holds "5" even though the sink fails.
    EXPECT_EQ(Send(sender, DMZSettings{true, "5"}, CmdSetPortForwarding), SendStatus::SendFailed);
    EXPECT_EQ(model->link.LinkProblem, 1);
    EXPECT_EQ(model->settings.DMZAddr, "5"); // the model holds what was to be sent
    sink.succeed = true;
    // While LinkProblem stays set, the status kind is '0' even on a send that succeeds.
    sender.SendRouterCommand(CmdQueryStatus);
    EXPECT_EQ(sink.sent.back()[protocol::PayloadOffset], '0');
    EXPECT_EQ(model->link.LinkProblem, 1); // cleared only by the connection monitor
}

TEST(CommandSender, OnlyTheAdministratorMayChangeTheRouter) {
    struct Host {
        const char* name;
        AddressOctets host;
        AddressOctets admin;
    };
    // Two hosts that are not the administrator: one where AdminIP names another host, and one
    // where both addresses are zero, which is refused although they match.
    for (const Host& h : {Host{"another host is administrator", {192, 0, 2, 10}, {192, 0, 2, 99}},
                          Host{"no address of our own", {0, 0, 0, 0}, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(h.name);
        auto model = AdminModel();
        model->link.HostIP = ToNetworkAddress(h.host);
        model->settings.AdminIP = ToNetworkAddress(h.admin);
        model->settings.DMZAddr = "1";
        RecordingSink sink;
        AuthorizedSender sender(*model, sink);
        bool uploadStarted = false;
        sender.SetFirmwareUploadStarter([&] { return uploadStarted = true; });
        // Every code that changes the router is refused before anything is encoded or written, so
        // nothing is sent and DMZAddr keeps "1".
        for (CommandCode code :
             {CmdSetWireless, CmdSetRemoteAccess, CmdSetMACAccess, CmdSetPortForwarding,
              CmdSetParentalControl, CmdSetParentalURLs, CmdSetPassword, CmdSetBasicSettings,
              CmdSetReservedAddresses, CmdCommit, CmdFactoryReset, CmdFirmwareAnnounce, CmdFirmwareUpload})
            EXPECT_EQ(sender.SendRouterCommand(code), SendStatus::NotAdministrator) << int(code);
        EXPECT_TRUE(sink.sent.empty());
        EXPECT_FALSE(uploadStarted);
        EXPECT_EQ(model->settings.DMZAddr, "1");

        EXPECT_EQ(sender.SendRouterCommand(CmdQueryStatus), SendStatus::Sent); // looking is allowed
    }

    // Release admin also needs an own address: with HostIP 0 it is refused, while queries still
    // go.
    auto model = AdminModel();
    model->link.HostIP = 0;
    RecordingSink sink;
    AuthorizedSender sender(*model, sink);
    EXPECT_EQ(sender.SendRouterCommand(CmdReleaseAdmin), SendStatus::NotAdministrator);
    EXPECT_TRUE(sink.sent.empty());
}

// Every code that changes the router waits for the password gate, whichever way it is sent; what
// only looks (the queries) or gives the administrator role back needs no login.
TEST(CommandSender, ChangesAreSentOnlyAfterTheLoginAndOnlyByTheAdministrator) {
    struct Change {
        CommandCode code;
        std::function<SendStatus(CommandSender&)> send;
    };
    // Turns a command code into a sender call.
    const auto code = [](CommandCode c) { return [c](CommandSender& s) { return s.SendRouterCommand(c); }; };
    const std::vector<Change> changes = {
        {CmdSetWireless, code(CmdSetWireless)},
        {CmdSetRemoteAccess, code(CmdSetRemoteAccess)},
        {CmdSetMACAccess, code(CmdSetMACAccess)},
        {CmdSetPortForwarding, code(CmdSetPortForwarding)},
        {CmdSetParentalControl, code(CmdSetParentalControl)},
        {CmdSetParentalURLs, code(CmdSetParentalURLs)},
        {CmdSetPassword, code(CmdSetPassword)},
        {CmdSetBasicSettings, code(CmdSetBasicSettings)},
        {CmdSetReservedAddresses, code(CmdSetReservedAddresses)},
        {CmdCommit, code(CmdCommit)},
        {CmdFactoryReset, code(CmdFactoryReset)},
        {CmdFirmwareAnnounce, code(CmdFirmwareAnnounce)},
        {CmdFirmwareUpload, code(CmdFirmwareUpload)},
    };
    // The announce needs a readable image, so a 100-byte file is written; the process id in its
    // name keeps parallel test processes apart.
    const auto image =
        std::filesystem::temp_directory_path() / ("mw-login-image-" + std::to_string(getpid()));
    std::ofstream(image, std::ios::binary) << std::string(100, 'x');
    struct Login {
        bool administrator;
        std::optional<bool> authorized; // nullopt: nobody told the sender
        SendStatus expected;
    };
    // The table shows the order of refusal. A non-administrator gets NotAdministrator whether or
    // not logged in. An administrator gets NotAuthorized unless an authorization callback returns
    // true; with none set, the answer is also NotAuthorized.
    for (const Login& login :
         {Login{true, std::nullopt, SendStatus::NotAuthorized}, Login{true, false, SendStatus::NotAuthorized},
          Login{true, true, SendStatus::Sent}, Login{false, false, SendStatus::NotAdministrator},
          Login{false, true, SendStatus::NotAdministrator}}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(::testing::Message()
                         << "code " << int(change.code) << ", administrator " << login.administrator
                         << ", authorized " << (login.authorized ? int(*login.authorized) : -1));
            auto model = AdminModel();
            if (!login.administrator)
                model->settings.AdminIP = ToNetworkAddress({192, 0, 2, 99});
            RecordingSink sink;
            // Unlike AuthorizedSender, a plain CommandSender has no authorization until
            // SetAuthorized is called.
            CommandSender sender(*model, sink);
            if (login.authorized)
                sender.SetAuthorized([authorized = *login.authorized] { return authorized; });
            sender.SetFirmwareImagePath(image);
            bool uploadStarted = false;
            sender.SetFirmwareUploadStarter([&] { return uploadStarted = true; });
            // Marker values; a refused command must leave both unchanged.
            model->settings.SSID = "before";
            model->settings.DMZAddr = "1";

            EXPECT_EQ(change.send(sender), login.expected);
            const bool sent = login.expected == SendStatus::Sent;
            ASSERT_EQ(sink.sent.size(), sent ? 1u : 0u);
            if (sent)
                EXPECT_EQ(static_cast<std::uint8_t>(sink.sent[0][protocol::CodeOffset]), change.code);
            else
                EXPECT_EQ(std::string(model->settings.SSID.view()) +
                              std::string(model->settings.DMZAddr.view()),
                          "before1");
            // Only a sent upload runs the starter, and only a sent announce leaves announcePending
            // set.
            EXPECT_EQ(uploadStarted, sent && change.code == CmdFirmwareUpload);
            EXPECT_EQ(sender.Handshake().announcePending, sent && change.code == CmdFirmwareAnnounce);
        }
    }
    std::filesystem::remove(image);

    auto model = AdminModel();
    RecordingSink sink;
    CommandSender sender(*model, sink); // not logged in
    for (CommandCode looking :
         {CmdQueryStatus, CmdQueryWireless, CmdQueryRemoteAccess, CmdQueryMACAccess, CmdQueryPortForwarding,
          CmdQueryParentalControl, CmdQueryParentalURLs, CmdQueryInternet, CmdQueryClients, CmdReleaseAdmin})
        EXPECT_EQ(sender.SendRouterCommand(looking), SendStatus::Sent) << int(looking);
    // Nine queries plus release admin, all sent without a login.
    EXPECT_EQ(sink.sent.size(), 10u);
}

// The dry run of a change refuses what the real sender would, and starts no upload.
TEST(CommandSender, ASenderWithTheSameChecksRefusesAlike) {
    auto model = AdminModel();
    RecordingSink sink;
    CommandSender sender(*model, sink);
    bool authorized = false;
    sender.SetAuthorized([&] { return authorized; });
    bool uploadStarted = false;
    sender.SetFirmwareUploadStarter([&] { return uploadStarted = true; });

    // A copy of the model, so the dry run's updates leave the real model alone.
    auto scratch = std::make_unique<RouterModel>(*model);
    RecordingSink scratchSink;
    // The authorization callback is shared, so setting authorized to true below is seen by the dry
    // run. The upload starter is not shared, so the upload is refused and the real starter never
    // runs.
    CommandSender dryRun = sender.WithSameChecks(*scratch, scratchSink);
    EXPECT_EQ(dryRun.SendRouterCommand(CmdCommit), SendStatus::NotAuthorized);
    authorized = true;
    EXPECT_EQ(dryRun.SendRouterCommand(CmdCommit), SendStatus::Sent);
    EXPECT_EQ(dryRun.SendRouterCommand(CmdFirmwareUpload), SendStatus::FirmwareUploadUnavailable);
    EXPECT_FALSE(uploadStarted);
    // Only the one commit that passed reached the scratch sink.
    EXPECT_EQ(scratchSink.sent.size(), 1u);
    EXPECT_TRUE(sink.sent.empty());
}

TEST(CommandSender, WhatDoesNotFitIsRefusedWithTheModelUntouched) {
    struct Oversize {
        const char* name;
        std::function<void(RouterModel&)> prepare;
        std::function<SendStatus(CommandSender&)> send;
        SendStatus expected;
    };
    // 256 characters, one past the 255 limit.
    const std::string longURL(256, 'u');
    const std::vector<Oversize> cases = {
        {"port forwarding list over 1023 characters",
         [](RouterModel& m) {
             // Each rule's text is 77 characters: 31 + 2 + 12 + 16 + 12 + 4. So 20 rules pass 1023
             // characters even before any separators.
             for (int i = 0; i < 20; ++i)
                 AddPortForwarding(m, std::string(31, 'd'), "65535-65535", "192.168.100.100");
         },
         [](CommandSender& s) { return s.SendRouterCommand(CmdSetPortForwarding); }, SendStatus::ListTooLong},
        {"URL list over 255 characters",
         [&](RouterModel& m) {
             SetParental(m, 0, 0, {192, 0, 2, 3}, longURL);
         },
         [](CommandSender& s) { return s.SendRouterCommand(CmdSetParentalURLs); }, SendStatus::URLTooLong},
        {"URL lists over one datagram",
         [](RouterModel& m) {
             // Each URL is within the 255 limit on its own, but twenty 200-character URLs together
             // pass what one datagram holds.
             for (std::uint8_t i = 0; i < 20; ++i)
                 SetParental(m, i, i, {192, 0, 2, i + 1}, std::string(200, 'u'));
         },
         [](CommandSender& s) { return s.SendRouterCommand(CmdSetParentalURLs); },
         SendStatus::DatagramTooLarge},
    };
    for (const Oversize& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = AdminModel();
        if (c.prepare)
            c.prepare(*model);
        // Marker values showing that a refusal writes nothing to the model.
        model->settings.DMZ = CharOff;
        model->settings.SSID = "before";
        RecordingSink sink;
        AuthorizedSender sender(*model, sink);
        EXPECT_EQ(c.send(sender), c.expected);
        EXPECT_TRUE(sink.sent.empty());
        EXPECT_EQ(model->settings.DMZ, CharOff);
        EXPECT_EQ(model->settings.SSID, "before");
        // The oversized list text is not stored.
        EXPECT_TRUE(model->settings.PortForwarding.empty());
        // A size refusal is not a link failure, so LinkProblem stays clear.
        EXPECT_EQ(model->link.LinkProblem, 0);
    }
}

// Gives each test a fresh model, an authorized sender and a per-process image path. The file is
// not created in SetUp, so tests that need it write it, and TearDown removes whatever exists.
// model must be declared before sender, which binds to *model when constructed.
class FirmwareCommands : public ::testing::Test {
protected:
    void SetUp() override {
        image = std::filesystem::temp_directory_path() / ("mw-link-image-" + std::to_string(getpid()));
        sender.SetFirmwareImagePath(image);
    }
    void TearDown() override { std::filesystem::remove(image); }

    std::unique_ptr<RouterModel> model = AdminModel();
    RecordingSink sink;
    AuthorizedSender sender{*model, sink};
    std::filesystem::path image;
};

TEST_F(FirmwareCommands, AnnounceCarriesTheImageSize) {
    // 5000 bytes go as decimal text after its length, 0x04 then "5000", and are also kept in
    // FirmwareImageSize.
    std::ofstream(image, std::ios::binary) << std::string(5000, 'x');
    ASSERT_EQ(sender.SendRouterCommand(CmdFirmwareAnnounce), SendStatus::Sent);
    EXPECT_EQ(sink.sent.back(), Command(35, "\x04"
                                            "5000"));
    EXPECT_EQ(model->link.FirmwareImageSize, 5000);
    EXPECT_TRUE(sender.Handshake().announcePending);
}

TEST_F(FirmwareCommands, AnnounceWithoutAnImageSendsNothing) {
    // No file was written, so the announce is refused before any datagram and no handshake step is
    // pending.
    EXPECT_EQ(sender.SendRouterCommand(CmdFirmwareAnnounce), SendStatus::FirmwareImageUnreadable);
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_FALSE(sender.Handshake().announcePending);
}

TEST_F(FirmwareCommands, UploadStartsTheUploadThreadBeforeTheCommand) {
    // Without a starter, the upload is refused and nothing is sent.
    EXPECT_EQ(sender.SendRouterCommand(CmdFirmwareUpload), SendStatus::FirmwareUploadUnavailable);
    EXPECT_TRUE(sink.sent.empty());

    std::size_t sentWhenStarted = 99;
    // Records how many datagrams existed when the starter ran; 0 shows it ran before the upload
    // command went out.
    sender.SetFirmwareUploadStarter([&] {
        sentWhenStarted = sink.sent.size();
        return true;
    });
    ASSERT_EQ(sender.SendRouterCommand(CmdFirmwareUpload), SendStatus::Sent);
    EXPECT_EQ(sentWhenStarted, 0u);
    EXPECT_EQ(sink.sent.back(), Command(36));
    EXPECT_TRUE(sender.Handshake().uploadPending);
}

} // namespace
