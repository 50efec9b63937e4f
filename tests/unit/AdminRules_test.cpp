// The password rules of the gate and the password change, and the model after a factory reset.
#include "admin/FactoryReset.h"
#include "admin/PasswordRules.h"
#include "link/RuleRows.h"
#include "link/SettingsModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The comparison is exact byte by byte: case, length and bytes above ASCII all count, and two
// empty strings match.
TEST(PasswordRules, OnlyTheStoredPasswordItselfPasses) {
    struct Case {
        const char* typed;
        const char* stored;
        bool passes;
    };
    const Case cases[] = {
        {"Secret12", "Secret12", true},
        {"secret12", "Secret12", false},  // one letter in the other case
        {"Secret1", "Secret12", false},   // one character short
        {"Secret123", "Secret12", false}, // one character more
        {"", "Secret12", false},
        {"Secret12", "", false},
        {"", "", true}, // an empty router password can be passed
        {"Secret13", "Secret12", false},
        {"\xE9t\xE9", "\xE9t\xE9", true}, // the router's bytes, whatever they are
    };
    for (const auto& c : cases)
        EXPECT_EQ(password::Matches(c.typed, c.stored), c.passes) << c.typed << " / " << c.stored;
}

// Text is taken only when every byte is printable ASCII and its byte count is at most maxBytes;
// taken text comes back unchanged.
TEST(PasswordRules, FieldsTakePrintableAsciiCountedInBytes) {
    struct Case {
        std::string text;
        std::size_t maxBytes;
        bool taken;
    };
    // The limits are inclusive: 16 and 40 bytes pass and one more fails; the UTF-8 case is refused
    // for its bytes, since four bytes would fit the limit.
    const Case cases[] = {
        {"", 16, true},
        {" !~az09", 16, true},
        {std::string(16, 'x'), 16, true},
        {std::string(17, 'x'), 16, false},
        {std::string(40, 'h'), 40, true},
        {std::string(41, 'h'), 40, false},
        {"caf\xC3\xA9", 16, false}, // UTF-8: not one byte a character
        {"abc\xE9", 16, false},     // a Latin-1 byte above ASCII
        {"tab\there", 16, false},
        {"del\x7F", 16, false},
    };
    for (const auto& c : cases) {
        const auto field = password::FieldText(c.text, c.maxBytes);
        EXPECT_EQ(field.has_value(), c.taken) << c.text;
        if (field) {
            EXPECT_EQ(*field, c.text);
        }
    }
}

// A gateway with every table in use and settings far from the defaults.
std::unique_ptr<RouterModel> Configured() {
    // Each setting the reset should change is moved away from its default, and the ones it should
    // keep are set too, so the test can tell the two groups apart.
    auto model = std::make_unique<RouterModel>();
    auto& s = model->settings;
    s.SSID = "HomeNet";
    s.LanIP = {192, 168, 2, 1};
    s.OperationMode = GatewayMode;
    s.ConnectionType = ConnectionPPPoE;
    s.Password = "Secret12";
    s.PasswordHint = "the cat";
    s.Wireless = OffFlag;
    s.ChannelNo = 11;
    s.d11g_mode = GOnly;
    s.WirelessSecurity = SecurityWEP;
    s.WEPEncryptionMethod = WEPHex10;
    s.WEPKey1 = "0123456789";
    s.WEPDefaultKey = 1;
    s.WPA_PSK = "passphrase";
    s.WPA_Rekey = 60;
    s.ParentalControl = CharOn;
    s.ScheduleList = "x";
    s.MACAccessControl = MACDenyOn;
    s.MACList = "y";
    s.PortForwarding = "z";
    s.DMZ = CharOn;
    s.DMZAddr = "50";
    s.RemoteAccess = OnFlag;
    s.RemotePing = OffFlag;
    s.UPnP = OnFlag;
    s.RemoteIP = {10, 0, 0, 1};
    s.RemotePort = 8080;
    // Every slot of the three rule tables is filled with a row index equal to its slot, so any
    // slot left in use or any row kept after the reset would show in the counts.
    for (std::size_t i = 0; i < TableSlotCount; ++i) {
        const auto row = static_cast<std::uint8_t>(i);
        model->portForwarding[i].Description = "rule";
        model->portForwarding[i].State = RuleOn;
        model->portForwarding[i].RowIndex = row;
        model->macAccess[i].State = RuleOn;
        model->macAccess[i].RowIndex = row;
        model->parental[i].IP = {192, 168, 2, 100};
        model->parental[i].HostName = "desktop";
        model->parental[i].RowIndex = row;
    }
    model->clients[0].HostName = "desktop";
    model->reserved[0].MAC = "00:11:22:33:44:55";
    return model;
}

TEST(FactoryReset, SettingsTakeTheirDefaultsAndTheRestStays) {
    auto model = Configured();
    // A copy taken before the reset, to compare the parts the reset must leave alone.
    const auto before = std::make_unique<RouterModel>(*model);
    ResetToFactoryDefaults(*model);
    const auto& s = model->settings;

    // Among the switches checked here only Wireless and RemotePing reset to on; the rest reset to
    // off.
    EXPECT_EQ(s.Wireless, OnFlag);
    EXPECT_EQ(s.SSID, "wireless");
    EXPECT_EQ(s.ChannelNo, 6);
    EXPECT_EQ(s.d11g_mode, MixedBG);
    EXPECT_EQ(s.WirelessSecurity, SecurityDisabled);
    EXPECT_EQ(s.WEPEncryptionMethod, WEPMethodNone);
    EXPECT_TRUE(s.WEPKey1.empty());
    EXPECT_EQ(s.WEPDefaultKey, 0);
    EXPECT_TRUE(s.WPA_PSK.empty());
    EXPECT_EQ(s.WPA_Rekey, 0);
    EXPECT_EQ(s.ParentalControl, CharOff);
    EXPECT_TRUE(s.ScheduleList.empty());
    EXPECT_EQ(s.MACAccessControl, OffFlag);
    EXPECT_TRUE(s.MACList.empty());
    EXPECT_TRUE(s.PortForwarding.empty());
    EXPECT_EQ(s.DMZ, CharOff);
    EXPECT_TRUE(s.DMZAddr.empty());
    EXPECT_EQ(s.RemoteAccess, OffFlag);
    EXPECT_EQ(s.RemotePing, OnFlag);
    EXPECT_EQ(s.UPnP, OffFlag);
    EXPECT_EQ(s.RemoteIP[0], 0);
    EXPECT_EQ(s.RemotePort, 0);

    // What the reset leaves.
    EXPECT_EQ(s.Password, "Secret12");
    EXPECT_EQ(s.PasswordHint, "the cat");
    EXPECT_EQ(s.LanIP, before->settings.LanIP);
    EXPECT_EQ(s.OperationMode, GatewayMode);
    EXPECT_EQ(s.ConnectionType, ConnectionPPPoE);
    EXPECT_EQ(model->clients, before->clients);
    EXPECT_EQ(model->reserved, before->reserved);
    // Rule contents stay in the tables; only their use is cleared, as the next test checks.
    EXPECT_EQ(model->portForwarding[3].Description, "rule");
    EXPECT_EQ(model->parental[3].HostName, "desktop");
}

TEST(FactoryReset, EverySlotIsFreeSoTheNextRuleTakesSlotAndRowZero) {
    auto model = Configured();
    ResetToFactoryDefaults(*model);
    // No slot counts as in use and the three row counts add up to zero, even though the rules'
    // descriptions and host names remain.
    EXPECT_EQ(CountInUse(model->portForwarding), 0u);
    EXPECT_EQ(CountInUse(model->macAccess), 0u);
    EXPECT_EQ(CountInUse(model->parental), 0u);
    EXPECT_EQ(CountRows(model->portForwarding) + CountRows(model->macAccess) + CountRows(model->parental),
              0u);

    PortForwardingRule forwarding;
    forwarding.State = RuleOn;
    // With every slot free, a new rule takes slot 0 and is given row index 0.
    EXPECT_EQ(AddRule(model->portForwarding, forwarding), 0u);
    EXPECT_EQ(model->portForwarding[0].RowIndex, 0);
    MACAccessRule mac;
    mac.State = RuleOn;
    EXPECT_EQ(AddRule(model->macAccess, mac), 0u);
    ParentalRule parental;
    parental.IP = {192, 168, 2, 7};
    // The parental rule is added with only an address and no state set, and still lands in slot 0
    // with row 0.
    EXPECT_EQ(AddRule(model->parental, parental), 0u);
    EXPECT_EQ(model->parental[0].RowIndex, 0);
}

} // namespace
