#pragma once

#include <QObject>

#include <cstddef>

class QGroupBox;
class QLabel;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class PageServices;
struct ClientRecord;
struct RouterModel;
struct MessageCatalogue;

// My Network Overview: the tree of the router and its clients beside the router or host panel.
class TNetworkOverviewPage : public QObject {
public:
    // Node captions carry the tree image index under this role (0 router, 1 wired, 2 wireless).
    static constexpr int ImageIndexRole = Qt::UserRole + 1;
    static constexpr int SelectedImageIndexRole = Qt::UserRole + 2;
    // A client node carries the index of its record in the client table.
    static constexpr int ClientRecordRole = Qt::UserRole + 3;

    TNetworkOverviewPage(QWidget* sheet, PageServices& services);

    // Shown again when the session says their section changed.
    void ShowRouterInformation(); // Section::RouterStatus
    void ShowNetworkTree();       // Section::NetworkTree
    void ClearRouterStatus();
    // Empties the eight value labels of the router panel (a refresh that got no answer).
    void ClearRouterLabels();

    // Fill the router or host panel for a node: the one under the pointer when a mouse button
    // is pressed, the selected one when an arrow key is released; nothing without a node.
    void TreeViewNetworkMouseDown(const QPoint& position);
    void TreeViewNetworkKeyUp(int key);

    // The router panel shows, the host panel hides.
    void ShowRouterPanel();
    // Only the router node stays, nothing selected.
    void ClearNetworkTree();
    // The router node's image (ImageListNetwork index); the same image again is not painted anew.
    void SetRootImage(int image);
    void SetTreeEnabled(bool enabled);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The router panel's network name and security, from the wireless section.
    void ShowWirelessSummary();
    void RemoveClientNodes();
    void ShowNodePanels(QTreeWidgetItem* node);
    void ShowRouterNodePanel();
    void ShowConnectionType();
    void ShowHostPanel(QTreeWidgetItem* node, const ClientRecord& client);
    bool IsReserved(const ClientRecord& client) const;

    PageServices& services_;
    RouterModel& model_;
    const MessageCatalogue& texts_;
};
