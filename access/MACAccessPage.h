#pragma once

#include <QObject>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;
class PageServices;
class RuleEditor;
class RuleListController;
struct RouterChange;
struct RouterModel;
struct MessageCatalogue;

// The MAC half of the Network Access Control page: MAC addresses all granted or all denied, and
// the switch that turns the control on or off while keeping the list.
class TMACAccessPage : public QObject {
public:
    TMACAccessPage(QWidget* sheet, PageServices& services);

    void ShowMACAccess(); // Section::MACAccess
    // After a factory reset: the page as the router's defaults leave it, each ticked box that
    // changes running its own handler, as a click would.
    void ShowFactoryDefaults();
    // Empties the MAC half of the model and the page (the access control clearing does both halves).
    void ClearMACAccess();

    // The MAC access rule editor (TMACAccessControlFrm), created with the other dialogs.
    void SetEditor(RuleEditor* editor);

    void CBEnableMACControlClick();
    void LVMACAccessClick();
    void BtnMACAccessRuleAddClick();
    void BtnMACAccessRuleEditClick();
    void BtnMACAccessRuleDeleteClick();
    void BtnMACAccessDeleteAllClick();
    void BtnMACAccessRuleRestoreClick();
    void BtnMACAccessRuleApplyClick();

    QCheckBox* CBEnableMACControl;
    QLabel* LabelMACControl;
    QTreeWidget* LVMACAccess;
    QPushButton* BtnMACAccessRuleAdd;
    QPushButton* BtnMACAccessRuleEdit;
    QPushButton* BtnMACAccessRuleDelete;
    QPushButton* BtnMACAccessDeleteAll;
    QPushButton* BtnMACAccessRuleRestore;
    QPushButton* BtnMACAccessRuleApply;
    // The operating type of the whole list (0 grant, 1 deny, -1 unset); never shown.
    QComboBox* CBMACRuleType1;

private:
    void SetMACControlsVisible(bool visible);
    // The switch, the type and the rules (26).
    std::optional<RouterChange> ApplyChange();
    void Restore();

    PageServices& services_;
    RouterModel& model_;
    const MessageCatalogue& texts_;
    RuleListController* rules_;
};
