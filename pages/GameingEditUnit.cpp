/*
 * Builds and runs the editor for one port forwarding rule. The constructor lays out the controls
 * through Scaled and loads the catalogue's texts. FillFields clears every field and, in edit mode,
 * fills them from the model's rule for the current row. The user types the address as four octets
 * and each port range as two edits, while three hidden edits keep the joined forms of the stored
 * rule. Store needs Checks to have passed: it builds the rule from the fields, places it in a copy
 * of the table, commits only if the whole list still fits, then reserves the address and rewrites
 * the list row.
 */
#include "pages/GameingEditUnit.h"

#include "link/ListCodecs.h"
#include "link/Reservations.h"
#include "link/RuleRows.h"
#include "pages/DisplayText.h"
#include "pages/EditValues.h"
#include "pages/PageControls.h"
#include "text/MessageCatalogue.h"
#include "ui/ImageButtonPair.h"
#include "ui/PageServices.h"
#include "ui/TextLoader.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

namespace {

// The protocols in the order of CBGameEditProtocol's items.
constexpr auto& Protocols = edit::GameProtocols;
// This is the index of "Both", the one protocol that the combo and the list column show in the
// catalogue's word.
constexpr int BothIndex = 2;
constexpr char PortRangeSeparator = '-';

QString Number(std::int32_t value) {
    return QString::number(value);
}

// Start and end edits from a stored range "a-b": the end only when it differs from the start.
void ShowPortRange(std::string_view range, QLineEdit* start, QLineEdit* end) {
    // Without a '-' the whole text is the start and the end stays empty. "80-80" shows 80 and an
    // empty end, while "100-200" shows 100 and 200.
    const auto dash = range.find(PortRangeSeparator);
    const std::int32_t first = edit::ReadNumber(range.substr(0, dash));
    start->setText(Number(first));
    if (dash != std::string_view::npos) {
        const std::int32_t last = edit::ReadNumber(range.substr(dash + 1));
        if (last != first)
            end->setText(Number(last));
    }
}

// Checks and RuleFromFields both read the ranges through this, so they agree on what was typed.
std::optional<edit::PortRange> RangeOf(const QLineEdit* start, const QLineEdit* end) {
    return edit::ReadPortRange(start->text().toStdString(), end->text().toStdString());
}

} // namespace

TGamingEditFrm::TGamingEditFrm(QWidget* parent, PageServices& services)
    : RuleEditor(parent, services, HelpWindowId::FormHelpPortForwarding, {433, 385}) {
    setObjectName(QStringLiteral("GamingEditFrm"));
    setWindowTitle(QStringLiteral("Edit Game Profile"));
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(Scaled(QRect(10, 10, 415, 365)));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // Rectangles are given as at120 and scaled here, so each call site keeps the unscaled layout.
    const auto label = [&](const char* name, const QString& text, QRect at120,
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
        return page::Label(Panel1, name, text, Scaled(at120), alignment);
    };
    // 32767 is QLineEdit's default maximum, so leaving maxLength out keeps Qt's own limit.
    const auto lineEdit = [&](const char* name, QRect at120, int maxLength = 32767) {
        return page::Edit(Panel1, name, Scaled(at120), maxLength);
    };

    LblGameDescription = label("LblGameDescription", QStringLiteral("Game Description:"), {10, 39, 157, 20});
    // The edit counts characters and the router stores one byte per character, so this cap matches
    // IsGameDescription's byte limit.
    EditGameEditDescription =
        lineEdit("EditGameEditDescription", {167, 37, 218, 24}, edit::GameDescriptionMaxLength);
    LblGameDescriptionMaxLength = label("LblGameDescriptionMaxLength", QStringLiteral("(31 characters max.)"),
                                        {10, 69, 374, 20}, Qt::AlignRight | Qt::AlignVCenter);
    // Centred on the address row with room for two lines, and clear of the first box: a caption
    // longer than its column wraps rather than running under the address.
    LblGamingIP = label("LblGamingIP", QStringLiteral("Computer IP For Gaming:"), {10, 89, 150, 38});
    LblGamingIP->setWordWrap(true);
    // These are the octet edits the user types into; EditGameEditIP below takes the same rectangle
    // but stays hidden.
    EditGamingIP0 = lineEdit("EditGamingIP0", {167, 95, 41, 24});
    EditGamingIP1 = lineEdit("EditGamingIP1", {226, 95, 41, 24});
    EditGamingIP2 = lineEdit("EditGamingIP2", {286, 95, 40, 24});
    EditGamingIP3 = lineEdit("EditGamingIP3", {345, 95, 40, 24});
    QFont dotFont(QStringLiteral("MS Serif"));
    dotFont.setPixelSize(Scaled(20));
    dotFont.setBold(true);
    Label10 = label("Label10", QStringLiteral("."), {214, 98, 8, 20});
    Label11 = label("Label11", QStringLiteral("."), {276, 98, 8, 20});
    Label12 = label("Label12", QStringLiteral("."), {332, 98, 8, 20});
    for (QLabel* dot : {Label10, Label11, Label12})
        dot->setFont(dotFont);
    // Fifteen characters hold the longest dotted address, 255.255.255.255.
    EditGameEditIP = lineEdit("EditGameEditIP", {167, 95, 218, 24}, 15);

    LblProtocolType = label("LblProtocolType", QStringLiteral("Protocol Type:"), {9, 139, 157, 20});
    CBGameEditProtocol =
        page::DropDownList(Panel1, "CBGameEditProtocol", Scaled(QRect(167, 135, 110, 24)), {});

    // A port range row: caption, "From" start edit, "To" end edit, and the hidden joined range.
    struct PortRowNames {
        const char *caption, *from, *to, *start, *end, *joined;
    };
    // The tuple order is caption, From, To, start, end, joined, and each std::tie below must list
    // its members in that same order.
    const auto portRow = [&](const PortRowNames& n, const QString& caption, int top) {
        // The start edit leaves "To" room for its longer translations; five digits still fit.
        return std::tuple{label(n.caption, caption, {10, top + 6, 148, 20}),
                          label(n.from, QStringLiteral("From"), {158, top + 6, 50, 20}, Qt::AlignCenter),
                          label(n.to, QStringLiteral("To"), {269, top + 6, 46, 20}, Qt::AlignCenter),
                          lineEdit(n.start, {207, top, 62, 24}),
                          lineEdit(n.end, {315, top, 70, 24}, 5),
                          lineEdit(n.joined, {207, top, 178, 24})};
    };
    std::tie(LblIncomingPort, Label15, Label13, EditGameEditIncomingPortStart, EditGameEditIncomingPortEnd,
             EditGameEditIncomingPort) =
        portRow({"LblIncomingPort", "Label15", "Label13", "EditGameEditIncomingPortStart",
                 "EditGameEditIncomingPortEnd", "EditGameEditIncomingPort"},
                QStringLiteral("Incoming Port No:"), 176);
    std::tie(LblOutgoingPort, Label16, Label14, EditGameEditOutgoingPortStart, EditGameEditOutgoingPortEnd,
             EditGameEditOutgoingPort) =
        portRow({"LblOutgoingPort", "Label16", "Label14", "EditGameEditOutgoingPortStart",
                 "EditGameEditOutgoingPortEnd", "EditGameEditOutgoingPort"},
                QStringLiteral("Outgoing Port No:"), 216);
    // The joined address and ranges: kept for the stored rule, never shown.
    page::SetVisible({EditGameEditIP, EditGameEditIncomingPort, EditGameEditOutgoingPort}, false);

    LblGamingRecordState = label("LblGamingRecordState", QStringLiteral("State:"), {11, 260, 156, 20});
    CBGamingActive = page::DropDownList(Panel1, "CBGamingActive", Scaled(QRect(167, 256, 110, 24)), {});

    BtnGameEditApply =
        page::Button(Panel1, "BtnGameEditApply", QStringLiteral("OK"), Scaled(QRect(138, 315, 122, 31)));
    BtnGameEditCancel =
        page::Button(Panel1, "BtnGameEditCancel", QStringLiteral("Cancel"), Scaled(QRect(276, 315, 122, 31)));
    // OK is the default button, so pressing Enter in an edit applies.
    BtnGameEditApply->setDefault(true);

    Image1 = new QWidget(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Scaled(QRect(0, 286, 178, 80)));
    // Image1 is created after the buttons it overlaps, so it would cover them; lowering it puts it
    // beneath Panel1's other children.
    Image1->lower();
    ImageGamingEdit = AddHelpImages(Panel1, "ImageGamingEditUnselected", "ImageGamingEditSelected",
                                    {10, 325, 92, 25}, {Image1, Panel1});

    // Qt skips hidden widgets when tabbing, so the joined edits drop out of the chain and the
    // visible split edits follow the buttons.
    page::SetTabOrder({EditGameEditDescription, EditGameEditIP, CBGameEditProtocol, EditGameEditIncomingPort,
                       EditGameEditOutgoingPort, CBGamingActive, BtnGameEditApply, BtnGameEditCancel,
                       EditGameEditIncomingPortEnd, EditGameEditOutgoingPortEnd, EditGamingIP0, EditGamingIP1,
                       EditGamingIP2, EditGamingIP3, EditGameEditIncomingPortStart,
                       EditGameEditOutgoingPortStart});

    connect(BtnGameEditApply, &QPushButton::clicked, this, [this] { BtnGameEditApplyClick(); });
    connect(BtnGameEditCancel, &QPushButton::clicked, this, [this] { BtnGameEditCancelClick(); });

    // FormCreate: the catalogue's texts, then the combo items from the main window's words.
    LoadTexts(Texts());
    // Items are added after LoadTexts in the orders that Fill, Checks and RuleFromFields index.
    // Protocols follow GameProtocols with "Both" translated, and Enabled is 0, Disabled 1.
    const MessageCatalogue& texts = services_.Texts();
    CBGameEditProtocol->addItems({QStringLiteral("TCP"), QStringLiteral("UDP"), texts.MSGBoth});
    CBGamingActive->addItems({texts.MSGEnabled, texts.MSGDisabled});
}

// "_MSGFrom" and "_MSGTo" are listed twice so both port rows get the same words; the list's column
// keys serve as the row captions.
TextTable TGamingEditFrm::Texts() {
    TextTable table;
    table.Caption("_LblGameDescriptionCaption", LblGameDescription)
        .Caption("_LblGameDescriptionMaxLengthCaption", LblGameDescriptionMaxLength)
        .Caption("_LblGamingIPCaption", LblGamingIP)
        .Caption("_LblProtocolTypeCaption", LblProtocolType)
        .Caption("_LVGamingColumn3", LblIncomingPort)
        .Caption("_LVGamingColumn4", LblOutgoingPort)
        .Caption("_LVGamingColumn5", LblGamingRecordState)
        .Caption("_MSGFrom", Label15)
        .Caption("_MSGTo", Label13)
        .Caption("_MSGFrom", Label16)
        .Caption("_MSGTo", Label14)
        .Caption("_BtnOKCaption", BtnGameEditApply)
        .Caption("_BtnCancelCaption", BtnGameEditCancel);
    return table;
}

// The hidden edits are cleared too, and both combos are left with no item chosen, which Checks
// refuses until the user picks one.
void TGamingEditFrm::Empty() {
    for (QLineEdit* field :
         {EditGameEditDescription, EditGameEditIP, EditGamingIP0, EditGamingIP1, EditGamingIP2, EditGamingIP3,
          EditGameEditIncomingPortStart, EditGameEditIncomingPortEnd, EditGameEditIncomingPort,
          EditGameEditOutgoingPortStart, EditGameEditOutgoingPortEnd, EditGameEditOutgoingPort}) {
        field->clear();
    }
    CBGameEditProtocol->setCurrentIndex(-1);
    CBGamingActive->setCurrentIndex(-1);
}

void TGamingEditFrm::Fill(const PortForwardingRule& rule) {
    EditGameEditDescription->setText(display::DescriptionText(rule.Description.view()));
    // The hidden edits take the stored texts as they are, while the visible ones show them split:
    // octets from TargetOf and ranges through ShowPortRange.
    EditGameEditIP->setText(display::FromRouterText(rule.IP));
    const AddressNumbers ip = TargetOf(rule);
    QLineEdit* octets[] = {EditGamingIP0, EditGamingIP1, EditGamingIP2, EditGamingIP3};
    for (std::size_t i = 0; i < ip.size(); ++i)
        octets[i]->setText(Number(ip[i]));
    // A protocol missing from the list leaves no item chosen, so Checks asks for one.
    const auto protocol = std::find(Protocols.begin(), Protocols.end(), rule.Protocol.view());
    CBGameEditProtocol->setCurrentIndex(
        protocol == Protocols.end() ? -1 : static_cast<int>(protocol - Protocols.begin()));
    EditGameEditIncomingPort->setText(display::FromRouterText(rule.IncomingPorts));
    ShowPortRange(rule.IncomingPorts.view(), EditGameEditIncomingPortStart, EditGameEditIncomingPortEnd);
    EditGameEditOutgoingPort->setText(display::FromRouterText(rule.OutgoingPorts));
    ShowPortRange(rule.OutgoingPorts.view(), EditGameEditOutgoingPortStart, EditGameEditOutgoingPortEnd);
    // Any state other than RuleOn shows as Disabled.
    CBGamingActive->setCurrentIndex(rule.State == RuleOn ? 0 : 1);
}

void TGamingEditFrm::FillFields() {
    EditGameEditDescription->setFocus(Qt::OtherFocusReason);
    // Empty runs before the mode test, so adding a rule starts from blank fields. In edit mode the
    // fields stay blank unless the row maps to a slot in use.
    Empty();
    if (EditMode() != Mode::Edit)
        return;
    const auto& table = services_.Model().portForwarding;
    if (const auto slot = SlotOfRow(table, Row()); slot && IsInUse(table[*slot]))
        Fill(table[*slot]);
}

std::vector<check::FieldCheck> TGamingEditFrm::Checks() {
    const MessageCatalogue& texts = services_.Texts();
    const bool badDescription = !edit::IsGameDescription(EditGameEditDescription->text().toStdString());
    QLineEdit* octets[] = {EditGamingIP0, EditGamingIP1, EditGamingIP2, EditGamingIP3};
    std::array<std::string, 4> typed;
    for (std::size_t i = 0; i < typed.size(); ++i)
        typed[i] = octets[i]->text().toStdString();
    // Only the first bad octet is reported. When none fails, the empty optional equals no index,
    // so all four octet checks pass.
    const std::optional<int> badOctet = edit::FirstBadOctet(typed, edit::HostAddressOctets);
    // Every check is evaluated here, and the order decides only which message shows. A bad range
    // puts the focus on its start edit.
    return {
        {badDescription, texts.ErrInvalidGameDescription, EditGameEditDescription},
        {badOctet == 0, texts.ErrInvalidIPAddr, EditGamingIP0},
        {badOctet == 1, texts.ErrInvalidIPAddr, EditGamingIP1},
        {badOctet == 2, texts.ErrInvalidIPAddr, EditGamingIP2},
        {badOctet == 3, texts.ErrInvalidIPAddr, EditGamingIP3},
        {CBGameEditProtocol->currentIndex() < 0, texts.ErrInvalidProtocol, CBGameEditProtocol},
        {!RangeOf(EditGameEditIncomingPortStart, EditGameEditIncomingPortEnd), texts.ErrInvalidIncomingPortNo,
         EditGameEditIncomingPortStart},
        {!RangeOf(EditGameEditOutgoingPortStart, EditGameEditOutgoingPortEnd), texts.ErrInvalidOutgoingPortNo,
         EditGameEditOutgoingPortStart},
        {CBGamingActive->currentIndex() < 0, texts.ErrInvalidState, CBGamingActive},
    };
}

PortForwardingRule TGamingEditFrm::RuleFromFields() const {
    PortForwardingRule rule;
    std::string description = check::RouterTextOf(EditGameEditDescription);
    // Spaces are stored as DescriptionBlank; Fill and RowColumns show the text through
    // display::DescriptionText.
    std::replace(description.begin(), description.end(), ' ', DescriptionBlank);
    rule.Description = description;
    // Numbers are stored as read: "7x" is 7, "007" is 7.
    AddressNumbers ip{};
    QLineEdit* const octets[] = {EditGamingIP0, EditGamingIP1, EditGamingIP2, EditGamingIP3};
    for (std::size_t i = 0; i < ip.size(); ++i)
        ip[i] = check::NumberOf(octets[i]);
    rule.IP = AddressText(ip);
    // The clamp keeps an index of -1 from reaching the array.
    rule.Protocol = Protocols[static_cast<std::size_t>(std::clamp(CBGameEditProtocol->currentIndex(), 0, 2))];
    // The optional is dereferenced untested, so Checks must already have accepted both ranges. A
    // start of 80 with an empty end stores "80-80".
    rule.IncomingPorts = RangeOf(EditGameEditIncomingPortStart, EditGameEditIncomingPortEnd)->Text();
    rule.OutgoingPorts = RangeOf(EditGameEditOutgoingPortStart, EditGameEditOutgoingPortEnd)->Text();
    rule.State = CBGamingActive->currentIndex() == 0 ? RuleOn : RuleOff;
    // Store takes the row from the rule as placed in the table copy, not from this one.
    rule.RowIndex = NoRow;
    return rule;
}

QStringList TGamingEditFrm::RowColumns(const PortForwardingRule& rule) const {
    const MessageCatalogue& texts = services_.Texts();
    // Built from the stored rule, so the row shows what was saved. "Both" is shown in the
    // catalogue's word, as in the combo.
    return {display::DescriptionText(rule.Description.view()),
            display::FromRouterText(rule.IP),
            rule.Protocol == Protocols[BothIndex] ? texts.MSGBoth : display::FromRouterText(rule.Protocol),
            display::PortRangeText(rule.IncomingPorts.view()),
            display::PortRangeText(rule.OutgoingPorts.view()),
            rule.State == RuleOn ? texts.MSGEnabled : texts.MSGDisabled};
}

bool TGamingEditFrm::Store() {
    RouterModel& model = services_.Model();
    const MessageCatalogue& texts = services_.Texts();
    const PortForwardingRule rule = RuleFromFields();
    // Working on a copy means a refusal below leaves the model's rules unchanged.
    PortForwardingRules next = model.portForwarding;
    const std::optional<std::size_t> slot = PutRule(next, rule, Row());
    // No slot means the rule could not be placed; no field takes the focus.
    if (!slot)
        return check::Refuse(services_, texts.ErrExcessRecords, nullptr);
    // The router takes the rules as one list text of limited length.
    if (!BuildPortForwardingList(next))
        return check::Refuse(services_, texts.ErrListTooLong, EditGameEditDescription);

    // The copy is committed only after both refusals are passed. The hidden edits then take the
    // stored joined texts.
    model.portForwarding = next;
    ReserveAddress(TargetOf(rule), model.clients, model.reserved);
    EditGameEditIP->setText(display::FromRouterText(rule.IP));
    EditGameEditIncomingPort->setText(display::FromRouterText(rule.IncomingPorts));
    EditGameEditOutgoingPort->setText(display::FromRouterText(rule.OutgoingPorts));
    // The row comes from next[*slot], the placed rule, since the rule built from the fields
    // carries NoRow.
    WriteListRow(next[*slot].RowIndex, RowColumns(rule));
    return true;
}
