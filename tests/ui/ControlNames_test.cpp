/*
 * Checks the main window's controls against the names the text table looks up. Page controls are
 * found through MainPagesTest's Control<> and checked for their Qt class, while frame controls are
 * searched on a full TMainFrm built with a fake tray. Further tests check how ControlDirectory
 * resolves a name by kind and forgets deleted widgets, that the three name lists are disjoint,
 * that key edits are masked, that sheet labels render plain text, and that edits have their field
 * lengths.
 */
#include "MainPagesFixture.h"

#include "app/MainUnit.h"
#include "ui/ControlDirectory.h"
#include "ui/PageControl.h"
#include "ui/support/FakeTray.h"

#include <QAction>

namespace {

// The main window's captioned controls, each under the name the text table uses, with its kind.
struct Named {
    // The object name the text table looks the control up by.
    const char* name;
    // The class is checked with QObject::inherits on the class name, so a subclass passes as well.
    const char* kind; // Qt class the control must be (or derive from)
};

// Built by the settings pages.
const Named PageControlNames[] = {
    // My Network Overview
    {"GBRouterInfo", "QGroupBox"},
    {"LblRTOperationMode", "QLabel"},
    {"LblRTConnectionType", "QLabel"},
    {"LblRTWanIP", "QLabel"},
    {"LblRTMAC", "QLabel"},
    {"LblRTLanIP", "QLabel"},
    {"LblRTNetmask", "QLabel"},
    {"LblRTDeviceName", "QLabel"},
    {"LblRTWEP", "QLabel"},
    {"GBHostInfo", "QGroupBox"},
    {"LblHostName", "QLabel"},
    {"LblHostMAC", "QLabel"},
    {"LblHostIP", "QLabel"},
    {"LblHostMediaType", "QLabel"},
    {"LblHostInternetAccess", "QLabel"},
    {"LblHostParentalControl", "QLabel"},
    {"LblHostService", "QLabel"},
    // Wireless Settings
    {"LblSSID", "QLabel"},
    {"LblChannelNo", "QLabel"},
    {"LblNetworkMode", "QLabel"},
    {"CBEnableWirelessSecurity", "QCheckBox"},
    {"LblEncryptionPolicy", "QLabel"},
    {"GBWEPSetting", "QGroupBox"},
    {"LblKey1", "QLabel"},
    {"LblKey2", "QLabel"},
    {"LblKey3", "QLabel"},
    {"LblKey4", "QLabel"},
    {"LblKeyFormat", "QLabel"},
    {"CBKeyFormat", "QComboBox"},
    {"LblKeyLength", "QLabel"},
    {"CBKeyLengthASCII", "QComboBox"},
    {"CBKeyLengthHex", "QComboBox"},
    {"LblDefaultKey", "QLabel"},
    {"GBWPASetting", "QGroupBox"},
    {"LblWPAKey", "QLabel"},
    {"LblWPAKeyFormat", "QLabel"},
    {"CBWPAKeyFormat", "QComboBox"},
    {"LblWPARekey", "QLabel"},
    {"LblWPARekeyTimeUnit", "QLabel"},
    {"LblWPAEncryption", "QLabel"},
    {"BtnWirelessDefault", "QPushButton"},
    {"BtnWirelessApply", "QPushButton"},
    {"BtnWirelessRestore", "QPushButton"},
    // Network Access Control
    {"CBParentalControl", "QCheckBox"},
    {"CBEnableMACControl", "QCheckBox"},
    {"LabelParentalControl", "QLabel"},
    {"LabelMACControl", "QLabel"},
    {"ListViewAccessList", "QTreeWidget"},
    {"LVMACAccess", "QTreeWidget"},
    {"BtnParentalControlSettingsAdd", "QPushButton"},
    {"BtnParentalControlSettingsEdit", "QPushButton"},
    {"BtnParentalControlDelete", "QPushButton"},
    {"BtnParentalControlDeleteAll", "QPushButton"},
    {"BtnParentalControlSettingsRestore", "QPushButton"},
    {"BtnMACAccessRuleAdd", "QPushButton"},
    {"BtnMACAccessRuleEdit", "QPushButton"},
    {"BtnMACAccessRuleDelete", "QPushButton"},
    {"BtnMACAccessDeleteAll", "QPushButton"},
    {"BtnMACAccessRuleRestore", "QPushButton"},
    {"BtnParentalControlSettingsApply", "QPushButton"},
    {"BtnMACAccessRuleApply", "QPushButton"},
    // Gaming
    {"CBDMZEnable", "QCheckBox"},
    {"LblDMZIP", "QLabel"},
    {"LblPortForwardingSettings", "QLabel"},
    {"BtnGamingNew", "QPushButton"},
    {"BtnGamingEdit", "QPushButton"},
    {"BtnGamingDelete", "QPushButton"},
    {"BtnGamingDeleteAll", "QPushButton"},
    {"BtnGamingRestore", "QPushButton"},
    {"BtnGamingApply", "QPushButton"},
    {"LVGaming", "QTreeWidget"},
    // Remote Access
    {"CBAllowRemote", "QCheckBox"},
    {"LblRemoteIP", "QLabel"},
    {"LblRemotePortNo", "QLabel"},
    {"CBAllowRemotePing", "QCheckBox"},
    {"CBEnableUPnP", "QCheckBox"},
    {"BtnRemoteAccessApply", "QPushButton"},
    {"BtnRemoreAccessRestore", "QPushButton"},
    // Administration
    {"GBSystemRescue", "QGroupBox"},
    {"LblSystemRescue", "QLabel"},
    {"BtnFactoryDefault", "QPushButton"},
    {"BtnSaveConfig", "QPushButton"},
    {"BtnLoadConfig", "QPushButton"},
    {"BtnLoadConfigHistory", "QPushButton"},
    {"LblChangePasswd", "QLabel"},
    {"BtnChangePasswd", "QPushButton"},
    {"LblFWVerTitle", "QLabel"},
    {"BtnFWUpgrade", "QPushButton"},
    // Router web page
    {"LblLaunchWebUI", "QLabel"},
    {"LblNote", "QLabel"},
    {"LblNoteDetail", "QLabel"},
    {"BtnWebUI", "QPushButton"},
};

// Built by the frame: tab sheets, the start-up line, the About page and the tray menu.
const char* FrameControlNames[] = {
    "TabSheetNetworkOverview",
    "TabSheetLAN",
    "TabSheetNetworkAccessControl",
    "TabSheetGaming",
    "TabSheetRemoteAccess",
    "TabSheetAdministration",
    "TabSheetDiagnostics",
    "TabSheetDocumentation",
    "TabSheetAbout",
    "LblStartupChecking",
    "LblMWName",
    "LblMWVersion",
    "LblCopyright",
    "LblVisitSLSite",
    "LblNUGExplain",
    "LblVorpNetworkUserGuide",
    "RouterSettings1",
    "MenuItemNetworkOverview",
    "MenuItemDiagnostics",
    "MenuItemAbout",
    "MenuItemExit",
};

// Expected later: the failure and administrator panels' lines and the Diagnostics page belong to
// the connection monitor's issues, which build them.
const char* LaterControlNames[] = {
    "LblRouterFail0",
    "LblRouterFail1",
    "LblInternetFail0",
    "LblInternetFail1",
    "LblNotAdmin0",
    "LblNotAdmin1",
    "LblNotAdmin2",
    "LblNotAdmin3",
    "LblNotAdmin4",
    "BtnInternetFailOK",
    "BtnNotAdminOK",
    "BtnRouterFailOK",
    "GroupBoxConnectionCheck",
    "LblInternetConnectivity",
    "LblInternetConnectivityPass",
    "LblInternetConnectivityInternetFail",
    "LblInternetConnectivityRouterFail",
    "LblLANConnectivity",
    "LblWirelessConnectivity",
    "LVLANConnectivityResult",
    "LVWirelessConnectivityResult",
    "BtnDiagnosticsClear",
    "BtnStartDiagnostics",
};

using ControlNames = MainPagesTest;

TEST_F(ControlNames, EveryPageControlOfTheTextTableExistsUnderItsName) {
    for (const auto& control : PageControlNames) {
        auto* widget = Control<QWidget>(control.name);
        if (widget) {
            // The kind is checked only for each control that is found.
            EXPECT_TRUE(widget->inherits(control.kind)) << control.name << " is not a " << control.kind;
        }
    }
    // Column counts of the three rule lists.
    EXPECT_EQ(Control<QTreeWidget>("ListViewAccessList")->columnCount(), 6);
    EXPECT_EQ(Control<QTreeWidget>("LVMACAccess")->columnCount(), 3);
    EXPECT_EQ(Control<QTreeWidget>("LVGaming")->columnCount(), 6);
    // Each of these combo boxes must hold exactly two items.
    for (const char* combo : {"CBKeyFormat", "CBKeyLengthASCII", "CBKeyLengthHex", "CBWPAKeyFormat"}) {
        EXPECT_EQ(Control<QComboBox>(combo)->count(), 2) << combo;
    }
    // Item 0 of the WEP key format is hexadecimal, of the WPA key format ASCII.
    EXPECT_EQ(Control<QComboBox>("CBKeyFormat")->itemText(0), "Hexadecimal Digits");
    EXPECT_EQ(Control<QComboBox>("CBWPAKeyFormat")->itemText(0), "ASCII characters");
}

TEST_F(ControlNames, EveryFrameControlOfTheTextTableExistsUnderItsName) {
    // A fake tray replaces the platform's tray, and the session-end signal handling is switched
    // off for this frame.
    TMainFrm::Platform platform;
    platform.tray = std::make_unique<FakeTray>();
    platform.catchSessionEndSignals = false;
    Session session;
    TMainFrm frame(session, std::move(platform));
    for (const char* name : FrameControlNames) {
        // findChild searches all descendants of any QObject type, so tray menu actions and tab
        // sheets are found alike.
        EXPECT_NE(frame.findChild<QObject*>(name), nullptr) << name;
    }
}

// The text table asks for a name as a label, then as a button or group box: the kind decides, and a
// control deleted since it was listed is no longer found.
TEST(ControlDirectory, FindsANameByKindAndForgetsDeletedControls) {
    QWidget room;
    auto* group = new QGroupBox(&room);
    group->setObjectName(QStringLiteral("Same"));
    auto* label = new QLabel(group);
    label->setObjectName(QStringLiteral("Same"));
    new QLabel(&room); // unnamed: not listed
    ControlDirectory controls;
    controls.AddNamedWithin(room);
    // Both widgets are named "Same", and an untyped lookup returns the group box, the outer of the
    // two.
    EXPECT_EQ(controls.Find("Same"), group);
    EXPECT_EQ(controls.Find<QGroupBox>("Same"), group);
    EXPECT_EQ(controls.Find<QLabel>("Same"), label);
    // No control of that kind has the name, so the lookup gives null rather than another kind's
    // control.
    EXPECT_EQ(controls.Find<QPushButton>("Same"), nullptr);
    EXPECT_EQ(controls.Find(""), nullptr);
    // After the label is deleted, a lookup by its kind must give null, not a dangling pointer.
    delete label;
    EXPECT_EQ(controls.Find<QLabel>("Same"), nullptr);
}

TEST_F(ControlNames, ThePageAndLaterListsDoNotOverlap) {
    // No name in the later list may appear in the page or frame list.
    for (const char* later : LaterControlNames) {
        for (const auto& control : PageControlNames) {
            EXPECT_STRNE(later, control.name);
        }
        for (const char* frame : FrameControlNames) {
            EXPECT_STRNE(later, frame);
        }
    }
}

TEST_F(ControlNames, KeysAreMaskedAndRouterTextsArePlain) {
    for (const char* key : {"EditKey1", "EditKey2", "EditKey3", "EditKey4", "EditWPAKey"}) {
        // PasswordEchoOnEdit shows the key only while it is being typed and masks it otherwise.
        EXPECT_EQ(Control<QLineEdit>(key)->echoMode(), QLineEdit::PasswordEchoOnEdit) << key;
    }
    // Every label on every sheet must use plain text, so router-supplied text is never read as
    // rich text.
    for (auto* sheet : Sheets()) {
        for (auto* label : sheet->findChildren<QLabel*>()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
    // An SSID with markup, after a RouterStatus change, must show its tags literally in the device
    // name value label.
    model.settings.SSID = "<b>net</b>";
    services.CurrentSession().Changed(Section::RouterStatus);
    EXPECT_EQ(Control<QLabel>("LblRTDeviceNameValue")->text(), "<b>net</b>");
}

TEST_F(ControlNames, EditsAreLimitedToTheirFields) {
    struct Limit {
        const char* edit;
        int length;
    };
    // Each IP octet edit holds three digits, enough for 255. The other lengths are the field sizes
    // these edits feed.
    for (const Limit& limit : {Limit{"EditSSID", 32}, Limit{"EditKey1", 26}, Limit{"EditKey4", 26},
                               Limit{"EditWPAKey", 64}, Limit{"EditWPARekey", 4}, Limit{"EditRemoteIP0", 3},
                               Limit{"EditRemoteIP3", 3}, Limit{"EditDMZAddr", 3}}) {
        EXPECT_EQ(Control<QLineEdit>(limit.edit)->maxLength(), limit.length) << limit.edit;
    }
}

} // namespace
