/*
 * A dialog for adding or editing one MAC access rule, where six two-character fields make up the
 * address. It overrides the RuleEditor hooks: FillFields loads the fields for the chosen row,
 * Checks lists the conditions that refuse OK, and Store writes the rule into the model and the
 * page's list. The operating type is not chosen here. It comes from the page's hidden
 * CBMACRuleType1 combo, which is why the page is held by reference. Storing a rule also rewrites
 * the type column on every row of the page's list.
 */
#include "access/MACAccessControlUnit.h"

#include "access/AccessRows.h"
#include "access/MACAccessPage.h"
#include "link/ListCodecs.h"
#include "link/RuleRows.h"
#include "pages/DisplayText.h"
#include "pages/EditValues.h"
#include "pages/PageControls.h"
#include "text/MessageCatalogue.h"
#include "ui/ImageButtonPair.h"
#include "ui/PageServices.h"
#include "ui/TextLoader.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr char MACSeparator = ':';
constexpr int PairLength = 2;
// Combo index 0 is grant; -1 is the index a QComboBox reports when nothing is selected.
constexpr int TypeGrant = 0;
constexpr int TypeUnset = -1;
// The host name a rule holds until a client with its MAC names it.
constexpr std::string_view UntitledHost = "Untitled";

using edit::IsHexText;

} // namespace

TMACAccessControlFrm::TMACAccessControlFrm(QWidget* parent, PageServices& services, TMACAccessPage& page)
    : RuleEditor(parent, services, HelpWindowId::FormHelpMAC, {481, 201}), page_(page) {
    setObjectName(QStringLiteral("MACAccessControlFrm"));
    setWindowTitle(QStringLiteral("MAC Access Control"));
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(Scaled(QRect(10, 10, 461, 181)));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    LblHostMAC =
        page::Label(Panel1, "LblHostMAC", QStringLiteral("Host MAC:"), Scaled(QRect(30, 34, 110, 20)));
    QFont colonFont(QStringLiteral("MS Gothic"));
    colonFont.setPixelSize(Scaled(20));
    for (std::size_t i = 0; i < EditMAC.size(); ++i) {
        // Fields are 50 units apart from x = 150, so field i starts at 150 + 50·i; the sixth (i =
        // 5) starts at 400.
        const int left = 150 + 50 * static_cast<int>(i);
        const std::string name = "EditMAC" + std::to_string(i + 1);
        EditMAC[i] = page::Edit(Panel1, name.c_str(), Scaled(QRect(left, 30, 31, 24)), PairLength);
        // A colon sits 14 units left of every field but the first, giving five colons between six
        // fields.
        if (i > 0) {
            QLabel* colon =
                page::Label(Panel1, "", QStringLiteral(":"), Scaled(QRect(left - 14, 30, 10, 24)));
            colon->setFont(colonFont);
        }
    }
    BtnMACAccessControlApply = page::Button(Panel1, "BtnMACAccessControlApply", QStringLiteral("OK"),
                                            Scaled(QRect(170, 130, 124, 31)));
    BtnMACAccessControlCancel = page::Button(Panel1, "BtnMACAccessControlCancel", QStringLiteral("Cancel"),
                                             Scaled(QRect(310, 130, 124, 31)));
    // As the default button, OK is pressed by Enter in any field.
    BtnMACAccessControlApply->setDefault(true);

    Image1 = new QWidget(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Scaled(QRect(0, 110, 191, 71)));
    // Kept beneath the panel's other children, because its area overlaps the OK button.
    Image1->lower();
    ImageMACEdit = AddHelpImages(Panel1, "ImageMACEditUnselected", "ImageMACEditSelected", {10, 140, 115, 31},
                                 {Image1, Panel1});

    page::SetTabOrder({EditMAC[0], EditMAC[1], EditMAC[2], EditMAC[3], EditMAC[4], EditMAC[5],
                       BtnMACAccessControlApply, BtnMACAccessControlCancel});
    connect(BtnMACAccessControlApply, &QPushButton::clicked, this,
            [this] { BtnMACAccessControlApplyClick(); });
    connect(BtnMACAccessControlCancel, &QPushButton::clicked, this,
            [this] { BtnMACAccessControlCancelClick(); });

    LoadTexts(Texts());
}

TextTable TMACAccessControlFrm::Texts() {
    TextTable table;
    table.Caption("_LblHostMACCaption", LblHostMAC)
        .Caption("_BtnOKCaption", BtnMACAccessControlApply)
        .Caption("_BtnCancelCaption", BtnMACAccessControlCancel);
    return table;
}

void TMACAccessControlFrm::FillFields() {
    // Every field is cleared first, so Add starts blank, and an edit whose row has no slot or an
    // unused slot stays blank.
    EditMAC[0]->setFocus(Qt::OtherFocusReason);
    for (QLineEdit* field : EditMAC)
        field->clear();
    if (EditMode() != Mode::Edit)
        return;
    const MACAccessRules& rules = services_.Model().macAccess;
    // The list row is mapped to a table slot; the slot may be absent.
    const auto slot = SlotOfRow(rules, Row());
    if (!slot || !IsInUse(rules[*slot]))
        return;
    // A MAC of another form (only the router or a profile can give one) shows empty fields.
    if (const auto pairs = edit::MACPairs(rules[*slot].MAC.view())) {
        for (std::size_t i = 0; i < EditMAC.size(); ++i)
            EditMAC[i]->setText(QString::fromLatin1((*pairs)[i]));
    }
}

std::string TMACAccessControlFrm::TypedMAC() const {
    std::string mac;
    for (const QLineEdit* field : EditMAC) {
        // The separator goes before every field but the first: fields
        // "aa","bb","cc","dd","ee","ff" give "aa:bb:cc:dd:ee:ff", which UpperCase turns into
        // "AA:BB:CC:DD:EE:FF".
        if (!mac.empty())
            mac += MACSeparator;
        mac += field->text().toStdString();
    }
    return UpperCase(mac);
}

std::vector<check::FieldCheck> TMACAccessControlFrm::Checks() {
    const MessageCatalogue& texts = services_.Texts();
    std::vector<check::FieldCheck> checks;
    bool hex = true;
    for (QLineEdit* field : EditMAC) {
        // Each field must hold exactly two characters, and a field that does not is flagged on
        // itself.
        checks.push_back({field->text().size() != PairLength, texts.ErrInvalidMAC, field});
        // Hex validity is gathered across all six fields and reported once, on the first field.
        hex = hex && IsHexText(field->text().toStdString());
    }
    // Another rule with this MAC, in either case; the rule being edited is not another.
    const MACAccessRules& rules = services_.Model().macAccess;
    const auto editedSlot = EditMode() == Mode::Edit ? SlotOfRow(rules, Row()) : std::nullopt;
    const std::string mac = TypedMAC();
    const bool duplicate = AnotherRuleMatches(
        rules, editedSlot, [&](const MACAccessRule& rule) { return UpperCase(rule.MAC.view()) == mac; });
    checks.push_back({!hex, texts.ErrInvalidMAC, EditMAC[0]});
    // The type is read from the page, so OK is refused while the page's list-wide type has no
    // selection, as it does after ClearMACAccess.
    checks.push_back(
        {page_.CBMACRuleType1->currentIndex() == TypeUnset, texts.ErrInvalidOperatingType, nullptr});
    checks.push_back({duplicate, texts.ErrDuplicateMACRecord, EditMAC[0]});
    return checks;
}

bool TMACAccessControlFrm::Store() {
    RouterModel& model = services_.Model();
    const MessageCatalogue& texts = services_.Texts();
    // Any index other than 0 stores a deny rule.
    const bool grant = page_.CBMACRuleType1->currentIndex() == TypeGrant;
    MACAccessRule rule;
    rule.MAC = TypedMAC();
    rule.State = RuleOn;
    rule.RuleType = grant ? MACRuleGrant : MACRuleDeny;
    // A placeholder, replaced by MACHostName below when a listed client has this MAC.
    rule.HostName = UntitledHost;
    // With no slot returned, the rule is not stored and OK is refused with the too-many-records
    // message.
    const std::optional<std::size_t> slot = PutRule(model.macAccess, rule, Row());
    if (!slot)
        return check::Refuse(services_, texts.ErrExcessRecords, nullptr);
    MACAccessRule& stored = model.macAccess[*slot];
    const QString word = grant ? texts.MSGGrant : texts.MSGDeny;
    // The three columns are the host name, the MAC as stored (upper case) and the grant or deny
    // word.
    WriteListRow(stored.RowIndex, {accessrows::MACHostName(stored, model, texts.MSGUntitled),
                                   display::FromRouterText(stored.MAC), word});
    // One operating type for the whole list.
    QTreeWidget* list = page_.LVMACAccess;
    // Column 2 is Operating Type, so storing one rule relabels every row with the type the page
    // now holds.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        list->topLevelItem(row)->setText(2, word);
    return true;
}
