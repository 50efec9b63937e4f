#pragma once

#include <QObject>

#include <optional>

class QCheckBox;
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

// The parental control half of the Network Access Control page: per-computer Internet and web
// access rules and the switch for the whole list.
class TParentalPage : public QObject {
public:
    TParentalPage(QWidget* sheet, PageServices& services);

    void ShowParentalControl(); // Section::ParentalControl
    // After a factory reset: the page as the router's defaults leave it, each ticked box that
    // changes running its own handler, as a click would.
    void ShowFactoryDefaults();
    // Empties the parental half of the model and the page (the access control clearing does both halves).
    void ClearParentalControl();

    // The parental control rule editor (TParentalControlFrm), created with the other dialogs.
    void SetEditor(RuleEditor* editor);

    void CBParentalControlClick();
    // The router has no parental rules in force: the check box goes off (its handler runs).
    void UntickParentalControl();
    void ListViewAccessListClick();
    void BtnParentalControlSettingsAddClick();
    void BtnParentalControlSettingsEditClick();
    void BtnParentalControlDeleteClick();
    void BtnParentalControlDeleteAllClick();
    void BtnParentalControlSettingsRestoreClick();
    void BtnParentalControlSettingsApplyClick();

    QCheckBox* CBParentalControl;
    QLabel* LabelParentalControl;
    QTreeWidget* ListViewAccessList;
    QPushButton* BtnParentalControlSettingsAdd;
    QPushButton* BtnParentalControlSettingsEdit;
    QPushButton* BtnParentalControlDelete;
    QPushButton* BtnParentalControlDeleteAll;
    QPushButton* BtnParentalControlSettingsRestore;
    QPushButton* BtnParentalControlSettingsApply;

private:
    void SetParentalControlsVisible(bool visible);
    // The rules (28), their URL lists (128) and the reservations (42).
    std::optional<RouterChange> ApplyChange();
    void Restore();

    PageServices& services_;
    RouterModel& model_;
    const MessageCatalogue& texts_;
    RuleListController* rules_;
};
