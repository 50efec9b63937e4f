#pragma once

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
class PageServices;
struct RouterModel;
struct MessageCatalogue;

// Gaming: the router's port forwarding rules and its DMZ host.
class TGamingPage : public QObject {
public:
    TGamingPage(QWidget* sheet, PageServices& services);

    void ShowPortForwarding(); // section 17
    void ClearPortForwarding();

    void LVGamingClick();
    void CBDMZEnableClick();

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
    PageServices& services_;
    RouterModel& model_;
};
