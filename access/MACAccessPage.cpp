#include "access/MACAccessPage.h"

#include "app/PageServices.h"

#include "pages/DisplayText.h"
#include "pages/PageControls.h"
#include "pages/RuleListView.h"
#include "text/MessageCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int TypeGrant = 0;
constexpr int TypeDeny = 1;
constexpr std::size_t MACTextLength = 17;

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
    constexpr int top = 166;
    CBEnableMACControl = page::CheckBox(sheet, "CBEnableMACControl",
                                        QStringLiteral("Enable MAC Access Control."), {16, top + 4, 226, 17});
    BtnMACAccessRuleApply = page::Button(sheet, "BtnMACAccessRuleApply",
                                         QStringLiteral("Apply MAC Control Settings"), {252, top, 232, 25});
    LabelMACControl = page::Label(sheet, "LabelMACControl", QStringLiteral("MAC Access Control Settings:"),
                                  {16, top + 28, 320, 17});
    CBMACRuleType1 = page::DropDownList(sheet, "CBMACRuleType1", {344, top + 26, 100, 21},
                                        {QStringLiteral("Grant"), QStringLiteral("Deny")});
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
    page::SetVisible({LabelMACControl, LVMACAccess, BtnMACAccessRuleAdd, BtnMACAccessRuleEdit,
                      BtnMACAccessRuleDelete, BtnMACAccessDeleteAll},
                     false);

    connect(CBEnableMACControl, &QCheckBox::toggled, this, [this] { CBEnableMACControlClick(); });
    connect(LVMACAccess, &QTreeWidget::itemSelectionChanged, this, [this] { LVMACAccessClick(); });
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
        LVMACAccessClick();
    } else {
        SetMACControlsVisible(false);
    }
}

void TMACAccessPage::LVMACAccessClick() {
    rulelist::SetRowButtons(IsAdministratorHost(model_), LVMACAccess->topLevelItemCount() > 0,
                            rulelist::SelectedRow(LVMACAccess) >= 0, BtnMACAccessDeleteAll,
                            BtnMACAccessRuleEdit, BtnMACAccessRuleDelete);
}

void TMACAccessPage::ShowMACAccess() {
    rulelist::RemoveAllRows(LVMACAccess);
    const std::uint8_t mode = model_.settings.MACAccessControl;
    if (mode == MACGrantKeptOff || mode == MACDenyKeptOff) {
        CBEnableMACControl->setChecked(false);
        CBMACRuleType1->setCurrentIndex(mode == MACGrantKeptOff ? TypeGrant : TypeDeny);
    } else {
        CBEnableMACControl->setChecked(true);
        CBMACRuleType1->setCurrentIndex(mode == MACGrantOn ? TypeGrant : TypeDeny);
    }

    const auto clientCount =
        static_cast<std::size_t>(std::clamp<int>(model_.link.ClientCount, 0, TableSlotCount));
    const QString typeWord = OperatingTypeWord(mode);
    rulelist::ListRules(LVMACAccess, model_.macAccess, [&](MACAccessRule& rule) {
        QString caption = texts_.MSGUntitled;
        for (std::size_t j = 0; j < clientCount; ++j) {
            const auto& client = model_.clients[j];
            // All 17 characters of the MAC text, case and all.
            if (client.MAC.view().substr(0, MACTextLength) == rule.MAC.view().substr(0, MACTextLength)) {
                caption = display::FromRouterText(client.HostName);
                rule.HostName = client.HostName.view();
            }
        }
        return QStringList{caption, display::FromRouterText(rule.MAC), typeWord};
    });

    if (CBEnableMACControl->isChecked()) {
        SetMACControlsVisible(true);
        rulelist::ClearSelection(LVMACAccess);
        rulelist::SetRowButtons(IsAdministratorHost(model_), LVMACAccess->topLevelItemCount() > 0, false,
                                BtnMACAccessDeleteAll, BtnMACAccessRuleEdit, BtnMACAccessRuleDelete);
    } else {
        SetMACControlsVisible(false);
    }
}

void TMACAccessPage::ClearMACAccess() {
    auto& s = model_.settings;
    s.MACAccessControl = 0;
    s.MACList.clear();
    rulelist::EmptyTable(model_.macAccess);

    rulelist::LeavePlaceholderRow(LVMACAccess);
    CBEnableMACControl->setChecked(false);
    CBMACRuleType1->setCurrentIndex(-1);
    SetMACControlsVisible(false);
}
