/*
 * Builds a main window's settings pages onto seven bare tab-sheet widgets for the page tests,
 * wired to a RouterModel and a marked MessageCatalogue through FakePageServices. The fixture
 * constructor sizes and names the sheets and sets the model's host and administrator addresses
 * before MainPages is constructed on them. Helpers find any page's control by name across all
 * sheets, tell whether it would show, and read tree list cells. Free functions give catalogue
 * texts that mark their origin, fill the model with a sample gateway, and announce every section
 * changed in profile-load order.
 */
#pragma once

// A main window's settings pages built on bare tab sheets, with their own model and texts, for
// the page tests. The catalogue words are marked so a test can tell them from fixed words.

#include "access/MACAccessPage.h"
#include "access/ParentalPage.h"
#include "admin/AdministrationPage.h"
#include "admin/AdvancedSettingsPage.h"
#include "app/MainPages.h"
#include "link/SettingsModel.h"
#include "pages/GamingPage.h"
#include "pages/NetworkOverviewPage.h"
#include "pages/RemoteAccessPage.h"
#include "pages/WirelessPage.h"
#include "text/MessageCatalogue.h"
#include "ui/support/FakePageServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>
#include <string>

// Wraps each word in angle brackets, so a test can tell a catalogue text from a fixed word. Slots
// not set here keep their default value.
inline MessageCatalogue MarkedTexts() {
    MessageCatalogue texts;
    texts.MSGUntitled = "<Untitled>";
    texts.MSGEnabled = "<Enabled>";
    texts.MSGDisabled = "<Disabled>";
    texts.MSGAllowed = "<Allowed>";
    texts.MSGDenied = "<Denied>";
    texts.MSGNone = "<None>";
    texts.MSGPermanent = "<Permanent>";
    texts.StaticIP = "<StaticIP>";
    texts.NotSet = "<NotSet>";
    texts.GatewayMode = "<GatewayMode>";
    texts.APMode = "<APMode>";
    texts.NotActive = "<NotActive>";
    return texts;
}

// Every catalogue text reads as its own key, so a test can tell which message was shown.
inline MessageCatalogue KeyTexts() {
    MessageCatalogue texts;
    for (const auto& slot : MessageCatalogue::Slots())
        texts.*(slot.text) = QString::fromLatin1(slot.key.data(), static_cast<int>(slot.key.size()));
    return texts;
}

// Parses dotted IPv4 text with inet_pton and returns s_addr, which is in network byte order. Text
// that fails to parse leaves the zero-initialized address.
inline NetworkAddress Address(const char* dotted) {
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}

class MainPagesTest : public ::testing::Test {
protected:
    // The size every sheet is given before pages are built on it.
    static constexpr int PageWidth = 593;
    static constexpr int PageHeight = 377;

    MainPagesTest() {
        for (auto& sheet : sheets_) {
            sheet = std::make_unique<QWidget>();
            sheet->resize(PageWidth, PageHeight);
        }
        // Indices 0 to 6 match the order in which the sheets are passed to MainPages::Sheets
        // below.
        sheets_[0]->setObjectName("TabSheetNetworkOverview");
        sheets_[1]->setObjectName("TabSheetLAN");
        sheets_[2]->setObjectName("TabSheetNetworkAccessControl");
        sheets_[3]->setObjectName("TabSheetGaming");
        sheets_[4]->setObjectName("TabSheetRemoteAccess");
        sheets_[5]->setObjectName("TabSheetAdministration");
        sheets_[6]->setObjectName("TabSheetDocumentation");
        // This host holds the administrator role unless a test says otherwise.
        model.link.HostIP = Address("192.168.2.100");
        model.settings.AdminIP = model.link.HostIP;
        pages = std::make_unique<MainPages>(
            MainPages::Sheets{sheets_[0].get(), sheets_[1].get(), sheets_[2].get(), sheets_[3].get(),
                              sheets_[4].get(), sheets_[5].get(), sheets_[6].get()},
            services);
    }

    // Indexes the std::array directly, so index must be from 0 to 6.
    QWidget* Sheet(int index) const { return sheets_[static_cast<std::size_t>(index)].get(); }
    std::vector<QWidget*> Sheets() const {
        std::vector<QWidget*> all;
        for (const auto& sheet : sheets_) {
            all.push_back(sheet.get());
        }
        return all;
    }

    // A control of any page by its name; fails the test when it is missing.
    template <typename W> W* Control(const char* name) const {
        // Searches sheets in index order, recursively through each sheet's children, and returns
        // the first match. A name found on two sheets resolves to the lower-numbered sheet.
        for (const auto& sheet : sheets_) {
            if (auto* widget = sheet->findChild<W*>(QString::fromLatin1(name))) {
                return widget;
            }
        }
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }

    // Whether the control would show when its tab sheet is shown.
    bool Shown(const char* name) const {
        auto* widget = Control<QWidget>(name);
        // A missing control counts as not shown, and Control has already recorded the failure.
        return widget && widget->isVisibleTo(widget->window());
    }

    // A missing row yields the marker <no row>, so a comparison fails with a readable value
    // instead of dereferencing null.
    static QString Cell(const QTreeWidget* list, int row, int column) {
        const auto* item = list->topLevelItem(row);
        return item ? item->text(column) : QString("<no row>");
    }

    // Declared before services, which is constructed from model and texts, so both are initialized
    // first.
    RouterModel model;
    MessageCatalogue texts = MarkedTexts();
    FakePageServices services{model, texts};

private:
    std::array<std::unique_ptr<QWidget>, 7> sheets_;

protected:
    // Declared after sheets_, so it is destroyed before the sheets it was built on.
    std::unique_ptr<MainPages> pages;
};

// Model content used by several tests: a gateway with clients and one rule of each kind.
inline void FillSample(RouterModel& model) {
    auto& s = model.settings;
    s.SSID = "HomeNet";
    s.LanIP = {192, 168, 2, 1};
    s.LanNetmask = {255, 255, 255, 0};
    s.WanIP = {80, 12, 1, 7};
    s.WanGateway = {80, 12, 1, 1};
    s.WirelessSecurity = SecurityWEP;
    s.LanMAC = "00:0C:41:AA:BB:CC";
    s.WanMAC = "00:0c:41:aa:bb:cd";
    s.ConnectionType = ConnectionDHCP;
    s.OperationMode = GatewayMode;
    s.d11g_mode = MixedBG;
    s.ChannelNo = 6;
    s.Wireless = OnFlag;
    s.WEPEncryptionMethod = WEPHex10;
    s.WEPDefaultKey = 2;
    s.WEPKey1 = "0123456789";
    s.WEPKey2 = "ABCDEF0123";
    s.WPA_PSK = "passphrase";
    s.WPA_Rekey = 60;
    s.MACAccessControl = MACDenyOn;
    s.RemoteAccess = OnFlag;
    s.RemoteIP = {10, 0, 0, 1};
    s.RemotePort = 8080;
    s.RemotePing = OffFlag;
    s.UPnP = OnFlag;
    s.DMZ = CharOn;
    s.DMZAddr = "50";
    s.ParentalControl = CharOn;
    s.FirmwareVersion = "1.0.2.4 (07/12/2006)";

    // Two clients on the LAN, one wired and one wireless. ClientCount below is set to match.
    model.clients[0] = {
        FixedText<36>("desktop"), {192, 168, 2, 100}, FixedText<20>("00:11:22:33:44:55"), MediaWired, '1'};
    model.clients[1] = {
        FixedText<36>("laptop"), {192, 168, 2, 101}, FixedText<20>("00:11:22:33:44:66"), MediaWireless, '1'};
    model.link.ClientCount = 2;

    // Every forwarding slot is cleared, marked free and given no row before slot 0 is filled, so
    // exactly one rule is in use.
    model.portForwarding.fill(PortForwardingRule{});
    for (auto& rule : model.portForwarding) {
        rule.State = RuleFree;
        rule.RowIndex = NoRow;
    }
    model.portForwarding[0] = {FixedText<32>("Web"),
                               FixedText<16>("192.168.2.100"),
                               FixedText<5>("TCP"),
                               FixedText<20>("80-80"),
                               FixedText<20>("8080-8090"),
                               RuleOn,
                               NoRow};

    // Same reset for MAC rules, leaving only slot 0 on, with the laptop's MAC.
    for (auto& rule : model.macAccess) {
        rule = MACAccessRule{};
        rule.State = RuleFree;
        rule.RowIndex = NoRow;
    }
    model.macAccess[0].MAC = "00:11:22:33:44:66";
    model.macAccess[0].State = RuleOn;

    // Parental rules get a default value and only RowIndex reset; State is not set here.
    for (auto& rule : model.parental) {
        rule = ParentalRule{};
        rule.RowIndex = NoRow;
    }
    // The one parental rule targets the desktop client's address, with start hour 8 AM and end
    // 5:30 PM.
    auto& parental = model.parental[0];
    parental.IP = {192, 168, 2, 100};
    parental.InternetAccess = '1';
    parental.StartHour = 8;
    parental.StartPeriod = "AM";
    parental.EndHour = 5;
    parental.EndMinute = 30;
    parental.EndPeriod = "PM";
    parental.WebAccess = '0';
    parental.URL = "www.example.com";
}

// The sections in the order a profile load shows them.
inline void ShowAllSections(Session& session) {
    // Each section is announced exactly once through Session::Changed.
    for (Section section :
         {Section::RouterStatus, Section::Wireless, Section::ParentalControl, Section::MACAccess,
          Section::PortForwarding, Section::RemoteAccess, Section::NetworkTree}) {
        session.Changed(section);
    }
}
