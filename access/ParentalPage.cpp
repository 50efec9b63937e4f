#include "access/ParentalPage.h"

#include "app/PageServices.h"

#include "pages/DisplayText.h"
#include "pages/PageControls.h"
#include "pages/RuleListView.h"
#include "text/MessageCatalogue.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr char Denied = '1';

} // namespace

TParentalPage::TParentalPage(QWidget* sheet, PageServices& services)
    : services_(services), model_(services.Model()), texts_(services.Texts()) {
    CBParentalControl = page::CheckBox(sheet, "CBParentalControl", QStringLiteral("Enable Parental Control."),
                                       {16, 10, 226, 17});
    // Clear of the help button in the sheet's top right corner.
    BtnParentalControlSettingsApply =
        page::Button(sheet, "BtnParentalControlSettingsApply",
                     QStringLiteral("Apply Parental Control Settings"), {252, 6, 232, 25});
    LabelParentalControl = page::Label(sheet, "LabelParentalControl",
                                       QStringLiteral("Parental Control Settings:"), {16, 34, 320, 17});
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

    connect(CBParentalControl, &QCheckBox::toggled, this, [this] { CBParentalControlClick(); });
    connect(ListViewAccessList, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListViewAccessListClick(); });
}

void TParentalPage::SetParentalControlsVisible(bool visible) {
    page::SetVisible({LabelParentalControl, ListViewAccessList, BtnParentalControlSettingsAdd,
                      BtnParentalControlSettingsEdit, BtnParentalControlDelete, BtnParentalControlDeleteAll,
                      BtnParentalControlSettingsRestore},
                     visible);
}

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
    rulelist::SetRowButtons(IsAdministratorHost(model_), ListViewAccessList->topLevelItemCount() > 0,
                            rulelist::SelectedRow(ListViewAccessList) >= 0, BtnParentalControlDeleteAll,
                            BtnParentalControlSettingsEdit, BtnParentalControlDelete);
}

void TParentalPage::ShowParentalControl() {
    rulelist::RemoveAllRows(ListViewAccessList);
    CBParentalControl->setChecked(model_.settings.ParentalControl == CharOn);

    const auto clientCount =
        static_cast<std::size_t>(std::clamp<int>(model_.link.ClientCount, 0, TableSlotCount));
    rulelist::ListRules(ListViewAccessList, model_.parental, [&](ParentalRule& rule) {
        QString caption = texts_.MSGUntitled;
        for (std::size_t j = 0; j < clientCount; ++j) {
            const auto& client = model_.clients[j];
            if (client.IP == rule.IP) {
                caption = display::FromRouterText(client.HostName);
                rule.HostName = client.HostName.view();
            }
        }
        return QStringList{caption,
                           display::DottedAddress(rule.IP),
                           rule.InternetAccess == Denied ? texts_.MSGDenied : texts_.MSGAllowed,
                           display::ParentalIntervalText(rule, texts_.MSGPermanent),
                           rule.WebAccess == Denied ? texts_.MSGDenied : texts_.MSGAllowed,
                           rule.URL.empty() ? texts_.NotSet : display::FromRouterText(rule.URL)};
    });

    if (CBParentalControl->isChecked()) {
        SetParentalControlsVisible(true);
        rulelist::ClearSelection(ListViewAccessList);
        rulelist::SetRowButtons(IsAdministratorHost(model_), ListViewAccessList->topLevelItemCount() > 0,
                                false, BtnParentalControlDeleteAll, BtnParentalControlSettingsEdit,
                                BtnParentalControlDelete);
    } else {
        SetParentalControlsVisible(false);
    }
}

void TParentalPage::ClearParentalControl() {
    model_.settings.ParentalControl = 0;
    rulelist::EmptyTable(model_.parental);

    rulelist::LeavePlaceholderRow(ListViewAccessList);
    CBParentalControl->setChecked(false);
    SetParentalControlsVisible(false);
}
