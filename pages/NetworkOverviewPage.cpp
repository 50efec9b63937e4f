#include "pages/NetworkOverviewPage.h"

#include "app/PageServices.h"

#include "link/SettingsModel.h"
#include "pages/DisplayText.h"
#include "pages/PageControls.h"
#include "text/MessageCatalogue.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Below the help and refresh image buttons in the sheet's top right corner.
constexpr int PanelTop = 44;
constexpr int TreeLeft = 16;
// Wide enough for the router's node; the panel beside it takes the rest, for the longest
// translated panel title and captions.
constexpr int TreeWidth = 176;
constexpr int PanelLeft = 202;
constexpr int PanelWidth = 375; // the gateway and Internet access rows lie beyond it, out of sight
constexpr int PanelHeight = 229;
constexpr int RowTop = 28;
constexpr int RowStep = 25;
constexpr int CaptionLeft = 10;
constexpr int CaptionWidth = 184;
constexpr int ValueLeft = CaptionLeft + CaptionWidth + 4;
constexpr int ValueWidth = PanelWidth - ValueLeft - 10;
constexpr int RowHeight = 17;
constexpr int OutOfSightLeft = PanelWidth + 8;

QRect CaptionPlace(int row) {
    return {CaptionLeft, RowTop + row * RowStep, CaptionWidth, RowHeight};
}
QRect ValuePlace(int row) {
    return {ValueLeft, RowTop + row * RowStep, ValueWidth, RowHeight};
}

// One caption label and its value label on a panel row; returns the value label.
QLabel* PanelRow(QWidget* panel, int row, const char* captionName, const QString& caption,
                 const char* valueName) {
    page::Label(panel, captionName, caption, CaptionPlace(row));
    return page::Label(panel, valueName, QString(), ValuePlace(row));
}

const QString RouterNodeCaption = QStringLiteral("Vorp Skylantern 4700");

} // namespace

TNetworkOverviewPage::TNetworkOverviewPage(QWidget* sheet, PageServices& services)
    : services_(services), model_(services.Model()), texts_(services.Texts()) {
    TreeViewNetwork = new QTreeWidget(sheet);
    TreeViewNetwork->setObjectName(QStringLiteral("TreeViewNetwork"));
    TreeViewNetwork->setGeometry(TreeLeft, PanelTop, TreeWidth, 289);
    TreeViewNetwork->setHeaderHidden(true);
    TreeViewNetwork->setColumnCount(1);
    TreeViewNetwork->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewNetwork->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* router = new QTreeWidgetItem(TreeViewNetwork, QStringList{RouterNodeCaption});
    router->setData(0, ImageIndexRole, 0);
    router->setData(0, SelectedImageIndexRole, 0);

    const QRect panelPlace{PanelLeft, PanelTop, PanelWidth, PanelHeight};
    GBRouterInfo =
        page::Group(sheet, "GBRouterInfo",
                    QStringLiteral("  Vorp Skylantern 4700 Broadband Router Settings  "), panelPlace);
    LblRTOperationModeValue = PanelRow(GBRouterInfo, 0, "LblRTOperationMode",
                                       QStringLiteral("Operation Mode:"), "LblRTOperationModeValue");
    LblRTConnectionTypeValue = PanelRow(GBRouterInfo, 1, "LblRTConnectionType",
                                        QStringLiteral("Connection Type: "), "LblRTConnectionTypeValue");
    LblRTWanIPValue =
        PanelRow(GBRouterInfo, 2, "LblRTWanIP", QStringLiteral("Internet IP Address"), "LblRTWanIPValue");
    LblRTMACValue =
        PanelRow(GBRouterInfo, 3, "LblRTMAC", QStringLiteral("Internet MAC Address: "), "LblRTMACValue");
    LblRTLanIPValue =
        PanelRow(GBRouterInfo, 4, "LblRTLanIP", QStringLiteral("LAN IP Address: "), "LblRTLanIPValue");
    LblRTNetmaskValue =
        PanelRow(GBRouterInfo, 5, "LblRTNetmask", QStringLiteral("LAN Subnet Mask: "), "LblRTNetmaskValue");
    LblRTDeviceNameValue = PanelRow(GBRouterInfo, 6, "LblRTDeviceName",
                                    QStringLiteral("Network Name (SSID): "), "LblRTDeviceNameValue");
    LblRTWEPValue =
        PanelRow(GBRouterInfo, 7, "LblRTWEP", QStringLiteral("Wireless Security:"), "LblRTWEPValue");
    // Kept out of sight beyond the panel's right edge, as the router panel has always had them.
    page::Label(GBRouterInfo, "LblGateway", QStringLiteral("Gateway:"),
                {OutOfSightLeft, RowTop, 80, RowHeight});
    LblGatewayValue = page::Label(GBRouterInfo, "LblGatewayValue", QString(),
                                  {OutOfSightLeft + 88, RowTop, 100, RowHeight});
    LblInternetAccess = page::Label(GBRouterInfo, "LblInternetAccess", QStringLiteral("Internet Access:"),
                                    {OutOfSightLeft, RowTop + RowStep, 80, RowHeight});
    LblInternetAccessValue = page::Label(GBRouterInfo, "LblInternetAccessValue", QString(),
                                         {OutOfSightLeft + 88, RowTop + RowStep, 100, RowHeight});

    GBHostInfo = page::Group(sheet, "GBHostInfo", QStringLiteral("  Host Information  "), panelPlace);
    LblHostNameValue =
        PanelRow(GBHostInfo, 0, "LblHostName", QStringLiteral("Computer Name:"), "LblHostNameValue");
    LblHostMACValue =
        PanelRow(GBHostInfo, 1, "LblHostMAC", QStringLiteral("MAC Address:"), "LblHostMACValue");
    LblHostIPValue = PanelRow(GBHostInfo, 2, "LblHostIP", QStringLiteral("IP Address: "), "LblHostIPValue");
    LblHostMediaTypeValue =
        PanelRow(GBHostInfo, 3, "LblHostMediaType", QStringLiteral("Media Type:"), "LblHostMediaTypeValue");
    LblHostInternetAccessValue = PanelRow(GBHostInfo, 4, "LblHostInternetAccess",
                                          QStringLiteral("Internet Access:"), "LblHostInternetAccessValue");
    LblHostParentalControlValue =
        PanelRow(GBHostInfo, 5, "LblHostParentalControl", QStringLiteral("Parental Control:"),
                 "LblHostParentalControlValue");
    LblHostServiceValue =
        PanelRow(GBHostInfo, 6, "LblHostService", QStringLiteral("Open Port(s):"), "LblHostServiceValue");
    GBHostInfo->hide();
}

void TNetworkOverviewPage::ShowRouterInformation() {
    const auto& s = model_.settings;
    if (s.OperationMode == GatewayMode) {
        LblRTWanIPValue->setText(s.WanIP[0] == 0 ? texts_.NotActive : display::DottedAddress(s.WanIP));
    } else if (s.OperationMode == AccessPointMode) {
        LblRTWanIPValue->setText(texts_.NotActive);
    }
    LblRTLanIPValue->setText(display::DottedAddress(s.LanIP));
    LblRTNetmaskValue->setText(display::DottedAddress(s.LanNetmask));
    LblGatewayValue->setText(s.WanGateway[0] == 0 ? texts_.NotActive : display::DottedAddress(s.WanGateway));
    if (s.OperationMode == GatewayMode) {
        switch (s.ConnectionType) {
        case ConnectionDHCP:
            LblRTConnectionTypeValue->setText(QStringLiteral("DHCP"));
            break;
        case ConnectionStaticIP:
            LblRTConnectionTypeValue->setText(texts_.StaticIP);
            break;
        case ConnectionPPPoE:
            LblRTConnectionTypeValue->setText(QStringLiteral("PPPoE"));
            break;
        default:
            break;
        }
    } else {
        LblRTConnectionTypeValue->setText(texts_.NotSet);
    }
    LblRTMACValue->setText(display::FromRouterText(s.LanMAC));
    LblRTOperationModeValue->setText(s.OperationMode == GatewayMode ? texts_.GatewayMode : texts_.APMode);
    LblRTDeviceNameValue->setText(display::FromRouterText(s.SSID));
    LblRTWEPValue->setText(s.WirelessSecurity == SecurityDisabled ? texts_.MSGDisabled : texts_.MSGEnabled);
    if (LblFirmwareVersion) {
        LblFirmwareVersion->setText(display::FromRouterText(s.FirmwareVersion));
    }
}

void TNetworkOverviewPage::RemoveClientNodes() {
    // Node 0, the router, always stays.
    while (TreeViewNetwork->topLevelItemCount() > 1) {
        delete TreeViewNetwork->takeTopLevelItem(TreeViewNetwork->topLevelItemCount() - 1);
    }
    if (auto* router = TreeViewNetwork->topLevelItem(0)) {
        qDeleteAll(router->takeChildren());
    }
}

void TNetworkOverviewPage::ShowNetworkTree() {
    RemoveClientNodes();
    auto* router = TreeViewNetwork->topLevelItem(0);
    for (const auto& client : model_.clients) {
        if (client.IP[0] <= 0) {
            continue;
        }
        auto* node = new QTreeWidgetItem(router, QStringList{display::FromRouterText(client.HostName)});
        const int image = client.Media == MediaWired ? 1 : client.Media == MediaWireless ? 2 : 0;
        node->setData(0, ImageIndexRole, image);
        node->setData(0, SelectedImageIndexRole, 0);
    }
    TreeViewNetwork->expandAll();
    TreeViewNetwork->viewport()->update();

    if (BtnFWUpgrade) {
        BtnFWUpgrade->hide();
        const AddressOctets host = ToAddressOctets(model_.link.HostIP);
        for (const auto& client : model_.clients) {
            if (std::equal(host.begin(), host.end(), client.IP.begin())) {
                BtnFWUpgrade->setVisible(client.Media == MediaWired);
                break;
            }
        }
    }
}

void TNetworkOverviewPage::ClearRouterStatus() {
    auto& s = model_.settings;
    s.OperationMode = 0;
    s.WanIP[0] = 0;
    s.LanIP[0] = 0;
    s.LanNetmask[0] = 0;
    s.WanGateway[0] = 0;
    s.ConnectionType = 0;
    s.LanMAC.clear();
    s.SSID.clear();
    s.WirelessSecurity = 0;
    model_.clients.fill(ClientRecord{});

    for (auto* value :
         {LblRTOperationModeValue, LblRTConnectionTypeValue, LblRTWanIPValue, LblRTMACValue, LblRTLanIPValue,
          LblRTNetmaskValue, LblRTDeviceNameValue, LblRTWEPValue, LblGatewayValue, LblHostNameValue,
          LblHostMACValue, LblHostIPValue, LblHostMediaTypeValue, LblHostInternetAccessValue,
          LblHostParentalControlValue, LblHostServiceValue}) {
        value->clear();
    }
    TreeViewNetwork->clearSelection();
    TreeViewNetwork->setCurrentItem(nullptr);
    RemoveClientNodes();
}
