#pragma once

#include <QObject>

class QGroupBox;
class QLabel;
class QTreeWidget;
class QWidget;
class PageServices;
struct RouterModel;
struct MessageCatalogue;

// My Network Overview: the tree of the router and its clients beside the router or host panel.
class TNetworkOverviewPage : public QObject {
public:
    // Node captions carry the tree image index under this role (0 router, 1 wired, 2 wireless).
    static constexpr int ImageIndexRole = Qt::UserRole + 1;
    static constexpr int SelectedImageIndexRole = Qt::UserRole + 2;

    TNetworkOverviewPage(QWidget* sheet, PageServices& services);

    void ShowRouterInformation(); // section 11
    void ShowNetworkTree();       // section 33
    void ClearRouterStatus();

    QTreeWidget* TreeViewNetwork;
    QGroupBox* GBRouterInfo;
    QLabel* LblRTOperationModeValue;
    QLabel* LblRTConnectionTypeValue;
    QLabel* LblRTWanIPValue;
    QLabel* LblRTMACValue;
    QLabel* LblRTLanIPValue;
    QLabel* LblRTNetmaskValue;
    QLabel* LblRTDeviceNameValue;
    QLabel* LblRTWEPValue;
    QLabel* LblGatewayValue;
    QLabel* LblInternetAccess;
    QLabel* LblInternetAccessValue;
    QGroupBox* GBHostInfo;
    QLabel* LblHostNameValue;
    QLabel* LblHostMACValue;
    QLabel* LblHostIPValue;
    QLabel* LblHostMediaTypeValue;
    QLabel* LblHostInternetAccessValue;
    QLabel* LblHostParentalControlValue;
    QLabel* LblHostServiceValue;

    // The firmware button lives on the Administration page; the tree decides whether it shows.
    QWidget* BtnFWUpgrade = nullptr;
    // Also on other pages, written by the router information section.
    QLabel* LblFirmwareVersion = nullptr;

private:
    void RemoveClientNodes();

    PageServices& services_;
    RouterModel& model_;
    const MessageCatalogue& texts_;
};
