/*
 * Tests the reply decoder and ApplyReply with hand-built datagrams: the fields each reply code
 * fills, how replies are refused (wrong sender, guard not armed, handshake step not pending,
 * malformed), and what the decoder tolerates. The Replies fixture decodes and applies through
 * Deliver against a fresh admin model, with a handshake and a RecordingEffects that logs each
 * callback as a string for ordered comparison. Helpers build status, clients and wireless replies
 * from parts, so a case changes one field only. WellFormedReplies lists one valid reply per code,
 * together with the cut lengths that must still decode, and drives the truncation test.
 */
#include "link/ReplyApply.h"
#include "link/ReplyDecoder.h"
#include "support/LinkTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace linktest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Logs each callback as a short string ("show 11", "send 118", "untick parental", "upload done"),
// so tests can assert the exact order with ElementsAre.
class RecordingEffects : public ReplyEffects {
public:
    // The reply code of the section shown, as the replies' tables name them.
    void SectionChanged(Section section) override {
        // Built once per process. at() throws for a Section not in the map, which fails the test
        // instead of logging a wrong code.
        static const std::map<Section, int> codes = {
            {Section::RouterStatus, ReplyStatus},           {Section::Wireless, ReplyWireless},
            {Section::RemoteAccess, ReplyRemoteAccess},     {Section::MACAccess, ReplyMACAccess},
            {Section::PortForwarding, ReplyPortForwarding}, {Section::NetworkTree, ReplyClients},
            {Section::ParentalControl, ReplyParentalURLs}};
        events.push_back("show " + std::to_string(codes.at(section)));
    }
    void UntickParentalControl() override { events.push_back("untick parental"); }
    void SendFollowUp(CommandCode code) override { events.push_back("send " + std::to_string(int(code))); }
    void FirmwareUploadDone() override { events.push_back("upload done"); }

    std::vector<std::string> events;
};

// Default sender for Deliver: the router's LAN address, which the model starts with.
const NetworkAddress Router = ToNetworkAddress(RouterLan);

// The fields of a ReplyStatus, so that each case changes only the one it is about.
struct StatusParts {
    std::string lanIP = "\x01\x02\x00\xC0"s;   // 192.0.2.1
    std::string dns = "\x01\x02\x71\x00\xCB"s; // presence 1, 203.0.113.2
    // Texts are a length byte followed by that many bytes, here 3 and "pwd".
    std::string password = "\x03pwd";
    std::string hint = "\x04hint"s;
    // Mark '1' names this host as administrator; the cases below use '0' followed by a
    // length-prefixed address for another host.
    std::string admin = "1";
    // Length 0x14 = 20 covers the whole version text.
    std::string firmware = "\x14"
                           "1.0.2.3 (05/06/2007)";
    // Optional trailing byte; WellFormedReplies lists the cut before it as still decodable.
    std::string unused = "\x00"s;
};

// Assembles a code 11 payload in its fixed field order, splicing in the overridable parts.
// Four-byte addresses are written last octet first, as the comments beside them show.
// "\x04home\x04" is the SSID with its length byte, followed by the wireless security value that
// StatusFillsTheStatusFields expects to be 4.
std::string StatusReply(const StatusParts& p = {}) {
    return Reply(11, "\x05\x71\x00\xCB"    // WanIP 203.0.113.5
                     "\x00\xFF\xFF\xFF"s + // WanNetmask
                         p.lanIP +
                         "\x00\xFF\xFF\xFF"    // LanNetmask
                         "\x01\x71\x00\xCB"s + // WanGateway
                         p.dns +
                         "\x03"                     // ConnectionType
                         "\xAA\xBB\xCC\x00\x11\x22" // LanMAC
                         "\xAA\xBB\xCC\x00\x11\x23" // WanMAC
                         "\x01"s +                  // OperationMode
                         p.password +
                         p.hint + p.admin + "\x04home\x04"s + p.firmware + p.unused);
}

// Space-separated client entries, each of the form name,MAC,IP,number; 69 characters in all, short
// enough for the one length byte ClientsReply gives it.
const std::string ClientList = "pc1,00:11:22:33:44:aa,192.0.2.20,1 pc2,00:11:22:33:44:bb,192.0.2.21,2";
// A '1' flag, then a counted number (a length byte of 2, then the digits "35"), then the
// 35-character list of two 17-character MACs and a space.
const std::string ReservedMACs = "1\x02"
                                 "3500:11:22:33:44:aa 00:11:22:33:44:bb";
// Same shape as above: a '1' flag, one digit "9", then the 9-character address.
const std::string ReservedIPs = "1\x01"
                                "9192.0.2.5";

// A '1' mark, one length byte, the client list, then the reservation part, which tests can shorten
// or leave empty. char(size) holds only sizes up to 255.
std::string ClientsReply(const std::string& reservations = ReservedMACs + ReservedIPs) {
    return Reply(33, "1"s + char(ClientList.size()) + ClientList + reservations);
}

// Fixed wireless head (SSID "home", an 8-character PSK, and a rekey of 4 digits "3600") followed
// by the WEP part each test supplies.
std::string WirelessReply(std::string_view wep) {
    return Reply(12, "\x01\x04home\x06\x01\x03\x08password\x04"
                     "3600"s +
                         std::string(wep));
}

class Replies : public ::testing::Test {
protected:
    // Decodes and applies one datagram as the listener and the user-interface thread would.
    std::optional<ApplyOutcome> Deliver(const std::string& datagram, NetworkAddress source = Router) {
        const auto reply = DecodeReply(Bytes(datagram));
        if (!reply)
            return std::nullopt;
        return ApplyReply(*reply, source, *model, handshake, effects);
    }

    std::unique_ptr<RouterModel> model = AdminModel();
    FirmwareHandshake handshake;
    RecordingEffects effects;
    // These references bind to the model made at construction. Tests that assign a new model read
    // it through model-> instead, because the old object is destroyed.
    RouterSettingsImage& s = model->settings;
    LinkState& link = model->link;
};

TEST_F(Replies, StatusFillsTheStatusFields) {
    ASSERT_EQ(Deliver(StatusReply()), ApplyOutcome::Applied);
    EXPECT_EQ(s.WanIP, (AddressOctets{203, 0, 113, 5}));
    EXPECT_EQ(s.LanIP, (AddressOctets{192, 0, 2, 1}));
    EXPECT_EQ(s.LanNetmask, (AddressOctets{255, 255, 255, 0}));
    EXPECT_EQ(s.WanGateway, (AddressOctets{203, 0, 113, 1}));
    EXPECT_EQ(s.WanDNS1, (AddressOctets{203, 0, 113, 2}));
    EXPECT_EQ(s.ConnectionType, 3);
    EXPECT_EQ(s.LanMAC, "AA:BB:CC:00:11:22");
    // The two MACs come out in different letter case, and these expectations pin both.
    EXPECT_EQ(s.WanMAC, "aa:bb:cc:00:11:23");
    EXPECT_EQ(s.OperationMode, 1);
    EXPECT_EQ(s.Password, "pwd");
    EXPECT_EQ(s.PasswordHint, "hint");
    // Admin mark '1' means this host, so AdminIP takes the link's HostIP.
    EXPECT_EQ(s.AdminIP, link.HostIP);
    EXPECT_EQ(s.SSID, "home");
    EXPECT_EQ(s.WirelessSecurity, 4);
    EXPECT_EQ(s.FirmwareVersion, "1.0.2.3 (05/06/2007)");
    EXPECT_THAT(effects.events, ElementsAre("show 11"));
    // The apply step sets the received flag that the query run waits for.
    EXPECT_EQ(*link.receivedFlagOf(ReplyStatus), 1);
}

TEST_F(Replies, StatusVariants) {
    struct Case {
        const char* name;
        StatusParts parts;
        std::function<void(const RouterSettingsImage&)> check;
    };
    const std::vector<Case> cases = {
        {"no DNS field keeps WanDNS1",
         {.dns = "\x00"s},
         [](const RouterSettingsImage& st) {
             EXPECT_EQ(st.WanDNS1, (AddressOctets{9, 9, 9, 9}));
             EXPECT_EQ(st.ConnectionType, 3);
         }},
        {"another host is administrator",
         {.admin = "0\x0A"
                   "192.0.2.99"s},
         [](const RouterSettingsImage& st) {
             EXPECT_EQ(st.AdminIP, ToNetworkAddress({192, 0, 2, 99}));
         }},
        {"an unknown administrator mark keeps AdminIP and reads the SSID next",
         {.admin = "2"},
         [](const RouterSettingsImage& st) {
             // A mark other than '0' or '1' uses up one byte only; the SSID is still read from the
             // next byte.
             EXPECT_EQ(st.AdminIP, 77u);
             EXPECT_EQ(st.SSID, "home");
         }},
        {"an unreadable administrator address names no host of ours",
         {.admin = "0\x03"
                   "x.y"s},
         [](const RouterSettingsImage& st) { EXPECT_NE(st.AdminIP, ToNetworkAddress(ThisHost)); }},
        {"hint '0' keeps the stored hint",
         {.hint = "0"},
         [](const RouterSettingsImage& st) { EXPECT_EQ(st.PasswordHint, "old hint"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh model per case, seeded with sentinel values so each check can tell "kept" from
        // "overwritten".
        model = AdminModel();
        model->settings.WanDNS1 = {9, 9, 9, 9};
        model->settings.AdminIP = 77;
        model->settings.PasswordHint = "old hint";
        ASSERT_EQ(Deliver(StatusReply(c.parts)), ApplyOutcome::Applied);
        c.check(model->settings);
    }
}

TEST_F(Replies, AGuardedReplyIsParsedOncePerQuery) {
    ASSERT_EQ(Deliver(StatusReply()), ApplyOutcome::Applied);
    s.SSID = "changed";
    // The first apply disarmed the status guard; the repeat is refused and the local change
    // survives.
    EXPECT_EQ(Deliver(StatusReply()), ApplyOutcome::AlreadyParsed);
    EXPECT_EQ(s.SSID, "changed");

    RecordingSink sink;
    CommandSender(*model, sink).SendRouterCommand(CmdQueryStatus); // re-arms
    EXPECT_EQ(Deliver(StatusReply()), ApplyOutcome::Applied);
    EXPECT_EQ(s.SSID, "home");
}

TEST_F(Replies, OnlyTheRouterIsHeard) {
    EXPECT_EQ(Deliver(StatusReply(), ToNetworkAddress({192, 0, 2, 66})), ApplyOutcome::NotFromRouter);
    EXPECT_EQ(Deliver(Reply(19, "1"), ToNetworkAddress({192, 0, 2, 66})), ApplyOutcome::NotFromRouter);
    s.LanIP = {0, 0, 0, 0};
    // A zero LanIP and a zero source still do not match, so an unset router address accepts
    // nothing.
    EXPECT_EQ(Deliver(Reply(19, "1"), 0), ApplyOutcome::NotFromRouter);
    EXPECT_TRUE(s.SSID.empty());
    EXPECT_EQ(link.InternetUp, 0);
    // A refused reply leaves its guard armed, so the router's real answer can still be taken.
    EXPECT_EQ(*link.guardOf(ReplyStatus), GuardArmed);
    EXPECT_THAT(effects.events, IsEmpty());
}

TEST_F(Replies, AStatusReplyNamingAnotherLanIPMovesNothing) {
    // Sent from the router's address, claiming the router lives at 192.0.2.66.
    EXPECT_EQ(Deliver(StatusReply({.lanIP = "\x42\x02\x00\xC0"s})), ApplyOutcome::Malformed);
    EXPECT_EQ(s.LanIP, RouterLan);
    EXPECT_TRUE(s.SSID.empty());
    EXPECT_EQ(*link.receivedFlagOf(ReplyStatus), 0);
    EXPECT_THAT(effects.events, IsEmpty());
    // Its guard was left alone, so the router's own answer to the same query still counts.
    EXPECT_EQ(Deliver(StatusReply()), ApplyOutcome::Applied);
    EXPECT_EQ(s.SSID, "home");
}

TEST_F(Replies, AReplyCountsOnlyOnceItsQueryWasSent) {
    // The default guard state treats every reply as already parsed until its query has been sent.
    link.ReplyGuard = LinkState{}.ReplyGuard; // as at start-up
    for (const std::string& datagram :
         {StatusReply(), ClientsReply(), WirelessReply("\x00"s), Reply(19, "1")})
        EXPECT_EQ(Deliver(datagram), ApplyOutcome::AlreadyParsed);
    EXPECT_EQ(*link.receivedFlagOf(ReplyInternet), 0) << "the run still asks for the Internet status";
    EXPECT_TRUE(s.SSID.empty());
    EXPECT_EQ(link.ClientCount, 0);
    EXPECT_THAT(effects.events, IsEmpty());

    RecordingSink sink;
    CommandSender(*model, sink).SendRouterCommand(CmdQueryStatus);
    EXPECT_EQ(Deliver(StatusReply()), ApplyOutcome::Applied);
    // Sending the status query armed only the status guard.
    EXPECT_EQ(Deliver(ClientsReply()), ApplyOutcome::AlreadyParsed); // not asked for
}

// Routers that differ slightly: each reply comes from the router's address and is kept.
TEST_F(Replies, SlightlyDifferentRepliesAreKept) {
    struct Case {
        const char* name;
        std::string datagram;
        std::function<void(const RouterModel&)> check;
    };
    // 1025 characters, two over the 1023 that a list field keeps.
    const std::string longList = std::string(1023, 'a') + "bc";
    const std::vector<Case> cases = {
        {"status without its unused last byte", StatusReply({.unused = ""}),
         [](const RouterModel& m) { EXPECT_EQ(m.settings.FirmwareVersion, "1.0.2.3 (05/06/2007)"); }},
        {"password longer than its field", StatusReply({.password = "\x14"s + "0123456789abcdefWXYZ"}),
         [](const RouterModel& m) {
             EXPECT_EQ(m.settings.Password, "0123456789abcdef");
             EXPECT_EQ(m.settings.PasswordHint, "hint"); // read on from the right place
         }},
        {"firmware text longer than its field, without the last byte",
         StatusReply({.firmware = "\x3C"s + std::string(60, 'f'), .unused = ""}),
         [](const RouterModel& m) { EXPECT_EQ(m.settings.FirmwareVersion, std::string(49, 'f')); }},
        {"clients without reservation flags", ClientsReply(""),
         [](const RouterModel& m) {
             EXPECT_EQ(m.link.ClientCount, 2);
             EXPECT_EQ(m.settings.dhcp_user_mac, "kept");
             EXPECT_EQ(m.settings.dhcp_user_ip, "kept");
         }},
        {"clients with the MAC reservations only", ClientsReply(ReservedMACs),
         [](const RouterModel& m) {
             EXPECT_EQ(m.settings.dhcp_user_mac, "00:11:22:33:44:aa 00:11:22:33:44:bb");
             EXPECT_EQ(m.settings.dhcp_user_ip, "kept");
         }},
        {"wireless with an empty rekey text", Reply(12, "\x01\x04home\x06\x01\x03\x00\x00\x00"s),
         [](const RouterModel& m) {
             EXPECT_EQ(m.settings.WPA_Rekey, 900);
             EXPECT_EQ(m.settings.SSID, "home");
         }},
        {"SSID longer than its field",
         Reply(12, "\x01\x21"s + std::string(33, 's') +
                       "\x06\x01\x03\x00\x01"
                       "0\x00"s),
         [](const RouterModel& m) {
             EXPECT_EQ(m.settings.SSID, std::string(32, 's'));
             EXPECT_EQ(m.settings.ChannelNo, 6);
         }},
        {"WEP keys longer than their field",
         WirelessReply("\x1B\x02\x01"s + std::string(27, 'A') + std::string(27, 'B') + std::string(54, 'C')),
         [](const RouterModel& m) {
             EXPECT_EQ(m.settings.WEPKey1, std::string(26, 'A'));
             EXPECT_EQ(m.settings.WEPKey2, std::string(26, 'B'));
         }},
        {"list longer than its field",
         Reply(17, "1\x04"
                   "1025"s +
                       longList + "0\x00"s),
         [&](const RouterModel& m) { EXPECT_EQ(m.settings.PortForwarding, longList.substr(0, 1023)); }},
        {"MAC list longer than its field",
         Reply(16, "\x01\x04"
                   "1025"s +
                       longList),
         [&](const RouterModel& m) { EXPECT_EQ(m.settings.MACList, longList.substr(0, 1023)); }},
        {"DMZ octet longer than its field",
         Reply(17, "01\x0C"
                   "192.0.2.7777"s),
         [](const RouterModel& m) { EXPECT_EQ(m.settings.DMZAddr, "777"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model = AdminModel();
        model->settings.dhcp_user_mac = "kept";
        model->settings.dhcp_user_ip = "kept";
        model->settings.WPA_Rekey = 900;
        ASSERT_EQ(Deliver(c.datagram), ApplyOutcome::Applied);
        c.check(*model);
        // The sender check stays: the same reply from another host is not taken.
        model = AdminModel();
        EXPECT_EQ(Deliver(c.datagram, ToNetworkAddress({192, 0, 2, 66})), ApplyOutcome::NotFromRouter);
    }
}

TEST_F(Replies, ClientsFillTheTableAndTheReservations) {
    ASSERT_EQ(Deliver(ClientsReply()), ApplyOutcome::Applied);
    EXPECT_EQ(link.RouterReachable, 1);
    EXPECT_EQ(link.ClientCount, 2);
    EXPECT_EQ(model->clients[1].HostName, "pc2");
    EXPECT_EQ(model->clients[1].MAC, "00:11:22:33:44:BB");
    EXPECT_EQ(s.dhcp_user_mac, "00:11:22:33:44:aa 00:11:22:33:44:bb");
    EXPECT_EQ(s.dhcp_user_ip, "192.0.2.5");
    // Only the first client has a reserved address in the reply, so only its reservation slot is
    // in use.
    EXPECT_EQ(model->reserved[0].InUse, 1);
    EXPECT_EQ(model->reserved[1].InUse, 0);
    EXPECT_THAT(effects.events, ElementsAre("show 33"));
    EXPECT_EQ(*link.receivedFlagOf(ReplyClients), 1);
}

TEST_F(Replies, ClientsWithAnEmptyListOnlyMarkTheRouterReachable) {
    model->clients[0].HostName = "kept";
    s.dhcp_user_ip = "kept";
    // A client count of zero: the router is marked reachable and the query counted as received,
    // but no table, reservation or section change happens.
    ASSERT_EQ(Deliver(Reply(33, "1\x00"s)), ApplyOutcome::Applied);
    EXPECT_EQ(link.ClientCount, 0);
    EXPECT_EQ(link.RouterReachable, 1);
    EXPECT_EQ(*link.receivedFlagOf(ReplyClients), 1);
    EXPECT_EQ(model->clients[0].HostName, "kept");
    EXPECT_EQ(s.dhcp_user_ip, "kept");
    EXPECT_THAT(effects.events, IsEmpty());
}

TEST_F(Replies, WirelessKeys) {
    struct Case {
        const char* name;
        std::string wep;
        std::uint8_t method;
        std::uint8_t defaultKey;
        std::array<const char*, 4> keys;
    };
    const std::vector<Case> cases = {
        {"no key empties all four", "\x00"s, WEPAscii5, 0, {"", "", "", ""}},
        {"hex keys equal to key 1 are emptied",
         "\x0A\x02\x02"
         "0123456789012345678901234567890123456789",
         WEPHex10,
         2,
         {"0123456789", "", "", ""}},
        {"ASCII keys travel hex-encoded",
         "\x0A\x01\x01"
         "6162636465"
         "3132333435"
         "0000000000"
         "0000000000",
         WEPAscii5,
         1,
         {"abcde", "12345", "", ""}},
        {"26-digit hex keys",
         "\x1A\x02\x04"s + std::string(26, 'A') + std::string(26, 'B') + std::string(26, 'A') +
             std::string(26, 'C'),
         WEPHex26,
         4,
         {"AAAAAAAAAAAAAAAAAAAAAAAAAA", "BBBBBBBBBBBBBBBBBBBBBBBBBB", "", "CCCCCCCCCCCCCCCCCCCCCCCCCC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each case to show that key 2 is overwritten or emptied on every reply.
        s.WEPKey2 = "old";
        // Each Deliver disarms the wireless guard, so it is re-armed for the next case.
        link.ReplyGuard.fill(GuardArmed);
        ASSERT_EQ(Deliver(WirelessReply(c.wep)), ApplyOutcome::Applied);
        EXPECT_EQ(s.WEPEncryptionMethod, c.method);
        EXPECT_EQ(s.WEPDefaultKey, c.defaultKey);
        EXPECT_EQ(s.WEPKey1, c.keys[0]);
        EXPECT_EQ(s.WEPKey2, c.keys[1]);
        EXPECT_EQ(s.WEPKey3, c.keys[2]);
        EXPECT_EQ(s.WEPKey4, c.keys[3]);
    }
    EXPECT_EQ(s.Wireless, 1);
    EXPECT_EQ(s.SSID, "home");
    EXPECT_EQ(s.ChannelNo, 6);
    EXPECT_EQ(s.d11g_mode, 1);
    EXPECT_EQ(s.WirelessSecurity, 3);
    EXPECT_EQ(s.WPA_PSK, "password");
    EXPECT_EQ(s.WPA_Rekey, 3600);
    EXPECT_THAT(effects.events, IsEmpty()); // the check chain shows the wireless section
}

TEST_F(Replies, WirelessRekeyZeroKeepsTheStoredInterval) {
    s.WPA_Rekey = 900;
    // A rekey text of the one digit "0" is treated as absent and keeps the stored 900.
    ASSERT_EQ(Deliver(Reply(12, "\x01\x04home\x06\x01\x03\x00\x01"
                                "0\x00"s)),
              ApplyOutcome::Applied);
    EXPECT_EQ(s.WPA_Rekey, 900);
}

TEST_F(Replies, RemoteAccessMACAndPortForwarding) {
    ASSERT_EQ(Deliver(Reply(15, "\x01\x04\x03\x02\x01\x04"
                                "8080"
                                "0\x01"s)),
              ApplyOutcome::Applied);
    EXPECT_EQ(s.RemoteAccess, 1);
    EXPECT_EQ(s.RemoteIP, (AddressOctets{1, 2, 3, 4}));
    EXPECT_EQ(s.RemotePort, 8080);
    // RemotePing holds the mark character itself, not its numeric value.
    EXPECT_EQ(s.RemotePing, '0');
    EXPECT_EQ(s.UPnP, 1);

    ASSERT_EQ(Deliver(Reply(16, "\x02\x02"
                                "3500:11:22:33:44:aa 00:11:22:33:44:bb"s)),
              ApplyOutcome::Applied);
    EXPECT_EQ(s.MACAccessControl, 2);
    EXPECT_EQ(s.MACList, "00:11:22:33:44:aa 00:11:22:33:44:bb");
    EXPECT_EQ(model->macAccess[1].MAC, "00:11:22:33:44:BB");
    EXPECT_EQ(model->macAccess[1].RowIndex, 1);

    ASSERT_EQ(Deliver(Reply(17, "1\x02"
                                "36Game:0:100-200:192.0.2.5:100-200:UDP1\x09"
                                "192.0.2.7"s)),
              ApplyOutcome::Applied);
    EXPECT_EQ(s.PortForwarding, "Game:0:100-200:192.0.2.5:100-200:UDP");
    // The single forwarding entry fills rule 0; the following rule stays free.
    EXPECT_EQ(model->portForwarding[0].State, RuleOff);
    EXPECT_EQ(model->portForwarding[1].State, RuleFree);
    EXPECT_EQ(s.DMZ, CharOn);
    EXPECT_EQ(s.DMZAddr, "7");
    EXPECT_THAT(effects.events, ElementsAre("show 15", "show 16", "show 17"));
}

TEST_F(Replies, EmptyTablesFreeTheRules) {
    AddRule(model->macAccess, [] {
        MACAccessRule rule;
        rule.State = RuleOn;
        return rule;
    }());
    s.MACList = "kept";
    ASSERT_EQ(Deliver(Reply(16, "\x01\x01"
                                "0"s)),
              ApplyOutcome::Applied);
    EXPECT_EQ(model->macAccess[0].State, RuleFree);
    // A list size of "0" frees the rules but keeps the stored list text.
    EXPECT_EQ(s.MACList, "kept");

    s.DMZAddr = "5";
    model->portForwarding[0].State = RuleOn;
    ASSERT_EQ(Deliver(Reply(17, "00\x04"
                                "none"s)),
              ApplyOutcome::Applied);
    EXPECT_EQ(model->portForwarding[0].State, RuleFree);
    EXPECT_EQ(s.DMZ, CharOff);
    // With no '.' in "none", DMZAddr keeps its old value while DMZ is turned off.
    EXPECT_EQ(s.DMZAddr, "5"); // no "." in the address text
}

TEST_F(Replies, ParentalControlAsksForTheURLsAfterItsFlag) {
    ASSERT_EQ(Deliver(Reply(18, "\x01"
                                "1\x02"
                                "551|192.0.2.7|8:00AM-5:30PM|0 0|192.0.2.3|9:00PM-9:00PM|1"s)),
              ApplyOutcome::Applied);
    EXPECT_EQ(s.ParentalControl, CharOn);
    EXPECT_EQ(model->parental[0].IP, (AddressNumbers{192, 0, 2, 7}));
    EXPECT_EQ(model->parental[1].WebAccess, '1');
    EXPECT_EQ(*link.receivedFlagOf(ReplyParentalControl), 1);
    // A parental control reply triggers a follow-up query for code 118 instead of showing the
    // section; the section is shown once the URL reply arrives.
    EXPECT_THAT(effects.events, ElementsAre("send 118"));

    // Rule 0 has no URL list; rule 1's list has a one-digit size, whose length byte is also 1.
    model->parental[0].URL = "kept.com";
    ASSERT_EQ(Deliver(Reply(118, "\x02\x01\x01"
                                 "5a.com"s)),
              ApplyOutcome::Applied);
    EXPECT_EQ(model->parental[0].URL, "kept.com");
    EXPECT_EQ(model->parental[1].URL, "a.com");
    // What Restore gives each rule back: the lists as the reply left them.
    EXPECT_EQ(s.ScheduleURLs[0], "kept.com");
    EXPECT_EQ(s.ScheduleURLs[1], "a.com");
    EXPECT_THAT(effects.events, ElementsAre("send 118", "show 118"));
}

TEST_F(Replies, ParentalControlWithoutRulesFreesThemAndStillAsksForURLs) {
    model->parental[0].IP = {192, 0, 2, 7};
    s.ScheduleList = "kept";
    ASSERT_EQ(Deliver(Reply(18, "\x01"
                                "1\x02"
                                "190 0 0 0 0 0 0 0 0 0"s)),
              ApplyOutcome::Applied);
    // A schedule list of all-zero entries counts as no rules: the rules are freed, the option is
    // unticked, and the stored list text is kept.
    EXPECT_EQ(model->parental[0].IP[0], 0);
    EXPECT_EQ(s.ParentalControl, CharOff);
    EXPECT_EQ(s.ScheduleList, "kept");
    EXPECT_EQ(*link.receivedFlagOf(ReplyParentalControl), 1);
    EXPECT_THAT(effects.events, ElementsAre("untick parental", "send 118"));
}

TEST_F(Replies, InternetStatusAndReservedAddresses) {
    ASSERT_EQ(Deliver(Reply(19, "1")), ApplyOutcome::Applied);
    EXPECT_EQ(link.InternetUp, 1);
    EXPECT_EQ(*link.receivedFlagOf(ReplyInternet), 1);
    // The guard blocks the second answer until the query is sent again.
    EXPECT_EQ(Deliver(Reply(19, "x")), ApplyOutcome::AlreadyParsed) << "one answer per query";
    EXPECT_EQ(link.InternetUp, 1);
    RecordingSink sink;
    CommandSender(*model, sink).SendRouterCommand(CmdQueryInternet);
    ASSERT_EQ(Deliver(Reply(19, "x")), ApplyOutcome::Applied);
    // Any mark other than '1' reads as down.
    EXPECT_EQ(link.InternetUp, 0);

    // Code 42 carries no payload; applying it only sets its received flag.
    ASSERT_EQ(Deliver(Reply(42)), ApplyOutcome::Applied);
    EXPECT_EQ(*link.receivedFlagOf(ReplyReservedAddresses), 1);
}

TEST_F(Replies, FirmwareHandshakeActsOnlyOnOurOwnPendingStep) {
    // With no handshake step pending, both firmware replies are refused.
    EXPECT_EQ(Deliver(Reply(35, "1")), ApplyOutcome::NotWaitedFor);
    EXPECT_EQ(Deliver(Reply(36, "1")), ApplyOutcome::NotWaitedFor);
    EXPECT_THAT(effects.events, IsEmpty());

    handshake.announcePending = true;
    EXPECT_EQ(Deliver(Reply(35, "1")), ApplyOutcome::Applied);
    EXPECT_EQ(Deliver(Reply(35, "1")), ApplyOutcome::NotWaitedFor); // once
    handshake.announcePending = true;
    // A '0' answer is applied but sends nothing, so only the earlier '1' produced "send 36".
    EXPECT_EQ(Deliver(Reply(35, "0")), ApplyOutcome::Applied); // refused: no upload
    EXPECT_THAT(effects.events, ElementsAre("send 36"));

    handshake.uploadPending = true;
    // A '0' upload answer keeps the step pending; only '1' finishes it, and a third reply finds
    // nothing pending.
    EXPECT_EQ(Deliver(Reply(36, "0")), ApplyOutcome::Applied);
    EXPECT_EQ(Deliver(Reply(36, "1")), ApplyOutcome::Applied);
    EXPECT_EQ(Deliver(Reply(36, "1")), ApplyOutcome::NotWaitedFor);
    EXPECT_THAT(effects.events, ElementsAre("send 36", "upload done"));
}

// Every well-formed reply of the table, for the checks that hold for all of them, with the lengths
// at which an optional tail begins (a reply cut there is still whole).
struct WellFormed {
    std::string datagram;
    // Lengths shorter than the whole datagram that must still decode.
    std::vector<std::size_t> tails;
};

std::vector<WellFormed> WellFormedReplies() {
    // Length of a clients reply with no reservations, where the optional reservation part starts.
    // Its tails are that length and the length after the MAC reservations.
    const std::size_t clientsHead = ClientsReply("").size();
    const auto status = [](const StatusParts& parts) {
        const std::string datagram = StatusReply(parts);
        return WellFormed{datagram, {datagram.size() - 1}}; // the unused last byte
    };
    return {status({}),
            status({.dns = "\x00"s,
                    .hint = "0",
                    .admin = "0\x0A"
                             "192.0.2.99"s}),
            {ClientsReply(), {clientsHead, clientsHead + ReservedMACs.size()}},
            {Reply(33, "1\x00"s), {}},
            {WirelessReply("\x00"s), {}},
            {WirelessReply("\x0A\x01\x01"s + std::string(40, '0')), {}},
            {Reply(15, "\x01\x04\x03\x02\x01\x02"
                       "80"
                       "0\x01"s),
             {}},
            {Reply(16, "\x02\x02"
                       "1700:11:22:33:44:aa"s),
             {}},
            {Reply(17, "1\x02"
                       "36Game:0:100-200:192.0.2.5:100-200:UDP1\x09"
                       "192.0.2.7"s),
             {}},
            {Reply(18, "\x01"
                       "1\x02"
                       "271|192.0.2.7|8:00AM-5:30PM|0"s),
             {}},
            {Reply(118, "\x02\x01\x02"
                        "11a.com;b.com"s),
             {}},
            {Reply(19, "1"), {}},
            {Reply(35, "1"), {}},
            {Reply(36, "1"), {}}};
}

// Each prefix of a well-formed reply, from length 0 up to one byte short, must decode exactly when
// its length is one of the listed tails.
TEST(ReplyDecoder, EveryTruncationButAnOptionalTailIsDropped) {
    for (const auto& [whole, tails] : WellFormedReplies()) {
        SCOPED_TRACE(testing::PrintToString(whole));
        ASSERT_TRUE(DecodeReply(Bytes(whole)));
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const bool tail = std::find(tails.begin(), tails.end(), length) != tails.end();
            EXPECT_EQ(DecodeReply(Bytes(whole.substr(0, length))).has_value(), tail) << "length " << length;
        }
    }
}

TEST(ReplyDecoder, MalformedDatagramsAreDropped) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"command token", Command(11, StatusReply().substr(protocol::PayloadOffset))},
        {"token with one byte changed", "x" + StatusReply().substr(1)},
        {"token alone", std::string(protocol::AckToken)},
        {"code 13", Reply(13, "1")},
        {"code 14", Reply(14, "1")},
        {"unknown code", Reply(99, "1")},
        {"discovery answer", Reply(protocol::ReplyDiscover, std::string(10, '\x01'))},
        {"rekey that is not a number", Reply(12, "\x01\x04home\x06\x01\x03\x00\x02"
                                                 "1x\x00"s)},
        {"list size past the end", Reply(17, "1\x02"
                                             "99abc"s)},
        {"negative list size", Reply(16, "\x01\x02-1"s)},
        {"more URL entries than rules", Reply(118, "\x15"s + std::string(21, '\x01'))},
        {"over 2048 bytes", Reply(19, "1" + std::string(2048, 'x'))},
    };
    for (const auto& [name, datagram] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DecodeReply(Bytes(datagram)));
    }
}

// A list of exactly 1023 characters is taken whole; SlightlyDifferentRepliesAreKept shows that
// longer lists are cut to this length.
TEST(ReplyDecoder, ListsUpTo1023CharactersAreTaken) {
    const std::string list(1023, 'a');
    const auto reply = DecodeReply(Bytes(Reply(17, "1\x04"
                                                   "1023"s +
                                                       list + "0\x00"s)));
    ASSERT_TRUE(reply);
    EXPECT_EQ(std::get<PortForwardingReplyFields>(reply->fields).list, list);
}

} // namespace
