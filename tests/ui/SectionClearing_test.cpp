/*
 * Exercises the five Clear methods of the main pages object against a model filled with sample
 * replies and shown in every section. Each test gets a fresh fixture, runs the clears and then
 * checks both the model's tables and settings and the named widgets: rules freed, lists cut to one
 * placeholder row, boxes unticked, dependent controls hidden and labels blank. Reservations and
 * the firmware version must survive the clears. A refill after clearing must show the new replies
 * again.
 */
#include "MainPagesFixture.h"

namespace {

// Fixture that fills the shared model with sample data and shows every section for the current
// session before each test, so every clear starts from populated widgets.
class SectionClearing : public MainPagesTest {
protected:
    SectionClearing() {
        FillSample(model);
        ShowAllSections(services.CurrentSession());
    }

    // In the order the check chain runs them.
    void ClearAll() {
        pages->ClearRouterStatus();
        pages->ClearWirelessSettings();
        pages->ClearAccessControl();
        pages->ClearPortForwarding();
        pages->ClearRemoteAccess();
    }
};

TEST_F(SectionClearing, EveryRuleIsFreeAndEachListKeepsOnlyAPlaceholderRow) {
    ClearAll();
    // Every one of the TableSlotCount slots in all three rule tables must be reset: free state, no
    // linked row and an emptied text field. A parental rule marks its empty address by a zero
    // first IP character.
    for (std::size_t k = 0; k < TableSlotCount; ++k) {
        EXPECT_EQ(model.portForwarding[k].State, RuleFree);
        EXPECT_EQ(model.portForwarding[k].RowIndex, NoRow);
        EXPECT_TRUE(model.portForwarding[k].IP.empty());
        EXPECT_EQ(model.macAccess[k].State, RuleFree);
        EXPECT_EQ(model.macAccess[k].RowIndex, NoRow);
        EXPECT_TRUE(model.macAccess[k].MAC.empty());
        EXPECT_EQ(model.parental[k].IP[0], 0);
        EXPECT_EQ(model.parental[k].RowIndex, NoRow);
        EXPECT_TRUE(model.parental[k].URL.empty());
    }
    // Each list keeps a single row whose first cell is "*" and whose second is empty, rather than
    // being left with no rows.
    for (const char* name : {"LVGaming", "LVMACAccess", "ListViewAccessList"}) {
        auto* list = Control<QTreeWidget>(name);
        ASSERT_EQ(list->topLevelItemCount(), 1) << name;
        EXPECT_EQ(Cell(list, 0, 0), "*");
        EXPECT_EQ(Cell(list, 0, 1), "");
    }
    // The access lists hide until a reply lists them again; the gaming list has nothing that
    // would show it again, so it stays in view.
    EXPECT_FALSE(Shown("LVMACAccess"));
    EXPECT_FALSE(Shown("ListViewAccessList"));
    EXPECT_TRUE(Shown("LVGaming"));
}

TEST_F(SectionClearing, AccessControlIsSwitchedOffAndItsControlsHidden) {
    ClearAll();
    // The model flags and the matching check boxes below must both read off.
    EXPECT_EQ(model.settings.MACAccessControl, 0);
    EXPECT_TRUE(model.settings.MACList.empty());
    EXPECT_EQ(model.settings.ParentalControl, 0);
    EXPECT_FALSE(Control<QCheckBox>("CBEnableMACControl")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("CBParentalControl")->isChecked());
    // The rule-type combo ends with no selection, index -1.
    EXPECT_EQ(Control<QComboBox>("CBMACRuleType1")->currentIndex(), -1);
    for (const char* name : {"LabelMACControl", "LVMACAccess", "BtnMACAccessRuleEdit", "BtnMACAccessRuleAdd",
                             "BtnMACAccessRuleDelete", "BtnMACAccessDeleteAll", "BtnMACAccessRuleRestore",
                             "LabelParentalControl", "ListViewAccessList", "BtnParentalControlSettingsAdd",
                             "BtnParentalControlDelete", "BtnParentalControlSettingsEdit",
                             "BtnParentalControlDeleteAll", "BtnParentalControlSettingsRestore"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
    // The enabling box and the two apply buttons stay visible while everything they govern is
    // hidden.
    EXPECT_TRUE(Shown("CBEnableMACControl"));
    EXPECT_TRUE(Shown("BtnMACAccessRuleApply"));
    EXPECT_TRUE(Shown("BtnParentalControlSettingsApply"));
}

TEST_F(SectionClearing, TheTreeKeepsOnlyTheRouterAndThePanelsEmpty) {
    auto* tree = Control<QTreeWidget>("TreeViewNetwork");
    // A client node under the router is selected first, so the check below also covers a selection
    // that pointed at a removed child.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    ClearAll();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    // The router's root node survives with its text unchanged.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Vorp Skylantern 4700");
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    for (const char* name :
         {"LblRTOperationModeValue", "LblRTConnectionTypeValue", "LblRTWanIPValue", "LblRTMACValue",
          "LblRTLanIPValue", "LblRTNetmaskValue", "LblRTDeviceNameValue", "LblRTWEPValue", "LblGatewayValue",
          "LblHostNameValue", "LblHostMACValue", "LblHostIPValue", "LblHostMediaTypeValue",
          "LblHostInternetAccessValue", "LblHostParentalControlValue", "LblHostServiceValue"}) {
        EXPECT_EQ(Control<QLabel>(name)->text(), "") << name;
    }
    // Every client slot is blanked, not only the ones the sample filled.
    for (const auto& client : model.clients) {
        EXPECT_EQ(client.IP[0], 0);
        EXPECT_TRUE(client.HostName.empty());
        EXPECT_EQ(client.Media, 0);
        EXPECT_EQ(client.Present, 0);
    }
    EXPECT_EQ(model.link.ClientCount, 0) << "the count goes with the table";
    EXPECT_EQ(model.settings.OperationMode, 0);
    EXPECT_EQ(model.settings.LanIP[0], 0);
    EXPECT_TRUE(model.settings.LanMAC.empty());
}

TEST_F(SectionClearing, ReservationsAndTheFirmwareVersionSurvive) {
    // Reservation slot 0 is set directly in the model, marked in use, to show that the clears
    // leave reservations alone.
    model.reserved[0] = {FixedText<18>("00:11:22:33:44:55"), FixedText<16>("192.168.2.100"), 1};
    ClearAll();
    EXPECT_EQ(model.reserved[0].IP.view(), "192.168.2.100");
    EXPECT_EQ(model.reserved[0].InUse, 1);
    // The firmware label and the model field both keep the text the sample put there.
    EXPECT_EQ(Control<QLabel>("LblFirmwareVersion")->text(), "1.0.2.4 (07/12/2006)");
    EXPECT_EQ(model.settings.FirmwareVersion.view(), "1.0.2.4 (07/12/2006)");
}

TEST_F(SectionClearing, RemoteAccessBecomesNeitherOnNorOff) {
    ClearAll();
    const auto& s = model.settings;
    // Zero is a third value, distinct from both OnFlag and OffFlag, so after clearing the setting
    // reads as neither on nor off.
    EXPECT_EQ(s.RemoteAccess, 0);
    EXPECT_NE(s.RemoteAccess, OnFlag);
    EXPECT_NE(s.RemoteAccess, OffFlag);
    EXPECT_EQ(s.RemoteIP[0], 0);
    EXPECT_EQ(s.RemotePort, 0);
    EXPECT_EQ(s.RemotePing, 0);
    EXPECT_EQ(s.UPnP, 0);
    for (const char* box : {"CBAllowRemote", "CBAllowRemotePing", "CBEnableUPnP"}) {
        EXPECT_FALSE(Control<QCheckBox>(box)->isChecked()) << box;
    }
    // The four address parts and the port field are emptied and hidden, and their labels and dot
    // separators are hidden too.
    for (const char* name :
         {"EditRemoteIP0", "EditRemoteIP1", "EditRemoteIP2", "EditRemoteIP3", "EditRemoteAccessPort"}) {
        EXPECT_EQ(Control<QLineEdit>(name)->text(), "") << name;
        EXPECT_FALSE(Shown(name)) << name;
    }
    for (const char* name : {"LblRemoteIP", "LblIPDot1", "LblIPDot2", "LblIPDot3", "LblRemotePortNo"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
}

TEST_F(SectionClearing, PortForwardingDMZIsSwitchedOffAndItsFieldsHidden) {
    ClearAll();
    // The DMZ flag, its address text, its box and its edit field are all reset, and the DMZ
    // address labels and field are hidden.
    EXPECT_TRUE(model.settings.PortForwarding.empty());
    EXPECT_EQ(model.settings.DMZ, 0);
    EXPECT_TRUE(model.settings.DMZAddr.empty());
    EXPECT_FALSE(Control<QCheckBox>("CBDMZEnable")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("EditDMZAddr")->text(), "");
    for (const char* name : {"LblDMZIP", "LblDMZIPPrefix", "EditDMZAddr"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
}

TEST_F(SectionClearing, WirelessClearDisablesTheRadioFieldsOnlyWhenTheBoxWasTicked) {
    // Widgets whose enabled state follows the wireless enable box.
    const char* radioFields[] = {"EditSSID", "CBChannelNo", "LblSSID", "LblChannelNo"};
    // The sample leaves the box ticked and the fields enabled, which the first half of this test
    // relies on.
    ASSERT_TRUE(Control<QCheckBox>("CBEnableWirelessNetworking")->isChecked());
    ASSERT_TRUE(Control<QWidget>("EditSSID")->isEnabled());
    // Only the wireless clear runs here; unticking the box disables the radio fields.
    pages->ClearWirelessSettings();
    for (const char* name : radioFields) {
        EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
    }

    // Already unticked: clearing runs no handler, so the fields keep their state.
    for (const char* name : radioFields) {
        // The fields are re-enabled by hand, so any disabling done by the second clear would show.
        Control<QWidget>(name)->setEnabled(true);
    }
    pages->ClearWirelessSettings();
    for (const char* name : radioFields) {
        EXPECT_TRUE(Control<QWidget>(name)->isEnabled()) << name;
    }
}

TEST_F(SectionClearing, WirelessFieldsAndListsAreEmptied) {
    ClearAll();
    const auto& s = model.settings;
    EXPECT_EQ(s.Wireless, 0);
    EXPECT_TRUE(s.SSID.empty());
    EXPECT_EQ(s.ChannelNo, 0);
    EXPECT_EQ(s.WirelessSecurity, 0);
    EXPECT_TRUE(s.WPA_PSK.empty());
    EXPECT_EQ(s.WPA_Rekey, 0);
    EXPECT_TRUE(s.WEPKey1.empty());
    EXPECT_EQ(s.WEPDefaultKey, 0);
    for (const char* name :
         {"EditSSID", "EditKey1", "EditKey2", "EditKey3", "EditKey4", "EditWPAKey", "EditWPARekey"}) {
        EXPECT_EQ(Control<QLineEdit>(name)->text(), "") << name;
    }
    // These combos end with no selection.
    for (const char* name : {"CBChannelNo", "CBNetworkMode", "CBEncryptionMethod"}) {
        EXPECT_EQ(Control<QComboBox>(name)->currentIndex(), -1) << name;
    }
    // These combos instead reset to their first entry, index 0.
    for (const char* name : {"CBKeyNo", "CBWPAKeyFormat", "CBWPAEncryption"}) {
        EXPECT_EQ(Control<QComboBox>(name)->currentIndex(), 0) << name;
    }
    EXPECT_FALSE(Control<QCheckBox>("CBEnableWEP")->isChecked());
    // Both security group boxes are hidden after the clear.
    EXPECT_FALSE(Shown("GBWEPSetting"));
    EXPECT_FALSE(Shown("GBWPASetting"));
}

TEST_F(SectionClearing, ARefillAfterAClearShowsTheNewReplies) {
    ClearAll();
    // Refilling the same model and showing every section again on the cleared pages.
    FillSample(model);
    ShowAllSections(services.CurrentSession());
    EXPECT_EQ(Control<QTreeWidget>("LVGaming")->topLevelItemCount(), 1);
    // The gaming list holds the sample's one rule and no longer the placeholder row.
    EXPECT_EQ(Cell(Control<QTreeWidget>("LVGaming"), 0, 0), "Web");
    EXPECT_TRUE(Shown("LVMACAccess"));
    EXPECT_TRUE(Shown("ListViewAccessList"));
    // The router node has its two sample clients back.
    EXPECT_EQ(Control<QTreeWidget>("TreeViewNetwork")->topLevelItem(0)->childCount(), 2);
}

} // namespace
