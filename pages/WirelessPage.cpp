/*
 * Builds the wireless settings page and keeps its widgets consistent: the security box and the
 * policy list decide which of the WEP and WPA groups shows, and key 1's text picks the WEP format.
 * ShowWirelessSettings fills the page from the model when the session reports the wireless section
 * changed. Apply checks the fields with WirelessSettingsPass, turns them into WirelessSettings
 * with Settings and runs them as a router change. keysBefore_ holds each key edit's last text, so
 * keys 2 to 4 can be put back while key 1 is empty.
 */
#include "pages/WirelessPage.h"

#include "ui/PageServices.h"
#include "ui/Session.h"

#include "link/Protocol.h"
#include "link/SettingsModel.h"
#include "pages/DisplayText.h"
#include "pages/EditValues.h"
#include "pages/FieldChecks.h"
#include "pages/PageControls.h"
#include "pages/WepKeyFormat.h"
#include "text/MessageCatalogue.h"
#include "ui/ChangeSequence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cstdint>
#include <vector>

namespace {

// Item indexes of the lists whose order carries meaning.
constexpr int PolicyWEP = 0;
constexpr int PolicyWPA = 1;
constexpr int KeyFormatHex = 0;
constexpr int KeyFormatASCII = 1;
constexpr int WPAKeyFormatASCII = 0;
constexpr int WPAKeyFormatHex = 1;
constexpr int WPATKIP = 0;
constexpr int WPAAES = 1;
constexpr int NetworkModeMixed = 0;
constexpr int NetworkModeGOnly = 1;

// Used when the model holds no channel (ChannelNo below 1). The Default button also uses it,
// selecting index DefaultChannel - 1, which Settings sends as channel 6.
constexpr int DefaultChannel = 6;

// Returns true for empty text; EditWPAKeyChange pairs it with a length check, so an empty key
// still reads as ASCII.
bool IsHexText(const QString& text) {
    for (QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F')))) {
            return false;
        }
    }
    return true;
}

// Both bounds are included: Numbers(1, 4) gives "1" to "4", and a from above to gives an empty
// list.
QStringList Numbers(int from, int to) {
    QStringList items;
    for (int n = from; n <= to; ++n) {
        items << QString::number(n);
    }
    return items;
}

// Left edges of the caption column and of the field column for the rows above the groups.
constexpr int LabelLeft = 16;
constexpr int FieldLeft = 176;

// Whether a key pressed in an edit would type a character (as the edit inserts one) or delete.
// Other edits made by key, such as a paste, reach the edit's change handler.
bool TypesOrDeletes(const QKeyEvent& key) {
    // These two count even when the edit is empty or the caret sits at an end, so they too are
    // refused while key 1 is empty.
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete)
        return true;
    const QString text = key.text();
    const auto shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // A Ctrl, Alt or Meta chord is a shortcut, not typing: Ctrl+V passes the filter, and
    // EditKeyChange undoes its paste instead. Shift alone still types, as for capital letters, and
    // keys with no printable text, such as arrows or Tab, pass through.
    return !text.isEmpty() && text.front().isPrint() && (key.modifiers() & shortcut) == 0;
}

} // namespace

// Creates every widget on sheet at a fixed place and wires the handlers; nothing is read from the
// model here.
TWirelessPage::TWirelessPage(QWidget* sheet, PageServices& services)
    : services_(services), model_(services.Model()), texts_(services.Texts()) {
    connect(&services.CurrentSession(), &Session::SectionChanged, this, [this](Section section) {
        // Only the wireless section reloads the page, and not while SendWirelessSettings is
        // announcing its own change.
        if (section == Section::Wireless && !showingOwnChange_)
            ShowWirelessSettings();
    });
    LblSSID = page::Label(sheet, "LblSSID", QStringLiteral("Network Name (SSID):"), {LabelLeft, 18, 156, 17});
    EditSSID = page::Edit(sheet, "EditSSID", {FieldLeft, 16, 209, 21}, 32);
    LblChannelNo = page::Label(sheet, "LblChannelNo", QStringLiteral("Channel:"), {LabelLeft, 46, 156, 17});
    CBChannelNo = page::DropDownList(sheet, "CBChannelNo", {FieldLeft, 44, 65, 21},
                                     Numbers(edit::LowestChannel, edit::HighestChannel));
    // Page state the user never sees: the radio switch, the 802.11g mode, WEP in use and the WEP method.
    LblNetworkMode =
        page::Label(sheet, "LblNetworkMode", QStringLiteral("Network Mode:"), {256, 46, 110, 17});
    CBNetworkMode =
        page::DropDownList(sheet, "CBNetworkMode", {370, 44, 150, 21},
                           {QStringLiteral("802.11b and 802.11g"), QStringLiteral("802.11g Only")});
    CBEnableWirelessNetworking =
        page::CheckBox(sheet, "CBEnableWirelessNetworking", QStringLiteral("Enable Wireless Networking"),
                       {256, 18, 200, 17});
    CBEnableWEP = page::CheckBox(sheet, "CBEnableWEP", QStringLiteral("Enable WEP"), {256, 74, 120, 17});
    CBEncryptionMethod = page::DropDownList(sheet, "CBEncryptionMethod", {360, 100, 200, 21},
                                            {QStringLiteral("64-Bit ASCII Characters (5 Digits)"),
                                             QStringLiteral("128-Bit ASCII Characters (13 Digits)"),
                                             QStringLiteral("64-Bit Hexadecimal Digits (10 Digits)"),
                                             QStringLiteral("128-Bit Hexadecimal Digits (26 Digits)")});
    page::SetVisible(
        {LblNetworkMode, CBNetworkMode, CBEnableWirelessNetworking, CBEnableWEP, CBEncryptionMethod}, false);
    // They stay disabled until the radio box is ticked, when CBEnableWirelessNetworkingClick
    // enables them.
    page::SetEnabled(
        {LblSSID, LblChannelNo, LblNetworkMode, EditSSID, CBChannelNo, CBNetworkMode, CBEnableWEP}, false);

    CBEnableWirelessSecurity =
        page::CheckBox(sheet, "CBEnableWirelessSecurity", QStringLiteral("Enable Wireless Security"),
                       {LabelLeft, 76, 230, 17});
    // Beside the check box that shows it, so that the key fields below have room.
    LblEncryptionPolicy = page::Label(sheet, "LblEncryptionPolicy", QStringLiteral("Security Standard:"),
                                      {256, 76, 150, 17}, Qt::AlignRight | Qt::AlignVCenter);
    CBEncryptionPolicy = page::DropDownList(sheet, "CBEncryptionPolicy", {410, 74, 89, 21},
                                            {QStringLiteral("WEP"), QStringLiteral("WPA")});
    // Shown only while Enable Wireless Security is ticked (see CBEnableWirelessSecurityClick).
    page::SetVisible({LblEncryptionPolicy, CBEncryptionPolicy}, false);

    // Both groups are one form: a caption column wide enough for the longest translation, then
    // the fields.
    constexpr int groupLeft = 8;
    constexpr int groupTop = 104;
    constexpr int groupWidth = 569;
    constexpr int rowTop = 20;
    constexpr int rowStep = 26;
    constexpr int captionLeft = 12;
    // Row r's caption sits 2 pixels below its field, and rows are 26 pixels apart: row 2 puts the
    // caption at y 74 and the field at y 72.
    const auto captionPlace = [](int row, int width) {
        return QRect(captionLeft, rowTop + 2 + row * rowStep, width, 17);
    };
    const auto fieldPlace = [](int row, int left, int width) {
        return QRect(left, rowTop + row * rowStep, width, 21);
    };
    constexpr int listWidth = 172;

    // In line with the network name's edit above the group.
    constexpr int wepFieldLeft = FieldLeft - groupLeft;
    // 176 - 8 = 168 inside the group, which starts at x 8, so the key fields line up with
    // EditSSID; captions get 168 - 12 - 4 = 152 pixels.
    constexpr int wepCaptionWidth = wepFieldLeft - captionLeft - 4;
    // Seven rows (format, length, four keys, default key) make the group 20 + 6 × 26 + 21 + 9 =
    // 206 pixels high.
    GBWEPSetting = page::Group(sheet, "GBWEPSetting", QStringLiteral("  WEP Settings  "),
                               {groupLeft, groupTop, groupWidth, rowTop + 6 * rowStep + 21 + 9});
    LblKeyFormat = page::Label(GBWEPSetting, "LblKeyFormat", QStringLiteral("Key Format:"),
                               captionPlace(0, wepCaptionWidth));
    CBKeyFormat =
        page::DropDownList(GBWEPSetting, "CBKeyFormat", fieldPlace(0, wepFieldLeft, listWidth),
                           {QStringLiteral("Hexadecimal Digits"), QStringLiteral("ASCII Characters")});
    LblKeyLength = page::Label(GBWEPSetting, "LblKeyLength", QStringLiteral("Key Length:"),
                               captionPlace(1, wepCaptionWidth));
    CBKeyLengthHex =
        page::DropDownList(GBWEPSetting, "CBKeyLengthHex", fieldPlace(1, wepFieldLeft, listWidth),
                           {QStringLiteral("40 bits (10 digits)"), QStringLiteral("104 bits (26 digits)")});
    CBKeyLengthASCII = page::DropDownList(
        GBWEPSetting, "CBKeyLengthASCII", fieldPlace(1, wepFieldLeft, listWidth),
        {QStringLiteral("40 bits (5 characters)"), QStringLiteral("104 bits (13 characters)")});
    // The two length lists share one place; SelectKeyFormat keeps one of them visible, and the
    // ASCII one shows at start.
    CBKeyLengthHex->hide();
    QLineEdit** keys[] = {&EditKey1, &EditKey2, &EditKey3, &EditKey4};
    const char* keyLabels[] = {"LblKey1", "LblKey2", "LblKey3", "LblKey4"};
    const char* keyEdits[] = {"EditKey1", "EditKey2", "EditKey3", "EditKey4"};
    // The labels are kept in no member; the edits reach EditKey1 to EditKey4 through keys.
    for (int k = 0; k < 4; ++k) {
        page::Label(GBWEPSetting, keyLabels[k], QStringLiteral("Key%1:").arg(k + 1),
                    captionPlace(2 + k, wepCaptionWidth));
        // 26 characters show whole, masked or not.
        *keys[k] = page::KeyEdit(GBWEPSetting, keyEdits[k], fieldPlace(2 + k, wepFieldLeft, 290), 26);
    }
    LblDefaultKey = page::Label(GBWEPSetting, "LblDefaultKey", QStringLiteral("Default Key:"),
                                captionPlace(6, wepCaptionWidth));
    CBKeyNo = page::DropDownList(GBWEPSetting, "CBKeyNo", fieldPlace(6, wepFieldLeft, 50), Numbers(1, 4));
    GBWEPSetting->hide();

    // The WPA captions get a wider column: fields start at 246 and captions are 230 pixels wide,
    // and the group is 20 + 3 × 26 + 21 + 12 = 131 pixels high.
    constexpr int wpaFieldLeft = captionLeft + 234;
    constexpr int wpaCaptionWidth = wpaFieldLeft - captionLeft - 4;
    GBWPASetting = page::Group(sheet, "GBWPASetting", QStringLiteral("  WPA Settings  "),
                               {groupLeft, groupTop, groupWidth, rowTop + 3 * rowStep + 21 + 12});
    page::Label(GBWPASetting, "LblWPAKey", QStringLiteral("WPA Pre-Shared Key:"),
                captionPlace(0, wpaCaptionWidth));
    // The key field fills the rest of the row, 569 - 12 - 246 = 311 pixels, and takes up to
    // edit::LongestPassphrase characters.
    EditWPAKey = page::KeyEdit(GBWPASetting, "EditWPAKey",
                               fieldPlace(0, wpaFieldLeft, groupWidth - captionLeft - wpaFieldLeft),
                               edit::LongestPassphrase);
    page::Label(GBWPASetting, "LblWPAKeyFormat", QStringLiteral("Key Format:"),
                captionPlace(1, wpaCaptionWidth));
    CBWPAKeyFormat =
        page::DropDownList(GBWPASetting, "CBWPAKeyFormat", fieldPlace(1, wpaFieldLeft, listWidth),
                           {QStringLiteral("ASCII characters"), QStringLiteral("Hexadecimal digits")});
    page::Label(GBWPASetting, "LblWPARekey", QStringLiteral("WPA Group Rekey Interval:"),
                captionPlace(2, wpaCaptionWidth));
    EditWPARekey =
        page::Edit(GBWPASetting, "EditWPARekey", fieldPlace(2, wpaFieldLeft, 49), edit::RekeyIntervalDigits);
    // Allows digits only; an empty interval passes the validator and is refused in
    // WirelessSettingsPass.
    EditWPARekey->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditWPARekey));
    // Sits right of the 49-pixel rekey edit on row 2.
    page::Label(GBWPASetting, "LblWPARekeyTimeUnit", QStringLiteral("(minutes)"),
                {wpaFieldLeft + 55, rowTop + 2 + 2 * rowStep, 100, 17});
    page::Label(GBWPASetting, "LblWPAEncryption", QStringLiteral("WPA Encryption:"),
                captionPlace(3, wpaCaptionWidth));
    CBWPAEncryption = page::DropDownList(GBWPASetting, "CBWPAEncryption", fieldPlace(3, wpaFieldLeft, 81),
                                         {QStringLiteral("TKIP"), QStringLiteral("AES")});
    GBWPASetting->hide();

    // Right-aligned under the groups, in tab order.
    constexpr int buttonTop = 318;
    constexpr int buttonGap = 12;
    constexpr int defaultWidth = 164;
    // Restore ends at the groups' right edge (8 + 569); Apply and Default Settings follow to its
    // left, 12 pixels apart.
    constexpr int restoreLeft = groupLeft + groupWidth - page::RestoreButtonWidth;
    constexpr int applyLeft = restoreLeft - buttonGap - page::ApplyButtonWidth;
    BtnWirelessDefault =
        page::Button(sheet, "BtnWirelessDefault", QStringLiteral("Default Settings"),
                     {applyLeft - buttonGap - defaultWidth, buttonTop, defaultWidth, page::ButtonHeight});
    BtnWirelessApply = page::Button(sheet, "BtnWirelessApply", QStringLiteral("Apply"),
                                    {applyLeft, buttonTop, page::ApplyButtonWidth, page::ButtonHeight});
    BtnWirelessRestore = page::Button(sheet, "BtnWirelessRestore", QStringLiteral("Restore"),
                                      {restoreLeft, buttonTop, page::RestoreButtonWidth, page::ButtonHeight});

    // toggled also fires when code calls setChecked and the state changes, so
    // ShowWirelessSettings, the Default button and ClearWirelessSettings run these handlers too.
    connect(CBEnableWirelessNetworking, &QCheckBox::toggled, this,
            [this] { CBEnableWirelessNetworkingClick(); });
    connect(CBEnableWEP, &QCheckBox::toggled, this, [this] { CBEnableWEPClick(); });
    connect(CBEnableWirelessSecurity, &QCheckBox::toggled, this, [this] { CBEnableWirelessSecurityClick(); });
    // activated fires only for the user's choices, so setCurrentIndex from code never runs these
    // two handlers.
    connect(CBEncryptionPolicy, &QComboBox::activated, this, [this] { CBEncryptionPolicyChange(); });
    connect(CBKeyFormat, &QComboBox::activated, this, [this] { CBKeyFormatChange(); });
    // textChanged also fires on setText, so loading the WPA key in ShowWirelessSettings runs the
    // format choice as well.
    connect(EditWPAKey, &QLineEdit::textChanged, this, [this] { EditWPAKeyChange(); });
    // Only what the user types or pastes moves the key lists (textEdited); textChanged, which
    // follows it, remembers every text for the next comparison. It reads the edit rather than the
    // signal's text: a handler that put the text back has already run and changed it again.
    connect(EditKey1, &QLineEdit::textEdited, this, [this] { EditKey1Change(); });
    // Key 1 gets no filter and no refusal, while keys 2 to 4 get both; all four record their text
    // in keysBefore_.
    for (int k = 0; k < 4; ++k) {
        QLineEdit* key = *keys[k];
        if (k > 0) {
            key->installEventFilter(this);
            connect(key, &QLineEdit::textEdited, this, [this, k] { EditKeyChange(k); });
        }
        connect(key, &QLineEdit::textChanged, this,
                [this, k, key] { keysBefore_[static_cast<std::size_t>(k)] = key->text(); });
    }
    connect(BtnWirelessApply, &QPushButton::clicked, this, [this] { BtnWirelessApplyClick(); });
    connect(BtnWirelessRestore, &QPushButton::clicked, this, [this] { BtnWirelessRestoreClick(); });
    connect(BtnWirelessDefault, &QPushButton::clicked, this, [this] { BtnWirelessDefaultClick(); });
}

void TWirelessPage::EditKey1Change() {
    const QString& before = keysBefore_[0];
    const QString now = EditKey1->text();
    // Example: before "abcdef" and now "abcde" counts as deleting and keeps the longer format. A
    // Delete at the start giving "bcdef", or a select-all and retype, is judged as typing on the
    // whole new text.
    const bool deleted = now.size() + 1 == before.size() && before.startsWith(now);
    // None, a hexadecimal text of 27 digits or more, leaves both lists as they are.
    if (const auto format = DetectWepKeyFormat(now.toStdString(), deleted)) {
        SelectKeyFormat(format->hexadecimal, format->lengthIndex);
    }
}

// Watches only keys 2 to 4; returning true swallows the key press, so the edit never sees it.
bool TWirelessPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit* key : {EditKey2, EditKey3, EditKey4}) {
            if (watched == key && EditKeyKeyPress(static_cast<const QKeyEvent&>(*event)))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Refuses only keys that would change the text while key 1 is empty; arrows, Tab and shortcuts go
// on to the edit.
bool TWirelessPage::EditKeyKeyPress(const QKeyEvent& key) {
    if (!EditKey1->text().isEmpty() || !TypesOrDeletes(key))
        return false;
    RefuseKeyWhileKey1Empty();
    return true;
}

// Catches the edits the filter lets through, such as a paste, cut or undo from a shortcut or the
// context menu. An edit that left the text unchanged needs no putting back.
void TWirelessPage::EditKeyChange(int keyIndex) {
    QLineEdit* edits[] = {EditKey1, EditKey2, EditKey3, EditKey4};
    QLineEdit* edit = edits[keyIndex];
    const QString before = keysBefore_[static_cast<std::size_t>(keyIndex)];
    if (!EditKey1->text().isEmpty() || edit->text() == before) {
        return;
    }
    // setText emits textChanged but not textEdited, so this does not run EditKeyChange again;
    // keysBefore_ just receives the same text once more.
    edit->setText(before); // the paste, cut or undo is dropped
    RefuseKeyWhileKey1Empty();
}

void TWirelessPage::RefuseKeyWhileKey1Empty() {
    // The focus stays where the user was typing.
    check::Refuse(services_, texts_.ErrWEPKey1Empty, nullptr);
}

// The network name is checked first and stops the checks if it fails; with security on, only the
// fields of the chosen standard are then checked.
bool TWirelessPage::WirelessSettingsPass() {
    const std::vector<check::FieldCheck> name{
        {!edit::IsNetworkName(EditSSID->text().toStdString()), texts_.ErrInvalidNetworkName, EditSSID},
    };
    if (!check::Passes(services_, name)) {
        return false;
    }
    QLineEdit* keys[] = {EditKey1, EditKey2, EditKey3, EditKey4};
    const bool security = CBEnableWirelessSecurity->isChecked();
    const int policy = CBEncryptionPolicy->currentIndex();
    if (!security || policy < 0) {
        return true; // no key is checked; keys that cannot be sent stay as the router has them
    }
    if (policy == PolicyWEP) {
        // Stays 0 when no key format is selected; that 0 goes into the message and to WEPKeyFails
        // as it is.
        int required = 0;
        const int format = CBKeyFormat->currentIndex();
        if (format == KeyFormatHex || format == KeyFormatASCII) {
            const bool hex = format == KeyFormatHex;
            // Any length index but 0 counts as the long key: hexadecimal with index 1 requires 26
            // digits, and ASCII with index 0 requires 5 characters.
            const int lengthIndex = (hex ? CBKeyLengthHex : CBKeyLengthASCII)->currentIndex() == 0 ? 0 : 1;
            required = WepKeyLength({hex, lengthIndex});
        }
        std::array<std::string, 4> typed;
        std::vector<check::FieldCheck> wep;
        for (int k = 0; k < 4; ++k) {
            typed[static_cast<std::size_t>(k)] = keys[k]->text().toStdString();
            const auto length = static_cast<int>(keys[k]->text().size());
            // Built for every key, failing or not. For key 2 holding 7 characters where 10 are
            // required, the numbers set between the four catalogue pieces are 2, 7 and 10.
            const QString message = texts_.ErrInvalidWEPKeyLength0 + QString::number(k + 1) +
                                    texts_.ErrInvalidWEPKeyLength1 + QString::number(length) +
                                    texts_.ErrInvalidWEPKeyLength2 + QString::number(required) +
                                    texts_.ErrInvalidWEPKeyLength3;
            wep.push_back(
                {edit::WEPKeyFails(k, typed[static_cast<std::size_t>(k)], required), message, keys[k]});
        }
        // The default key gets two checks: first that one is chosen, then that
        // WEPDefaultKeyUndefined accepts it against the typed keys.
        const int defaultKey = CBKeyNo->currentIndex();
        wep.push_back({defaultKey < 0, texts_.ErrInvalidDefaultWEPKey, CBKeyNo});
        wep.push_back({edit::WEPDefaultKeyUndefined(defaultKey, typed), texts_.ErrUndefinedWEPKey, CBKeyNo});
        return check::Passes(services_, wep);
    }
    const QString key = EditWPAKey->text();
    const QString rekey = EditWPARekey->text();
    // The length check on the hex format applies only while that format is chosen; a key shorter
    // than edit::HexPassphraseLength then fails, and the message reports its length.
    return check::Passes(
        services_,
        {
            {!edit::IsWPAPassphrase(key.toStdString()), texts_.ErrInvalidWPAKeyLength0, EditWPAKey},
            {CBWPAKeyFormat->currentIndex() == WPAKeyFormatHex && key.size() < edit::HexPassphraseLength,
             texts_.ErrInvalidWPAKeyLength1 + QString::number(key.size()) + texts_.ErrInvalidWPAKeyLength2,
             CBWPAKeyFormat},
            {rekey.isEmpty(), texts_.ErrInvalidWPARekeyInterval0, EditWPARekey},
            {!edit::IsRekeyInterval(rekey.toStdString()), texts_.ErrInvalidWPARekeyInterval1, EditWPARekey},
        });
}

// Turns the page into the values Apply sends, falling back to the model where no channel is chosen
// or a key does not fit the router's text.
WirelessSettings TWirelessPage::Settings() const {
    WirelessSettings v;
    v.radioOn = CBEnableWirelessNetworking->isChecked();
    v.ssid = check::RouterTextOf(EditSSID);
    // With no channel chosen (the router reported one the list lacks, or the page was cleared)
    // the router keeps the channel it has.
    const int routerChannel = model_.settings.ChannelNo >= 1 ? model_.settings.ChannelNo : DefaultChannel;
    const int channelIndex = CBChannelNo->currentIndex();
    // List index k sends channel k + 1, so index 5 sends 6.
    v.channel = static_cast<std::uint8_t>(channelIndex >= 0 ? channelIndex + 1 : routerChannel);
    v.mixedBG = CBNetworkMode->currentIndex() == NetworkModeMixed;
    const int policy = CBEncryptionPolicy->currentIndex();
    // Security ticked with no policy chosen is sent as disabled, just as WirelessSettingsPass then
    // checks no key.
    if (!CBEnableWirelessSecurity->isChecked() || policy < 0) {
        v.security = WirelessSecurity::Disabled;
    } else if (policy == PolicyWEP) {
        v.security = WirelessSecurity::WEP;
    } else {
        // Any WPA encryption index but TKIP's, including none selected, sends AES.
        v.security =
            CBWPAEncryption->currentIndex() == WPATKIP ? WirelessSecurity::WPATKIP : WirelessSecurity::WPAAES;
    }
    // The method the visible choices stand for; without a format the hidden combo's stands.
    const int format = CBKeyFormat->currentIndex();
    // The hidden method list's index serves as the method byte, the same index that
    // ShowWirelessSettings derives from WEPEncryptionMethod. Example: hexadecimal with length
    // index 1 gives WEPHex26.
    int method = CBEncryptionMethod->currentIndex();
    if (format == KeyFormatHex) {
        method = CBKeyLengthHex->currentIndex() == 0 ? WEPHex10 : WEPHex26;
    } else if (format == KeyFormatASCII) {
        method = CBKeyLengthASCII->currentIndex() == 0 ? WEPAscii5 : WEPAscii13;
    }
    // With no format and no method selected the index is -1, which is sent as WEPMethodNone.
    v.wepMethod = method < 0 ? std::uint8_t{WEPMethodNone} : static_cast<std::uint8_t>(method);
    // Security off checks no key: a hidden key the router's fields cannot carry stays as it is.
    const auto& s = model_.settings;
    const QLineEdit* keys[] = {EditKey1, EditKey2, EditKey3, EditKey4};
    const std::string routerKeys[] = {std::string(s.WEPKey1.view()), std::string(s.WEPKey2.view()),
                                      std::string(s.WEPKey3.view()), std::string(s.WEPKey4.view())};
    for (std::size_t k = 0; k < v.wepKeys.size(); ++k) {
        // A key that fails FitsRouterText is replaced by the key that the model holds for that
        // slot.
        v.wepKeys[k] = check::FitsRouterText(keys[k]) ? check::RouterTextOf(keys[k]) : routerKeys[k];
    }
    // With no default key selected the index is -1, which is sent as 0.
    v.defaultKey = static_cast<std::uint8_t>(CBKeyNo->currentIndex() + 1);
    v.wpaKey =
        check::FitsRouterText(EditWPAKey) ? check::RouterTextOf(EditWPAKey) : std::string(s.WPA_PSK.view());
    v.wpaRekey = check::NumberOf(EditWPARekey);
    return v;
}

void TWirelessPage::BtnWirelessApplyClick() {
    if (!WirelessSettingsPass()) {
        return;
    }
    SendWirelessSettings();
}

void TWirelessPage::SendWirelessSettings() {
    // The values, the security box, the policy and the method index are all taken before
    // RunChange, so the steps after it work from the choices as they were when the change was
    // built.
    const WirelessSettings values = Settings();
    const bool securityOn = CBEnableWirelessSecurity->isChecked();
    // Security ticked with no kind chosen leaves the WEP box as it is.
    const bool showWEP = !securityOn || CBEncryptionPolicy->currentIndex() >= 0;
    const int methodIndex = CBEncryptionMethod->currentIndex();
    RouterChange change;
    change.confirmation = texts_.MSGWirelessApplyConfirm;
    change.update = UpdateWith(values);
    change.commands = {SendCommand(CmdSetWireless)};
    change.sectionsToShowOnFailure = {Section::Wireless};
    // Unless the change was sent, the WEP box and the method list keep their state.
    if (RunChange(services_, change) != ChangeOutcome::Sent) {
        return;
    }
    // Once the wait is over, the WEP box and the hidden method combo follow what was sent.
    const bool wep = values.security == WirelessSecurity::WEP;
    if (showWEP) {
        // With security off, showWEP is true and the WEP box is cleared; with WEP chosen the box
        // is ticked, which shows the WEP group through CBEnableWEPClick.
        CBEnableWEP->setChecked(wep);
    }
    if (wep) {
        // The sent method byte doubles as the list index, and WEPMethodNone clears the selection.
        CBEncryptionMethod->setCurrentIndex(values.wepMethod == WEPMethodNone ? -1 : int{values.wepMethod});
    } else {
        // With WPA or no security, the list gets back the index it had before sending.
        CBEncryptionMethod->setCurrentIndex(methodIndex);
    }
    if (!securityOn) {
        // The router panel shows the unsecured network now; this page shows it already.
        showingOwnChange_ = true;
        services_.CurrentSession().Changed(Section::Wireless);
        showingOwnChange_ = false;
    }
}

void TWirelessPage::BtnWirelessRestoreClick() {
    // Announces the wireless section as changed, so the SectionChanged handler reloads the page
    // from the model; nothing is sent.
    services_.CurrentSession().Changed(Section::Wireless);
}

// Puts default values on the page without sending them; Apply sends them. Ticking the radio box
// enables the fields, and both groups end up hidden.
void TWirelessPage::BtnWirelessDefaultClick() {
    CBEnableWirelessNetworking->setChecked(true);
    EditSSID->setText(QStringLiteral("wireless"));
    CBChannelNo->setCurrentIndex(DefaultChannel - 1);
    CBNetworkMode->setCurrentIndex(NetworkModeMixed);
    CBEnableWEP->setChecked(false);
    CBEnableWirelessSecurity->setChecked(false);
    page::SetVisible({LblEncryptionPolicy, CBEncryptionPolicy}, false);
    // With no policy chosen, the next tick of the security box falls back to WEP in
    // CBEnableWirelessSecurityClick.
    CBEncryptionPolicy->setCurrentIndex(-1);
    HideWEPGroup();
    for (auto* key : {EditKey1, EditKey2, EditKey3, EditKey4}) {
        key->clear();
    }
    // ASCII with the short length (5 characters), to go with the emptied keys.
    SelectKeyFormat(false, 0);
    CBKeyNo->setCurrentIndex(0);
    HideWPAGroup();
    EditWPAKey->clear();
    CBWPAKeyFormat->setCurrentIndex(WPAKeyFormatASCII);
    EditWPARekey->clear();
    CBWPAEncryption->setCurrentIndex(WPATKIP);
}

void TWirelessPage::CBEnableWirelessNetworkingClick() {
    const bool on = CBEnableWirelessNetworking->isChecked();
    page::SetEnabled(
        {LblSSID, LblChannelNo, LblNetworkMode, EditSSID, CBChannelNo, CBNetworkMode, CBEnableWEP}, on);
    if (on) {
        // Turning the radio back on shows the WEP group again only if the WEP box is ticked.
        CBEnableWEPClick();
    } else {
        GBWEPSetting->hide();
    }
}

// The WEP box is hidden; it is set by ShowWirelessSettings, SendWirelessSettings,
// ClearWirelessSettings and the Default button.
void TWirelessPage::CBEnableWEPClick() {
    GBWEPSetting->setVisible(CBEnableWEP->isChecked());
}

void TWirelessPage::CBEnableWirelessSecurityClick() {
    if (CBEnableWirelessSecurity->isChecked()) {
        page::SetVisible({LblEncryptionPolicy, CBEncryptionPolicy}, true);
        // With no policy chosen yet, the first tick selects WEP, so one of the groups shows.
        if (CBEncryptionPolicy->currentIndex() < 0) {
            CBEncryptionPolicy->setCurrentIndex(PolicyWEP);
        }
        CBEncryptionPolicyChange();
    } else {
        page::SetVisible({LblEncryptionPolicy, CBEncryptionPolicy}, false);
        HideWPAGroup();
        HideWEPGroup();
    }
}

void TWirelessPage::CBEncryptionPolicyChange() {
    // No selection (-1) leaves both groups as they are.
    switch (CBEncryptionPolicy->currentIndex()) {
    case PolicyWEP:
        HideWPAGroup();
        ShowWEPGroup();
        break;
    case PolicyWPA:
        ShowWPAGroup();
        HideWEPGroup();
        break;
    default:
        break;
    }
}

// Choosing a format by hand resets its length to the short key; an index of -1 changes nothing.
void TWirelessPage::CBKeyFormatChange() {
    switch (CBKeyFormat->currentIndex()) {
    case KeyFormatHex:
        SelectKeyFormat(true, 0);
        break;
    case KeyFormatASCII:
        SelectKeyFormat(false, 0);
        break;
    default:
        break;
    }
}

// Example: a key of exactly edit::HexPassphraseLength hexadecimal digits selects the hexadecimal
// format; one character more, or a single non-hex character, gives ASCII.
void TWirelessPage::EditWPAKeyChange() {
    const QString key = EditWPAKey->text();
    CBWPAKeyFormat->setCurrentIndex(
        key.size() == edit::HexPassphraseLength && IsHexText(key) ? WPAKeyFormatHex : WPAKeyFormatASCII);
}

void TWirelessPage::HideWEPGroup() {
    GBWEPSetting->hide();
}

void TWirelessPage::HideWPAGroup() {
    GBWPASetting->hide();
}

// The defaults (ASCII, 5 characters, key 1 as default) are set only when no stored method is
// selected in the hidden list; a stored method keeps the format it already selected.
void TWirelessPage::ShowWEPGroup() {
    GBWEPSetting->show();
    if (CBEncryptionMethod->currentIndex() < 0) {
        SelectKeyFormat(false, 0);
        CBKeyNo->setCurrentIndex(0);
    }
}

// Each showing resets the encryption to TKIP and the format to ASCII; ShowWirelessSettings sets
// both lists again after its check box handlers have run.
void TWirelessPage::ShowWPAGroup() {
    GBWPASetting->show();
    CBWPAEncryption->setCurrentIndex(WPATKIP);
    CBWPAKeyFormat->setCurrentIndex(WPAKeyFormatASCII);
}

// Also moves the visible format list. Because the two length lists share one spot, hiding the
// other leaves only the matching one on screen.
void TWirelessPage::SelectKeyFormat(bool hexadecimal, int lengthIndex) {
    CBKeyFormat->setCurrentIndex(hexadecimal ? KeyFormatHex : KeyFormatASCII);
    QComboBox* shown = hexadecimal ? CBKeyLengthHex : CBKeyLengthASCII;
    QComboBox* hidden = hexadecimal ? CBKeyLengthASCII : CBKeyLengthHex;
    shown->setCurrentIndex(lengthIndex);
    shown->show();
    hidden->hide();
}

// Fills every field from model_.settings. The setChecked calls run the toggled handlers first,
// which may show or reset groups, and the show, hide and setCurrentIndex calls after them set the
// final state.
void TWirelessPage::ShowWirelessSettings() {
    const auto& s = model_.settings;
    CBEnableWirelessNetworking->setChecked(s.Wireless == OnFlag);
    EditSSID->setText(display::FromRouterText(s.SSID));
    // A channel outside 1 to the list's count leaves no selection, so Settings later sends the
    // model's own channel.
    CBChannelNo->setCurrentIndex(s.ChannelNo >= 1 && s.ChannelNo <= CBChannelNo->count() ? s.ChannelNo - 1
                                                                                         : -1);
    CBNetworkMode->setCurrentIndex(s.d11g_mode == MixedBG ? NetworkModeMixed : NetworkModeGOnly);

    // Any other security value leaves the security box, the policy and the groups as they were.
    switch (s.WirelessSecurity) {
    case SecurityWEP:
        CBEnableWirelessSecurity->setChecked(true);
        CBEncryptionPolicy->show();
        CBEncryptionPolicy->setCurrentIndex(PolicyWEP);
        GBWPASetting->hide();
        GBWEPSetting->show();
        CBEnableWEP->setChecked(true);
        break;
    case SecurityWPATKIP:
    case SecurityWPAAES: {
        const bool tkip = s.WirelessSecurity == SecurityWPATKIP;
        CBEnableWEP->setChecked(false);
        CBEnableWirelessSecurity->setChecked(true);
        CBEncryptionPolicy->show();
        CBEncryptionPolicy->setCurrentIndex(PolicyWPA);
        GBWPASetting->show();
        GBWEPSetting->hide();
        CBWPAEncryption->setCurrentIndex(tkip ? WPATKIP : WPAAES);
        break;
    }
    case SecurityDisabled:
        CBEnableWirelessSecurity->setChecked(false);
        page::SetVisible({CBEncryptionPolicy, GBWPASetting, GBWEPSetting}, false);
        CBEnableWEP->setChecked(false);
        CBEncryptionMethod->setCurrentIndex(-1);
        break;
    default:
        break;
    }

    // The method byte read as signed: 255 (none) leaves the list without a selection.
    const int method = static_cast<std::int8_t>(s.WEPEncryptionMethod);
    CBEncryptionMethod->setCurrentIndex(method >= 0 && method < CBEncryptionMethod->count() ? method : -1);
    // With a method selected, the format and length lists follow it; with none, they stay as set
    // so far.
    if (const auto format =
            WepKeyFormatOfMethod(static_cast<std::uint8_t>(CBEncryptionMethod->currentIndex()))) {
        SelectKeyFormat(format->hexadecimal, format->lengthIndex);
    }

    // setText emits textChanged but not textEdited, so loading the keys updates keysBefore_
    // without detecting the format again.
    EditKey1->setText(display::FromRouterText(s.WEPKey1));
    EditKey2->setText(display::FromRouterText(s.WEPKey2));
    EditKey3->setText(display::FromRouterText(s.WEPKey3));
    EditKey4->setText(display::FromRouterText(s.WEPKey4));
    const int defaultKey = s.WEPDefaultKey - 1;
    // A default key outside 1 to 4 falls back to key 1.
    CBKeyNo->setCurrentIndex(defaultKey >= 0 && defaultKey < CBKeyNo->count() ? defaultKey : 0);

    EditWPAKey->setText(display::FromRouterText(s.WPA_PSK));
    // The setText above has already run EditWPAKeyChange; this replaces its choice with one based
    // on length alone, without looking for non-hex characters.
    CBWPAKeyFormat->setCurrentIndex(
        EditWPAKey->text().size() == edit::HexPassphraseLength ? WPAKeyFormatHex : WPAKeyFormatASCII);
    // An interval of 0 leaves whatever the edit held before.
    if (s.WPA_Rekey > 0) {
        EditWPARekey->setText(QString::number(s.WPA_Rekey));
    }
    // Any value but WPA TKIP selects AES, even with security off.
    CBWPAEncryption->setCurrentIndex(s.WirelessSecurity == SecurityWPATKIP ? WPATKIP : WPAAES);
}

// Zeroes the model's wireless fields and empties the page. Unticking the radio box disables the
// fields and hides the WEP group through its handler, while the security box and the policy list
// keep their state.
void TWirelessPage::ClearWirelessSettings() {
    auto& s = model_.settings;
    s.Wireless = 0;
    s.SSID.clear();
    s.ChannelNo = 0;
    s.d11g_mode = 0;
    s.WirelessSecurity = 0;
    s.WPA_PSK.clear();
    s.WPA_Rekey = 0;
    s.WEPEncryptionMethod = 0;
    s.WEPDefaultKey = 0;
    s.WEPKey1.clear();
    s.WEPKey2.clear();
    s.WEPKey3.clear();
    s.WEPKey4.clear();

    CBEnableWirelessNetworking->setChecked(false);
    CBEnableWEP->setChecked(false);
    for (auto* edit : {EditSSID, EditKey1, EditKey2, EditKey3, EditKey4, EditWPAKey, EditWPARekey}) {
        edit->clear();
    }
    for (auto* list : {CBChannelNo, CBNetworkMode, CBEncryptionMethod}) {
        list->setCurrentIndex(-1);
    }
    // These lists go to their first item rather than being left empty: key 1, ASCII and TKIP.
    for (auto* list : {CBKeyNo, CBWPAKeyFormat, CBWPAEncryption}) {
        list->setCurrentIndex(0);
    }
    page::SetVisible({GBWEPSetting, GBWPASetting}, false);
}

// Sets the page to its defaults without sending anything.
void TWirelessPage::ShowFactoryDefaults() {
    BtnWirelessDefaultClick();
    // Unlike the Default button, the reset leaves both hidden lists on their first item.
    CBEncryptionPolicy->setCurrentIndex(PolicyWEP);
    CBKeyLengthHex->setCurrentIndex(0);
}
