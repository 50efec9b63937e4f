// The Administration page's password change and factory reset, and the router's web page.
#include "MainPagesFixture.h"

#include "admin/PasswdUnit.h"
#include "link/Protocol.h"
#include "platform/ShellOpen.h"
#include "ui/support/KeyCatalogue.h"
#include "ui/support/ScriptedDialogs.h"

#include <QTest>

namespace {

// Types each character as a key press carrying it, as any keyboard layout would.
void Type(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
    }
}

class Administration : public MainPagesTest {
protected:
    Administration() {
        texts = KeyTexts();
        FillSample(model);
        model.settings.Password = "Secret12";
        model.settings.PasswordHint = "the cat";
        ShowAllSections(services.CurrentSession());
    }

    QStringList Boxes() const {
        QStringList shown;
        for (const auto& box : dialogs.boxes)
            shown << box.text;
        return shown;
    }

    ScriptedDialogs dialogs;
};

// ---- password and hint change ----

class PasswordChange : public Administration {
protected:
    // The test builds the form itself and hooks it into the Administration page before clicking,
    // so the click opens this instance. The modal hook only shows the form and returns 0 at once,
    // so the constructor doesn't block and tests can fill in the still-visible dialog.
    PasswordChange() {
        frm = std::make_unique<TPasswdFrm>(services, nullptr);
        pages->Administration().PasswdFrm = frm.get();
        dialogs.onShowModal = [](QDialog& form) {
            form.show();
            return 0;
        };
        pages->Administration().BtnChangePasswd->click();
    }

    // Fills the three password boxes, clicks submit and returns every box text recorded so far;
    // the hint box keeps whatever the test or the model put there.
    QStringList Submit(const QString& original, const QString& next, const QString& confirm) {
        frm->EditOriginalPasswd->setText(original);
        frm->EditNewPasswd->setText(next);
        frm->EditConfirmPasswd->setText(confirm);
        frm->BtnPasswdSubmit->click();
        return Boxes();
    }

    // The payload CmdSetPassword carries: the password counted, then the hint (or '0' for none).
    static std::string Payload(const std::string& password, const std::string& hint) {
        // The length goes in as one raw byte, so Payload("NewPass1", "a dog") is the byte 8,
        // "NewPass1", the byte 5, "a dog". An empty hint ends with the character '0', not a zero
        // byte.
        std::string payload(1, static_cast<char>(password.size()));
        payload += password;
        if (hint.empty())
            return payload + '0';
        return payload + static_cast<char>(hint.size()) + hint;
    }

    KeyCatalogue catalogue{"_ErrOriginalPasswdNotEntered",
                           "_ErrNewPasswdNotEntered",
                           "_ErrConfirmPasswdNotEntered",
                           "_ErrInvalidOriginalPasswd",
                           "_ErrPasswdConfirmFail",
                           "_MSGChangePasswdConfirm",
                           "_MSGPasswdChanged",
                           "_BtnSubmitCaption"};
    std::unique_ptr<TPasswdFrm> frm;
};

// Reopening matters as much as the first opening: hiding and showing again must clear the typed
// original password and reread the hint from the model, so the form's contents come from each show
// and not from construction.
TEST_F(PasswordChange, TheButtonOpensTheDialogWithEmptyBoxesAndTheStoredHint) {
    ASSERT_EQ(dialogs.modals.size(), 1u);
    EXPECT_EQ(dialogs.modals[0], frm.get());
    EXPECT_EQ(frm->BtnPasswdSubmit->text(), "_BtnSubmitCaption");
    EXPECT_EQ(frm->EditPasswdHint->text(), "the cat");
    for (QLineEdit* edit : {frm->EditOriginalPasswd, frm->EditNewPasswd, frm->EditConfirmPasswd}) {
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    }
    frm->EditOriginalPasswd->setText("typed");
    frm->hide();
    model.settings.PasswordHint = "new hint";
    frm->show();
    EXPECT_TRUE(frm->EditOriginalPasswd->text().isEmpty());
    EXPECT_EQ(frm->EditPasswdHint->text(), "new hint");
}

// The cases pin the order of checks. Emptiness of all three boxes is tested before the original is
// compared with the stored one, so "wrong" with an empty confirm reports the missing confirm. The
// comparison is exact, since both "secret12" (case) and "Secret1" (length) are refused. Each
// failure shows one box, keeps the dialog open and sends nothing.
TEST_F(PasswordChange, TheChecksComeInOrderAndLeaveEverythingAsTyped) {
    struct Case {
        const char* original;
        const char* next;
        const char* confirm;
        const char* message;
    };
    const Case cases[] = {
        {"", "NewPass1", "NewPass1", "_ErrOriginalPasswdNotEntered"},
        {"Secret12", "", "NewPass1", "_ErrNewPasswdNotEntered"},
        {"wrong", "NewPass1", "", "_ErrConfirmPasswdNotEntered"}, // emptiness before the password
        {"secret12", "NewPass1", "NewPass1", "_ErrInvalidOriginalPasswd"},
        {"Secret1", "NewPass1", "NewPass1", "_ErrInvalidOriginalPasswd"},
        {"Secret12", "NewPass1", "newpass1", "_ErrPasswdConfirmFail"},
    };
    for (const Case& c : cases) {
        // Cleared per case so the returned list holds only that case's message.
        dialogs.boxes.clear();
        EXPECT_EQ(Submit(c.original, c.next, c.confirm), QStringList{c.message}) << c.message;
        EXPECT_EQ(frm->EditOriginalPasswd->text(), c.original);
        EXPECT_EQ(frm->EditConfirmPasswd->text(), c.confirm);
        EXPECT_TRUE(frm->isVisible());
    }
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_EQ(model.settings.Password, "Secret12");
}

// The confirmation box comes first as a warning. Then the password and the commit are sent in that
// order, the model takes the new values, and one wait runs with a 5000 ms poll before the dialog
// closes.
TEST_F(PasswordChange, ASubmittedChangeSendsPasswordAndCommitThenWaitsAndSaysSo) {
    frm->EditPasswdHint->setText("a dog");
    EXPECT_EQ(Submit("Secret12", "NewPass1", "NewPass1"),
              (QStringList{"_MSGChangePasswdConfirm", "_MSGPasswdChanged"}));
    EXPECT_EQ(dialogs.boxes[0].title, "_Warning");
    EXPECT_EQ(services.Codes(), (std::vector<int>{CmdSetPassword, CmdCommit}));
    EXPECT_EQ(services.sink.sent[0].payload, Payload("NewPass1", "a dog"));
    EXPECT_EQ(model.settings.Password, "NewPass1");
    EXPECT_EQ(model.settings.PasswordHint, "a dog");
    EXPECT_EQ(services.waits, 1);
    EXPECT_EQ(services.pollMs, 5000);
    EXPECT_FALSE(frm->isVisible());
}

// Nothing stops reusing the current password, and a cleared hint goes out as the '0' marker and is
// stored as empty.
TEST_F(PasswordChange, TheSamePasswordAndAnEmptyHintAreSentAsTheyAre) {
    frm->EditPasswdHint->clear();
    Submit("Secret12", "Secret12", "Secret12");
    ASSERT_EQ(services.Codes(), (std::vector<int>{CmdSetPassword, CmdCommit}));
    EXPECT_EQ(services.sink.sent[0].payload, Payload("Secret12", ""));
    EXPECT_TRUE(model.settings.PasswordHint.empty());
}

// The hint is loaded from the model on show, and if it is left unedited the same bytes must go
// back. They must not be re-encoded on the way through the text box.
TEST_F(PasswordChange, AnUntouchedHintGoesBackAsTheRoutersOwnBytes) {
    frm->hide();
    model.settings.PasswordHint = "caf\xE9";
    frm->show();
    Submit("Secret12", "NewPass1", "NewPass1");
    ASSERT_FALSE(services.sink.sent.empty());
    EXPECT_EQ(services.sink.sent[0].payload, Payload("NewPass1", "caf\xE9"));
}

// A cancel answer to the confirmation stops everything: no send, and every box keeps its text.
TEST_F(PasswordChange, DecliningSendsNothingAndKeepsTheDialog) {
    dialogs.answers = {mb::IdCancel};
    frm->EditPasswdHint->setText("a dog");
    EXPECT_EQ(Submit("Secret12", "NewPass1", "NewPass1"), QStringList{"_MSGChangePasswdConfirm"});
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(frm->EditNewPasswd->text(), "NewPass1");
    EXPECT_EQ(frm->EditPasswdHint->text(), "a dog");
    EXPECT_EQ(model.settings.Password, "Secret12");
}

// Sends from index failFrom onward fail, so 0 fails the password itself and 1 lets it through but
// fails the commit. Both must end with the error box, no wait, and the model's old password and
// hint.
TEST_F(PasswordChange, AFailedSendPutsTheOldPasswordBackAndSendsNoCommit) {
    // The password itself fails, or the commit after it.
    for (int failFrom : {0, 1}) {
        dialogs.boxes.clear();
        // The sink is replaced each round so recorded sends and the failure index don't carry
        // over. show() reloads the hint from the model, which is why the hint is set after it.
        services.sink = {};
        services.sink.failFrom = failFrom;
        services.waits = 0;
        frm->show();
        frm->EditPasswdHint->setText("a dog");
        EXPECT_EQ(Submit("Secret12", "NewPass1", "NewPass1"),
                  (QStringList{"_MSGChangePasswdConfirm", "_ErrRefreshFail"}))
            << failFrom;
        // Codes() lists only sends that got through, so failing at index 0 records none.
        const std::vector<int> sent = failFrom == 0 ? std::vector<int>{} : std::vector<int>{CmdSetPassword};
        EXPECT_EQ(services.Codes(), sent);
        EXPECT_EQ(services.waits, 0);
        EXPECT_EQ(services.pollMs, 5000);
        EXPECT_EQ(model.settings.Password, "Secret12");
        EXPECT_EQ(model.settings.PasswordHint, "the cat");
    }
}

// Typing keeps only printable ASCII, so the non-ASCII characters and the tab are dropped and
// "abcd" is left. The confirm box stops at 16 characters and the hint box at 40.
TEST_F(PasswordChange, TheNewPasswordAndHintTakePrintableAsciiUpToTheirFields) {
    Type(frm->EditNewPasswd, QString::fromUtf8("ab\xC3\xA9"
                                               "c\xE2\x82\xAC"
                                               "d\t"));
    EXPECT_EQ(frm->EditNewPasswd->text(), "abcd");
    frm->EditConfirmPasswd->clear();
    Type(frm->EditConfirmPasswd, QString(20, 'x'));
    EXPECT_EQ(frm->EditConfirmPasswd->text(), QString(16, 'x'));
    frm->EditPasswdHint->clear();
    Type(frm->EditPasswdHint, QString(45, 'h'));
    EXPECT_EQ(frm->EditPasswdHint->text(), QString(40, 'h'));

    // A text put there past the typing check is refused before anything is asked or sent.
    frm->EditPasswdHint->setText(QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_EQ(Submit("Secret12", "NewPass1", "NewPass1").size(), 1);
    EXPECT_TRUE(services.sink.sent.empty());
}

// Escape and close both just hide the form: no box, no send, no model change.
TEST_F(PasswordChange, EscAndTheWindowsCloseAreCancel) {
    frm->EditNewPasswd->setText("NewPass1");
    QTest::keyClick(frm.get(), Qt::Key_Escape);
    EXPECT_FALSE(frm->isVisible());
    frm->show();
    frm->close();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_EQ(model.settings.Password, "Secret12");
}

// ---- factory reset ----

class FactoryReset : public Administration {
protected:
    // Clicks factory default on the Administration page and returns all box texts shown so far.
    QStringList Reset() {
        pages->Administration().BtnFactoryDefault->click();
        return Boxes();
    }
};

// The sample starts with one gaming rule, and the hidden hex length list is moved off item 0. That
// lets the test see the reset bring both back.
TEST_F(FactoryReset, OneResetIsSentAndThePagesShowTheDefaults) {
    ASSERT_EQ(pages->Gaming().LVGaming->topLevelItemCount(), 1);
    pages->Wireless().CBKeyLengthHex->setCurrentIndex(1); // the reset puts the hidden lists on item 0
    EXPECT_EQ(Reset(), (QStringList{"_MSGResetConfirm", "_MSGResetDone"}));
    EXPECT_EQ(dialogs.boxes[0].title, "_Warning");
    EXPECT_EQ(services.Codes(), std::vector<int>{CmdFactoryReset});
    EXPECT_EQ(services.waits, 1);
    EXPECT_EQ(services.pollMs, 5000);

    // The reset sets the wireless defaults but must leave the admin password and hint as they
    // were.
    EXPECT_EQ(model.settings.SSID, "wireless");
    EXPECT_EQ(model.settings.ChannelNo, 6);
    EXPECT_EQ(model.settings.Password, "Secret12");
    EXPECT_EQ(model.settings.PasswordHint, "the cat");

    TWirelessPage& wireless = pages->Wireless();
    EXPECT_TRUE(wireless.CBEnableWirelessNetworking->isChecked());
    EXPECT_EQ(wireless.EditSSID->text(), "wireless");
    EXPECT_EQ(wireless.CBChannelNo->currentIndex(), 5);
    EXPECT_EQ(wireless.CBNetworkMode->currentIndex(), 0);
    EXPECT_FALSE(wireless.CBEnableWirelessSecurity->isChecked());
    EXPECT_FALSE(wireless.CBEnableWEP->isChecked());
    EXPECT_FALSE(Shown("CBEncryptionPolicy"));
    EXPECT_EQ(wireless.CBEncryptionPolicy->currentIndex(), 0);
    // Of the two length lists in one place, the ASCII one is the one the WEP group shows.
    EXPECT_FALSE(wireless.CBKeyLengthHex->isVisibleTo(wireless.GBWEPSetting));
    EXPECT_EQ(wireless.CBKeyLengthHex->currentIndex(), 0);
    EXPECT_TRUE(wireless.CBKeyLengthASCII->isVisibleTo(wireless.GBWEPSetting));
    EXPECT_EQ(wireless.CBKeyLengthASCII->currentIndex(), 0);

    // Every rule list ends empty. Their delete-all, edit and delete buttons are then disabled,
    // since no row is left to act on.
    for (const char* list : {"ListViewAccessList", "LVMACAccess", "LVGaming"})
        EXPECT_EQ(Control<QTreeWidget>(list)->topLevelItemCount(), 0) << list;
    for (const char* button :
         {"BtnParentalControlDeleteAll", "BtnParentalControlSettingsEdit", "BtnParentalControlDelete",
          "BtnMACAccessDeleteAll", "BtnMACAccessRuleEdit", "BtnMACAccessRuleDelete", "BtnGamingDeleteAll",
          "BtnGamingEdit", "BtnGamingDelete"})
        EXPECT_FALSE(Control<QPushButton>(button)->isEnabled()) << button;
    // All feature switches end unchecked, and the remote IP and DMZ address boxes they govern are
    // hidden.
    for (const char* box : {"CBParentalControl", "CBEnableMACControl", "CBDMZEnable", "CBAllowRemote",
                            "CBAllowRemotePing", "CBEnableUPnP"})
        EXPECT_FALSE(Control<QCheckBox>(box)->isChecked()) << box;
    EXPECT_FALSE(Shown("EditRemoteIP0"));
    EXPECT_FALSE(Shown("EditDMZAddr"));
}

// The SSID stays at the sample's "HomeNet".
TEST_F(FactoryReset, DecliningChangesNothing) {
    dialogs.answers = {mb::IdCancel};
    EXPECT_EQ(Reset(), QStringList{"_MSGResetConfirm"});
    EXPECT_TRUE(services.sink.sent.empty());
    EXPECT_EQ(model.settings.SSID, "HomeNet");
}

// When the reset send fails, only the error box appears. There is no wait, and the model, pages
// and rule states keep their sample values.
TEST_F(FactoryReset, AFailedSendResetsNothing) {
    services.sink.failFrom = 0;
    EXPECT_EQ(Reset(), (QStringList{"_MSGResetConfirm", "_ErrRefreshFail"}));
    EXPECT_EQ(services.waits, 0);
    EXPECT_EQ(services.pollMs, 5000);
    EXPECT_EQ(model.settings.SSID, "HomeNet");
    EXPECT_EQ(model.portForwarding[0].State, RuleOn);
    EXPECT_EQ(pages->Wireless().EditSSID->text(), "HomeNet");
    EXPECT_EQ(pages->Gaming().LVGaming->topLevelItemCount(), 1);
    EXPECT_TRUE(pages->RemoteAccess().CBAllowRemote->isChecked());
}

// ---- the router's web page ----

class WebPage : public Administration {
protected:
    // The shell opener is swapped for a recorder that reports success, so clicks are captured
    // instead of launched. The destructor passes an empty function so later tests don't call a
    // lambda holding this destroyed fixture. The window is shown so minimizing can be observed.
    WebPage() {
        SetShellOpenerForTesting([this](const QString& target) {
            opened << target;
            return true;
        });
        Sheet(6)->show();
    }
    ~WebPage() override { SetShellOpenerForTesting({}); }

    QStringList opened;
};

TEST_F(WebPage, TheRoutersAddressOpensAndTheWindowMinimizes) {
    for (const AddressOctets& lan : {AddressOctets{192, 168, 2, 1}, AddressOctets{10, 0, 0, 7}}) {
        model.settings.LanIP = lan;
        Sheet(6)->showNormal();
        pages->AdvancedSettings().BtnWebUI->click();
        EXPECT_TRUE(Sheet(6)->isMinimized());
    }
    EXPECT_EQ(opened, (QStringList{"http://192.168.2.1/index.asp", "http://10.0.0.7/index.asp"}));
}

// An all-zero LAN address counts as having no address: nothing is opened and the window is not
// minimized.
TEST_F(WebPage, WithoutTheRoutersAddressNothingOpens) {
    model.settings.LanIP = {0, 0, 0, 0};
    pages->AdvancedSettings().BtnWebUI->click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(Sheet(6)->isMinimized());
}

} // namespace
