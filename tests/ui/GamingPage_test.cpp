// The Gaming page and its port forwarding editor: the rule list (Add, Edit, Delete, Delete All,
// Restore, Apply), the editor's checks in order, what it stores, and the reservations they keep.
#include "MainPagesFixture.h"

#include "link/ListCodecs.h"
#include "link/Protocol.h"
#include "link/RuleRows.h"
#include "pages/GameingEditUnit.h"
#include "ui/ClickableLabel.h"
#include "ui/ImageButtonPair.h"
#include "ui/support/ScriptedDialogs.h"

#include <QApplication>
#include <QTest>

namespace {

// The fields of a rule as typed into the editor.
struct Typed {
    // The defaults form a rule that passes every editor check, so each case below changes only the
    // fields it tests.
    QString description = "Web server";
    std::array<QString, 4> ip{"192", "168", "2", "101"};
    // Index into the protocol combo: the tests below show index 0 stored and sent as TCP and index
    // 2 as Both; -1 leaves no item chosen, which the editor refuses.
    int protocol = 0;
    // An empty incoming end is stored as a one-port range, so "80" with no end becomes "80-80".
    QString inStart = "80", inEnd = "";
    QString outStart = "8080", outEnd = "8090";
    // Index into the state combo: 0 shows as _MSGEnabled and 1 as _MSGDisabled in the list; -1
    // leaves no state chosen.
    int state = 0;
};

// Fixture over the main pages with the Gaming page's editor attached; the tests count on the
// sample holding one rule in row 0 and a reservable laptop at .101.
class GamingPage : public MainPagesTest {
protected:
    // The editor is built after the sample model and sections exist and only then handed to the
    // page, so every Add or Edit below shows this one editor.
    GamingPage() {
        texts = KeyTexts();
        FillSample(model);
        ShowAllSections(services.CurrentSession());
        editor = std::make_unique<TGamingEditFrm>(nullptr, services);
        gaming().SetEditor(editor.get());
    }

    TGamingPage& gaming() { return pages->Gaming(); }

    // Writes every field, including a -1 combo index, which clears the combo's selection rather
    // than keeping the last choice.
    static void Type(TGamingEditFrm& e, const Typed& t) {
        e.EditGameEditDescription->setText(t.description);
        QLineEdit* octets[] = {e.EditGamingIP0, e.EditGamingIP1, e.EditGamingIP2, e.EditGamingIP3};
        for (std::size_t i = 0; i < 4; ++i)
            octets[i]->setText(t.ip[i]);
        e.CBGameEditProtocol->setCurrentIndex(t.protocol);
        e.EditGameEditIncomingPortStart->setText(t.inStart);
        e.EditGameEditIncomingPortEnd->setText(t.inEnd);
        e.EditGameEditOutgoingPortStart->setText(t.outStart);
        e.EditGameEditOutgoingPortEnd->setText(t.outEnd);
        e.CBGamingActive->setCurrentIndex(t.state);
    }

    // The next modal show of the editor: shown and active (so focus moves), typed into, then OK.
    void OnNextEdit(std::function<void(TGamingEditFrm&)> type) {
        // Stands in for the modal loop: the editor must be shown and active, or the focus it moves
        // on a failed check would not register with focusWidget.
        dialogs.onShowModal = [this, type](QDialog& form) {
            auto& e = static_cast<TGamingEditFrm&>(form);
            e.show();
            QApplication::setActiveWindow(&e);
            if (type)
                type(e);
            // OK runs the editor's checks; on a failure a box is recorded and the editor is not
            // accepted, so result() stays rejected.
            e.BtnGameEditApply->click();
            // Read before hiding, since hiding the editor would take the focus away from the
            // widget the failed check chose.
            focused = QApplication::focusWidget();
            e.hide();
            // The page receives this as the modal's result and stores the rule only when the
            // editor accepted.
            return e.result();
        };
    }

    // Adds a rule through the page's Add and the editor.
    void AddRule(const Typed& t) {
        // The lambda copies the typed fields, so they outlive this call when the page later shows
        // the editor.
        OnNextEdit([t](TGamingEditFrm& e) { Type(e, t); });
        gaming().BtnGamingNewClick();
    }

    void Select(int row) { gaming().LVGaming->topLevelItem(row)->setSelected(true); }

    // The six columns are description, IP, protocol, incoming, outgoing and state, as the
    // expectations below read them.
    QStringList Row(int row) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << Cell(gaming().LVGaming, row, c);
        return cells;
    }

    // The texts of every recorded message box, oldest first.
    QStringList Boxes() const {
        QStringList shown;
        for (const auto& box : dialogs.boxes)
            shown << box.text;
        return shown;
    }

    // Sums the InUse flags, so it counts reservations in use however many slots the table has.
    int ReservedInUse() const {
        int count = 0;
        for (const auto& entry : model.reserved)
            count += entry.InUse;
        return count;
    }

    // Records message boxes and modal shows, and plays back queued answers to confirmations.
    ScriptedDialogs dialogs;
    std::unique_ptr<TGamingEditFrm> editor;
    // Set by OnNextEdit to the widget holding the focus after OK.
    QWidget* focused = nullptr;
};

// ---- the editor ----

TEST_F(GamingPage, EditorChecksRunInOrderAndTheFirstFailureTakesTheFocus) {
    struct Case {
        const char* name;
        std::function<void(Typed&)> change;
        QString message; // empty: stored
        const char* focus;
    };
    // The cases follow the editor's order of checks; a case with two faults shows that the earlier
    // check wins and alone takes the focus, e.g. an empty last octet is reported before a missing
    // protocol.
    const std::vector<Case> cases{
        {"empty description", [](Typed& t) { t.description.clear(); }, "_ErrInvalidGameDescription",
         "EditGameEditDescription"},
        {"':' in the description", [](Typed& t) { t.description = "a:b"; }, "_ErrInvalidGameDescription",
         "EditGameEditDescription"},
        {"',' in the description", [](Typed& t) { t.description = "a,b"; }, "_ErrInvalidGameDescription",
         "EditGameEditDescription"},
        {"description beyond Latin-1", [](Typed& t) { t.description = QString::fromUtf8("Caf\xE2\x82\xAC"); },
         "_ErrInvalidGameDescription", "EditGameEditDescription"},
        {"first octet 0",
         [](Typed& t) {
             // Only the first octet refuses 0; the middle octets accept it (see the last cases).
             t.ip = {"0", "1", "1", "1"};
         },
         "_ErrInvalidIPAddr", "EditGamingIP0"},
        {"second octet 256",
         [](Typed& t) {
             t.ip = {"192", "256", "2", "5"};
         },
         "_ErrInvalidIPAddr", "EditGamingIP1"},
        {"last octet 256",
         [](Typed& t) {
             t.ip = {"192", "168", "2", "256"};
         },
         "_ErrInvalidIPAddr", "EditGamingIP3"},
        {"last octet empty, protocol missing too",
         [](Typed& t) {
             // IP and protocol both fail; only the IP message is expected.
             t.ip[3] = "";
             t.protocol = -1;
         },
         "_ErrInvalidIPAddr", "EditGamingIP3"},
        {"no protocol, no state",
         [](Typed& t) {
             // Protocol is checked before state, so only its message appears.
             t.protocol = -1;
             t.state = -1;
         },
         "_ErrInvalidProtocol", "CBGameEditProtocol"},
        {"incoming empty", [](Typed& t) { t.inStart = t.inEnd = ""; }, "_ErrInvalidIncomingPortNo",
         "EditGameEditIncomingPortStart"},
        {"incoming 0 and 0", [](Typed& t) { t.inStart = t.inEnd = "0"; }, "_ErrInvalidIncomingPortNo",
         "EditGameEditIncomingPortStart"},
        {"incoming 90 to 80", [](Typed& t) { t.inStart = "90", t.inEnd = "80"; }, "_ErrInvalidIncomingPortNo",
         "EditGameEditIncomingPortStart"},
        {"incoming 65536", [](Typed& t) { t.inStart = "65536"; }, "_ErrInvalidIncomingPortNo",
         "EditGameEditIncomingPortStart"},
        {"outgoing empty, no state",
         [](Typed& t) {
             // Outgoing ports are checked before state.
             t.outStart = t.outEnd = "";
             t.state = -1;
         },
         "_ErrInvalidOutgoingPortNo", "EditGameEditOutgoingPortStart"},
        {"no state", [](Typed& t) { t.state = -1; }, "_ErrInvalidState", "CBGamingActive"},
        {"middle octets 0 pass",
         [](Typed& t) {
             // Zeros in the middle octets pass, and "7x" is read as its leading number 7.
             t.ip = {"192", "0", "0", "5"};
         },
         "", nullptr},
        {"7x passes as 7", [](Typed& t) { t.ip[3] = "7x"; }, "", nullptr},
    };
    // Each case starts from the same sections, an empty box list and a snapshot of the rules, so
    // one case's outcome cannot leak into the next.
    for (const auto& c : cases) {
        ShowAllSections(services.CurrentSession());
        dialogs.boxes.clear();
        const auto rules = model.portForwarding;
        Typed typed;
        c.change(typed);
        AddRule(typed);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(Boxes().isEmpty()) << c.name << ": " << Boxes().join("|").toStdString();
            // A stored case adds exactly one rule in use; the list is then put back so later cases
            // cannot fill the table.
            EXPECT_EQ(CountInUse(model.portForwarding), CountInUse(rules) + 1) << c.name;
            model.portForwarding = rules;
            continue;
        }
        EXPECT_EQ(Boxes(), QStringList{c.message}) << c.name;
        // The focus expectation is looked up by object name among the editor's children.
        EXPECT_EQ(focused, editor->findChild<QWidget*>(c.focus)) << c.name;
        EXPECT_EQ(model.portForwarding, rules) << c.name << ": nothing stored";
    }
}

// Typed text is read leniently: "101x" is stored as 101, " 80" as 80, and the blank in the
// description is held as \x01 while the row shows it as a blank.
TEST_F(GamingPage, ANewRuleIsStoredAsReadWithItsRowAndReservation) {
    Typed typed;
    typed.description = "Web server";
    typed.ip = {"192", "168", "2", "101x"};
    typed.protocol = 2;
    typed.inStart = " 80";
    AddRule(typed);
    ASSERT_EQ(gaming().LVGaming->topLevelItemCount(), 2);
    // Table slots and list rows are separate numberings, so the new row 1 is mapped to its slot
    // before reading it.
    const auto slot = SlotOfRow(model.portForwarding, 1);
    ASSERT_TRUE(slot);
    const PortForwardingRule& rule = model.portForwarding[*slot];
    EXPECT_EQ(rule.Description, "Web\x01server");
    EXPECT_EQ(rule.IP, "192.168.2.101");
    EXPECT_EQ(rule.Protocol, "Both");
    // A lone start port is stored as the range "80-80", yet the row below shows just "80".
    EXPECT_EQ(rule.IncomingPorts, "80-80");
    EXPECT_EQ(rule.OutgoingPorts, "8080-8090");
    EXPECT_EQ(rule.State, RuleOn);
    EXPECT_EQ(Row(1),
              (QStringList{"Web server", "192.168.2.101", "_MSGBoth", "80", "8080-8090", "_MSGEnabled"}));
    // The laptop at .101 is reserved, once, however often the rule is stored.
    ASSERT_EQ(ReservedInUse(), 1);
    EXPECT_EQ(model.reserved[0].MAC, "00:11:22:33:44:66");
    EXPECT_EQ(model.reserved[0].IP, "192.168.2.101");
    // Editing with nothing typed stores the rule again; the reservation count stays 1 rather than
    // gaining a second entry.
    Select(1);
    OnNextEdit(nullptr);
    gaming().BtnGamingEditClick();
    EXPECT_EQ(ReservedInUse(), 1);
    EXPECT_FALSE(gaming().BtnGamingEdit->isEnabled()) << "the selection is cleared";
}

// The editor fills its fields from the stored rule: a range whose ends are equal leaves the end
// box empty, and the protocol comes back as index 0.
TEST_F(GamingPage, EditShowsTheStoredRuleAndKeepsItsRow) {
    AddRule(Typed{});
    Select(1);
    OnNextEdit([](TGamingEditFrm& e) {
        EXPECT_EQ(e.windowTitle(), "_GamingEditFrmEditCaption");
        EXPECT_EQ(e.EditGameEditDescription->text(), "Web server"); // the held blank shows as a blank
        EXPECT_EQ(e.EditGamingIP3->text(), "101");
        EXPECT_EQ(e.EditGameEditIncomingPortStart->text(), "80");
        EXPECT_EQ(e.EditGameEditIncomingPortEnd->text(), "");
        EXPECT_EQ(e.EditGameEditOutgoingPortEnd->text(), "8090");
        EXPECT_EQ(e.CBGameEditProtocol->currentIndex(), 0);
        e.CBGamingActive->setCurrentIndex(1);
    });
    gaming().BtnGamingEditClick();
    // Still two rules in use: Edit replaced the rule in place instead of adding one.
    EXPECT_EQ(CountInUse(model.portForwarding), 2u);
    EXPECT_EQ(Row(1)[5], "_MSGDisabled");
    // The sample rule in row 0 is untouched by editing row 1.
    EXPECT_EQ(Row(0)[0], "Web");
}

// Both Escape and closing the window reject the editor, which is hidden and stores nothing, so the
// list keeps its one sample row.
TEST_F(GamingPage, EscapeAndTheWindowsCloseAreCancel) {
    for (const bool escape : {true, false}) {
        const auto rules = model.portForwarding;
        dialogs.onShowModal = [escape](QDialog& form) {
            auto& e = static_cast<TGamingEditFrm&>(form);
            e.show();
            Type(e, Typed{});
            if (escape)
                QTest::keyClick(&e, Qt::Key_Escape);
            else
                e.close();
            EXPECT_FALSE(e.isVisible());
            return e.result();
        };
        gaming().BtnGamingNewClick();
        EXPECT_EQ(model.portForwarding, rules);
        EXPECT_EQ(gaming().LVGaming->topLevelItemCount(), 1);
    }
}

// Bumping the session epoch while the editor is open makes OK store nothing and show no box.
TEST_F(GamingPage, ARouterLostWhileTheEditorIsOpenStoresNothing) {
    OnNextEdit([this](TGamingEditFrm& e) {
        Type(e, Typed{});
        ++services.epoch;
    });
    const auto rules = model.portForwarding;
    gaming().BtnGamingNewClick();
    EXPECT_EQ(model.portForwarding, rules);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_FALSE(editor->isVisible());
}

// A rule with the longest description, IP and ports the editor accepts fills the router's list
// text fastest.
TEST_F(GamingPage, ARuleListTheRouterCannotTakeIsRefusedAtOK) {
    Typed longRule;
    longRule.description = QString(31, 'd');
    longRule.ip = {"192", "168", "200", "200"};
    longRule.inStart = longRule.outStart = "65534";
    longRule.inEnd = longRule.outEnd = "65535";
    std::optional<std::string> list;
    // Adds rules until OK is refused or the table is full; the list is rebuilt after each add, so
    // the last build reflects what was actually stored.
    do {
        dialogs.boxes.clear();
        AddRule(longRule);
        list = BuildPortForwardingList(model.portForwarding);
    } while (Boxes().isEmpty() && CountInUse(model.portForwarding) < TableSlotCount);
    EXPECT_EQ(Boxes(), QStringList{"_ErrListTooLong"});
    // The refused rule was not stored, so the stored list still builds.
    EXPECT_TRUE(list) << "what was stored still fits";
    EXPECT_EQ(focused, editor->EditGameEditDescription);
}

// ---- the list ----

TEST_F(GamingPage, AddOpensTheEditorUpToTwentyRules) {
    for (std::size_t i = 1; i < TableSlotCount - 1; ++i)
        AddRule(Typed{});
    ASSERT_EQ(CountInUse(model.portForwarding), 19u);
    dialogs.modals.clear();
    AddRule(Typed{}); // the 20th
    EXPECT_EQ(dialogs.modals.size(), 1u);
    EXPECT_EQ(editor->windowTitle(), "_GamingEditFrmAddCaption");
    dialogs.modals.clear();
    // With every slot taken, Add refuses with _ErrExcessRecords before any editor is shown.
    gaming().BtnGamingNewClick();
    EXPECT_TRUE(dialogs.modals.empty());
    EXPECT_EQ(Boxes(), QStringList{"_ErrExcessRecords"});
}

// With nothing selected, Edit and Delete show neither the editor nor a box.
TEST_F(GamingPage, EditAndDeleteActOnlyOnASelectedRule) {
    gaming().BtnGamingEditClick();
    gaming().BtnGamingDeleteClick();
    // The placeholder row a clear leaves is bound to no rule.
    pages->ClearPortForwarding();
    Select(0);
    gaming().BtnGamingEditClick();
    gaming().BtnGamingDeleteClick();
    EXPECT_TRUE(dialogs.modals.empty());
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_FALSE(gaming().BtnGamingEdit->isEnabled());
    EXPECT_FALSE(gaming().BtnGamingDelete->isEnabled());
}

// Refreshing the buttons disables Edit and Delete when no rule is selected, even if they were
// enabled, while Delete All stays on because rules exist.
TEST_F(GamingPage, TheAdministratorRuleLeavesEditAndDeleteToTheSelection) {
    for (auto* button : {gaming().BtnGamingEdit, gaming().BtnGamingDelete})
        button->setEnabled(true);
    pages->RefreshRuleButtons();
    EXPECT_FALSE(gaming().BtnGamingEdit->isEnabled());
    EXPECT_FALSE(gaming().BtnGamingDelete->isEnabled());
    EXPECT_TRUE(gaming().BtnGamingDeleteAll->isEnabled());
}

// Two rules point at the laptop at .101 and the sample rule at the desktop, so one reservation is
// held by two rules.
TEST_F(GamingPage, DeletingTheFirstOfThreeRenumbersAndKeepsASharedReservation) {
    Typed laptop;
    laptop.ip[3] = "101";
    laptop.description = "second";
    AddRule(laptop);
    laptop.description = "third";
    AddRule(laptop);
    ASSERT_EQ(ReservedInUse(), 1);
    // Row 0 (desktop, no reservation of its own) goes; rows 1 and 2 move up in their order.
    dialogs.answers = {mb::IdCancel};
    // With IdCancel queued, the confirmation answers Cancel and nothing is deleted.
    Select(0);
    gaming().BtnGamingDeleteClick();
    EXPECT_EQ(CountInUse(model.portForwarding), 3u) << "Cancel deletes nothing";
    Select(0);
    gaming().BtnGamingDeleteClick();
    EXPECT_EQ(dialogs.boxes.back().text, "_MSGDeleteConfirm");
    EXPECT_EQ(dialogs.boxes.back().title, "_Warning");
    ASSERT_EQ(gaming().LVGaming->topLevelItemCount(), 2);
    EXPECT_EQ(Row(0)[0], "second");
    EXPECT_EQ(Row(1)[0], "third");
    EXPECT_EQ(model.portForwarding[*SlotOfRow(model.portForwarding, 0)].Description, "second");
    // Slot 0 held the deleted sample rule; it is freed with no row rather than filled by moving
    // the others down.
    EXPECT_EQ(model.portForwarding[0].State, RuleFree);
    EXPECT_EQ(model.portForwarding[0].RowIndex, NoRow);
    // One of the two rules for the laptop goes: its reservation stays; with the last it goes.
    Select(0);
    gaming().BtnGamingDeleteClick();
    EXPECT_EQ(ReservedInUse(), 1);
    Select(0);
    gaming().BtnGamingDeleteClick();
    EXPECT_EQ(ReservedInUse(), 0);
    EXPECT_EQ(gaming().LVGaming->topLevelItemCount(), 0);
    EXPECT_FALSE(gaming().BtnGamingDeleteAll->isEnabled());
}

// Delete All asks first, empties the list and keeps the reservations; the next rule then takes row
// 0.
TEST_F(GamingPage, DeleteAllThenAddThenApplySendsOnlyTheNewRuleAsRowZero) {
    AddRule(Typed{});
    const auto reserved = model.reserved;
    gaming().BtnGamingDeleteAllClick();
    EXPECT_EQ(dialogs.boxes.back().text, "_MSGDeleteAllConfirm");
    EXPECT_EQ(CountInUse(model.portForwarding), 0u);
    EXPECT_EQ(gaming().LVGaming->topLevelItemCount(), 0);
    EXPECT_EQ(model.reserved, reserved) << "Delete All keeps the reservations";
    EXPECT_FALSE(gaming().BtnGamingDeleteAll->isEnabled());

    Typed only;
    only.description = "Only";
    only.ip[3] = "100";
    AddRule(only);
    gaming().BtnGamingApplyClick();
    // Apply sends the rule list, then the reservations, then a commit, in that order.
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetPortForwarding, CmdSetReservedAddresses, CmdCommit}));
    // The stored form is description:state:incoming:IP:outgoing:protocol, with state 1 for an
    // enabled rule and the incoming "80" widened to "80-80".
    EXPECT_EQ(std::string(model.settings.PortForwarding.view()), "Only:1:80-80:192.168.2.100:8080-8090:TCP");
    EXPECT_NE(services.sink.sent[0].payload.find("Only:1:80-80:192.168.2.100:8080-8090:TCP"),
              std::string::npos);
}

// With no rules, Apply still sends all three commands; the list payload begins with '0'.
TEST_F(GamingPage, ApplyWithNoRuleSendsTheEmptyFormAndRestoreKeepsTheListEmpty) {
    gaming().BtnGamingDeleteAllClick();
    gaming().BtnGamingApplyClick();
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetPortForwarding, CmdSetReservedAddresses, CmdCommit}));
    EXPECT_EQ(services.sink.sent[0].payload.front(), '0');
    // Restore reloads from what was just applied, so the list stays empty.
    gaming().BtnGamingRestoreClick();
    EXPECT_EQ(CountInUse(model.portForwarding), 0u);
    EXPECT_EQ(gaming().LVGaming->topLevelItemCount(), 0);
}

// A ticked DMZ host must be a last octet from 2 to 255, read by its leading number ("7x" sends 7);
// unticked, the text is not checked and DMZ is sent off.
TEST_F(GamingPage, ApplyChecksTheDMZHostThenConfirmsAndSendsItAsRead) {
    struct Case {
        bool ticked;
        const char* typed;
        const char* sent; // nullptr: refused
    };
    const Case cases[] = {{true, "1", nullptr},   {true, "256", nullptr}, {true, "", nullptr},
                          {true, "2", "2"},       {true, "255", "255"},   {true, "7x", "7"},
                          {false, "abc", nullptr}};
    for (const auto& c : cases) {
        ShowAllSections(services.CurrentSession());
        dialogs.boxes.clear();
        services.sink.sent.clear();
        gaming().CBDMZEnable->setChecked(c.ticked);
        gaming().EditDMZAddr->setText(c.typed);
        gaming().BtnGamingApplyClick();
        // A refused host shows only _ErrInvalidDMZAddr and sends nothing, not even the rule list.
        if (c.ticked && c.sent == nullptr) {
            EXPECT_EQ(Boxes(), QStringList{"_ErrInvalidDMZAddr"}) << c.typed;
            EXPECT_TRUE(services.sink.sent.empty());
            continue;
        }
        // An accepted host is confirmed first, then all three commands are sent.
        EXPECT_EQ(Boxes().value(0), "_MSGGamingApplyConfirm") << c.typed;
        ASSERT_EQ(services.Codes(),
                  (std::vector<int>{CmdSetPortForwarding, CmdSetReservedAddresses, CmdCommit}))
            << c.typed;
        EXPECT_EQ(model.settings.DMZ, c.ticked ? CharOn : CharOff);
        if (c.ticked) {
            EXPECT_EQ(std::string(model.settings.DMZAddr.view()), c.sent);
        }
    }
}

// After a refresh has dropped the laptop's reservation, Apply rebuilds the reservations from the
// rules before sending them.
TEST_F(GamingPage, ApplyReservesAgainWhatARefreshDropped) {
    Typed laptop;
    laptop.ip[3] = "101";
    AddRule(laptop);
    ASSERT_EQ(ReservedInUse(), 1);
    // A client list reply re-reads the router's reservations, which do not know the new rule yet.
    ParseReservedAddressLists("", "", model.reserved);
    model.reserved[0].InUse = 0;
    gaming().BtnGamingApplyClick();
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetPortForwarding, CmdSetReservedAddresses, CmdCommit}));
    EXPECT_NE(services.sink.sent[1].payload.find("00:11:22:33:44:66"), std::string::npos);
    // Both rules' hosts are clients: the desktop's sample rule is reserved too.
    EXPECT_EQ(std::string(model.settings.dhcp_user_ip.view()), "192.168.2.100 192.168.2.101");
}

// Restore reloads the rules from the last applied or reported list text, discarding both the added
// rule and the deletion.
TEST_F(GamingPage, RestoreBringsBackTheRulesAsLastAppliedOrReported) {
    model.settings.PortForwarding = "Web:1:80-80:192.168.2.100:8080-8090:TCP";
    AddRule(Typed{});
    Select(0);
    gaming().BtnGamingDeleteClick();
    gaming().BtnGamingRestoreClick();
    ASSERT_EQ(gaming().LVGaming->topLevelItemCount(), 1);
    EXPECT_EQ(Row(0)[0], "Web");
    EXPECT_EQ(CountInUse(model.portForwarding), 1u);
    // The restored rule sits in slot 0 as row 0.
    EXPECT_EQ(model.portForwarding[0].RowIndex, 0);
}

} // namespace
