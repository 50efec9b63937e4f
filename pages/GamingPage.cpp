/*
 * Lays out the Gaming page: a DMZ host switch with its last-octet edit, a six-column list of port
 * forwarding rules, and the rule, Apply and Restore buttons below it. List and button behaviour is
 * handed to a RuleListController, which gets the rule table, a hook for deleted rules, the dialog
 * captions and the page's Restore and ApplyChange callbacks. Restore parses the stored setting
 * strings into the model's tables, and ShowPortForwarding draws the list and the DMZ controls from
 * them. ApplyChange checks the DMZ host and bundles the DMZ values with the commands that send the
 * rules and the reserved addresses.
 */
#include "pages/GamingPage.h"

#include "ui/PageServices.h"
#include "ui/Session.h"

#include "link/ListCodecs.h"
#include "link/Reservations.h"
#include "pages/DisplayText.h"
#include "pages/EditValues.h"
#include "pages/FieldChecks.h"
#include "pages/PageControls.h"
#include "pages/RuleListController.h"
#include "pages/RuleListView.h"
#include "text/MessageCatalogue.h"
#include "ui/ChangeSequence.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// First three octets of the LAN address, each followed by ".": the DMZ host's network.
QString DMZPrefix(const AddressOctets& lan) {
    return QStringLiteral("%1.%2.%3.").arg(lan[0]).arg(lan[1]).arg(lan[2]);
}

} // namespace

TGamingPage::TGamingPage(QWidget* sheet, PageServices& services)
    : services_(services), model_(services.Model()) {
    // Each time the session reports the port forwarding section, the list and the DMZ controls are
    // redrawn from the model.
    connect(&services.CurrentSession(), &Session::SectionChanged, this, [this](Section section) {
        if (section == Section::PortForwarding)
            ShowPortForwarding();
    });
    GroupBox4 = page::Group(sheet, "GroupBox4", QString(), {8, 8, 569, 313});
    CBDMZEnable =
        page::CheckBox(GroupBox4, "CBDMZEnable", QStringLiteral("Enable DMZ Host."), {16, 24, 545, 17});
    LblDMZIP = page::Label(GroupBox4, "LblDMZIP", QStringLiteral("DMZ IP Address:"), {34, 49, 146, 17});
    // Right-aligned against the edit, wide enough for "255.255.255.".
    LblDMZIPPrefix = page::Label(GroupBox4, "LblDMZIPPrefix", QStringLiteral("192.168.2."), {184, 49, 95, 17},
                                 Qt::AlignRight | Qt::AlignVCenter);
    // The DMZ host's last octet: at most three digits.
    EditDMZAddr = page::Edit(GroupBox4, "EditDMZAddr", {284, 46, 34, 21}, 3);
    // The DMZ controls start hidden; CBDMZEnableClick or ShowPortForwarding shows them once the
    // box is ticked.
    page::SetVisible({LblDMZIP, LblDMZIPPrefix, EditDMZAddr}, false);

    LblPortForwardingSettings = page::Label(GroupBox4, "LblPortForwardingSettings",
                                            QStringLiteral("Port Forwarding Settings:"), {16, 88, 529, 17});
    constexpr int right = 553;
    LVGaming = page::ReportList(GroupBox4, "LVGaming", {16, 112, right - 16, 95},
                                {{QStringLiteral("Game Description"), 100},
                                 {QStringLiteral("Computer IP"), 90},
                                 {QStringLiteral("Protocol Type"), 80},
                                 {QStringLiteral("Incoming Port No."), 100},
                                 {QStringLiteral("Outgoing Port No."), 100},
                                 {QStringLiteral("State"), 46}});
    // Before any rules are read, the list holds a single "*" row.
    rulelist::AppendRow(LVGaming, {QStringLiteral("*")});

    // The rule buttons right-aligned under the list.
    constexpr int ruleButtonWidth = 100;
    constexpr int gap = 10;
    // Buttons are counted from the right: fromRight 0 gives x = 553 - 100 = 453 (Delete All), 1
    // gives 343, 2 gives 233 and 3 gives 123 (Add).
    const auto ruleButton = [&](int fromRight) {
        return QRect(right - ruleButtonWidth - fromRight * (ruleButtonWidth + gap), 216, ruleButtonWidth, 23);
    };
    BtnGamingNew = page::Button(GroupBox4, "BtnGamingNew", QStringLiteral("Add"), ruleButton(3));
    BtnGamingEdit = page::Button(GroupBox4, "BtnGamingEdit", QStringLiteral("Edit"), ruleButton(2));
    BtnGamingDelete = page::Button(GroupBox4, "BtnGamingDelete", QStringLiteral("Delete"), ruleButton(1));
    BtnGamingDeleteAll =
        page::Button(GroupBox4, "BtnGamingDeleteAll", QStringLiteral("Delete All"), ruleButton(0));
    // Restore sits flush with the list's right edge, and Apply sits 12 pixels to its left.
    constexpr int restoreLeft = right - page::RestoreButtonWidth;
    BtnGamingApply = page::Button(
        GroupBox4, "BtnGamingApply", QStringLiteral("Apply"),
        {restoreLeft - 12 - page::ApplyButtonWidth, 272, page::ApplyButtonWidth, page::ButtonHeight});
    BtnGamingRestore = page::Button(GroupBox4, "BtnGamingRestore", QStringLiteral("Restore"),
                                    {restoreLeft, 272, page::RestoreButtonWidth, page::ButtonHeight});
    page::SetTabOrder({CBDMZEnable, EditDMZAddr, BtnGamingApply, LVGaming, BtnGamingDeleteAll, BtnGamingNew,
                       BtnGamingEdit, BtnGamingDelete, BtnGamingRestore});

    // toggled also fires when code calls setChecked and the state changes, so ShowPortForwarding,
    // ClearPortForwarding and ShowFactoryDefaults run CBDMZEnableClick as well.
    connect(CBDMZEnable, &QCheckBox::toggled, this, [this] { CBDMZEnableClick(); });
    // When the controller deletes a rule, the hook releases the address reservation held for that
    // rule's target computer, the counterpart of the reservation the editor makes on OK.
    rules_ = new RuleListController(
        {LVGaming, BtnGamingNew, BtnGamingEdit, BtnGamingDelete, BtnGamingDeleteAll, BtnGamingApply,
         BtnGamingRestore},
        services,
        {AccessTo<PortForwardingRule>(
             model_.portForwarding,
             [this](const PortForwardingRule& deleted) { ReleaseAddress(TargetOf(deleted), model_); }),
         &MessageCatalogue::GamingEditFrmAddCaption, &MessageCatalogue::GamingEditFrmEditCaption,
         [this] { Restore(); }, [this] { return ApplyChange(); }});
}

void TGamingPage::SetEditor(RuleEditor* editor) {
    rules_->SetEditor(editor);
}

void TGamingPage::LVGamingClick() {
    rules_->ListClick();
}

void TGamingPage::BtnGamingNewClick() {
    rules_->AddClick();
}

void TGamingPage::BtnGamingEditClick() {
    rules_->EditClick();
}

void TGamingPage::BtnGamingDeleteClick() {
    rules_->DeleteClick();
}

void TGamingPage::BtnGamingDeleteAllClick() {
    rules_->DeleteAllClick();
}

void TGamingPage::BtnGamingApplyClick() {
    rules_->ApplyClick();
}

void TGamingPage::BtnGamingRestoreClick() {
    rules_->RestoreClick();
}

// An empty optional stops the apply; otherwise the controller receives a confirmation text, the
// model update and the commands to send.
std::optional<RouterChange> TGamingPage::ApplyChange() {
    const MessageCatalogue& texts = services_.Texts();
    const bool dmz = CBDMZEnable->isChecked();
    if (dmz) {
        // The number is only checked while DMZ is ticked; with the box clear, any text in the edit
        // is accepted.
        const std::int32_t host = check::NumberOf(EditDMZAddr);
        // The DMZ host is never the network (0) or the router (1); the focus stays where it is.
        if (!edit::IsDMZHost(host)) {
            // nullptr as the focus target leaves the keyboard focus where it is.
            check::Refuse(services_, texts.ErrInvalidDMZAddr, nullptr);
            return std::nullopt;
        }
    }
    // The DMZ host goes out as read: "7x" is 7.
    const DMZSettings values{dmz, edit::DecimalText(EditDMZAddr->text().toStdString())};
    RouterChange change;
    change.confirmation = texts.MSGGamingApplyConfirm;
    change.update = UpdateWith(values);
    // The commands run in this order: the port forwarding settings first, then the reserved
    // address lists.
    change.commands = {SendCommand(CmdSetPortForwarding), SendReservedAddresses};
    // On a failed send the page keeps what the user edited, which the model holds again.
    return change;
}

void TGamingPage::Restore() {
    const auto& s = model_.settings;
    // Both tables are rebuilt from the stored strings before ShowPortForwarding reads
    // model_.portForwarding.
    ParseReservedAddressLists(s.dhcp_user_mac.view(), s.dhcp_user_ip.view(), model_.reserved);
    ParsePortForwardingRules(s.PortForwarding.view(), model_.portForwarding);
    ShowPortForwarding();
}

void TGamingPage::CBDMZEnableClick() {
    if (CBDMZEnable->isChecked()) {
        LblDMZIP->show();
        // The prefix is recomputed from the current LAN address on every tick, so a changed LAN
        // address shows up here.
        LblDMZIPPrefix->setText(DMZPrefix(model_.settings.LanIP));
        page::SetVisible({LblDMZIPPrefix, EditDMZAddr}, true);
    } else {
        page::SetVisible({LblDMZIP, LblDMZIPPrefix, EditDMZAddr}, false);
    }
}

void TGamingPage::ShowPortForwarding() {
    // Each rule becomes one row whose six columns follow the header; any State other than RuleOff
    // reads "Enabled".
    rulelist::ListRules(LVGaming, model_.portForwarding, [](const PortForwardingRule& rule) {
        return QStringList{display::DescriptionText(rule.Description.view()),
                           display::FromRouterText(rule.IP),
                           display::FromRouterText(rule.Protocol),
                           display::PortRangeText(rule.IncomingPorts.view()),
                           display::PortRangeText(rule.OutgoingPorts.view()),
                           rule.State == RuleOff ? QStringLiteral("Disabled") : QStringLiteral("Enabled")};
    });
    // Clearing the selection and then calling LVGamingClick lets the controller react as it would
    // to a click that selects nothing.
    rulelist::ClearSelection(LVGaming);
    LVGamingClick();

    const auto& s = model_.settings;
    // The edit is filled even while DMZ is off, so ticking the box later shows the stored host.
    EditDMZAddr->setText(display::FromRouterText(s.DMZAddr));
    // Only CharOn counts as enabled, so the 0 that ClearPortForwarding writes reads as off.
    if (s.DMZ == CharOn) {
        CBDMZEnable->setChecked(true);
        LblDMZIP->show();
        LblDMZIPPrefix->setText(DMZPrefix(s.LanIP));
        page::SetVisible({LblDMZIPPrefix, EditDMZAddr}, true);
    } else {
        CBDMZEnable->setChecked(false);
        page::SetVisible({LblDMZIP, LblDMZIPPrefix, EditDMZAddr}, false);
    }
}

void TGamingPage::ClearPortForwarding() {
    auto& s = model_.settings;
    s.PortForwarding.clear();
    s.DMZ = 0;
    s.DMZAddr.clear();
    // Both the setting string and the parsed rule table are emptied, so a later Restore parses an
    // empty list.
    rulelist::EmptyTable(model_.portForwarding);

    rulelist::LeavePlaceholderRow(LVGaming);
    EditDMZAddr->clear();
    CBDMZEnable->setChecked(false);
    page::SetVisible({LblDMZIP, LblDMZIPPrefix, EditDMZAddr}, false);
}

void TGamingPage::ShowFactoryDefaults() {
    // If the box was ticked, setChecked(false) fires toggled and CBDMZEnableClick hides the DMZ
    // fields; if it was already clear, nothing runs.
    rulelist::RemoveAllRowsAndSelection(LVGaming);
    LVGamingClick();
    CBDMZEnable->setChecked(false);
}
