/*
 * Builds the parental control half of the page on the given sheet: an on/off box, a six-column
 * rule list and a row of buttons whose handlers all forward to a RuleListController. The
 * controller works on model_.parental and is given callbacks for a deleted rule, Restore, Apply
 * and a cancelled Delete All. ShowParentalControl redraws the list from the model each time the
 * session enters the ParentalControl section. The list and its buttons show only while the box is
 * ticked.
 */
#include "access/ParentalPage.h"

#include "access/AccessRows.h"
#include "link/ListCodecs.h"
#include "link/Reservations.h"
#include "pages/DisplayText.h"
#include "pages/PageControls.h"
#include "pages/RuleListController.h"
#include "pages/RuleListView.h"
#include "text/MessageCatalogue.h"
#include "ui/ChangeSequence.h"
#include "ui/PageServices.h"
#include "ui/Session.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The character a rule holds in InternetAccess or WebAccess when that access is denied; any other
// character lists as allowed.
constexpr char Denied = '1';

} // namespace

TParentalPage::TParentalPage(QWidget* sheet, PageServices& services)
    : services_(services), model_(services.Model()), texts_(services.Texts()) {
    connect(&services.CurrentSession(), &Session::SectionChanged, this, [this](Section section) {
        if (section == Section::ParentalControl)
            ShowParentalControl();
    });
    CBParentalControl = page::CheckBox(sheet, "CBParentalControl", QStringLiteral("Enable Parental Control."),
                                       {16, 10, 226, 17});
    // Clear of the help button in the sheet's top right corner.
    BtnParentalControlSettingsApply =
        page::Button(sheet, "BtnParentalControlSettingsApply",
                     QStringLiteral("Apply Parental Control Settings"), {252, 6, 232, 25});
    LabelParentalControl = page::Label(sheet, "LabelParentalControl",
                                       QStringLiteral("Parental Control Settings:"), {16, 34, 320, 17});
    // Six headers, in the same order as the six texts ShowParentalControl builds for each row; a
    // new column needs a new text there too.
    ListViewAccessList = page::ReportList(sheet, "ListViewAccessList", {16, 54, 561, 80},
                                          {{QStringLiteral("Host Name"), 76},
                                           {QStringLiteral("IP Address"), 94},
                                           {QStringLiteral("Internet Access"), 93},
                                           {QStringLiteral("Interval"), 80},
                                           {QStringLiteral("Web Access"), 75},
                                           {QStringLiteral("Restricted URL"), 122}});
    const auto buttons = page::RuleButtonRow(16, 577, 138, 23);
    BtnParentalControlSettingsAdd =
        page::Button(sheet, "BtnParentalControlSettingsAdd", QStringLiteral("Add"), buttons[0]);
    BtnParentalControlSettingsEdit =
        page::Button(sheet, "BtnParentalControlSettingsEdit", QStringLiteral("Edit"), buttons[1]);
    BtnParentalControlDelete =
        page::Button(sheet, "BtnParentalControlDelete", QStringLiteral("Delete"), buttons[2]);
    BtnParentalControlDeleteAll =
        page::Button(sheet, "BtnParentalControlDeleteAll", QStringLiteral("Delete All"), buttons[3]);
    BtnParentalControlSettingsRestore =
        page::Button(sheet, "BtnParentalControlSettingsRestore", QStringLiteral("Restore"), buttons[4]);
    page::SetVisible({LabelParentalControl, ListViewAccessList, BtnParentalControlSettingsAdd,
                      BtnParentalControlSettingsEdit, BtnParentalControlDelete, BtnParentalControlDeleteAll},
                     false);

    // toggled fires for setChecked from code as well as for clicks, but only when the state
    // changes, so the page's own methods run this handler only when they flip the box.
    connect(CBParentalControl, &QCheckBox::toggled, this, [this] { CBParentalControlClick(); });
    // Each rule the controller deletes has its IP passed to ReleaseAddress with the model; the
    // lambdas after the two captions hand it Restore, ApplyChange and the re-ticking used when
    // Delete All is cancelled.
    rules_ = new RuleListController(
        {ListViewAccessList, BtnParentalControlSettingsAdd, BtnParentalControlSettingsEdit,
         BtnParentalControlDelete, BtnParentalControlDeleteAll, BtnParentalControlSettingsApply,
         BtnParentalControlSettingsRestore},
        services,
        {AccessTo<ParentalRule>(model_.parental,
                                [this](const ParentalRule& deleted) { ReleaseAddress(deleted.IP, model_); }),
         &MessageCatalogue::ParentalControlFrmAddCaption, &MessageCatalogue::ParentalControlFrmEditCaption,
         [this] { Restore(); }, [this] { return ApplyChange(); },
         // Cancelling Delete All shows the rules again (the box's handler runs when it changes).
         [this] { CBParentalControl->setChecked(true); }});
}

void TParentalPage::SetEditor(RuleEditor* editor) {
    rules_->SetEditor(editor);
}

void TParentalPage::BtnParentalControlSettingsAddClick() {
    rules_->AddClick();
}

void TParentalPage::BtnParentalControlSettingsEditClick() {
    rules_->EditClick();
}

void TParentalPage::BtnParentalControlDeleteClick() {
    rules_->DeleteClick();
}

void TParentalPage::BtnParentalControlDeleteAllClick() {
    rules_->DeleteAllClick();
}

void TParentalPage::BtnParentalControlSettingsRestoreClick() {
    rules_->RestoreClick();
}

void TParentalPage::BtnParentalControlSettingsApplyClick() {
    rules_->ApplyClick();
}

// Builds the change for Apply without sending it: a confirmation text, an update recording whether
// the box is ticked, and three commands sending the rules, then the URL lists, then the reserved
// addresses.
std::optional<RouterChange> TParentalPage::ApplyChange() {
    RouterChange change;
    change.confirmation = texts_.MSGParentalControlSettingsApplyConfirm;
    change.update = UpdateWith(ParentalSettings{CBParentalControl->isChecked()});
    change.commands = {SendCommand(CmdSetParentalControl), SendCommand(CmdSetParentalURLs),
                       SendReservedAddresses};
    return change;
}

void TParentalPage::Restore() {
    const auto& s = model_.settings;
    // Rules are read back from the router's last known ScheduleList, so edits not yet applied are
    // dropped.
    ParseParentalRules(s.ScheduleList.view(), model_.parental);
    // Each rule takes back the URL list that went with it, not what its slot holds now.
    for (std::size_t slot = 0; slot < model_.parental.size(); ++slot)
        model_.parental[slot].URL = IsInUse(model_.parental[slot]) ? s.ScheduleURLs[slot] : ListText{};
    // Reservations are read back too, since OK in the rule editor reserves addresses in the model.
    ParseReservedAddressLists(s.dhcp_user_mac.view(), s.dhcp_user_ip.view(), model_.reserved);
    ShowParentalControl();
}

void TParentalPage::SetParentalControlsVisible(bool visible) {
    page::SetVisible({LabelParentalControl, ListViewAccessList, BtnParentalControlSettingsAdd,
                      BtnParentalControlSettingsEdit, BtnParentalControlDelete, BtnParentalControlDeleteAll,
                      BtnParentalControlSettingsRestore},
                     visible);
}

// Ticking shows the list with nothing selected and runs the list click so the controller sees the
// empty selection; unticking only hides, leaving model_.parental as it is.
void TParentalPage::CBParentalControlClick() {
    if (CBParentalControl->isChecked()) {
        SetParentalControlsVisible(true);
        rulelist::ClearSelection(ListViewAccessList);
        ListViewAccessListClick();
    } else {
        SetParentalControlsVisible(false);
    }
}

void TParentalPage::ListViewAccessListClick() {
    rules_->ListClick();
}

void TParentalPage::ShowParentalControl() {
    // Rows go before the box is set: if setChecked flips it, the toggled handler runs against an
    // empty list.
    rulelist::RemoveAllRows(ListViewAccessList);
    CBParentalControl->setChecked(model_.settings.ParentalControl == CharOn);

    rulelist::ListRules(ListViewAccessList, model_.parental, [&](ParentalRule& rule) {
        // An empty URL list shows NotSet; the interval text is given MSGPermanent to use for a
        // permanent rule.
        return QStringList{accessrows::ParentalHostName(rule, model_, texts_.MSGUntitled),
                           display::DottedAddress(rule.IP),
                           rule.InternetAccess == Denied ? texts_.MSGDenied : texts_.MSGAllowed,
                           display::ParentalIntervalText(rule, texts_.MSGPermanent),
                           rule.WebAccess == Denied ? texts_.MSGDenied : texts_.MSGAllowed,
                           rule.URL.empty() ? texts_.NotSet : display::FromRouterText(rule.URL)};
    });

    // Repeated after the rows are listed: when the box kept its state no toggled signal ran, and
    // when it changed the handler ran before the rows existed.
    if (CBParentalControl->isChecked()) {
        SetParentalControlsVisible(true);
        rulelist::ClearSelection(ListViewAccessList);
        ListViewAccessListClick();
    } else {
        SetParentalControlsVisible(false);
    }
}

void TParentalPage::ClearParentalControl() {
    // Stored as zero rather than CharOn, so a later ShowParentalControl leaves the box unticked.
    model_.settings.ParentalControl = 0;
    rulelist::EmptyTable(model_.parental);

    rulelist::LeavePlaceholderRow(ListViewAccessList);
    // Unticking runs the toggled handler only if the box was ticked; the explicit hide covers a
    // box that was already off.
    CBParentalControl->setChecked(false);
    SetParentalControlsVisible(false);
}

void TParentalPage::UntickParentalControl() {
    CBParentalControl->setChecked(false);
}

void TParentalPage::ShowFactoryDefaults() {
    // With the rows and selection gone, unticking hides the controls through the toggled handler
    // if the box was on, and the list click lets the controller see the empty list.
    rulelist::RemoveAllRowsAndSelection(ListViewAccessList);
    CBParentalControl->setChecked(false);
    ListViewAccessListClick();
}
