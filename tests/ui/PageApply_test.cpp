// Apply on the Wireless Settings and Remote Access pages, and the change sequence every Apply
// runs: checks in order, confirmation, the scratch encode, the send, the commit, the roll-back.
#include "MainPagesFixture.h"

#include "link/Protocol.h"
#include "ui/ChangeSequence.h"
#include "ui/support/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

class PageApply : public MainPagesTest {
protected:
    PageApply() {
        // With KeyTexts the expected messages are keys such as "_MSGWirelessApplyConfirm".
        texts = KeyTexts();
        FillSample(model);
        ShowAllSections(services.CurrentSession());
        // Focus is only given inside an active window.
        for (QWidget* sheet : Sheets())
            sheet->show();
    }

    // Applies with the sheet of `control` active; returns the texts of the boxes shown.
    QStringList Press(const char* button) {
        // The button's own window is activated, so the focus checks after a failed check see the
        // page's focus widget.
        auto* widget = Control<QPushButton>(button);
        QWidget* sheet = widget->window();
        sheet->activateWindow();
        QApplication::setActiveWindow(sheet);
        widget->click();
        // Collects every box recorded since dialogs.boxes was last cleared, not only those from
        // this press.
        QStringList shown;
        for (const auto& box : dialogs.boxes)
            shown << box.text;
        return shown;
    }

    QWidget* Focused() const { return QApplication::focusWidget(); }

    // Records each box shown and answers from dialogs.answers. The tests that never set answers
    // still get the confirmation through to a send.
    ScriptedDialogs dialogs;
    TWirelessPage& wireless() { return pages->Wireless(); }
    TRemoteAccessPage& remote() { return pages->RemoteAccess(); }
};

// ---- the change sequence ----

TEST_F(PageApply, CancelSendsNothingAndLeavesThePollRunning) {
    // Cancel at the confirmation: nothing is sent, the poll interval stays 5000 ms and no wait
    // runs.
    dialogs.answers = {mb::IdCancel};
    EXPECT_EQ(Press("BtnWirelessApply"), QStringList{"_MSGWirelessApplyConfirm"});
    EXPECT_EQ(dialogs.boxes[0].title, "_Warning");
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_EQ(services.pollMs, 5000);
    EXPECT_EQ(services.waits, 0);
}

TEST_F(PageApply, ARouterLostWhileTheConfirmationIsOpenCountsAsCancel) {
    dialogs.answers = {mb::IdOk};
    // The mover below raises the epoch while answering OK, so the router seems lost during the
    // confirmation, and the answer counts as Cancel.
    services.epoch = 1;
    // The box "stays open" while the router is lost: the epoch moves before the answer comes back.
    struct EpochMover final : public Dialogs {
        FakePageServices& services;
        // Replaces the scripted dialogs for this scope. Its MessageBox answers OK only after
        // moving the epoch.
        explicit EpochMover(FakePageServices& s) : services(s) { Dialogs::SetInstance(this); }
        ~EpochMover() override { Dialogs::SetInstance(nullptr); }
        int MessageBox(const QString&, const QString&, unsigned) override {
            ++services.epoch;
            return mb::IdOk;
        }
        int ShowModal(QDialog&) override { return 0; }
        QString ChooseFile(const FileDialogRequest&) override { return {}; }
    } mover(services);
    const auto ssid = model.settings.SSID;
    wireless().EditSSID->setText("Changed");
    wireless().BtnWirelessApply->click();
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_EQ(model.settings.SSID, ssid);
    EXPECT_EQ(services.waits, 0);
}

TEST_F(PageApply, ASentChangeCommitsWaitsAndRestartsThePoll) {
    wireless().EditSSID->setText("Attic");
    Press("BtnWirelessApply");
    // Codes gives the command codes sent, in order: the page's command, then a commit. One wait
    // follows, and the poll comes back at 5000 ms.
    EXPECT_EQ(services.Codes(), (std::vector<int>{CmdSetWireless, CmdCommit}));
    EXPECT_EQ(services.waits, 1);
    EXPECT_EQ(services.pollMs, 5000);
    EXPECT_EQ(std::string(model.settings.SSID.view()), "Attic");
}

TEST_F(PageApply, AFailedSendPutsTheModelBackAndSaysSo) {
    // The sink fails every send from the first command on.
    services.sink.failFrom = 0;
    services.pollMs = 5000;
    wireless().EditSSID->setText("Attic");
    const QStringList shown = Press("BtnWirelessApply");
    EXPECT_EQ(shown, (QStringList{"_MSGWirelessApplyConfirm", "_ErrRefreshFail"}));
    EXPECT_TRUE(services.sink.sent.empty()); // no commit after the failure
    EXPECT_EQ(services.waits, 0);
    EXPECT_EQ(services.pollMs, 5000);
    // The model is rolled back to the router's SSID, and the page shows it again.
    EXPECT_EQ(std::string(model.settings.SSID.view()), "HomeNet");
    EXPECT_EQ(wireless().EditSSID->text(), "HomeNet"); // the page shows the router's values again
}

TEST_F(PageApply, ACommandThatWouldNotEncodeSendsNothingAtAll) {
    RouterChange change;
    // The third command reports ListTooLong during the scratch encode, so the whole change is
    // refused before the first two are sent.
    change.commands = {
        SendCommand(CmdSetPassword), SendCommand(CmdSetRemoteAccess),
        [](CommandSender&) { return SendStatus::ListTooLong; }, // a list that would not fit
    };
    EXPECT_EQ(RunChange(services, change), ChangeOutcome::Refused);
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_EQ(services.pollMs, 5000);
}

TEST_F(PageApply, AValueThatDoesNotFitTheModelSendsNothingAtAll) {
    const auto ssid = model.settings.SSID;
    WirelessSettings values;
    values.ssid = std::string(40, 'x'); // longer than the field
    RouterChange change;
    // UpdateWith applies the values to the model. An SSID of 40 characters does not fit its field,
    // so the change is refused and the model keeps its SSID.
    change.update = UpdateWith(values);
    change.commands = {SendCommand(CmdSetWireless)};
    EXPECT_EQ(RunChange(services, change), ChangeOutcome::Refused);
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_EQ(model.settings.SSID, ssid);
    EXPECT_EQ(services.pollMs, 5000);
}

TEST_F(PageApply, NotTheAdministratorNothingIsSent) {
    // The administrator address is set to another host, so this client is not the administrator
    // and Apply sends nothing.
    model.settings.AdminIP = Address("192.168.2.200");
    wireless().EditSSID->setText("Attic");
    Press("BtnWirelessApply");
    EXPECT_TRUE(services.sink.sent.empty());
}

// Before the password gate the change is refused whole in the dry run, with the router message
// rather than the change's own refusal text, and the model keeps the router's values.
TEST_F(PageApply, BeforeTheLoginNothingIsSentAndTheModelStays) {
    services.authorized = false;
    wireless().EditSSID->setText("Attic");
    EXPECT_EQ(Press("BtnWirelessApply"), (QStringList{"_MSGWirelessApplyConfirm", "_ErrRefreshFail"}));
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_EQ(std::string(model.settings.SSID.view()), "HomeNet");
    EXPECT_EQ(services.waits, 0);

    RouterChange change;
    change.refusedMessage = QStringLiteral("_ErrConfigLoadFail");
    change.commands = {[](CommandSender& sender) { return sender.SendRouterCommand(CmdSetPassword); }};
    // The dry run refuses the password command, and the box shows "_ErrRefreshFail", not
    // refusedMessage.
    EXPECT_EQ(RunChange(services, change), ChangeOutcome::Refused);
    EXPECT_EQ(dialogs.boxes.back().text, "_ErrRefreshFail");
    EXPECT_TRUE(services.sink.sent.empty());

    services.authorized = true;
    // Once authorized, the same change is sent, and a commit follows.
    EXPECT_EQ(RunChange(services, change), ChangeOutcome::Sent);
    EXPECT_EQ(services.Codes(), (std::vector<int>{CmdSetPassword, CmdCommit}));
}

// ---- Wireless Settings ----

struct WirelessCase {
    const char* name;
    std::function<void(TWirelessPage&)> edit;
    QString message; // empty: passes to the confirmation
    // The name of the control that must hold the focus after the failure, or nullptr when the case
    // passes.
    const char* focus;
};

TEST_F(PageApply, WirelessChecksRunInOrderAndTheFirstFailureTakesTheFocus) {
    // Sets up WEP and calls the change handlers directly, so the length combo that matches the
    // format is in place. All four keys are cleared and key 1 becomes the default key.
    const auto wep = [](TWirelessPage& p, int format, int length) {
        p.CBEnableWirelessSecurity->setChecked(true);
        p.CBEncryptionPolicy->setCurrentIndex(0);
        p.CBEncryptionPolicyChange();
        p.CBKeyFormat->setCurrentIndex(format);
        p.CBKeyFormatChange();
        (format == 0 ? p.CBKeyLengthHex : p.CBKeyLengthASCII)->setCurrentIndex(length);
        for (auto* key : {p.EditKey1, p.EditKey2, p.EditKey3, p.EditKey4})
            key->clear();
        p.CBKeyNo->setCurrentIndex(0);
    };
    // Policy 1 is WPA. The handler runs before the key and rekey interval are typed.
    const auto wpa = [](TWirelessPage& p, const char* key, const char* rekey) {
        p.CBEnableWirelessSecurity->setChecked(true);
        p.CBEncryptionPolicy->setCurrentIndex(1);
        p.CBEncryptionPolicyChange();
        p.EditWPAKey->setText(key);
        p.EditWPARekey->setText(rekey);
    };
    // 26 hex digits, the longer hex key length.
    const QString hexKey26 = "0123456789abcdef0123456789";
    const std::vector<WirelessCase> cases{
        {"empty SSID, security off",
         [](TWirelessPage& p) {
             p.EditSSID->clear();
             p.CBEnableWirelessSecurity->setChecked(false);
         },
         "_ErrInvalidNetworkName", "EditSSID"},
        {"SSID beyond Latin-1",
         [](TWirelessPage& p) { p.EditSSID->setText(QString::fromUtf8("Caf\xE2\x82\xAC")); },
         "_ErrInvalidNetworkName", "EditSSID"},
        {"security off checks no key",
         [&](TWirelessPage& p) {
             wep(p, 1, 0);
             p.CBEnableWirelessSecurity->setChecked(false);
         },
         "", nullptr},
        {"WEP hex 26, key 3 of 10",
         [&](TWirelessPage& p) {
             wep(p, 0, 1);
             p.EditKey1->setText(hexKey26);
             p.EditKey3->setText("0123456789");
         },
         "_ErrInvalidWEPKeyLength03_ErrInvalidWEPKeyLength110_ErrInvalidWEPKeyLength226_"
         "ErrInvalidWEPKeyLength3",
         "EditKey3"},
        {"WEP key 1 empty", [&](TWirelessPage& p) { wep(p, 1, 0); },
         "_ErrInvalidWEPKeyLength01_ErrInvalidWEPKeyLength10_ErrInvalidWEPKeyLength25_"
         "ErrInvalidWEPKeyLength3",
         "EditKey1"},
        {"WEP key with a control character",
         [&](TWirelessPage& p) {
             wep(p, 1, 0);
             p.EditKey1->setText("ab\tcd");
         },
         "_ErrInvalidWEPKeyLength01_ErrInvalidWEPKeyLength15_ErrInvalidWEPKeyLength25_"
         "ErrInvalidWEPKeyLength3",
         "EditKey1"},
        {"WEP default key 3 undefined",
         [&](TWirelessPage& p) {
             wep(p, 1, 0);
             p.EditKey1->setText("abcde");
             p.CBKeyNo->setCurrentIndex(2);
         },
         "_ErrUndefinedWEPKey", "CBKeyNo"},
        {"WEP no default key",
         [&](TWirelessPage& p) {
             wep(p, 1, 0);
             p.EditKey1->setText("abcde");
             p.CBKeyNo->setCurrentIndex(-1);
         },
         "_ErrInvalidDefaultWEPKey", "CBKeyNo"},
        {"WEP passes",
         [&](TWirelessPage& p) {
             wep(p, 1, 0);
             p.EditKey1->setText("abcde");
         },
         "", nullptr},
        {"WPA 7 characters", [&](TWirelessPage& p) { wpa(p, "1234567", "60"); }, "_ErrInvalidWPAKeyLength0",
         "EditWPAKey"},
        {"WPA hex of 63",
         [&](TWirelessPage& p) {
             wpa(p, "", "60");
             p.EditWPAKey->setText(QString(63, 'a'));
             p.CBWPAKeyFormat->setCurrentIndex(1);
         },
         "_ErrInvalidWPAKeyLength163_ErrInvalidWPAKeyLength2", "CBWPAKeyFormat"},
        {"WPA rekey empty", [&](TWirelessPage& p) { wpa(p, "12345678", ""); }, "_ErrInvalidWPARekeyInterval0",
         "EditWPARekey"},
        {"WPA rekey 0", [&](TWirelessPage& p) { wpa(p, "12345678", "0"); }, "_ErrInvalidWPARekeyInterval1",
         "EditWPARekey"},
        {"WPA rekey 05", [&](TWirelessPage& p) { wpa(p, "12345678", "05"); }, "_ErrInvalidWPARekeyInterval1",
         "EditWPARekey"},
        {"WPA 8 ASCII, rekey 9999", [&](TWirelessPage& p) { wpa(p, "12345678", "9999"); }, "", nullptr},
    };
    // Each case reshows the model's values, so edits don't carry over. Cancel stops a passing case
    // at the confirmation, so nothing is ever sent.
    for (const auto& c : cases) {
        ShowAllSections(services.CurrentSession());
        dialogs.boxes.clear();
        dialogs.answers = {mb::IdCancel};
        c.edit(wireless());
        const QStringList shown = Press("BtnWirelessApply");
        ASSERT_FALSE(shown.isEmpty()) << c.name;
        // A passing case must show the confirmation first. A failing case must show its message
        // first and move the focus to the named control.
        if (c.message.isEmpty()) {
            EXPECT_EQ(shown.front(), "_MSGWirelessApplyConfirm") << c.name;
        } else {
            EXPECT_EQ(shown.front().toStdString(), c.message.toStdString()) << c.name;
            EXPECT_EQ(Focused(), Control<QWidget>(c.focus)) << c.name;
        }
        EXPECT_TRUE(services.sink.sent.empty()) << c.name;
    }
}

TEST_F(PageApply, DefaultSettingsThenApplySendsTheRoutersDefaults) {
    // Default fills the page, and Apply sends it. The overview labels follow the committed model.
    wireless().BtnWirelessDefault->click();
    Press("BtnWirelessApply");
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetWireless, CmdCommit}));
    const auto& s = model.settings;
    EXPECT_EQ(s.Wireless, OnFlag);
    EXPECT_EQ(std::string(s.SSID.view()), "wireless");
    EXPECT_EQ(s.ChannelNo, 6);
    EXPECT_EQ(s.d11g_mode, MixedBG);
    EXPECT_EQ(s.WirelessSecurity, SecurityDisabled);
    EXPECT_EQ(pages->NetworkOverview().LblRTWEPValue->text(), "_MSGDisabled");
    EXPECT_EQ(pages->NetworkOverview().LblRTDeviceNameValue->text(), "wireless");
}

TEST_F(PageApply, WithNoChannelChosenTheRoutersChannelIsSent) {
    // Channel 14 is not in the list, so the combo has no selection (-1), and Apply keeps the
    // router's 14.
    model.settings.ChannelNo = 14; // a channel the list lacks
    ShowAllSections(services.CurrentSession());
    ASSERT_EQ(wireless().CBChannelNo->currentIndex(), -1);
    Press("BtnWirelessApply");
    ASSERT_FALSE(services.sink.sent.empty());
    EXPECT_EQ(model.settings.ChannelNo, 14);
}

TEST_F(PageApply, KeyOneFollowsWhatIsTypedAndPasted) {
    auto* key1 = wireless().EditKey1;
    wireless().CBEnableWirelessSecurity->setChecked(true);
    key1->clear();
    key1->setFocus();
    // Ten hex digits set the hex format and its first length. Adding "abc" makes 13 characters
    // that are not all hex, so the format switches to ASCII length 1. Three Backspaces go back to
    // 10 hex digits and the hex format.
    QTest::keyClicks(key1, "0123456789");
    EXPECT_EQ(wireless().CBKeyFormat->currentIndex(), 0);
    EXPECT_EQ(wireless().CBKeyLengthHex->currentIndex(), 0);
    QTest::keyClicks(key1, "abc");
    EXPECT_EQ(wireless().CBKeyFormat->currentIndex(), 1);
    EXPECT_EQ(wireless().CBKeyLengthASCII->currentIndex(), 1);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(key1, Qt::Key_Backspace);
    EXPECT_EQ(wireless().CBKeyFormat->currentIndex(), 0);

    key1->clear();
    // insert is one edit of 26 hex digits, which gives the hex format and the second hex length.
    key1->insert("0123456789ABCDEF0123456789"); // a paste: one edit, the whole text
    EXPECT_EQ(wireless().CBKeyFormat->currentIndex(), 0);
    EXPECT_EQ(wireless().CBKeyLengthHex->currentIndex(), 1);
}

TEST_F(PageApply, KeysTwoToFourTakeNoKeyWhileKeyOneIsEmpty) {
    struct Case {
        const char* name;
        QString key1;
        int key; // 1 to 3: keys 2 to 4
        QString before;
        std::function<void(QLineEdit*)> input;
        QString after;
        int refusals; // "_ErrWEPKey1Empty" boxes
    };
    const auto type = [](const char* keys) { return [keys](QLineEdit* e) { QTest::keyClicks(e, keys); }; };
    const auto press = [](Qt::Key key, int times = 1) {
        return [key, times](QLineEdit* e) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(e, key);
        };
    };
    // Each edit of keys 2 to 4 while key 1 is empty is refused with one box and leaves the text as
    // it was: "ab" gives 2 boxes, a paste plus "f" gives 2. Moving the cursor gives none, and with
    // key 1 filled, edits go through.
    const std::vector<Case> cases{
        {"two keys typed", "", 1, "", type("ab"), "", 2},
        {"three keys typed after a stored key", "", 3, "12345", type("678"), "12345", 3},
        {"Backspace", "", 2, "12345", press(Qt::Key_Backspace, 2), "12345", 2},
        {"Delete at the start", "", 1, "12345",
         [](QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_Home);
             QTest::keyClick(e, Qt::Key_Delete);
         },
         "12345", 1},
        {"a paste, then a key", "", 1, "",
         [](QLineEdit* e) {
             QGuiApplication::clipboard()->setText("abcde");
             e->paste();
             QTest::keyClicks(e, "f");
         },
         "", 2},
        {"moving the cursor", "", 1, "12345", press(Qt::Key_Left, 2), "12345", 0},
        {"key 1 filled", "abcde", 1, "", type("ab"), "ab", 0},
        {"key 1 filled, Backspace", "abcde", 2, "",
         [](QLineEdit* e) {
             QTest::keyClicks(e, "12");
             QTest::keyClick(e, Qt::Key_Backspace);
         },
         "1", 0},
    };
    QLineEdit* keys[] = {wireless().EditKey1, wireless().EditKey2, wireless().EditKey3, wireless().EditKey4};
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        // Key 1 is set first, so its emptiness decides each case.
        keys[0]->setText(c.key1);
        QLineEdit* edit = keys[c.key];
        edit->setText(c.before);
        edit->window()->activateWindow();
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        c.input(edit);
        EXPECT_EQ(edit->text(), c.after) << c.name;
        EXPECT_EQ(keys[0]->text(), c.key1) << c.name;
        EXPECT_EQ(dialogs.boxes.size(), static_cast<std::size_t>(c.refusals)) << c.name;
        for (const auto& box : dialogs.boxes)
            EXPECT_EQ(box.text, "_ErrWEPKey1Empty") << c.name;
        // The refusal boxes must not take the focus away from the edited key.
        EXPECT_EQ(Focused(), edit) << c.name << ": the focus stays";
    }
}

TEST_F(PageApply, AnASCIIWEPKeyGoesOutAsHexOfItsMethod) {
    wireless().CBEnableWirelessSecurity->setChecked(true);
    wireless().CBEncryptionPolicy->setCurrentIndex(0);
    wireless().CBKeyFormat->setCurrentIndex(1);
    wireless().CBKeyFormatChange();
    wireless().EditKey1->setText("abcde");
    wireless().EditKey2->clear();
    wireless().CBKeyNo->setCurrentIndex(0);
    Press("BtnWirelessApply");
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetWireless, CmdCommit}));
    // Five ASCII characters give WEPAscii5. Key 1 is stored as typed, and the WEP box is checked
    // after the wait.
    EXPECT_EQ(model.settings.WEPEncryptionMethod, WEPAscii5);
    EXPECT_EQ(std::string(model.settings.WEPKey1.view()), "abcde");
    EXPECT_TRUE(wireless().CBEnableWEP->isChecked());
}

// The key format and length choose the WEP method; without a format the hidden method stands. Once
// the wait after the send is over, the WEP box and the hidden method combo show what went out.
TEST_F(PageApply, TheWEPMethodFollowsTheKeyFormatAndLength) {
    struct Case {
        const char* name;
        int format;
        int length;
        int hiddenMethod;
        const char* key;
        std::uint8_t sent;
    };
    // A format of -1 skips the format handler, leaving the hidden method combo to decide. With -1
    // there too, no method is sent.
    const std::vector<Case> cases{
        {"hexadecimal, 10 digits", 0, 0, -1, "0123456789", WEPHex10},
        {"hexadecimal, 26 digits", 0, 1, -1, "0123456789ABCDEF0123456789", WEPHex26},
        {"ASCII, 13 characters", 1, 1, -1, "abcdefghijklm", WEPAscii13},
        {"no format: the hidden method", -1, 0, WEPHex10, "", WEPHex10},
        {"no format, no method", -1, 0, -1, "", WEPMethodNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.sink.sent.clear();
        auto& p = wireless();
        p.CBEnableWirelessSecurity->setChecked(true);
        p.CBEncryptionPolicy->setCurrentIndex(0);
        p.CBEncryptionPolicyChange();
        p.CBKeyFormat->setCurrentIndex(c.format);
        if (c.format >= 0) {
            p.CBKeyFormatChange();
            (c.format == 0 ? p.CBKeyLengthHex : p.CBKeyLengthASCII)->setCurrentIndex(c.length);
        }
        p.CBEncryptionMethod->setCurrentIndex(c.hiddenMethod);
        p.EditKey1->setText(c.key);
        for (auto* key : {p.EditKey2, p.EditKey3, p.EditKey4})
            key->clear();
        p.CBKeyNo->setCurrentIndex(0);
        p.CBEnableWEP->setChecked(false);
        // Runs inside the wait after the send. Until the wait is over, the WEP box and the hidden
        // method must still show the values from before the Apply.
        services.onWait = [&] {
            EXPECT_FALSE(p.CBEnableWEP->isChecked()) << "during the wait";
            EXPECT_EQ(p.CBEncryptionMethod->currentIndex(), c.hiddenMethod) << "during the wait";
        };
        // Taken before the press, so the check below sees exactly one more wait.
        const int waits = services.waits;
        Press("BtnWirelessApply");
        EXPECT_EQ(services.waits, waits + 1);
        ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetWireless, CmdCommit}));
        EXPECT_EQ(model.settings.WEPEncryptionMethod, c.sent);
        // After the wait, the hidden combo shows the method sent, or no selection for
        // WEPMethodNone.
        EXPECT_EQ(p.CBEncryptionMethod->currentIndex(), c.sent == WEPMethodNone ? -1 : int{c.sent});
        EXPECT_TRUE(p.CBEnableWEP->isChecked());
    }
}

TEST_F(PageApply, SecurityWithNoKindChosenIsSentAsOffAndLeavesTheWEPBox) {
    auto& p = wireless();
    p.CBEnableWirelessSecurity->setChecked(true);
    // Security is on, but no policy is chosen. This is sent as SecurityDisabled, and the WEP box
    // is left checked.
    p.CBEncryptionPolicy->setCurrentIndex(-1);
    p.CBEnableWEP->setChecked(true);
    Press("BtnWirelessApply");
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetWireless, CmdCommit}));
    EXPECT_EQ(model.settings.WirelessSecurity, SecurityDisabled);
    EXPECT_TRUE(p.CBEnableWEP->isChecked());

    services.sink.sent.clear();
    // Turning security off and applying unchecks the WEP box.
    p.CBEnableWirelessSecurity->setChecked(false);
    Press("BtnWirelessApply");
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetWireless, CmdCommit}));
    EXPECT_FALSE(p.CBEnableWEP->isChecked());
}

// ---- Remote Access ----

TEST_F(PageApply, RemoteAccessChecksOctetsThenThePort) {
    struct Case {
        std::array<const char*, 4> octets;
        const char* port;
        QString message;
        const char* focus;
    };
    // A first or last octet of 0, or an octet of 256, is refused with the focus on that octet. An
    // empty port, 0 or 70000 is refused with the focus on the port. The octets "7x", 0, 0, 1 with
    // port 8080 reach the confirmation.
    const Case cases[] = {
        {{"0", "1", "2", "3"}, "8080", "_ErrInvalidIPAddr", "EditRemoteIP0"},
        {{"10", "1", "2", "0"}, "8080", "_ErrInvalidIPAddr", "EditRemoteIP3"},
        {{"10", "256", "0", "1"}, "8080", "_ErrInvalidIPAddr", "EditRemoteIP1"},
        {{"10", "0", "0", "1"}, "", "_ErrInvalidPortNo", "EditRemoteAccessPort"},
        {{"10", "0", "0", "1"}, "0", "_ErrInvalidPortNo", "EditRemoteAccessPort"},
        {{"10", "0", "0", "1"}, "70000", "_ErrInvalidPortNo", "EditRemoteAccessPort"},
        {{"7x", "0", "0", "1"}, "8080", "", nullptr},
    };
    for (const auto& c : cases) {
        dialogs.boxes.clear();
        dialogs.answers = {mb::IdCancel};
        // Remote access is turned on, so the octet and port checks run.
        remote().CBAllowRemote->setChecked(true);
        QLineEdit* edits[] = {remote().EditRemoteIP0, remote().EditRemoteIP1, remote().EditRemoteIP2,
                              remote().EditRemoteIP3};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(c.octets[static_cast<std::size_t>(i)]);
        remote().EditRemoteAccessPort->setText(c.port);
        const QStringList shown = Press("BtnRemoteAccessApply");
        ASSERT_FALSE(shown.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(shown.front(), "_MSGRemoteAccessApplyConfirm") << c.octets[0];
        } else {
            EXPECT_EQ(shown.front(), c.message) << c.octets[0] << "." << c.octets[3] << ":" << c.port;
            EXPECT_EQ(Focused(), Control<QWidget>(c.focus)) << c.focus;
        }
        EXPECT_TRUE(services.sink.sent.empty());
    }
}

TEST_F(PageApply, RemoteAccessSendsThePageAndKeepsTheRoutersUPnP) {
    remote().CBAllowRemote->setChecked(true);
    remote().EditRemoteIP0->setText("203");
    remote().EditRemoteIP1->setText("0");
    remote().EditRemoteIP2->setText("113");
    remote().EditRemoteIP3->setText("9");
    // The leading space is accepted, and the port is stored as 8443.
    remote().EditRemoteAccessPort->setText(" 8443");
    remote().CBAllowRemotePing->setChecked(true);
    Press("BtnRemoteAccessApply");
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetRemoteAccess, CmdCommit}));
    const auto& s = model.settings;
    EXPECT_EQ(s.RemoteAccess, OnFlag);
    EXPECT_EQ(s.RemoteIP, (AddressOctets{203, 0, 113, 9}));
    EXPECT_EQ(s.RemotePort, 8443);
    // RemotePing stays off, even with its box checked, and UPnP keeps the router's value.
    EXPECT_EQ(s.RemotePing, OffFlag);
    EXPECT_EQ(s.UPnP, OnFlag);
}

TEST_F(PageApply, RemoteAccessOffSendsTheHiddenEditsUnchecked) {
    remote().EditRemoteIP0->setText("0");
    // With remote access off, the octet "0" that fails when it is on is sent as it stands.
    remote().CBAllowRemote->setChecked(false);
    Press("BtnRemoteAccessApply");
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetRemoteAccess, CmdCommit}));
    EXPECT_NE(model.settings.RemoteAccess, OnFlag);
    EXPECT_EQ(model.settings.RemoteIP[0], 0);
}

TEST_F(PageApply, RestoreShowsTheModelAgain) {
    remote().EditRemoteAccessPort->setText("1");
    // Restore writes the model's values back into the edits, undoing the unsent edits on both
    // pages.
    remote().BtnRemoreAccessRestore->click();
    EXPECT_EQ(remote().EditRemoteAccessPort->text(), "8080");
    wireless().EditSSID->setText("x");
    wireless().BtnWirelessRestore->click();
    EXPECT_EQ(wireless().EditSSID->text(), "HomeNet");
}

} // namespace
