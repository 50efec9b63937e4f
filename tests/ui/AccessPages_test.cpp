// The Network Access Control page: the parental control and MAC access rule lists, their editors'
// checks in order, what they store and show, the reservations, and what Apply sends.
#include "MainPagesFixture.h"

#include "access/MACAccessControlUnit.h"
#include "access/ParentalControlUnit.h"
#include "link/Protocol.h"
#include "link/RuleRows.h"
#include "ui/ClickableLabel.h"
#include "ui/ImageButtonPair.h"
#include "ui/support/ScriptedDialogs.h"

#include <QApplication>
#include <QRadioButton>

namespace {

// A parental rule as typed into its editor. Time items: 0 is 12:00 AM, item k the half hour k.
struct Parental {
    std::array<QString, 4> ip{"192", "168", "2", "150"};
    int internet = 1;       // 0 allow, 1 deny, -1 none
    int interval = 1;       // 0 Permanent, 1 From, -1 none
    int from = 16, to = 34; // 8:00 AM to 5:00 PM
    int web = 0;
    std::array<QString, 5> urls{};
};

class AccessPages : public MainPagesTest {
protected:
    AccessPages() {
        texts = KeyTexts();
        FillSample(model);
        ShowAllSections(services.CurrentSession());
        parentalEditor = std::make_unique<TParentalControlFrm>(nullptr, services);
        macEditor = std::make_unique<TMACAccessControlFrm>(nullptr, services, mac());
        parental().SetEditor(parentalEditor.get());
        mac().SetEditor(macEditor.get());
    }

    TParentalPage& parental() { return pages->Parental(); }
    TMACAccessPage& mac() { return pages->MACAccess(); }

    // Order matters: the access choice and its change handler run before the interval radio is
    // clicked and the times are set. An index of -1 clears a combo box, and an interval of -1
    // clicks no radio.
    static void Type(TParentalControlFrm& e, const Parental& t) {
        QLineEdit* octets[] = {e.EditParentControlIP0, e.EditParentControlIP1, e.EditParentControlIP2,
                               e.EditParentControlIP3};
        for (std::size_t i = 0; i < 4; ++i)
            octets[i]->setText(t.ip[i]);
        e.CBParentalControlInternetAccess->setCurrentIndex(t.internet);
        // Called directly so the dependent enable states update as they would after a user's
        // choice.
        e.CBParentalControlInternetAccessChange();
        if (t.interval == 0)
            e.RBParentalControlPermanent->click();
        if (t.interval == 1)
            e.RBParentalControlTimeFrom->click();
        e.CBParentalControlTimeFrom->setCurrentIndex(t.from);
        e.CBParentalControlTimeTo->setCurrentIndex(t.to);
        e.CBParentalControlWebAccess->setCurrentIndex(t.web);
        for (std::size_t i = 0; i < 5; ++i)
            e.EditParentalControlURL[i]->setText(t.urls[i]);
    }

    // Splits at ':'; missing pairs come back empty from value() and pairs past the sixth are
    // ignored. "aa:b:cc" fills aa, b and cc, then three empty fields.
    static void TypeMAC(TMACAccessControlFrm& e, const QString& mac) {
        const QStringList pairs = mac.split(':');
        for (std::size_t i = 0; i < 6; ++i)
            e.EditMAC[i]->setText(pairs.value(static_cast<int>(i)));
    }

    // The next modal show of an editor: shown and active (so focus moves), typed into, then OK.
    template <typename Editor> void OnNextShow(std::function<void(Editor&)> type, QPushButton* Editor::*ok) {
        // Stands in for the modal run. The editor is made the active window so focusWidget reports
        // where its checks put the focus. focused is read after OK and before hide, and result()
        // tells the page whether OK was accepted.
        dialogs.onShowModal = [this, type, ok](QDialog& form) {
            auto& e = static_cast<Editor&>(form);
            e.show();
            QApplication::setActiveWindow(&e);
            if (type)
                type(e);
            (e.*ok)->click();
            focused = QApplication::focusWidget();
            e.hide();
            return e.result();
        };
    }
    void OnNextParental(std::function<void(TParentalControlFrm&)> type) {
        OnNextShow<TParentalControlFrm>(std::move(type), &TParentalControlFrm::BtnParentalControlApply);
    }
    void OnNextMAC(std::function<void(TMACAccessControlFrm&)> type) {
        OnNextShow<TMACAccessControlFrm>(std::move(type), &TMACAccessControlFrm::BtnMACAccessControlApply);
    }

    // Arms the next editor show, then clicks Add; the page opens the editor, which the scripted
    // handler fills and confirms.
    void AddParental(const Parental& t) {
        OnNextParental([t](TParentalControlFrm& e) { Type(e, t); });
        parental().BtnParentalControlSettingsAddClick();
    }
    void AddMAC(const QString& address) {
        OnNextMAC([address](TMACAccessControlFrm& e) { TypeMAC(e, address); });
        mac().BtnMACAccessRuleAddClick();
    }

    // Adds to the selection without clearing rows already selected.
    static void Select(QTreeWidget* list, int row) { list->topLevelItem(row)->setSelected(true); }
    static QStringList Row(QTreeWidget* list, int row) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << Cell(list, row, c);
        return cells;
    }
    QStringList Boxes() const {
        QStringList shown;
        for (const auto& box : dialogs.boxes)
            shown << box.text;
        return shown;
    }
    // The payload of the first datagram sent with code.
    std::string Sent(int code) const {
        for (const auto& datagram : services.sink.sent)
            if (datagram.code == code)
                return datagram.payload;
        // A missing code yields this marker, so a payload comparison fails visibly instead of
        // matching an empty string.
        return "<not sent>";
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<TParentalControlFrm> parentalEditor;
    std::unique_ptr<TMACAccessControlFrm> macEditor;
    QWidget* focused = nullptr;
};

// ---- parental control ----

TEST_F(AccessPages, ParentalChecksRunInOrderAndTheFirstFailureTakesTheFocus) {
    struct Case {
        const char* name;
        std::function<void(Parental&)> change;
        QString message; // empty: stored
        const char* focus;
    };
    // Each case breaks one check while passing every earlier one, so the box shows the earliest
    // failing check. With a bad octet and no policy, the address is reported. With no policy and
    // no interval, the policy is reported. The sample's address .100 is refused as a duplicate
    // ahead of its bad URL "a b". Octets of letters read as 0 and are stored. From item 44 to item
    // 12, 10:00 PM to 6:00 AM, is accepted even though it ends earlier in the day.
    const std::vector<Case> cases{
        {"first octet 0", [](Parental& t) { t.ip[0] = "0"; }, "_ErrInvalidIPAddr", "EditParentControlIP0"},
        {"second octet 256, no policy", [](Parental& t) { t.ip[1] = "256", t.internet = -1; },
         "_ErrInvalidIPAddr", "EditParentControlIP1"},
        {"last octet 1", [](Parental& t) { t.ip[3] = "1"; }, "_ErrInvalidIPAddr", "EditParentControlIP3"},
        {"last octet 0", [](Parental& t) { t.ip[3] = "0"; }, "_ErrInvalidIPAddr", "EditParentControlIP3"},
        {"no policy, no interval", [](Parental& t) { t.internet = -1, t.interval = -1; },
         "_ErrInvalidInternetAccessPolicy", "CBParentalControlInternetAccess"},
        {"no interval", [](Parental& t) { t.interval = -1; }, "_ErrInvalidInternetAccessInterval",
         "RBParentalControlPermanent"},
        {"From without a start", [](Parental& t) { t.from = -1, t.to = -1; },
         "_ErrInvalidInternetAccessInterval", "CBParentalControlTimeFrom"},
        {"From without an end", [](Parental& t) { t.to = -1; }, "_ErrInvalidInternetAccessInterval",
         "CBParentalControlTimeTo"},
        {"the desktop has a rule", [](Parental& t) { t.ip[3] = "100", t.urls[0] = "a b"; },
         "_ErrDuplicateParentalControlRecord", "EditParentControlIP1"},
        {"a blank in a URL", [](Parental& t) { t.urls[2] = "a b.com"; }, "_ErrInvalidURL",
         "EditParentalControlURL2"},
        {"';' in a URL", [](Parental& t) { t.urls[0] = "a.com;b.com"; }, "_ErrInvalidURL",
         "EditParentalControlURL0"},
        {"',' in a URL", [](Parental& t) { t.urls[4] = "a,b"; }, "_ErrInvalidURL", "EditParentalControlURL4"},
        {"a URL beyond ASCII", [](Parental& t) { t.urls[1] = QString::fromUtf8("caf\xC3\xA9.fr"); },
         "_ErrInvalidURL", "EditParentalControlURL1"},
        {"10.0.0.2",
         [](Parental& t) {
             t.ip = {"10", "0", "0", "2"};
         },
         "", nullptr},
        {"letters read 0",
         [](Parental& t) {
             t.ip = {"10", "x", "y", "9"};
         },
         "", nullptr},
        {"10:00 PM to 6:00 AM", [](Parental& t) { t.from = 44, t.to = 12; }, "", nullptr},
    };
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        // A copy taken before the add, so "nothing stored" can be checked by plain equality.
        const auto rules = model.parental;
        Parental typed;
        c.change(typed);
        AddParental(typed);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(Boxes().isEmpty()) << c.name << ": " << Boxes().join("|").toStdString();
            EXPECT_EQ(CountInUse(model.parental), CountInUse(rules) + 1) << c.name;
            ShowAllSections(services.CurrentSession()); // back to the one sample rule
            continue;
        }
        EXPECT_EQ(Boxes(), QStringList{c.message}) << c.name;
        EXPECT_EQ(focused, parentalEditor->findChild<QWidget*>(c.focus)) << c.name;
        EXPECT_EQ(model.parental, rules) << c.name << ": nothing stored";
        // A refused OK adds no row to the list.
        EXPECT_EQ(parental().ListViewAccessList->topLevelItemCount(), 1) << c.name;
    }
}

TEST_F(AccessPages, AParentalRuleIsStoredWithItsRowAndItsComputersReservation) {
    Parental laptop;
    laptop.ip[3] = "101";
    // Item 44 is 22:00 and item 12 is 6:00, so the rule is stored as 10 PM to 6 AM, shown as
    // "10:00PM-6:00AM".
    laptop.from = 44, laptop.to = 12;
    laptop.web = -1;
    laptop.urls = {"games.example", "", "chat.example", "", ""};
    AddParental(laptop);
    const QTreeWidget* list = parental().ListViewAccessList;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(Row(parental().ListViewAccessList, 1),
              (QStringList{"laptop", "192.168.2.101", "_MSGDenied", "10:00PM-6:00AM", "_MSGDenied",
                           "games.example;chat.example"}));
    // SlotOfRow maps a list row to its table slot. The dereference assumes the row exists, which
    // the ASSERT above guarantees.
    const ParentalRule& rule = model.parental[*SlotOfRow(model.parental, 1)];
    EXPECT_EQ(rule.StartHour, 10);
    EXPECT_EQ(rule.StartPeriod, "PM");
    EXPECT_EQ(rule.EndHour, 6);
    EXPECT_EQ(rule.WebAccess, '1') << "no web choice counts as Deny";
    EXPECT_EQ(rule.HostName, "laptop");
    // .101 is a computer the router lists as "laptop", so reservation 0 takes its address and MAC.
    EXPECT_EQ(model.reserved[0].InUse, 1);
    EXPECT_EQ(model.reserved[0].IP, "192.168.2.101");
    EXPECT_EQ(model.reserved[0].MAC, "00:11:22:33:44:66");

    // Permanent: stored 12:00 AM to 12:00 AM with web access denied; no URL: "_MSGNone"; a
    // computer the router does not list: untitled and no reservation.
    Parental stranger;
    stranger.ip[3] = "77";
    stranger.interval = 0;
    stranger.internet = 0;
    stranger.web = 0;
    AddParental(stranger);
    EXPECT_EQ(Row(parental().ListViewAccessList, 2),
              (QStringList{"_MSGUntitled", "192.168.2.77", "_MSGAllowed", "_MSGPermanent", "_MSGDenied",
                           "_MSGNone"}));
    const ParentalRule& permanent = model.parental[*SlotOfRow(model.parental, 2)];
    EXPECT_EQ(permanent.StartHour, 12);
    EXPECT_EQ(permanent.EndHour, 12);
    EXPECT_EQ(permanent.EndPeriod, "AM");
    EXPECT_EQ(permanent.WebAccess, '1');
    // .77 matches no listed computer, so the second reservation stays unused.
    EXPECT_EQ(model.reserved[1].InUse, 0);
}

TEST_F(AccessPages, AnEqualStartAndEndIsShownAsPermanentWhenReadBack) {
    Parental same;
    same.from = same.to = 18; // 9:00 AM
    AddParental(same);
    // The row shows the stored equal times, but the editor below reopens the rule as Permanent.
    EXPECT_EQ(Cell(parental().ListViewAccessList, 1, 3), "9:00AM-9:00AM");
    Select(parental().ListViewAccessList, 1);
    OnNextParental([](TParentalControlFrm& e) {
        EXPECT_EQ(e.windowTitle(), "_ParentalControlFrmEditCaption");
        EXPECT_TRUE(e.RBParentalControlPermanent->isChecked());
        EXPECT_FALSE(e.CBParentalControlTimeFrom->isEnabled());
        EXPECT_FALSE(e.CBParentalControlWebAccess->isEnabled()) << "Permanent and Deny: no web choice";
        // The editor is loaded with the selected rule, the default .150, not the sample rule in
        // row 0.
        EXPECT_EQ(e.EditParentControlIP3->text(), "150");
        e.BtnParentalControlCancel->click();
    });
    parental().BtnParentalControlSettingsEditClick();
    EXPECT_EQ(parental().ListViewAccessList->topLevelItemCount(), 2);
}

TEST_F(AccessPages, AnEditKeepsItsAddressButCannotTakeAnotherRulesAddress) {
    AddParental(Parental{});
    Select(parental().ListViewAccessList, 1);
    OnNextParental([](TParentalControlFrm& e) {
        // The stored times come back as items 16 and 34, the 8:00 AM and 5:00 PM they were typed
        // as.
        EXPECT_EQ(e.CBParentalControlTimeFrom->currentIndex(), 16);
        EXPECT_EQ(e.CBParentalControlTimeTo->currentIndex(), 34);
        e.CBParentalControlInternetAccess->setCurrentIndex(0);
    });
    parental().BtnParentalControlSettingsEditClick();
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(Cell(parental().ListViewAccessList, 1, 2), "_MSGAllowed");

    Select(parental().ListViewAccessList, 1);
    // .100 belongs to the sample rule in row 0, so the edit is refused and the model stays as it
    // was.
    OnNextParental([](TParentalControlFrm& e) { e.EditParentControlIP3->setText("100"); });
    const auto rules = model.parental;
    parental().BtnParentalControlSettingsEditClick();
    EXPECT_EQ(Boxes(), QStringList{"_ErrDuplicateParentalControlRecord"});
    EXPECT_EQ(model.parental, rules);
}

TEST_F(AccessPages, ParentalDeleteOfTheFirstOfThreeThenAddFillsSlotZeroAsTheLastRow) {
    Parental second;
    second.ip[3] = "101";
    AddParental(second);
    Parental third;
    third.ip[3] = "102";
    AddParental(third);
    ASSERT_EQ(model.reserved[0].InUse, 1); // the laptop's
    Select(parental().ListViewAccessList, 0);
    parental().BtnParentalControlDeleteClick();
    EXPECT_EQ(dialogs.boxes.back().text, "_MSGDeleteConfirm");
    // Deleting row 0 frees slot 0, marked NoRow, and the later rows move up one.
    EXPECT_EQ(model.parental[0].RowIndex, NoRow);
    EXPECT_EQ(Cell(parental().ListViewAccessList, 0, 1), "192.168.2.101");

    Parental fourth;
    fourth.ip[3] = "104";
    AddParental(fourth);
    // The next add takes the free slot 0 but is placed at the end of the list, as row 2.
    EXPECT_EQ(model.parental[0].RowIndex, 2);
    EXPECT_EQ(model.parental[0].IP[3], 104);

    parental().BtnParentalControlSettingsApplyClick();
    EXPECT_EQ(dialogs.boxes.back().text, "_MSGParentalControlSettingsApplyConfirm");
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetParentalControl, CmdSetParentalURLs,
                                                  CmdSetReservedAddresses, CmdCommit}));
    const std::string schedule(model.settings.ScheduleList.view());
    // The schedule follows row order, not slot order: .101, .102, then .104 from slot 0.
    EXPECT_LT(schedule.find("192.168.2.101"), schedule.find("192.168.2.102"));
    EXPECT_LT(schedule.find("192.168.2.102"), schedule.find("192.168.2.104"));
}

TEST_F(AccessPages, DeletingARuleFreesItsReservationUnlessAnotherRuleTargetsTheComputer) {
    Parental laptop;
    laptop.ip[3] = "101";
    AddParental(laptop);
    ASSERT_EQ(model.reserved[0].InUse, 1);
    // A port forwarding rule for the laptop keeps the reservation.
    model.portForwarding[1] = model.portForwarding[0];
    model.portForwarding[1].IP = "192.168.2.101";
    Select(parental().ListViewAccessList, 1);
    parental().BtnParentalControlDeleteClick();
    EXPECT_EQ(model.reserved[0].InUse, 1);
    // Freeing the port forwarding rule leaves only the parental rule, so the next delete releases
    // the reservation.
    model.portForwarding[1].State = RuleFree;
    AddParental(laptop);
    Select(parental().ListViewAccessList, 1);
    parental().BtnParentalControlDeleteClick();
    EXPECT_EQ(model.reserved[0].InUse, 0);
}

TEST_F(AccessPages, EachRuleKeepsItsURLListThroughDeleteAddAndRestore) {
    Parental b;
    b.ip[3] = "101";
    b.urls[0] = "b.example";
    AddParental(b);
    parental().BtnParentalControlSettingsApplyClick(); // the router now holds A and B with their URLs
    Select(parental().ListViewAccessList, 0);
    parental().BtnParentalControlDeleteClick(); // A
    Parental d;
    d.ip[3] = "104";
    d.urls = {"d1.example", "d2.example", "", "", ""};
    AddParental(d); // takes A's slot
    // Restore reloads what was last applied, rules A (.100) and B (.101). D's row and its URLs are
    // dropped even though D used A's slot.
    parental().BtnParentalControlSettingsRestoreClick();
    ASSERT_EQ(parental().ListViewAccessList->topLevelItemCount(), 2);
    EXPECT_EQ(Row(parental().ListViewAccessList, 0)[1], "192.168.2.100");
    EXPECT_EQ(Row(parental().ListViewAccessList, 0)[5], "www.example.com");
    EXPECT_EQ(Row(parental().ListViewAccessList, 1)[5], "b.example");
    // Clears earlier datagrams so Sent finds this Apply's URL payload.
    services.sink.sent.clear();
    parental().BtnParentalControlSettingsApplyClick();
    const std::string urls = Sent(CmdSetParentalURLs);
    EXPECT_NE(urls.find("www.example.com"), std::string::npos);
    EXPECT_EQ(urls.find("d1.example"), std::string::npos);
}

TEST_F(AccessPages, URLListsTheRouterCannotTakeAreRefusedAtOK) {
    // One rule: at most 255 characters.
    Parental longOne;
    for (auto& url : longOne.urls)
        url = QString(51, 'u');
    AddParental(longOne); // 5 x 51 + 4 separators = 259
    EXPECT_EQ(Boxes(), QStringList{"_ErrListTooLong"});
    EXPECT_EQ(focused, parentalEditor->EditParentalControlURL[0]);
    EXPECT_EQ(CountInUse(model.parental), 1u);

    // All rules: one datagram of at most 2048 bytes.
    Parental full;
    for (auto& url : full.urls)
        url = QString(50, 'u');
    // Each rule of five 50-character URLs takes 5 x 50 + 4 = 254 characters, within the per-rule
    // limit. Rules are added at .20, .21 and so on until one is refused.
    int octet = 20;
    do {
        dialogs.boxes.clear();
        full.ip[3] = QString::number(octet++);
        AddParental(full);
    } while (Boxes().isEmpty() && CountInUse(model.parental) < TableSlotCount);
    EXPECT_EQ(Boxes(), QStringList{"_ErrListTooLong"});
    // Refusal before every slot is full shows that the 2048-byte total, not the table size,
    // stopped the adds.
    EXPECT_LT(CountInUse(model.parental), TableSlotCount);
    services.sink.sent.clear();
    parental().BtnParentalControlSettingsApplyClick();
    EXPECT_EQ(services.Codes().size(), 4u) << "what was stored still goes out";
}

TEST_F(AccessPages, ARefusedParentalOKLeavesEveryFieldAsTyped) {
    // Every field of the editor with its value and whether it can be used.
    const auto fields = [](const QDialog& e) {
        QStringList all;
        const auto state = [](const QWidget* w, const QString& value) {
            return w->objectName() + "=" + value + (w->isEnabled() ? "" : " (disabled)");
        };
        for (const auto* edit : e.findChildren<QLineEdit*>())
            all << state(edit, edit->text());
        for (const auto* box : e.findChildren<QComboBox*>())
            all << state(box, QString::number(box->currentIndex()));
        for (const auto* button : e.findChildren<QRadioButton*>())
            all << state(button, button->isChecked() ? "on" : "off");
        return all;
    };
    // 5 x 51 + 4 separators = 259 characters, over the 255 allowed for one rule.
    std::array<QString, 5> tooLong; // 5 x 51 + 4 separators: more than one list holds
    tooLong.fill(QString(51, 'u'));
    struct Case {
        const char* name;
        Parental typed;
        QString message;
    };
    // Designated initializers leave unnamed members at their defaults, such as address .150 and
    // items 16 and 34.
    const std::vector<Case> cases{
        {"Permanent, web allowed, URLs too long",
         {.internet = 0, .interval = 0, .web = 0, .urls = tooLong},
         "_ErrListTooLong"},
        {"Permanent and denied, URLs too long",
         {.internet = 1, .interval = 0, .web = 0, .urls = tooLong},
         "_ErrListTooLong"},
        {"Permanent, a bad address",
         {.ip = {"0", "168", "2", "150"}, .internet = 0, .interval = 0, .web = 0},
         "_ErrInvalidIPAddr"},
        {"From, URLs too long", {.interval = 1, .web = 0, .urls = tooLong}, "_ErrListTooLong"},
    };
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        const auto rules = model.parental;
        QStringList typed, afterOK;
        dialogs.onShowModal = [&](QDialog& form) {
            auto& e = static_cast<TParentalControlFrm&>(form);
            e.show();
            Type(e, c.typed);
            typed = fields(e);
            e.BtnParentalControlApply->click();
            afterOK = fields(e);
            // Still visible after OK means the editor did not accept and close.
            EXPECT_TRUE(e.isVisible()) << c.name << ": still open";
            e.hide();
            return e.result();
        };
        parental().BtnParentalControlSettingsAddClick();
        EXPECT_EQ(Boxes(), QStringList{c.message}) << c.name;
        // The snapshot covers text, combo indexes, radio states and enabled states, so a refusal
        // that reset or disabled any field would fail here.
        EXPECT_EQ(afterOK, typed) << c.name;
        EXPECT_EQ(model.parental, rules) << c.name;
    }
}

TEST_F(AccessPages, ParentalDeleteAllCancelShowsTheRulesAgain) {
    parental().CBParentalControl->setChecked(false);
    // The next scripted message box answers Cancel.
    dialogs.answers = {mb::IdCancel};
    parental().BtnParentalControlDeleteAllClick();
    EXPECT_TRUE(parental().CBParentalControl->isChecked());
    EXPECT_TRUE(Shown("ListViewAccessList"));
    EXPECT_EQ(CountInUse(model.parental), 1u);
}

// ---- MAC access ----

TEST_F(AccessPages, MACChecksRunInOrderAndTheFirstFailureTakesTheFocus) {
    struct Case {
        const char* name;
        QString typed;
        QString message; // empty: stored
        const char* focus;
    };
    // Field numbers in the names count from 1. A short pair takes the focus to its own field, the
    // first short one when two are short. A non-hex character sends the focus to field 1, as a
    // duplicate does. Stored MACs are upper case, and the duplicate check ignores case.
    const std::vector<Case> cases{
        {"one character in field 2", "aa:b:cc:dd:ee:ff", "_ErrInvalidMAC", "EditMAC2"},
        {"fields 4 and 6 short", "aa:bb:cc:d:ee:f", "_ErrInvalidMAC", "EditMAC4"},
        {"G in field 3", "aa:bb:Gc:dd:ee:ff", "_ErrInvalidMAC", "EditMAC1"},
        {"the listed rule in lower case", "00:11:22:33:44:66", "_ErrDuplicateMACRecord", "EditMAC1"},
        {"lower case", "aa:bb:cc:dd:ee:0f", "", nullptr},
        {"the same in upper case", "AA:BB:CC:DD:EE:0F", "_ErrDuplicateMACRecord", "EditMAC1"},
    };
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        const auto rules = model.macAccess;
        AddMAC(c.typed);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(Boxes().isEmpty()) << c.name << ": " << Boxes().join("|").toStdString();
            continue;
        }
        EXPECT_EQ(Boxes(), QStringList{c.message}) << c.name;
        EXPECT_EQ(focused, macEditor->findChild<QWidget*>(c.focus)) << c.name;
        EXPECT_EQ(model.macAccess, rules) << c.name;
    }
    // The accepted lower-case address is listed in upper case, untitled, with the Deny type word.
    EXPECT_EQ(Row(mac().LVMACAccess, 1), (QStringList{"_MSGUntitled", "AA:BB:CC:DD:EE:0F", "_MSGDeny"}));
    EXPECT_EQ(Cell(mac().LVMACAccess, 0, 2), "_MSGDeny") << "every row takes the catalogue word";
    EXPECT_EQ(Cell(mac().LVMACAccess, 0, 0), "laptop");

    // With the type unset (the section cleared) nothing is stored.
    mac().CBMACRuleType1->setCurrentIndex(-1);
    dialogs.boxes.clear();
    AddMAC("aa:bb:cc:dd:ee:01");
    EXPECT_EQ(Boxes(), QStringList{"_ErrInvalidOperatingType"});
}

TEST_F(AccessPages, AMACEditKeepsItsAddressButCannotTakeAnotherRulesAddress) {
    AddMAC("aa:bb:cc:dd:ee:0f");
    Select(mac().LVMACAccess, 1);
    // The editor shows the stored upper-case pairs, so field 6 reads "0F".
    OnNextMAC([](TMACAccessControlFrm& e) { EXPECT_EQ(e.EditMAC[5]->text(), "0F"); });
    mac().BtnMACAccessRuleEditClick();
    EXPECT_TRUE(Boxes().isEmpty());
    Select(mac().LVMACAccess, 1);
    OnNextMAC([](TMACAccessControlFrm& e) { TypeMAC(e, "00:11:22:33:44:66"); });
    mac().BtnMACAccessRuleEditClick();
    EXPECT_EQ(Boxes(), QStringList{"_ErrDuplicateMACRecord"});
    // The refused edit leaves slot 1 with its own address.
    EXPECT_EQ(model.macAccess[1].MAC, "AA:BB:CC:DD:EE:0F");
}

TEST_F(AccessPages, AStoredMACOfAnotherFormShowsEmptyFields) {
    // Each string is not six colon-separated hex pairs: five pairs, a four-digit pair, a 'G', and
    // no colons at all. Each one reopens the editor with all fields empty.
    for (const char* stored :
         {"00:11:22:33:44", "0011:22:33:44:55", "00:11:22:33:44:5G", "001122334455aabbc"}) {
        model.settings.MACList = stored;
        mac().BtnMACAccessRuleRestoreClick();
        Select(mac().LVMACAccess, 0);
        OnNextMAC([stored](TMACAccessControlFrm& e) {
            for (QLineEdit* field : e.EditMAC)
                EXPECT_TRUE(field->text().isEmpty()) << stored;
            e.BtnMACAccessControlCancel->click();
        });
        mac().BtnMACAccessRuleEditClick();
    }
}

TEST_F(AccessPages, MACApplySendsTheRulesInRowOrderThenUntickedKeepsThemOff) {
    AddMAC("aa:bb:cc:dd:ee:01");
    AddMAC("aa:bb:cc:dd:ee:02");
    Select(mac().LVMACAccess, 0);
    mac().BtnMACAccessRuleDeleteClick();
    // Slot 0, freed by the delete, is reused, but the rule goes to the end as row 2.
    AddMAC("aa:bb:cc:dd:ee:03"); // slot 0, row 2
    EXPECT_EQ(model.macAccess[0].RowIndex, 2);
    mac().BtnMACAccessRuleApplyClick();
    EXPECT_EQ(dialogs.boxes.back().text, "_MSGMACAccessRuleApplyConfirm");
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetMACAccess, CmdCommit}));
    // The list follows row order, upper case and separated by single blanks.
    EXPECT_EQ(std::string(model.settings.MACList.view()),
              "AA:BB:CC:DD:EE:01 AA:BB:CC:DD:EE:02 AA:BB:CC:DD:EE:03");
    EXPECT_EQ(model.settings.MACAccessControl, MACDenyOn);

    mac().CBEnableMACControl->setChecked(false);
    mac().BtnMACAccessRuleApplyClick();
    // Unticking keeps the Deny type but switches it off, and Restore then shows the box unticked
    // with the list hidden.
    EXPECT_EQ(model.settings.MACAccessControl, MACDenyKeptOff);
    mac().BtnMACAccessRuleRestoreClick();
    EXPECT_FALSE(mac().CBEnableMACControl->isChecked());
    EXPECT_FALSE(Shown("LVMACAccess"));
}

// With no operating type (the section was cleared) the rules go out as denied, switched as the box
// says, and the mode the model holds stays.
TEST_F(AccessPages, MACApplyWithNoTypeSendsDenyAndKeepsTheMode) {
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        services.sink.sent.clear();
        model.settings.MACAccessControl = MACGrantKeptOff;
        model.settings.MACList.clear();
        mac().CBMACRuleType1->setCurrentIndex(-1);
        mac().CBEnableMACControl->setChecked(ticked);
        mac().BtnMACAccessRuleApplyClick();
        // First byte '1', second '1' or '0' for the box, third the Deny rule type, while the mode
        // held in the model stays unchanged.
        EXPECT_EQ(Sent(CmdSetMACAccess).substr(0, 3), (std::string{'1', ticked ? '1' : '0', MACRuleDeny}));
        EXPECT_EQ(model.settings.MACAccessControl, MACGrantKeptOff);
        // MACList was cleared beforehand, so Apply rebuilt it from the stored rule.
        EXPECT_EQ(std::string(model.settings.MACList.view()), "00:11:22:33:44:66");
    }
}

TEST_F(AccessPages, MACDeleteAllThenApplySendsNoRuleAndRestoreStaysEmpty) {
    dialogs.answers = {mb::IdCancel};
    mac().CBEnableMACControl->setChecked(false);
    mac().BtnMACAccessDeleteAllClick();
    EXPECT_TRUE(mac().CBEnableMACControl->isChecked()) << "Cancel shows the rules again";
    EXPECT_EQ(CountInUse(model.macAccess), 1u);

    // This Delete All has no Cancel scripted for it, and it removes the rules.
    mac().BtnMACAccessDeleteAllClick();
    mac().BtnMACAccessRuleApplyClick();
    // With no rules, the payload starts with '0' and the stored switch becomes '0'.
    EXPECT_EQ(Sent(CmdSetMACAccess).front(), '0');
    EXPECT_EQ(model.settings.MACAccessControl, '0');
    mac().BtnMACAccessRuleRestoreClick();
    EXPECT_EQ(mac().LVMACAccess->topLevelItemCount(), 0);
}

TEST_F(AccessPages, TheAdministratorRuleLeavesEditAndDeleteToTheSelection) {
    for (auto* button : {parental().BtnParentalControlSettingsEdit, mac().BtnMACAccessRuleEdit})
        button->setEnabled(true);
    // With nothing selected the refresh disables both Edit buttons, overriding the enabling just
    // done.
    pages->RefreshRuleButtons();
    EXPECT_FALSE(parental().BtnParentalControlSettingsEdit->isEnabled());
    EXPECT_FALSE(mac().BtnMACAccessRuleEdit->isEnabled());
    model.settings.AdminIP = Address("192.168.2.7");
    Select(mac().LVMACAccess, 0);
    Select(parental().ListViewAccessList, 0);
    // After the administrator address is set and rows are selected, MAC Edit and parental Delete
    // All stay disabled.
    EXPECT_FALSE(mac().BtnMACAccessRuleEdit->isEnabled());
    EXPECT_FALSE(parental().BtnParentalControlDeleteAll->isEnabled());
}

} // namespace
