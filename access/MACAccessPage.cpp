/*
 * Builds and runs the MAC access section of a settings sheet: an enable box, a hidden grant/deny
 * combo for the whole list, the rule list and its buttons. Button and list clicks go to a
 * RuleListController. That controller is given the model's MAC table, the editor captions, and
 * callbacks for Restore, ApplyChange and the cancelling of Delete All. ShowMACAccess redraws the
 * section from the model whenever the session reports the MAC section changed. The mode byte in
 * the settings carries both the on/off switch and the type, and the enable box decides whether the
 * list and its buttons are visible.
 */
#include "access/MACAccessPage.h"

#include "access/AccessRows.h"
#include "link/ListCodecs.h"
#include "link/RuleRows.h"
#include "pages/DisplayText.h"
#include "pages/PageControls.h"
#include "pages/RuleListController.h"
#include "pages/RuleListView.h"
#include "text/MessageCatalogue.h"
#include "ui/ChangeSequence.h"
#include "ui/PageServices.h"
#include "ui/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int TypeGrant = 0;
constexpr int TypeDeny = 1;
constexpr int TypeUnset = -1;

// The on and the kept-off form of a type give the same word; any other mode byte reads as Default.
QString OperatingTypeWord(std::uint8_t mode) {
    switch (mode) {
    case MACGrantOn:
    case MACGrantKeptOff:
        return QStringLiteral("Grant");
    case MACDenyOn:
    case MACDenyKeptOff:
        return QStringLiteral("Deny");
    default:
        return QStringLiteral("Default");
    }
}

} // namespace

TMACAccessPage::TMACAccessPage(QWidget* sheet, PageServices& services)
    : services_(services), model_(services.Model()), texts_(services.Texts()) {
    // Redraws only for the MAC section's change signal.
    connect(&services.CurrentSession(), &Session::SectionChanged, this, [this](Section section) {
        if (section == Section::MACAccess)
            ShowMACAccess();
    });
    // Every widget is placed relative to this top, so moving the section means changing only this
    // value.
    constexpr int top = 166;
    CBEnableMACControl = page::CheckBox(sheet, "CBEnableMACControl",
                                        QStringLiteral("Enable MAC Access Control."), {16, top + 4, 226, 17});
    BtnMACAccessRuleApply = page::Button(sheet, "BtnMACAccessRuleApply",
                                         QStringLiteral("Apply MAC Control Settings"), {252, top, 232, 25});
    LabelMACControl = page::Label(sheet, "LabelMACControl", QStringLiteral("MAC Access Control Settings:"),
                                  {16, top + 28, 320, 17});
    CBMACRuleType1 = page::DropDownList(sheet, "CBMACRuleType1", {344, top + 26, 100, 21},
                                        {QStringLiteral("Grant"), QStringLiteral("Deny")});
    // Only its current index is used, by ApplyChange and by the editor's Store and Checks.
    CBMACRuleType1->hide();
    LVMACAccess = page::ReportList(sheet, "LVMACAccess", {16, top + 48, 561, 80},
                                   {{QStringLiteral("Host Name"), 188},
                                    {QStringLiteral("MAC Address"), 188},
                                    {QStringLiteral("Operating Type"), 164}});
    const auto buttons = page::RuleButtonRow(16, 577, top + 132, 23);
    BtnMACAccessRuleAdd = page::Button(sheet, "BtnMACAccessRuleAdd", QStringLiteral("Add"), buttons[0]);
    BtnMACAccessRuleEdit = page::Button(sheet, "BtnMACAccessRuleEdit", QStringLiteral("Edit"), buttons[1]);
    BtnMACAccessRuleDelete =
        page::Button(sheet, "BtnMACAccessRuleDelete", QStringLiteral("Delete"), buttons[2]);
    BtnMACAccessDeleteAll =
        page::Button(sheet, "BtnMACAccessDeleteAll", QStringLiteral("Delete All"), buttons[3]);
    BtnMACAccessRuleRestore =
        page::Button(sheet, "BtnMACAccessRuleRestore", QStringLiteral("Restore"), buttons[4]);
    // Hidden until ShowMACAccess or the enable box shows them; Restore is not in this list, so it
    // stays visible until the first redraw.
    page::SetVisible({LabelMACControl, LVMACAccess, BtnMACAccessRuleAdd, BtnMACAccessRuleEdit,
                      BtnMACAccessRuleDelete, BtnMACAccessDeleteAll},
                     false);

    connect(CBEnableMACControl, &QCheckBox::toggled, this, [this] { CBEnableMACControlClick(); });
    rules_ = new RuleListController(
        {LVMACAccess, BtnMACAccessRuleAdd, BtnMACAccessRuleEdit, BtnMACAccessRuleDelete,
         BtnMACAccessDeleteAll, BtnMACAccessRuleApply, BtnMACAccessRuleRestore},
        services,
        {AccessTo<MACAccessRule>(model_.macAccess), &MessageCatalogue::MACAccessControlFrmAddCaption,
         &MessageCatalogue::MACAccessControlFrmEditCaption, [this] { Restore(); },
         [this] { return ApplyChange(); },
         // Cancelling Delete All shows the rules again with the buttons refreshed.
         [this] {
             // The handler is also called directly, because toggled fires only on a change and the
             // box may already be ticked.
             CBEnableMACControl->setChecked(true);
             CBEnableMACControlClick();
         }});
}

void TMACAccessPage::SetEditor(RuleEditor* editor) {
    rules_->SetEditor(editor);
}

void TMACAccessPage::BtnMACAccessRuleAddClick() {
    rules_->AddClick();
}

void TMACAccessPage::BtnMACAccessRuleEditClick() {
    rules_->EditClick();
}

void TMACAccessPage::BtnMACAccessRuleDeleteClick() {
    rules_->DeleteClick();
}

void TMACAccessPage::BtnMACAccessDeleteAllClick() {
    rules_->DeleteAllClick();
}

void TMACAccessPage::BtnMACAccessRuleRestoreClick() {
    rules_->RestoreClick();
}

void TMACAccessPage::BtnMACAccessRuleApplyClick() {
    rules_->ApplyClick();
}

std::optional<RouterChange> TMACAccessPage::ApplyChange() {
    const int type = CBMACRuleType1->currentIndex();
    // With the type unset (-1), the second value is false, which is deny.
    const MACAccessSettings values{CBEnableMACControl->isChecked(), type == TypeGrant};
    RouterChange change;
    change.confirmation = texts_.MSGMACAccessRuleApplyConfirm;
    // With a type chosen, the change carries a model update and one command.
    if (type != TypeUnset) {
        change.update = UpdateWith(values);
        change.commands = {SendCommand(CmdSetMACAccess)};
        return change;
    }
    // No operating type (the section was cleared): the router is told "deny" with the box's
    // switch, but the mode the model holds stays as it was, unless no rule is in use.
    change.commands = {[values](CommandSender& sender) {
        RouterModel& model = sender.Model();
        const std::uint8_t kept = model.settings.MACAccessControl;
        // The model is updated before sending, so the command goes out with these values. Example:
        // while grant rules are in use, deny is sent, and then the kept grant mode is put back.
        UpdateModel(model, values);
        const SendStatus status = sender.SendRouterCommand(CmdSetMACAccess);
        if (CountInUse(model.macAccess) != 0)
            model.settings.MACAccessControl = kept;
        return status;
    }};
    return change;
}

void TMACAccessPage::Restore() {
    // Reparses the rule table from the raw MAC list the settings hold, dropping edits that were
    // never applied, then redraws.
    ParseMACAccessRules(model_.settings.MACList.view(), model_.macAccess);
    ShowMACAccess();
}

void TMACAccessPage::SetMACControlsVisible(bool visible) {
    page::SetVisible({LabelMACControl, LVMACAccess, BtnMACAccessRuleAdd, BtnMACAccessRuleEdit,
                      BtnMACAccessRuleDelete, BtnMACAccessDeleteAll, BtnMACAccessRuleRestore},
                     visible);
}

void TMACAccessPage::CBEnableMACControlClick() {
    if (CBEnableMACControl->isChecked()) {
        SetMACControlsVisible(true);
        rulelist::ClearSelection(LVMACAccess);
        // The list click runs with no row selected, so the buttons are refreshed for an empty
        // selection.
        LVMACAccessClick();
    } else {
        SetMACControlsVisible(false);
    }
}

void TMACAccessPage::LVMACAccessClick() {
    rules_->ListClick();
}

void TMACAccessPage::ShowMACAccess() {
    rulelist::RemoveAllRows(LVMACAccess);
    const std::uint8_t mode = model_.settings.MACAccessControl;
    // The two kept-off modes untick the box but keep their type. Every other mode ticks it, and
    // any mode but grant-on selects deny.
    if (mode == MACGrantKeptOff || mode == MACDenyKeptOff) {
        CBEnableMACControl->setChecked(false);
        CBMACRuleType1->setCurrentIndex(mode == MACGrantKeptOff ? TypeGrant : TypeDeny);
    } else {
        CBEnableMACControl->setChecked(true);
        CBMACRuleType1->setCurrentIndex(mode == MACGrantOn ? TypeGrant : TypeDeny);
    }

    // Every row shows the same word, taken from the list-wide mode rather than from each rule.
    const QString typeWord = OperatingTypeWord(mode);
    // MACHostName also copies a matching client's name into the rule in the model.
    rulelist::ListRules(LVMACAccess, model_.macAccess, [&](MACAccessRule& rule) {
        return QStringList{accessrows::MACHostName(rule, model_, texts_.MSGUntitled),
                           display::FromRouterText(rule.MAC), typeWord};
    });

    // The same visibility step the enable box's handler takes, run here because setChecked fires
    // no handler when the box is unchanged.
    if (CBEnableMACControl->isChecked()) {
        SetMACControlsVisible(true);
        rulelist::ClearSelection(LVMACAccess);
        LVMACAccessClick();
    } else {
        SetMACControlsVisible(false);
    }
}

void TMACAccessPage::ClearMACAccess() {
    auto& s = model_.settings;
    // A zero mode and an empty list hold no MAC control. The combo goes to -1 so that ApplyChange
    // takes its unset path.
    s.MACAccessControl = 0;
    s.MACList.clear();
    rulelist::EmptyTable(model_.macAccess);

    rulelist::LeavePlaceholderRow(LVMACAccess);
    CBEnableMACControl->setChecked(false);
    CBMACRuleType1->setCurrentIndex(-1);
    SetMACControlsVisible(false);
}

void TMACAccessPage::ShowFactoryDefaults() {
    rulelist::RemoveAllRowsAndSelection(LVMACAccess);
    // If the box was ticked, unticking it fires toggled, which hides the controls through the
    // handler.
    CBEnableMACControl->setChecked(false);
    LVMACAccessClick();
}
