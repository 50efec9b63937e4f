/*
 * Tests that each section of the main pages shows the router model's data in its named controls
 * once the current session reports a change. Each test edits fields of the fixture's model, then
 * either calls Changed for one section or ShowAllSections for all of them. It reads the result
 * back through Control, List, Cell and Shown. The constructor fills the sample model, so any value
 * a test does not set comes from that sample. ControlStates snapshots every named control so the
 * last test can prove that replies without a section leave the display alone.
 */
#include "MainPagesFixture.h"

#include <QAbstractButton>
#include <QMap>

namespace {

// Each test gets a fresh fixture, so the edits made by one test to model never reach another.
class SectionDisplay : public MainPagesTest {
protected:
    // FillSample runs before any test body, so the row counts and texts expected without being set
    // (DMZ address 50, one parental rule, the client names) come from this sample.
    SectionDisplay() { FillSample(model); }

    QTreeWidget* List(const char* name) const { return Control<QTreeWidget>(name); }
};

PortForwardingRule PortRule(int n, const char* in, const char* out, char state = RuleOn) {
    return {FixedText<32>("Game" + std::to_string(n)),
            FixedText<16>("192.168.2." + std::to_string(n + 2)),
            FixedText<5>("UDP"),
            FixedText<20>(in),
            FixedText<20>(out),
            state,
            NoRow};
}

// Fills slots 0 to 19 of all three tables, then frees them all. It expects full lists with
// RowIndex matching the row, then empty lists with every list button disabled.
TEST_F(SectionDisplay, FullAndEmptyRuleTablesListEveryRuleOrNone) {
    for (int k = 0; k < 20; ++k) {
        model.portForwarding[k] = PortRule(k, "1000-1000", "1000-1001");
        model.macAccess[k] = {FixedText<33>(), FixedText<18>("00:00:00:00:00:" + std::to_string(10 + k)), 0,
                              RuleOn, NoRow};
        model.parental[k].IP = {10, 0, 0, k + 1};
    }
    ShowAllSections(services.CurrentSession());
    for (const char* name : {"LVGaming", "LVMACAccess", "ListViewAccessList"}) {
        EXPECT_EQ(List(name)->topLevelItemCount(), 20) << name;
    }
    for (int k = 0; k < 20; ++k) {
        // The display writes each listed rule's row back into the model, so rule k must end up in
        // row k.
        EXPECT_EQ(model.portForwarding[k].RowIndex, k);
        EXPECT_EQ(model.macAccess[k].RowIndex, k);
        EXPECT_EQ(model.parental[k].RowIndex, k);
    }
    // With rows present and nothing selected, only the delete-all button is expected to be
    // enabled.
    EXPECT_TRUE(Control<QPushButton>("BtnGamingDeleteAll")->isEnabled());

    for (int k = 0; k < 20; ++k) {
        // Port forwarding and MAC slots are freed by RuleFree, but a parental slot is freed by its
        // address.
        model.portForwarding[k] = PortRule(k, "", "", RuleFree);
        model.macAccess[k].State = RuleFree;
        model.parental[k].IP[0] = 0;
    }
    ShowAllSections(services.CurrentSession());
    for (const char* name : {"LVGaming", "LVMACAccess", "ListViewAccessList"}) {
        EXPECT_EQ(List(name)->topLevelItemCount(), 0) << name;
    }
    for (const char* button :
         {"BtnGamingDeleteAll", "BtnMACAccessDeleteAll", "BtnParentalControlDeleteAll", "BtnGamingEdit",
          "BtnGamingDelete", "BtnMACAccessRuleEdit", "BtnMACAccessRuleDelete",
          "BtnParentalControlSettingsEdit", "BtnParentalControlDelete"}) {
        EXPECT_FALSE(Control<QPushButton>(button)->isEnabled()) << button;
    }
}

// Slot 1 is freed while slot 2 is used, so listing must stop at the gap. Only the sample's slot 0
// is shown, and slot 2 keeps RowIndex NoRow.
TEST_F(SectionDisplay, ListingStopsAtTheFirstFreeSlot) {
    model.portForwarding[1] = PortRule(1, "1-1", "1-1", RuleFree);
    model.portForwarding[2] = PortRule(2, "2-2", "2-2");
    services.CurrentSession().Changed(Section::PortForwarding);
    EXPECT_EQ(List("LVGaming")->topLevelItemCount(), 1);
    EXPECT_EQ(model.portForwarding[0].RowIndex, 0);
    EXPECT_EQ(model.portForwarding[2].RowIndex, NoRow);
}

// Both port columns collapse a range to one port only when its two ends are the same number.
// "21-021" becomes "21", but "a-a" and "-" stay as stored, so ends that are not numbers are never
// merged.
TEST_F(SectionDisplay, PortForwardingRowsShowEqualPortRangesAsOnePort) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {{"80-80", "80"}, {"80-90", "80-90"}, {"8080", "8080"}, {"", ""},
                          {"-", "-"},      {"21-021", "21"},   {"a-a", "a-a"}};
    for (const auto& c : cases) {
        model.portForwarding[0] = PortRule(0, c.stored, c.stored, RuleOff);
        services.CurrentSession().Changed(Section::PortForwarding);
        auto* list = List("LVGaming");
        EXPECT_EQ(Cell(list, 0, 3), c.shown) << c.stored;
        EXPECT_EQ(Cell(list, 0, 4), c.shown) << c.stored;
        EXPECT_EQ(Cell(list, 0, 5), "Disabled");
    }
    model.portForwarding[0] = PortRule(0, "80-80", "80-90");
    services.CurrentSession().Changed(Section::PortForwarding);
    auto* list = List("LVGaming");
    EXPECT_EQ(Cell(list, 0, 0), "Game0");
    EXPECT_EQ(Cell(list, 0, 1), "192.168.2.2");
    EXPECT_EQ(Cell(list, 0, 2), "UDP");
    EXPECT_EQ(Cell(list, 0, 5), "Enabled");
}

// Turning DMZ off must untick the box and hide the address fields without clearing them, since the
// address text is still "50" afterwards.
TEST_F(SectionDisplay, DMZFieldsFollowTheDMZSetting) {
    services.CurrentSession().Changed(Section::PortForwarding);
    EXPECT_TRUE(Control<QCheckBox>("CBDMZEnable")->isChecked());
    EXPECT_EQ(Control<QLabel>("LblDMZIPPrefix")->text(), "192.168.2.");
    EXPECT_EQ(Control<QLineEdit>("EditDMZAddr")->text(), "50");
    for (const char* name : {"LblDMZIP", "LblDMZIPPrefix", "EditDMZAddr"}) {
        EXPECT_TRUE(Shown(name)) << name;
    }
    model.settings.DMZ = CharOff;
    services.CurrentSession().Changed(Section::PortForwarding);
    EXPECT_FALSE(Control<QCheckBox>("CBDMZEnable")->isChecked());
    for (const char* name : {"LblDMZIP", "LblDMZIPPrefix", "EditDMZAddr"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
    EXPECT_EQ(Control<QLineEdit>("EditDMZAddr")->text(), "50");
}

// The expected strings fix the time format. Minute 0 prints as "00" but minute 5 prints as "5". A
// 12:00AM to 12:00AM pair reads "<Permanent>", while 12:00AM to 12:00PM is printed as an ordinary
// range.
TEST_F(SectionDisplay, ParentalRowsShowIntervalsAccessAndAddresses) {
    struct Case {
        int startHour, startMinute;
        const char* startPeriod;
        int endHour, endMinute;
        const char* endPeriod;
        const char* shown;
    };
    // All cases write into parental slot 0 and compare only column 3, so each case overwrites the
    // one before.
    const Case cases[] = {
        {12, 0, "AM", 12, 0, "AM", "<Permanent>"},
        {8, 0, "AM", 5, 30, "PM", "8:00AM-5:30PM"},
        {12, 0, "AM", 12, 0, "PM", "12:00AM-12:00PM"},
        {9, 5, "PM", 11, 0, "PM", "9:5PM-11:00PM"},
    };
    for (const auto& c : cases) {
        auto& rule = model.parental[0];
        rule.StartHour = c.startHour;
        rule.StartMinute = c.startMinute;
        rule.StartPeriod = c.startPeriod;
        rule.EndHour = c.endHour;
        rule.EndMinute = c.endMinute;
        rule.EndPeriod = c.endPeriod;
        services.CurrentSession().Changed(Section::ParentalControl);
        EXPECT_EQ(Cell(List("ListViewAccessList"), 0, 3), c.shown);
    }
    auto* list = List("ListViewAccessList");
    EXPECT_EQ(Cell(list, 0, 1), "192.168.2.100");
    EXPECT_EQ(Cell(list, 0, 2), "<Denied>");
    EXPECT_EQ(Cell(list, 0, 4), "<Allowed>");
    EXPECT_EQ(Cell(list, 0, 5), "www.example.com");
    // An empty URL must show "<NotSet>" rather than an empty cell.
    model.parental[0].URL.clear();
    services.CurrentSession().Changed(Section::ParentalControl);
    EXPECT_EQ(Cell(list, 0, 5), "<NotSet>");
}

// The rows checked at index 0 take the later client name, so the client in slot 2 overrides an
// earlier entry with the same address.
TEST_F(SectionDisplay, RulesTakeTheNameOfTheLastMatchingClient) {
    // A client listed twice under different names; only clients below ClientCount count.
    model.clients[2] = {FixedText<36>("laptop-renamed"),
                        {192, 168, 2, 100},
                        FixedText<20>("00:11:22:33:44:66"),
                        MediaWireless,
                        '1'};
    model.clients[3] = {FixedText<36>("beyond-count"),
                        {192, 168, 2, 100},
                        FixedText<20>("00:11:22:33:44:66"),
                        MediaWireless,
                        '1'};
    // With the count at 3, clients[3] is ignored even though its address matches too, so
    // "beyond-count" must never appear.
    model.link.ClientCount = 3;
    // This address matches no client, so parental row 1 must read "<Untitled>".
    model.parental[1].IP = {192, 168, 2, 77};
    model.macAccess[1].MAC = "00:11:22:33:44:aa"; // a MAC matches only in the same case
    model.macAccess[1].State = RuleOn;
    model.clients[1].MAC = "00:11:22:33:44:AA";
    services.CurrentSession().Changed(Section::MACAccess);
    services.CurrentSession().Changed(Section::ParentalControl);

    // The matched name is also written back into the rule's HostName, which the next check reads
    // from the model.
    EXPECT_EQ(Cell(List("LVMACAccess"), 0, 0), "laptop-renamed");
    EXPECT_EQ(model.macAccess[0].HostName.view(), "laptop-renamed");
    EXPECT_EQ(Cell(List("LVMACAccess"), 1, 0), "<Untitled>");
    EXPECT_EQ(Cell(List("LVMACAccess"), 0, 1), "00:11:22:33:44:66");

    EXPECT_EQ(Cell(List("ListViewAccessList"), 0, 0), "laptop-renamed");
    EXPECT_EQ(model.parental[0].HostName.view(), "laptop-renamed");
    EXPECT_EQ(Cell(List("ListViewAccessList"), 1, 0), "<Untitled>");
}

// Both '0' and 0, as well as the unknown 77, must act like the default: the box is ticked, type
// index 1 and "Default" is shown. The two kept-off modes untick the box but still choose the Grant
// or Deny type and word.
TEST_F(SectionDisplay, MACAccessModeDecidesTheBoxTheTypeAndTheWords) {
    struct Case {
        std::uint8_t mode;
        bool ticked;
        int type;
        const char* word;
    };
    const Case cases[] = {{'0', true, 1, "Default"},
                          {0, true, 1, "Default"},
                          {MACGrantOn, true, 0, "Grant"},
                          {MACDenyOn, true, 1, "Deny"},
                          {MACGrantKeptOff, false, 0, "Grant"},
                          {MACDenyKeptOff, false, 1, "Deny"},
                          {77, true, 1, "Default"}};
    const char* macControls[] = {
        "LabelMACControl",        "LVMACAccess",           "BtnMACAccessRuleAdd",    "BtnMACAccessRuleEdit",
        "BtnMACAccessRuleDelete", "BtnMACAccessDeleteAll", "BtnMACAccessRuleRestore"};
    for (const auto& c : cases) {
        model.settings.MACAccessControl = c.mode;
        services.CurrentSession().Changed(Section::MACAccess);
        EXPECT_EQ(Control<QCheckBox>("CBEnableMACControl")->isChecked(), c.ticked) << int(c.mode);
        EXPECT_EQ(Control<QComboBox>("CBMACRuleType1")->currentIndex(), c.type) << int(c.mode);
        EXPECT_EQ(Cell(List("LVMACAccess"), 0, 2), c.word) << int(c.mode);
        // The rules stay listed whether or not the list shows.
        EXPECT_EQ(List("LVMACAccess")->topLevelItemCount(), 1);
        // The MAC list and its buttons show exactly when the box is ticked, while the Apply button
        // shows in every mode.
        for (const char* name : macControls) {
            EXPECT_EQ(Shown(name), c.ticked) << name << " mode " << int(c.mode);
        }
        EXPECT_TRUE(Shown("BtnMACAccessRuleApply"));
    }
    // No row was ever selected, so Edit must stay disabled after all modes.
    EXPECT_FALSE(Control<QPushButton>("BtnMACAccessRuleEdit")->isEnabled());
}

// Two hosts that may only look. The first differs from AdminIP. The second is a zero host with a
// zero AdminIP, so equal zero addresses still grant no editing. Even after a row is selected, Edit
// must stay disabled.
TEST_F(SectionDisplay, ListButtonsStayDisabledOnAHostThatMayOnlyLook) {
    for (NetworkAddress host : {Address("192.168.2.55"), NetworkAddress{0}}) {
        model.link.HostIP = host;
        model.settings.AdminIP = host == 0 ? 0 : Address("192.168.2.100");
        ShowAllSections(services.CurrentSession());
        for (const char* button :
             {"BtnGamingDeleteAll", "BtnMACAccessDeleteAll", "BtnParentalControlDeleteAll"}) {
            EXPECT_FALSE(Control<QPushButton>(button)->isEnabled()) << button;
        }
        List("LVGaming")->topLevelItem(0)->setSelected(true);
        EXPECT_FALSE(Control<QPushButton>("BtnGamingEdit")->isEnabled());
        List("LVGaming")->clearSelection();
    }
}

// Only CharOn ticks the box and shows the rule controls; CharOff and a zero byte both hide them.
// The rule stays listed in every case.
TEST_F(SectionDisplay, ParentalSwitchShowsOrHidesTheRuleControls) {
    const char* parentalControls[] = {"LabelParentalControl",
                                      "ListViewAccessList",
                                      "BtnParentalControlSettingsAdd",
                                      "BtnParentalControlDelete",
                                      "BtnParentalControlSettingsEdit",
                                      "BtnParentalControlDeleteAll",
                                      "BtnParentalControlSettingsRestore"};
    for (char flag : {CharOn, CharOff, char(0)}) {
        model.settings.ParentalControl = flag;
        services.CurrentSession().Changed(Section::ParentalControl);
        const bool on = flag == CharOn;
        EXPECT_EQ(Control<QCheckBox>("CBParentalControl")->isChecked(), on);
        for (const char* name : parentalControls) {
            EXPECT_EQ(Shown(name), on) << name;
        }
        EXPECT_EQ(List("ListViewAccessList")->topLevelItemCount(), 1);
    }
    model.settings.ParentalControl = CharOn;
    services.CurrentSession().Changed(Section::ParentalControl);
    // Once the rules are shown, delete-all is enabled, but Delete still needs a selected row.
    EXPECT_TRUE(Control<QPushButton>("BtnParentalControlDeleteAll")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("BtnParentalControlDelete")->isEnabled());
}

TEST_F(SectionDisplay, WirelessKeysDefaultKeyRekeyAndPassphraseFormat) {
    struct Case {
        std::uint8_t defaultKey;
        int keyNo;
    };
    // A default key of 1 selects index 0 and 4 selects index 3, while 0 and 5 both fall back to
    // index 0.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{4, 3}, Case{5, 0}}) {
        model.settings.WEPDefaultKey = c.defaultKey;
        services.CurrentSession().Changed(Section::Wireless);
        EXPECT_EQ(Control<QComboBox>("CBKeyNo")->currentIndex(), c.keyNo) << int(c.defaultKey);
    }
    EXPECT_EQ(Control<QLineEdit>("EditKey2")->text(), "ABCDEF0123");
    EXPECT_EQ(Control<QLineEdit>("EditWPARekey")->text(), "60");

    auto* rekey = Control<QLineEdit>("EditWPARekey");
    // Setting the text by hand and then storing a rekey of 0 shows that a zero rekey leaves the
    // field's current text in place.
    rekey->setText("15");
    model.settings.WPA_Rekey = 0;
    services.CurrentSession().Changed(Section::Wireless);
    EXPECT_EQ(rekey->text(), "15");

    struct Passphrase {
        std::string text;
        int format;
    };
    // Length alone picks the format. 64 characters give index 1 even when they are all 'z', which
    // is not a hex digit, and 63 characters or fewer give index 0.
    const Passphrase passphrases[] = {
        {std::string(64, 'a'), 1}, {std::string(64, 'z'), 1}, {std::string(63, 'a'), 0}, {"short", 0}};
    for (const auto& p : passphrases) {
        model.settings.WPA_PSK = p.text;
        services.CurrentSession().Changed(Section::Wireless);
        EXPECT_EQ(Control<QComboBox>("CBWPAKeyFormat")->currentIndex(), p.format) << p.text;
    }
}

TEST_F(SectionDisplay, WirelessSecurityChoosesTheGroupAndTheRouterPanelWord) {
    struct Case {
        std::uint8_t security;
        bool securityTicked, wep, wpa;
        int policy;
        const char* panelWord;
        int wpaEncryption;
    };
    // A policy of -2 marks a case where the policy index is not checked. The WPA encryption index
    // is 0 for TKIP and 1 for AES; the other cases expect 1.
    const Case cases[] = {
        {SecurityWEP, true, true, false, 0, "<Enabled>", 1},
        {SecurityWPATKIP, true, false, true, 1, "WPA_TKIP", 0},
        {SecurityWPAAES, true, false, true, 1, "WPA_AES", 1},
        {SecurityDisabled, false, false, false, -2, "<Disabled>", 1},
    };
    for (const auto& c : cases) {
        model.settings.WirelessSecurity = c.security;
        services.CurrentSession().Changed(Section::Wireless);
        EXPECT_EQ(Control<QCheckBox>("CBEnableWirelessSecurity")->isChecked(), c.securityTicked);
        EXPECT_EQ(Shown("GBWEPSetting"), c.wep) << int(c.security);
        EXPECT_EQ(Shown("GBWPASetting"), c.wpa) << int(c.security);
        EXPECT_EQ(Control<QCheckBox>("CBEnableWEP")->isChecked(), c.wep);
        EXPECT_EQ(Shown("CBEncryptionPolicy"), c.securityTicked);
        if (c.policy >= 0) {
            EXPECT_EQ(Control<QComboBox>("CBEncryptionPolicy")->currentIndex(), c.policy);
        }
        EXPECT_EQ(Control<QLabel>("LblRTWEPValue")->text(), c.panelWord);
        EXPECT_EQ(Control<QComboBox>("CBWPAEncryption")->currentIndex(), c.wpaEncryption);
    }
    // An unknown security value leaves the security controls as they were.
    model.settings.WirelessSecurity = 0;
    services.CurrentSession().Changed(Section::Wireless);
    EXPECT_FALSE(Control<QCheckBox>("CBEnableWirelessSecurity")->isChecked());
    EXPECT_EQ(Control<QLabel>("LblRTWEPValue")->text(), "<Disabled>");
}

TEST_F(SectionDisplay, WEPMethodSelectsKeyFormatAndLengthList) {
    struct Case {
        std::uint8_t method;
        int format;
        const char* shownList;
        const char* hiddenList;
        int length;
    };
    // The method value doubles as the method combo index. ASCII methods select key format 1 and
    // show the ASCII length list, hex methods select format 0 and show the hex list. The shorter
    // key length is index 0.
    const Case cases[] = {{WEPAscii5, 1, "CBKeyLengthASCII", "CBKeyLengthHex", 0},
                          {WEPAscii13, 1, "CBKeyLengthASCII", "CBKeyLengthHex", 1},
                          {WEPHex10, 0, "CBKeyLengthHex", "CBKeyLengthASCII", 0},
                          {WEPHex26, 0, "CBKeyLengthHex", "CBKeyLengthASCII", 1}};
    for (const auto& c : cases) {
        model.settings.WEPEncryptionMethod = c.method;
        services.CurrentSession().Changed(Section::Wireless);
        EXPECT_EQ(Control<QComboBox>("CBEncryptionMethod")->currentIndex(), c.method);
        EXPECT_EQ(Control<QComboBox>("CBKeyFormat")->currentIndex(), c.format);
        EXPECT_TRUE(Shown(c.shownList)) << int(c.method);
        EXPECT_FALSE(Shown(c.hiddenList)) << int(c.method);
        EXPECT_EQ(Control<QComboBox>(c.shownList)->currentIndex(), c.length);
    }
    // No method (255): the format controls keep what they showed.
    model.settings.WEPEncryptionMethod = WEPMethodNone;
    services.CurrentSession().Changed(Section::Wireless);
    // Index -1 means no method is selected, while the format 0 and visible hex list checked next
    // are what the WEPHex26 case left.
    EXPECT_EQ(Control<QComboBox>("CBEncryptionMethod")->currentIndex(), -1);
    EXPECT_EQ(Control<QComboBox>("CBKeyFormat")->currentIndex(), 0);
    EXPECT_TRUE(Shown("CBKeyLengthHex"));
}

TEST_F(SectionDisplay, WirelessSwitchAndChannel) {
    struct Case {
        std::uint8_t wireless, channel, mode;
        bool enabled;
        int channelIndex, modeIndex;
    };
    // Channel n selects index n - 1 (6 gives 5, 13 gives 12), while 0 and 14 leave no channel
    // selected. Mode 0 expects index 1, the value the GOnly case before it set.
    const Case cases[] = {{OnFlag, 6, MixedBG, true, 5, 0},
                          {OffFlag, 13, GOnly, false, 12, 1},
                          {OnFlag, 0, 0, true, -1, 1},
                          {OnFlag, 14, MixedBG, true, -1, 0}};
    for (const auto& c : cases) {
        model.settings.Wireless = c.wireless;
        model.settings.ChannelNo = c.channel;
        model.settings.d11g_mode = c.mode;
        services.CurrentSession().Changed(Section::Wireless);
        // Turning wireless off disables these controls but does not hide them.
        for (const char* name : {"EditSSID", "CBChannelNo", "LblSSID", "LblChannelNo"}) {
            EXPECT_EQ(Control<QWidget>(name)->isEnabled(), c.enabled) << name;
        }
        EXPECT_EQ(Control<QComboBox>("CBChannelNo")->currentIndex(), c.channelIndex);
        EXPECT_EQ(Control<QComboBox>("CBNetworkMode")->currentIndex(), c.modeIndex);
    }
    EXPECT_EQ(Control<QLineEdit>("EditSSID")->text(), "HomeNet");
    EXPECT_EQ(Control<QLabel>("LblRTDeviceNameValue")->text(), "HomeNet");
}

TEST_F(SectionDisplay, RemoteAccessOnOffAndCleared) {
    const char* addressControls[] = {
        "LblRemoteIP", "EditRemoteIP0", "EditRemoteIP1", "EditRemoteIP2",   "EditRemoteIP3",
        "LblIPDot1",   "LblIPDot2",     "LblIPDot3",     "LblRemotePortNo", "EditRemoteAccessPort"};
    // Only OnFlag ticks remote access and shows the address controls, with 0 treated like OffFlag.
    // The address and port texts stay filled while hidden.
    for (std::uint8_t access : {std::uint8_t(OnFlag), std::uint8_t(OffFlag), std::uint8_t(0)}) {
        model.settings.RemoteAccess = access;
        services.CurrentSession().Changed(Section::RemoteAccess);
        const bool on = access == OnFlag;
        EXPECT_EQ(Control<QCheckBox>("CBAllowRemote")->isChecked(), on) << int(access);
        for (const char* name : addressControls) {
            EXPECT_EQ(Shown(name), on) << name;
        }
    }
    EXPECT_EQ(Control<QLineEdit>("EditRemoteIP0")->text(), "10");
    EXPECT_EQ(Control<QLineEdit>("EditRemoteIP3")->text(), "1");
    EXPECT_EQ(Control<QLineEdit>("EditRemoteAccessPort")->text(), "8080");
    EXPECT_TRUE(Control<QCheckBox>("CBAllowRemotePing")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("CBEnableUPnP")->isChecked());
    // UPnP is ticked from the sample yet never shown.
    EXPECT_FALSE(Shown("CBEnableUPnP"));
}

TEST_F(SectionDisplay, RouterPanelByOperationModeAndConnectionType) {
    struct Case {
        std::uint8_t mode, connection;
        AddressOctets wan;
        const char* wanText;
        const char* connectionText;
        const char* modeText;
    };
    // A WAN address with first octet 0 shows "<NotActive>" even in gateway mode. Any mode other
    // than GatewayMode reads as AP mode, with no WAN address and no connection type.
    const Case cases[] = {
        {GatewayMode, ConnectionDHCP, {80, 12, 1, 7}, "80.12.1.7", "DHCP", "<GatewayMode>"},
        {GatewayMode, ConnectionStaticIP, {0, 12, 1, 7}, "<NotActive>", "<StaticIP>", "<GatewayMode>"},
        {GatewayMode, ConnectionPPPoE, {80, 12, 1, 7}, "80.12.1.7", "PPPoE", "<GatewayMode>"},
        // Values out of range leave the label as the case before set it.
        {GatewayMode, 9, {80, 12, 1, 7}, "80.12.1.7", "PPPoE", "<GatewayMode>"},
        {AccessPointMode, ConnectionDHCP, {80, 12, 1, 7}, "<NotActive>", "<NotSet>", "<APMode>"},
        {7, ConnectionDHCP, {80, 12, 1, 8}, "<NotActive>", "<NotSet>", "<APMode>"},
    };
    for (const auto& c : cases) {
        model.settings.OperationMode = c.mode;
        model.settings.ConnectionType = c.connection;
        model.settings.WanIP = c.wan;
        services.CurrentSession().Changed(Section::RouterStatus);
        EXPECT_EQ(Control<QLabel>("LblRTWanIPValue")->text(), c.wanText) << int(c.mode);
        EXPECT_EQ(Control<QLabel>("LblRTConnectionTypeValue")->text(), c.connectionText) << int(c.mode);
        EXPECT_EQ(Control<QLabel>("LblRTOperationModeValue")->text(), c.modeText);
    }
    EXPECT_EQ(Control<QLabel>("LblRTLanIPValue")->text(), "192.168.2.1");
    EXPECT_EQ(Control<QLabel>("LblRTNetmaskValue")->text(), "255.255.255.0");
    EXPECT_EQ(Control<QLabel>("LblGatewayValue")->text(), "80.12.1.1");
    // The expected MAC is the router's Internet-side address, not a LAN one.
    EXPECT_EQ(Control<QLabel>("LblRTMACValue")->text(), "00:0c:41:aa:bb:cd") << "the Internet port's address";
    EXPECT_EQ(Control<QLabel>("LblRTWEPValue")->text(), "<Enabled>");
    EXPECT_EQ(Control<QLabel>("LblFirmwareVersion")->text(), "1.0.2.4 (07/12/2006)");
    // A zeroed gateway shows "<NotActive>", and the security word on the router panel follows
    // WirelessSecurity.
    model.settings.WanGateway = {};
    model.settings.WirelessSecurity = SecurityDisabled;
    services.CurrentSession().Changed(Section::RouterStatus);
    EXPECT_EQ(Control<QLabel>("LblGatewayValue")->text(), "<NotActive>");
    EXPECT_EQ(Control<QLabel>("LblRTWEPValue")->text(), "<Disabled>");
}

// The router is the single top item, expanded, with one child per client in slot order. Media
// value 5 is not wired, so the printer shows the wireless image like the laptop.
TEST_F(SectionDisplay, NetworkTreeListsClientsUnderTheRouter) {
    model.clients[2] = {
        FixedText<36>("printer"), {192, 168, 2, 102}, FixedText<20>("00:11:22:33:44:77"), 5, '1'};
    services.CurrentSession().Changed(Section::NetworkTree);
    auto* tree = Control<QTreeWidget>("TreeViewNetwork");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    auto* router = tree->topLevelItem(0);
    EXPECT_EQ(router->text(0), "Vorp Skylantern 4700");
    ASSERT_EQ(router->childCount(), 3);
    EXPECT_TRUE(router->isExpanded());
    const int images[] = {1, 2, 2}; // anything not wired shows the wireless picture
    const char* names[] = {"desktop", "laptop", "printer"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(router->child(k)->text(0), names[k]);
        EXPECT_EQ(router->child(k)->data(0, TNetworkOverviewPage::ImageIndexRole).toInt(), images[k]);
    }
    // Shown again with fewer clients: the tree is rebuilt, not appended to.
    model.clients[2] = ClientRecord{};
    services.CurrentSession().Changed(Section::NetworkTree);
    EXPECT_EQ(router->childCount(), 2);
}

TEST_F(SectionDisplay, FirmwareUpgradeIsOfferedOnlyOnAWiredHostTheRouterLists) {
    struct Case {
        const char* host;
        bool shown;
    };
    const Case cases[] = {{"192.168.2.100", true}, {"192.168.2.101", false}, {"192.168.2.200", false}};
    auto* button = Control<QPushButton>("BtnFWUpgrade");
    for (const auto& c : cases) {
        // Showing the button before each case makes every case start visible, so a false result
        // means the section itself hid it.
        button->show();
        model.link.HostIP = Address(c.host);
        services.CurrentSession().Changed(Section::NetworkTree);
        EXPECT_EQ(Shown("BtnFWUpgrade"), c.shown) << c.host;
    }
}

// Every control state that a section could touch, by control name.
QMap<QString, QString> ControlStates(const std::vector<QWidget*>& sheets) {
    QMap<QString, QString> states;
    for (auto* sheet : sheets) {
        for (auto* widget : sheet->findChildren<QWidget*>()) {
            if (widget->objectName().isEmpty()) {
                continue;
            }
            QString state = QString("%1 %2 ").arg(widget->isVisibleTo(sheet)).arg(widget->isEnabled());
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                state += label->text();
            } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                state += edit->text();
            } else if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
                state += QString::number(box->isChecked());
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                state += QString::number(combo->currentIndex());
            } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
                for (auto* item : tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) {
                    state += item->text(0) + ";";
                }
            }
            states[widget->objectName()] = state;
        }
    }
    return states;
}

// Each of these reply codes must map to no section. If one did map to a section, the Changed call
// would also alter the snapshot or the model fields the display writes back. That makes a wrong
// mapping fail twice.
TEST_F(SectionDisplay, RepliesWithoutASectionChangeNothing) {
    const auto before = ControlStates(Sheets());
    const RouterModel modelBefore = model;
    for (int code : {0, 13, 18, 19, 42, 117, 255}) {
        const auto section = SectionOfReply(static_cast<ReplyCode>(code));
        EXPECT_FALSE(section) << code;
        if (section)
            services.CurrentSession().Changed(*section);
    }
    EXPECT_EQ(ControlStates(Sheets()), before);
    for (std::size_t k = 0; k < TableSlotCount; ++k) {
        EXPECT_EQ(model.portForwarding[k].RowIndex, modelBefore.portForwarding[k].RowIndex);
        EXPECT_EQ(model.macAccess[k].HostName.view(), modelBefore.macAccess[k].HostName.view());
    }

    // Showing every section must change the snapshot, which proves the comparison above could have
    // failed.
    ShowAllSections(services.CurrentSession());
    EXPECT_NE(ControlStates(Sheets()), before); // the snapshot does see what a section shows
}

} // namespace
