#pragma once

#include <QObject>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
class PageServices;
class RuleEditor;
class RuleListController;
struct RouterChange;
struct RouterModel;
struct MessageCatalogue;

// Gaming: the router's port forwarding rules and its DMZ host.
class TGamingPage : public QObject {
public:
    TGamingPage(QWidget* sheet, PageServices& services);

    void ShowPortForwarding(); // Section::PortForwarding
    // After a factory reset: the page as the router's defaults leave it, each ticked box that
    // changes running its own handler, as a click would.
    void ShowFactoryDefaults();
    void ClearPortForwarding();

    // The port forwarding editor (TGamingEditFrm), created with the other dialogs.
    void SetEditor(RuleEditor* editor);

    void LVGamingClick();
    void BtnGamingNewClick();
    void BtnGamingEditClick();
    void BtnGamingDeleteClick();
    void BtnGamingDeleteAllClick();
    void CBDMZEnableClick();
    void BtnGamingApplyClick();
    void BtnGamingRestoreClick();

    QGroupBox* GroupBox4;
    QCheckBox* CBDMZEnable;
    QLabel* LblDMZIP;
    QLabel* LblDMZIPPrefix;
    QLineEdit* EditDMZAddr;
    QLabel* LblPortForwardingSettings;
    QTreeWidget* LVGaming;
    QPushButton* BtnGamingNew;
    QPushButton* BtnGamingEdit;
    QPushButton* BtnGamingDelete;
    QPushButton* BtnGamingDeleteAll;
    QPushButton* BtnGamingApply;
    QPushButton* BtnGamingRestore;

private:
    // The DMZ check, then the rules and the DMZ host (27) and the reservations (42).
    std::optional<RouterChange> ApplyChange();
    void Restore();

    PageServices& services_;
    RouterModel& model_;
    RuleListController* rules_;
};
