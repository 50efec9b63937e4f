/*
 * Tests the wireless page through the MainPagesTest fixture. The tests tick boxes and pick list
 * entries, then ask the fixture's Shown by object name which groups and lists the page now shows.
 * Choices made only in code are kept apart from user choices, because the page's list handlers run
 * on activated. One test checks how a WPA key's text sets its format list.
 */
#include "MainPagesFixture.h"

namespace {

class WirelessPage : public MainPagesTest {
protected:
    TWirelessPage& page() { return pages->Wireless(); }

    // A user's choice in a drop-down list: the index changes, then the list's handler runs.
    static void Choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so
        // the handler is reached by emitting it here.
        emit list->activated(index);
    }
};

TEST_F(WirelessPage, TickingSecurityOffersWEPFirstAndUntickingHidesBothGroups) {
    page().CBEnableWirelessSecurity->setChecked(true);
    EXPECT_TRUE(Shown("LblEncryptionPolicy"));
    // Index 0 of the policy list is the WEP standard, as the test's name holds.
    EXPECT_EQ(page().CBEncryptionPolicy->currentIndex(), 0);
    EXPECT_TRUE(Shown("GBWEPSetting"));
    EXPECT_FALSE(Shown("GBWPASetting"));
    // No WEP method known yet: ASCII keys of 5 characters, key 1.
    EXPECT_EQ(page().CBKeyFormat->currentIndex(), 1);
    EXPECT_TRUE(Shown("CBKeyLengthASCII"));
    EXPECT_FALSE(Shown("CBKeyLengthHex"));
    EXPECT_EQ(page().CBKeyNo->currentIndex(), 0);

    page().CBEnableWirelessSecurity->setChecked(false);
    for (const char* name : {"LblEncryptionPolicy", "CBEncryptionPolicy", "GBWEPSetting", "GBWPASetting"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
}

TEST_F(WirelessPage, ChoosingAStandardSwitchesGroupsButSettingItInCodeDoesNot) {
    page().CBEnableWirelessSecurity->setChecked(true);
    // The WPA encryption is moved off 0 first, so the reset to 0 that choosing WPA makes can be
    // seen.
    page().CBWPAEncryption->setCurrentIndex(1);
    Choose(page().CBEncryptionPolicy, 1);
    EXPECT_TRUE(Shown("GBWPASetting"));
    EXPECT_FALSE(Shown("GBWEPSetting"));
    EXPECT_EQ(page().CBWPAEncryption->currentIndex(), 0);
    EXPECT_EQ(page().CBWPAKeyFormat->currentIndex(), 0);

    // Set only in code, the policy change emits no activated signal, so the WPA group stays.
    page().CBEncryptionPolicy->setCurrentIndex(0);
    EXPECT_TRUE(Shown("GBWPASetting"));
    Choose(page().CBEncryptionPolicy, 0);
    EXPECT_TRUE(Shown("GBWEPSetting"));
    EXPECT_FALSE(Shown("GBWPASetting"));
}

TEST_F(WirelessPage, ChoosingAKeyFormatShowsItsLengthList) {
    page().CBEnableWirelessSecurity->setChecked(true);
    // The ASCII length starts at 1, so switching back to ASCII shows that its list is reset to 0.
    page().CBKeyLengthASCII->setCurrentIndex(1);
    Choose(page().CBKeyFormat, 0);
    EXPECT_TRUE(Shown("CBKeyLengthHex"));
    EXPECT_FALSE(Shown("CBKeyLengthASCII"));
    EXPECT_EQ(page().CBKeyLengthHex->currentIndex(), 0);
    Choose(page().CBKeyFormat, 1);
    EXPECT_TRUE(Shown("CBKeyLengthASCII"));
    EXPECT_FALSE(Shown("CBKeyLengthHex"));
    EXPECT_EQ(page().CBKeyLengthASCII->currentIndex(), 0);
}

TEST_F(WirelessPage, APassphraseOf64HexDigitsSelectsTheHexadecimalFormat) {
    struct Case {
        QString key;
        int format;
    };
    // Exactly 64 hexadecimal digits, in either case, select format 1. Sixty-three digits, 64
    // characters ending in the non-hex 'g', 8 characters and an empty key all give 0.
    const Case cases[] = {{QString(64, 'a'), 1}, {QString(32, 'F') + QString(32, '9'), 1},
                          {QString(63, 'a'), 0}, {QString(63, 'a') + "g", 0},
                          {QString(8, 'x'), 0},  {QString(), 0}};
    for (const auto& c : cases) {
        // setText alone changes the format, so the page follows the text as it changes, not only a
        // user's edits.
        page().EditWPAKey->setText(c.key);
        EXPECT_EQ(page().CBWPAKeyFormat->currentIndex(), c.format) << c.key.toStdString();
    }
}

TEST_F(WirelessPage, TheRadioSwitchEnablesTheNetworkFields) {
    // WEP is ticked while the radio is off, and the network fields stay disabled until the radio
    // switch is ticked.
    page().CBEnableWEP->setChecked(true);
    EXPECT_FALSE(page().EditSSID->isEnabled());
    page().CBEnableWirelessNetworking->setChecked(true);
    for (const char* name :
         {"LblSSID", "LblChannelNo", "EditSSID", "CBChannelNo", "CBNetworkMode", "CBEnableWEP"}) {
        EXPECT_TRUE(Control<QWidget>(name)->isEnabled()) << name;
    }
    // The WEP group shows now because CBEnableWEP was ticked earlier.
    EXPECT_TRUE(Shown("GBWEPSetting"));
    page().CBEnableWirelessNetworking->setChecked(false);
    EXPECT_FALSE(page().EditSSID->isEnabled());
    EXPECT_FALSE(Shown("GBWEPSetting"));
    // Never shown to the user.
    for (const char* name :
         {"CBEnableWirelessNetworking", "CBEnableWEP", "CBNetworkMode", "CBEncryptionMethod"}) {
        EXPECT_FALSE(Shown(name)) << name;
    }
}

} // namespace
