/*
 * Holds the main window's text table as one ordered list of rows. Each row pairs a catalogue key
 * with where its text goes: the window title, a named control's caption, a tab, a tray menu item,
 * a list column, a combo item, the version label, or a MessageCatalogue member. Small builders
 * fill each kind of row. BuildRows lists every row in reading order, and MainWindowTextRows builds
 * that list once and hands out the same copy. MainWindowTextKeys and MainWindowCaptionKey only
 * walk that list: the first collects the distinct keys, and the second finds the key that captions
 * a given control.
 */
#include "text/MainWindowTextTable.h"

#include <algorithm>

namespace {

using M = MessageCatalogue;

// Title rows carry no control name, and their index stays 0 and their message member null through
// the row's member defaults.
MainTextRow Title(std::string_view key) {
    return {key, MainTextTarget::WindowTitle, {}};
}
// The control is named by objectName. One key may serve several controls, as "_BtnOKCaption"
// serves three OK buttons, and each such row reads the key again.
MainTextRow Caption(std::string_view key, std::string_view control) {
    return {key, MainTextTarget::Caption, control};
}
// The name given is the tab sheet's, and the row is not a Caption row, so MainWindowCaptionKey
// never returns these keys.
MainTextRow Tab(std::string_view key, std::string_view sheet) {
    return {key, MainTextTarget::TabCaption, sheet};
}
// Tray menu items are matched by name, and like tab rows they are invisible to
// MainWindowCaptionKey.
MainTextRow Menu(std::string_view key, std::string_view item) {
    return {key, MainTextTarget::MenuCaption, item};
}
// The column is a zero-based position in the named report list. For example,
// Column("_LVMACAccessColumn2", "LVMACAccess", 2) titles that list's third column.
MainTextRow Column(std::string_view key, std::string_view list, int column) {
    return {key, MainTextTarget::ColumnCaption, list, column};
}
// The combo is emptied before item 0 is written, so each combo's index 0 row has to come before
// its other items or they would be wiped; CBKeyFormat's rows run 0 then 1.
MainTextRow Item(std::string_view key, std::string_view combo, int item) {
    return {key, MainTextTarget::ComboItem, combo, item};
}
// This is kept apart from Caption because the label gets the text, one blank and the program
// version. As a result, MainWindowCaptionKey("LblMWVersion") finds no row.
MainTextRow Version(std::string_view key, std::string_view label) {
    return {key, MainTextTarget::VersionLabel, label};
}
// The key is looked up from the catalogue's slot list rather than typed here, so it always matches
// the key the catalogue pairs with that member. The control stays empty and the index stays 0.
MainTextRow Message(QString M::*slot) {
    return {M::KeyOf(slot), MainTextTarget::Message, {}, 0, slot};
}
// This row only keeps its text and shows nothing itself. It has to stay directly before the
// JoinHead row that consumes it.
MainTextRow JoinTail(std::string_view key) {
    return {key, MainTextTarget::JoinTail, {}};
}
// Writes the slot's text directly followed by the kept tail, with nothing between. For
// &M::LblInternetFail0Caption, the member ends up holding both Internet failure panel lines as one
// text.
MainTextRow JoinHead(QString M::*slot) {
    return {M::KeyOf(slot), MainTextTarget::JoinHead, {}, 0, slot};
}

// Returns the rows by value in reading order. Every string_view points at a string literal, either
// here or among the catalogue's keys, and literals last for the whole program, so the views
// outlive this vector. Each Message and JoinHead row calls MessageCatalogue::KeyOf, which builds
// the slot list on its first use.
std::vector<MainTextRow> BuildRows() {
    // Keys repeat across rows. Shared button texts, the two diagnostics lists' columns and the two
    // join rows all read keys that other rows read too.
    return {
        // Frame: title, tray tip, start-up, failure and not-administrator panels, tabs.
        Title("_MainFrmCaption"),
        Message(&M::TrayIconCaption),
        Caption("_LblStartupCheckingCaption", "LblStartupChecking"),
        Caption("_LblRouterFail0Caption", "LblRouterFail0"),
        Caption("_LblRouterFail1Caption", "LblRouterFail1"),
        Caption("_LblInternetFail0Caption", "LblInternetFail0"),
        Caption("_LblInternetFail1Caption", "LblInternetFail1"),
        Caption("_LblNotAdmin0Caption", "LblNotAdmin0"),
        Caption("_LblNotAdmin1Caption", "LblNotAdmin1"),
        Caption("_LblNotAdmin2Caption", "LblNotAdmin2"),
        Caption("_LblNotAdmin3Caption", "LblNotAdmin3"),
        Caption("_LblNotAdmin4Caption", "LblNotAdmin4"),
        Caption("_BtnOKCaption", "BtnInternetFailOK"),
        Caption("_BtnOKCaption", "BtnNotAdminOK"),
        Caption("_BtnOKCaption", "BtnRouterFailOK"),
        Tab("_TabSheetNetworkOverviewCaption", "TabSheetNetworkOverview"),
        Tab("_TabSheetLANCpation", "TabSheetLAN"),
        Tab("_TabSheetNetworkAccessControlCaption", "TabSheetNetworkAccessControl"),
        Tab("_TabSheetGamingCaption", "TabSheetGaming"),
        Tab("_TabSheetRemoteAccessCpation", "TabSheetRemoteAccess"),
        Tab("_TabSheetAdministrationCaption", "TabSheetAdministration"),
        Tab("_TabSheetDiagnosticsCaption", "TabSheetDiagnostics"),
        Tab("_TabSheetDocumentationCaption", "TabSheetDocumentation"),
        Tab("_TabSheetAboutCaption", "TabSheetAbout"),

        // My Network Overview: the name labels of the router and host groups.
        Caption("_GBRouterInfoCaption", "GBRouterInfo"),
        Caption("_LblRTOperationModeCaption", "LblRTOperationMode"),
        Caption("_LblRTConnectionTypeCaption", "LblRTConnectionType"),
        Caption("_LblRTWanIPCaption", "LblRTWanIP"),
        Caption("_LblRTMACCaption", "LblRTMAC"),
        Caption("_LblRTLanIPCaption", "LblRTLanIP"),
        Caption("_LblRTNetmaskCaption", "LblRTNetmask"),
        Caption("_LblRTDeviceNameCaption", "LblRTDeviceName"),
        Caption("_LblRTWEPCaption", "LblRTWEP"),
        Caption("_GBHostInfoCaption", "GBHostInfo"),
        Caption("_LblHostNameCaption", "LblHostName"),
        Caption("_LblHostMACCaption", "LblHostMAC"),
        Caption("_LblHostIPCaption", "LblHostIP"),
        Caption("_LblHostMediaTypeCaption", "LblHostMediaType"),
        Caption("_LblHostInternetAccessCaption", "LblHostInternetAccess"),
        Caption("_LblHostParentalControlCaption", "LblHostParentalControl"),
        Caption("_LblHostServiceCaption", "LblHostService"),

        // Wireless Settings. Item N of each key list keeps the meaning the page gives index N:
        // WEP lists hexadecimal first, WPA lists ASCII first.
        Caption("_LblSSIDCaption", "LblSSID"),
        Caption("_LblChannelNoCaption", "LblChannelNo"),
        Caption("_LblNetworkModeCaption", "LblNetworkMode"),
        Caption("_CBEnableWirelessSecurityCaption", "CBEnableWirelessSecurity"),
        Caption("_LblEncryptionPolicyCaption", "LblEncryptionPolicy"),
        Caption("_GBWEPSettingCaption", "GBWEPSetting"),
        Caption("_LblKey1Caption", "LblKey1"),
        Caption("_LblKey2Caption", "LblKey2"),
        Caption("_LblKey3Caption", "LblKey3"),
        Caption("_LblKey4Caption", "LblKey4"),
        Caption("_LblKeyFormatCaption", "LblKeyFormat"),
        Item("_CBKeyFormatItemIndex0", "CBKeyFormat", 0),
        Item("_CBKeyFormatItemIndex1", "CBKeyFormat", 1),
        Caption("_LblKeyLengthCaption", "LblKeyLength"),
        Item("_CBKeyLengthASCIIItemIndex0", "CBKeyLengthASCII", 0),
        Item("_CBKeyLengthASCIIItemIndex1", "CBKeyLengthASCII", 1),
        Item("_CBKeyLengthHexItemIndex0", "CBKeyLengthHex", 0),
        Item("_CBKeyLengthHexItemIndex1", "CBKeyLengthHex", 1),
        Caption("_LblDefaultKeyCaption", "LblDefaultKey"),
        Caption("_GBWPASettingCaption", "GBWPASetting"),
        Caption("_LblWPAKeyCaption", "LblWPAKey"),
        Caption("_LblWPAKeyFormatCaption", "LblWPAKeyFormat"),
        Item("_CBWPAKeyFormatItemIndex0", "CBWPAKeyFormat", 0),
        Item("_CBWPAKeyFormatItemIndex1", "CBWPAKeyFormat", 1),
        Caption("_LblWPARekeyCaption", "LblWPARekey"),
        Caption("_LblWPARekeyTimeUnitCaption", "LblWPARekeyTimeUnit"),
        Caption("_LblWPAEncryptionCaption", "LblWPAEncryption"),
        Caption("_BtnWirelessDefaultCaption", "BtnWirelessDefault"),
        Caption("_BtnApplyCaption", "BtnWirelessApply"),
        Caption("_BtnRestoreCaption", "BtnWirelessRestore"),
        Message(&M::MSGWirelessApplyConfirm),
        Message(&M::ErrWEPKey1Empty),

        // Network Access Control.
        Caption("_CBParentalControlCaption", "CBParentalControl"),
        Caption("_CBEnableMACControlCaption", "CBEnableMACControl"),
        Caption("_LabelNACTabParentalControlCaption", "LabelParentalControl"),
        Caption("_LabelNACTabMACControlCaption", "LabelMACControl"),
        Column("_ListViewAccessListColumn0", "ListViewAccessList", 0),
        Column("_ListViewAccessListColumn1", "ListViewAccessList", 1),
        Column("_ListViewAccessListColumn2", "ListViewAccessList", 2),
        Column("_ListViewAccessListColumn3", "ListViewAccessList", 3),
        Column("_ListViewAccessListColumn4", "ListViewAccessList", 4),
        Column("_ListViewAccessListColumn5", "ListViewAccessList", 5),
        Message(&M::ParentalControlFrmAddCaption),
        Message(&M::ParentalControlFrmEditCaption),
        Column("_LVMACAccessColumn0", "LVMACAccess", 0),
        Column("_LVMACAccessColumn1", "LVMACAccess", 1),
        Column("_LVMACAccessColumn2", "LVMACAccess", 2),
        Message(&M::MACAccessControlFrmAddCaption),
        Message(&M::MACAccessControlFrmEditCaption),
        Caption("_BtnAddCaption", "BtnParentalControlSettingsAdd"),
        Caption("_BtnEditCaption", "BtnParentalControlSettingsEdit"),
        Caption("_BtnDeleteCaption", "BtnParentalControlDelete"),
        Caption("_BtnDeleteAllCaption", "BtnParentalControlDeleteAll"),
        Caption("_BtnRestoreCaption", "BtnParentalControlSettingsRestore"),
        Caption("_BtnAddCaption", "BtnMACAccessRuleAdd"),
        Caption("_BtnEditCaption", "BtnMACAccessRuleEdit"),
        Caption("_BtnDeleteCaption", "BtnMACAccessRuleDelete"),
        Caption("_BtnDeleteAllCaption", "BtnMACAccessDeleteAll"),
        Caption("_BtnRestoreCaption", "BtnMACAccessRuleRestore"),
        Caption("_BtnParentalControlSettingsApplyCaption", "BtnParentalControlSettingsApply"),
        Message(&M::MSGParentalControlSettingsApplyConfirm),
        Caption("_BtnMACAccessRuleApplyCaption", "BtnMACAccessRuleApply"),
        Message(&M::MSGMACAccessRuleApplyConfirm),
        Message(&M::Warning),
        Message(&M::Error),
        Message(&M::MSGDeleteConfirm),
        Message(&M::MSGDeleteAllConfirm),

        // Gaming. Columns 0 and 2 share the texts of the rule editor's labels.
        Caption("_CBDMZEnableCaption", "CBDMZEnable"),
        Caption("_LblDMZIPCaption", "LblDMZIP"),
        Caption("_LblPortForwardingSettingsCaption", "LblPortForwardingSettings"),
        Message(&M::GamingEditFrmAddCaption),
        Message(&M::GamingEditFrmEditCaption),
        Message(&M::MSGGamingApplyConfirm),
        Caption("_BtnAddCaption", "BtnGamingNew"),
        Caption("_BtnEditCaption", "BtnGamingEdit"),
        Caption("_BtnDeleteCaption", "BtnGamingDelete"),
        Caption("_BtnDeleteAllCaption", "BtnGamingDeleteAll"),
        Caption("_BtnRestoreCaption", "BtnGamingRestore"),
        Caption("_BtnApplyCaption", "BtnGamingApply"),
        Column("_LblGameDescriptionCaption", "LVGaming", 0),
        Column("_LVGamingColumn1", "LVGaming", 1),
        Column("_LblProtocolTypeCaption", "LVGaming", 2),
        Column("_LVGamingColumn3", "LVGaming", 3),
        Column("_LVGamingColumn4", "LVGaming", 4),
        Column("_LVGamingColumn5", "LVGaming", 5),

        // Remote Access.
        Caption("_CBAllowRemoteCaption", "CBAllowRemote"),
        Caption("_LblRemoteIPCaption", "LblRemoteIP"),
        Caption("_LblRemotePortNoCaption", "LblRemotePortNo"),
        Caption("_CBAllowRemotePingCaption", "CBAllowRemotePing"),
        Caption("_CBEnableUPnPCaption", "CBEnableUPnP"),
        Message(&M::MSGRemoteAccessApplyConfirm),
        Caption("_BtnApplyCaption", "BtnRemoteAccessApply"),
        Caption("_BtnRestoreCaption", "BtnRemoreAccessRestore"),

        // Administration.
        Caption("_GBSystemRescueCaption", "GBSystemRescue"),
        Caption("_LblSystemRescueCaption", "LblSystemRescue"),
        Caption("_BtnFactoryDefaultCaption", "BtnFactoryDefault"),
        Caption("_BtnSaveConfigCaption", "BtnSaveConfig"),
        Caption("_BtnLoadConfigCaption", "BtnLoadConfig"),
        Caption("_BtnLoadConfigHistoryCaption", "BtnLoadConfigHistory"),
        Caption("_LblChangePasswdCaption", "LblChangePasswd"),
        Caption("_BtnChangePasswdCaption", "BtnChangePasswd"),
        Caption("_LblFWVerTitleCaption", "LblFWVerTitle"),
        Caption("_BtnFWUpgradeCaption", "BtnFWUpgrade"),
        Message(&M::MSGResetConfirm),
        Message(&M::MSGConfigApplied),
        Message(&M::MSGResetDone),

        // Diagnostics: both result lists show the same four column titles.
        Caption("_GroupBoxConnectionCheckCaption", "GroupBoxConnectionCheck"),
        Caption("_LblInternetConnectivityCaption", "LblInternetConnectivity"),
        Caption("_LblInternetConnectivityPassCaption", "LblInternetConnectivityPass"),
        Caption("_LblInternetConnectivityInternetFailCaption", "LblInternetConnectivityInternetFail"),
        Caption("_LblInternetConnectivityRouterFailCaption", "LblInternetConnectivityRouterFail"),
        Caption("_LblLANConnectivityCaption", "LblLANConnectivity"),
        Caption("_LblWirelessConnectivityCaption", "LblWirelessConnectivity"),
        Column("_LVConnectivityResultColumn0", "LVLANConnectivityResult", 0),
        Column("_LVConnectivityResultColumn1", "LVLANConnectivityResult", 1),
        Column("_LVConnectivityResultColumn2", "LVLANConnectivityResult", 2),
        Column("_LVConnectivityResultColumn3", "LVLANConnectivityResult", 3),
        Column("_LVConnectivityResultColumn0", "LVWirelessConnectivityResult", 0),
        Column("_LVConnectivityResultColumn1", "LVWirelessConnectivityResult", 1),
        Column("_LVConnectivityResultColumn2", "LVWirelessConnectivityResult", 2),
        Column("_LVConnectivityResultColumn3", "LVWirelessConnectivityResult", 3),
        Caption("_BtnDiagnosticsClearCaption", "BtnDiagnosticsClear"),
        Caption("_BtnStartDiagnosticsCaption", "BtnStartDiagnostics"),

        // The page that opens the router's web page.
        Caption("_LblLaunchWebUICaption", "LblLaunchWebUI"),
        Caption("_LblNoteCaption", "LblNote"),
        Caption("_LblNoteDetailCaption", "LblNoteDetail"),
        Caption("_BtnWebUICaption", "BtnWebUI"),

        // About, then the messages the pages do not read at their own rows.
        Caption("_LblMWNameCaption", "LblMWName"),
        Version("_LblMWVersionCaption", "LblMWVersion"),
        Caption("_LblCopyrightCaption", "LblCopyright"),
        Caption("_LblVisitSLSiteCaption", "LblVisitSLSite"),
        Caption("_LblNUGExplainCaption", "LblNUGExplain"),
        Caption("_LblVorpNetworkUserGuideCaption", "LblVorpNetworkUserGuide"),
        Message(&M::ProgramHasRun),
        Message(&M::ErrExcessRecords),
        Message(&M::ErrInvalidDMZAddr),
        Message(&M::ErrInvalidIPAddr),
        Message(&M::ErrInvalidPortNo),
        Message(&M::ErrInvalidNetworkName),
        Message(&M::ErrInvalidWEPKeyLength0),
        Message(&M::ErrInvalidWEPKeyLength1),
        Message(&M::ErrInvalidWEPKeyLength2),
        Message(&M::ErrInvalidWEPKeyLength3),
        Message(&M::ErrInvalidDefaultWEPKey),
        Message(&M::ErrUndefinedWEPKey),
        Message(&M::ErrInvalidWPAKeyLength0),
        Message(&M::ErrInvalidWPAKeyLength1),
        Message(&M::ErrInvalidWPAKeyLength2),
        Message(&M::ErrInvalidWPARekeyInterval0),
        Message(&M::ErrInvalidWPARekeyInterval1),
        Message(&M::MSGEnabled),
        Message(&M::MSGDisabled),
        Message(&M::ErrInvalidMAC),
        Message(&M::ErrInvalidOperatingType),
        Message(&M::ErrDuplicateMACRecord),
        Message(&M::MSGUntitled),
        Message(&M::MSGGrant),
        Message(&M::MSGDeny),
        Message(&M::ErrInvalidInternetAccessPolicy),
        Message(&M::ErrInvalidInternetAccessInterval),
        Message(&M::ErrDuplicateParentalControlRecord),
        Message(&M::ErrInvalidGameDescription),
        Message(&M::ErrInvalidProtocol),
        Message(&M::ErrInvalidIncomingPortNo),
        Message(&M::ErrInvalidOutgoingPortNo),
        Message(&M::ErrInvalidState),
        Message(&M::ErrListTooLong),
        Message(&M::ErrInvalidURL),
        Message(&M::MSGAllowed),
        Message(&M::MSGDenied),
        Message(&M::MSGNone),
        Message(&M::MSGBoth),
        Message(&M::MSGPermanent),
        Message(&M::ErrRefreshFail),
        // The firmware button's Internet-down box: the failure panel's two lines as one text.
        JoinTail("_LblInternetFail1Caption"),
        JoinHead(&M::LblInternetFail0Caption),

        // Tray menu (the last two keys have no "Caption" ending), then the state words.
        Menu("_RouterSettings1Caption", "RouterSettings1"),
        Menu("_MenuItemNetworkOverviewCaption", "MenuItemNetworkOverview"),
        Menu("_MenuItemDiagnosticsCaption", "MenuItemDiagnostics"),
        Menu("_MenuItemAbout", "MenuItemAbout"),
        Menu("_MenuItemExit", "MenuItemExit"),
        Message(&M::StaticIP),
        Message(&M::NotSet),
        Message(&M::GatewayMode),
        Message(&M::APMode),
        Message(&M::Wired),
        Message(&M::Wireless),
        Message(&M::IPAccessDenied),
        Message(&M::MACAccessDenied),
        Message(&M::NotActive),
        // The profile dialogs' failure messages.
        Message(&M::ErrConfigSaveFail),
        Message(&M::ErrConfigLoadFail),
    };
}

} // namespace

// The table is built on the first call only. A function-local static is initialised once even when
// first calls race, and every later call gets the same vector.
const std::vector<MainTextRow>& MainWindowTextRows() {
    static const std::vector<MainTextRow> rows = BuildRows();
    return rows;
}

// Collects the distinct keys by searching the keys kept so far. This keeps first-read order at a
// cost quadratic in the row count; for example, "_BtnRestoreCaption" is read by five rows but kept
// once, at the Wireless page's position.
std::vector<std::string> MainWindowTextKeys() {
    std::vector<std::string> keys;
    // Rows are visited in table order, so a key's position in the result is that of its earliest
    // row.
    for (const MainTextRow& row : MainWindowTextRows()) {
        if (std::find(keys.begin(), keys.end(), row.key) == keys.end()) {
            // The view is copied into an owned string, so callers keep their keys independently of
            // the table.
            keys.emplace_back(row.key);
        }
    }
    return keys;
}

// Only Caption rows count. Tab, menu, column, combo and version rows are skipped even when their
// control name matches.
std::string_view MainWindowCaptionKey(std::string_view control) {
    for (const MainTextRow& row : MainWindowTextRows()) {
        // The first matching row wins. For example, "BtnNotAdminOK" gives "_BtnOKCaption", the
        // same key two other OK buttons use.
        if (row.target == MainTextTarget::Caption && row.control == control) {
            // The returned view points into the table's literals, so it stays valid after the
            // call.
            return row.key;
        }
    }
    // An empty view means no Caption row names this control, which includes names found only in
    // other kinds of row, such as "TabSheetLAN".
    return {};
}
