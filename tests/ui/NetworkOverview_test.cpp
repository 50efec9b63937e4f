// The My Network Overview page: the router and host panels a node fills, reached by the mouse and
// the arrow keys, and the tree's pictures and captions.
#include "MainPagesFixture.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

#include <functional>
#include <vector>

namespace {

class NetworkOverview : public MainPagesTest {
protected:
    // Bracketed marker texts make it visible which text a label took.
    NetworkOverview() {
        texts.Wired = "<Wired>";
        texts.Wireless = "<Wireless>";
        texts.IPAccessDenied = "<IPAccessDenied>";
        texts.MACAccessDenied = "<MACAccessDenied>";
        // The sample's reservations are cleared, so only cases that call reserve mark an address
        // "(Reserved)".
        FillSample(model);
        for (auto& entry : model.reserved) {
            entry = ReservedAddress{};
        }
        ShowAllSections(services.CurrentSession());
        // The sheet is shown so the tree lays out its items, which the mouse presses and
        // isVisibleTo checks rely on.
        Sheet(0)->show();
    }

    QTreeWidget* Tree() const { return Control<QTreeWidget>("TreeViewNetwork"); }
    // Client nodes are the children of the single top-level router node, so client 0 is the first
    // child.
    QTreeWidgetItem* Node(int client) const { return Tree()->topLevelItem(0)->child(client); }
    QString Text(const char* label) const { return Control<QLabel>(label)->text(); }

    // Press and release go to the viewport at the centre of the item's visual rectangle, as a real
    // click would.
    void Press(QTreeWidgetItem* node) const {
        QTest::mousePress(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(node).center());
        QTest::mouseRelease(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(node).center());
    }

    // The texts of the host panel for the first client node, pressed with the mouse.
    std::vector<QString> HostPanel(int client = 0) {
        // Selects the node with the mouse, then returns the six host labels in the order the case
        // tables list them.
        Press(Node(client));
        return {Text("LblHostNameValue"),
                Text("LblHostIPValue"),
                Text("LblHostMediaTypeValue"),
                Text("LblHostInternetAccessValue"),
                Text("LblHostParentalControlValue"),
                Text("LblHostServiceValue")};
    }
};

TEST_F(NetworkOverview, RouterNodeShowsTheRouterInItsOwnWords) {
    model.settings.WanMAC = "00:0c:41:aa:bb:cd";
    struct Case {
        std::uint8_t security;
        const char* shown;
    };
    // Order matters: 9 is no known security value, and the label keeps the text of the case before
    // it, "<Disabled>".
    for (const Case& c : std::vector<Case>{{SecurityWEP, "WEP"},
                                           {SecurityWPATKIP, "WPA TKIP"},
                                           {SecurityWPAAES, "WPA AES"},
                                           {SecurityDisabled, "<Disabled>"},
                                           {9, "<Disabled>"}}) { // unknown: the label keeps its text
        model.settings.WirelessSecurity = c.security;
        // The panel is read from the model at press time, so each change before a press shows up
        // without rebuilding the tree.
        Press(Tree()->topLevelItem(0));
        EXPECT_EQ(Text("LblRTWEPValue"), c.shown) << int(c.security);
    }
    EXPECT_EQ(Text("LblRTMACValue"), "00:0c:41:aa:bb:cd") << "the Internet port's address";
    EXPECT_EQ(Text("LblRTDeviceNameValue"), "HomeNet");
    EXPECT_EQ(Text("LblRTConnectionTypeValue"), "DHCP");
    EXPECT_EQ(Text("LblRTOperationModeValue"), "<GatewayMode>");
    EXPECT_FALSE(Control<QLabel>("LblInternetAccessValue")->isVisibleTo(Sheet(0)));
    EXPECT_TRUE(Control<QGroupBox>("GBRouterInfo")->isVisibleTo(Sheet(0)));
    EXPECT_FALSE(Control<QGroupBox>("GBHostInfo")->isVisibleTo(Sheet(0)));

    // An unset gateway is written as it is, and an unset netmask leaves the label.
    model.settings.WanGateway = {};
    model.settings.LanNetmask = {};
    Press(Tree()->topLevelItem(0));
    EXPECT_EQ(Text("LblGatewayValue"), "0.0.0.0");
    EXPECT_EQ(Text("LblRTNetmaskValue"), "255.255.255.0");
}

TEST_F(NetworkOverview, HostPanelTable) {
    // Slot 0 reserves another MAC. Slot 1 reserves the desktop's MAC and address, with inUse
    // deciding whether it counts.
    const auto reserve = [](RouterModel& m, std::uint8_t inUse) {
        m.reserved[0] = {FixedText<18>("00:11:22:33:44:99"), FixedText<16>("192.168.2.150"), 1};
        m.reserved[1] = {FixedText<18>("00:11:22:33:44:55"), FixedText<16>("192.168.2.100"), inUse};
    };
    // Frees the first parental, MAC and port-forwarding slots, which hold the sample's rules for
    // the desktop.
    const auto noRules = [](RouterModel& m) {
        m.parental[0].IP = {};
        m.macAccess[0].State = RuleFree;
        m.portForwarding[0].State = RuleFree;
    };
    struct Case {
        const char* name;
        std::function<void(RouterModel&)> change;
        std::vector<QString> panel; // name, address, media, Internet access, parental, ports
    };
    const std::vector<Case> cases{
        {"sample: parental deny, ports of the one rule",
         [](RouterModel&) {},
         {"desktop", "192.168.2.100", "<Wired>", "<IPAccessDenied>", "<Enabled>", "8080-8090"}},
        {"reserved",
         [&](RouterModel& m) { reserve(m, 1); },
         {"desktop", "192.168.2.100 (Reserved)", "<Wired>", "<IPAccessDenied>", "<Enabled>", "8080-8090"}},
        {"a freed reservation does not mark it",
         [&](RouterModel& m) { reserve(m, 0); },
         {"desktop", "192.168.2.100", "<Wired>", "<IPAccessDenied>", "<Enabled>", "8080-8090"}},
        {"parental rule that allows",
         [](RouterModel& m) { m.parental[0].InternetAccess = '0'; },
         {"desktop", "192.168.2.100", "<Wired>", "<Allowed>", "<Enabled>", "8080-8090"}},
        {"MAC deny beats parental deny",
         [](RouterModel& m) {
             // A deny rule for the desktop's MAC in slot 1 shows "<MACAccessDenied>" over the
             // parental rule's IP denial.
             m.macAccess[1] = {{}, FixedText<18>("00:11:22:33:44:55"), MACRuleDeny, RuleOn, 1};
         },
         {"desktop", "192.168.2.100", "<Wired>", "<MACAccessDenied>", "<Enabled>", "8080-8090"}},
        {"MAC rule while MAC access control is off",
         [](RouterModel& m) {
             m.macAccess[1] = {{}, FixedText<18>("00:11:22:33:44:55"), MACRuleDeny, RuleOn, 1};
             // With MAC access control kept off, the same rule counts for nothing and the parental
             // denial shows again.
             m.settings.MACAccessControl = MACDenyKeptOff;
         },
         {"desktop", "192.168.2.100", "<Wired>", "<IPAccessDenied>", "<Enabled>", "8080-8090"}},
        {"MAC rule in grant mode",
         [](RouterModel& m) {
             m.macAccess[1] = {{}, FixedText<18>("00:11:22:33:44:55"), MACRuleGrant, RuleOn, 1};
             // In grant mode a grant rule does not deny, so the IP denial still shows.
             m.settings.MACAccessControl = MACGrantOn;
         },
         {"desktop", "192.168.2.100", "<Wired>", "<IPAccessDenied>", "<Enabled>", "8080-8090"}},
        {"two forwarding rules: the first slot's ports",
         [](RouterModel& m) {
             // Slot 0 is copied to slot 3 with "21-21" and slot 0 freed, then slot 3 is copied to
             // slot 5 with "22-22". The panel shows the ports of slot 3, the first slot in use.
             m.portForwarding[3] = m.portForwarding[0];
             m.portForwarding[3].OutgoingPorts = "21-21";
             m.portForwarding[0].State = RuleFree;
             m.portForwarding[5] = m.portForwarding[3];
             m.portForwarding[5].OutgoingPorts = "22-22";
         },
         {"desktop", "192.168.2.100", "<Wired>", "<IPAccessDenied>", "<Enabled>", "21-21"}},
        {"nothing in use: freed rules keep their texts but count for nothing",
         [&](RouterModel& m) {
             noRules(m);
             // The MAC text is written into the freed slot to show that a free slot is not matched
             // even when its text fits.
             m.macAccess[0].MAC = "00:11:22:33:44:55";
         },
         {"desktop", "192.168.2.100", "<Wired>", "<Allowed>", "<Disabled>", "<None>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is saved and restored around each case, so every case starts from the sample.
        RouterModel saved = model;
        c.change(model);
        EXPECT_EQ(HostPanel(), c.panel);
        EXPECT_TRUE(Control<QGroupBox>("GBHostInfo")->isVisibleTo(Sheet(0)));
        EXPECT_FALSE(Control<QGroupBox>("GBRouterInfo")->isVisibleTo(Sheet(0)));
        model = saved;
    }
    // The wireless laptop: its own MAC deny rule in the sample.
    EXPECT_EQ(HostPanel(1), (std::vector<QString>{"laptop", "192.168.2.101", "<Wireless>",
                                                  "<MACAccessDenied>", "<Disabled>", "<None>"}));
    // Read after HostPanel(1), so it is the laptop's MAC.
    EXPECT_EQ(Text("LblHostMACValue"), "00:11:22:33:44:66");
}

TEST_F(NetworkOverview, ANodeShowsItsOwnRecordWhereverItLies) {
    // Slot 1 is emptied and the printer put in slot 3. After the rebuild, the empty record gets no
    // node, leaving two children.
    model.clients[1] = ClientRecord{}; // an empty record between two clients
    model.clients[3] = {
        FixedText<36>("printer"), {192, 168, 2, 103}, FixedText<20>("00:11:22:33:44:77"), MediaWireless, '1'};
    // The tree is rebuilt only when this section is reported changed.
    services.CurrentSession().Changed(Section::NetworkTree);
    ASSERT_EQ(Tree()->topLevelItem(0)->childCount(), 2);
    // Node 1 is the printer in slot 3, so the panel follows the node's own record, not its
    // position.
    EXPECT_EQ(HostPanel(1)[0], "printer");
    EXPECT_EQ(Text("LblHostIPValue"), "192.168.2.103");
}

TEST_F(NetworkOverview, EveryHostNodeShowsItsPictureAndTheRouterItsWholeName) {
    // Media value 7 is neither wired nor wireless, and it takes the wireless picture (index 2).
    model.clients[2] = {FixedText<36>("odd"), {192, 168, 2, 102}, FixedText<20>("00:11:22:33:44:77"), 7, '1'};
    services.CurrentSession().Changed(Section::NetworkTree);
    const std::vector<int> images{1, 2, 2}; // wired, wireless, and anything else counts as wireless
    ASSERT_EQ(Tree()->topLevelItem(0)->childCount(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(Node(k)->icon(0).isNull()) << k;
        EXPECT_EQ(Node(k)->data(0, TNetworkOverviewPage::ImageIndexRole).toInt(), images[k]) << k;
        EXPECT_EQ(Node(k)->data(0, TNetworkOverviewPage::SelectedImageIndexRole).toInt(), images[k]) << k;
    }

    // Even in a face too wide for the tree, the router's name is shown whole (the tree scrolls).
    QFont wide = Tree()->font();
    // Doubling the point size pushes the router's name past the viewport. doItemsLayout recomputes
    // item rectangles with the new font.
    wide.setPointSize(wide.pointSize() * 2);
    Tree()->setFont(wide);
    Tree()->doItemsLayout();
    QTreeWidgetItem* router = Tree()->topLevelItem(0);
    const int textWidth = Tree()->fontMetrics().horizontalAdvance(router->text(0));
    ASSERT_GT(textWidth, Tree()->viewport()->width());
    // The item must be at least as wide as the text plus the icon, so the name is neither cut off
    // nor elided.
    EXPECT_GE(Tree()->visualItemRect(router).width(), textWidth + Tree()->iconSize().width());
    EXPECT_EQ(Tree()->textElideMode(), Qt::ElideNone);
}

TEST_F(NetworkOverview, ArrowKeysFillThePanelOfTheSelectedNodeAndOtherKeysNothing) {
    Tree()->setFocus();
    Tree()->setCurrentItem(Node(0));
    // Down moves from desktop to laptop and must fill the host panel with the laptop.
    QTest::keyClick(Tree(), Qt::Key_Down);
    EXPECT_EQ(Tree()->currentItem(), Node(1));
    EXPECT_EQ(Text("LblHostNameValue"), "laptop");

    QTest::keyClick(Tree(), Qt::Key_Up);
    EXPECT_EQ(Text("LblHostNameValue"), "desktop");
    // A second Up from desktop lands on the router node, which shows the router panel.
    QTest::keyClick(Tree(), Qt::Key_Up);
    EXPECT_TRUE(Control<QGroupBox>("GBRouterInfo")->isVisibleTo(Sheet(0)));

    // Clearing the label first shows that neither End nor A fills the panel again.
    Control<QLabel>("LblHostNameValue")->clear();
    Tree()->setCurrentItem(Node(1));
    QTest::keyClick(Tree(), Qt::Key_End);
    QTest::keyClick(Tree(), Qt::Key_A);
    EXPECT_EQ(Text("LblHostNameValue"), "");

    // Nothing selected, or nothing under the pointer: the panels stay.
    Tree()->clearSelection();
    // With no selection, Left must not fill the panel.
    QTest::keyClick(Tree(), Qt::Key_Left);
    EXPECT_EQ(Text("LblHostNameValue"), "");
    // The click is near the bottom-left of the viewport, where no item lies.
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, {5, Tree()->viewport()->height() - 3});
    EXPECT_EQ(Text("LblHostNameValue"), "");
}

} // namespace
