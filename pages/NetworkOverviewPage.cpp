/*
 * Builds the network overview: a tree with the router as node 0 and one child per client that has
 * an address, beside two panels that share one place, router settings and host information, of
 * which one is shown at a time. Event filters send mouse presses on the tree's viewport and
 * arrow-key releases on the tree to ShowNodePanels. That method tells the router node apart by its
 * missing ClientRecordRole; for a client node it looks up that record index in model_.clients.
 * Session section changes refresh the router panel, the tree or the wireless rows. The Clear
 * methods reset model fields, labels and client nodes.
 */
#include "pages/NetworkOverviewPage.h"

#include "ui/PageServices.h"
#include "ui/Session.h"

#include "link/ListCodecs.h"
#include "link/SettingsModel.h"
#include "pages/DisplayText.h"
#include "pages/PageControls.h"
#include "resources/Artwork.h"
#include "text/MessageCatalogue.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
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
// ValueLeft is 10 + 184 + 4 = 198, which leaves ValueWidth = 375 - 198 - 10 = 167 pixels.
constexpr int ValueLeft = CaptionLeft + CaptionWidth + 4;
constexpr int ValueWidth = PanelWidth - ValueLeft - 10;
constexpr int RowHeight = 17;
// At 383 this is past the panel's width of 375, so labels placed here are clipped away.
constexpr int OutOfSightLeft = PanelWidth + 8;

// Rows are 25 pixels apart from y = 28; row 3, for example, lies at y = 103.
QRect CaptionPlace(int row) {
    return {CaptionLeft, RowTop + row * RowStep, CaptionWidth, RowHeight};
}
QRect ValuePlace(int row) {
    return {ValueLeft, RowTop + row * RowStep, ValueWidth, RowHeight};
}

// One caption label and its value label on a panel row; returns the value label.
QLabel* PanelRow(QWidget* panel, int row, const char* captionName, const QString& caption,
                 const char* valueName) {
    // The caption label is parented to the panel but not kept; callers only ever change the value
    // label.
    page::Label(panel, captionName, caption, CaptionPlace(row));
    return page::Label(panel, valueName, QString(), ValuePlace(row));
}

const QString RouterNodeCaption = QStringLiteral("Vorp Skylantern 4700");
const QString ReservedMark = QStringLiteral(" (Reserved)");

constexpr int WiredImage = 1;
constexpr int WirelessImage = 2;

// Anything not wired counts as wireless, in the picture as in the panel's words.
int HostImage(std::int32_t media) {
    // MediaWired maps to image 1, and every other media value maps to image 2.
    return media == MediaWired ? WiredImage : WirelessImage;
}

// A node's picture and the one it shows while selected.
void SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage) {
    // The indices are stored in item roles so that ShowHostPanel and SetRootImage can read back
    // which picture a node has.
    node->setData(0, TNetworkOverviewPage::ImageIndexRole, image);
    node->setData(0, TNetworkOverviewPage::SelectedImageIndexRole, selectedImage);
    QIcon icon(NetworkImage(image));
    // The Selected pixmap is what the tree paints while the node is selected.
    icon.addPixmap(NetworkImage(selectedImage), QIcon::Selected);
    node->setIcon(0, icon);
}

bool SameMAC(std::string_view a, std::string_view b) {
    // Only the first MACTextLength characters are compared; strings shorter than that are compared
    // whole, so "AA" and "AA:BB" differ.
    return a.substr(0, MACTextLength) == b.substr(0, MACTextLength);
}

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
    // The column is as wide as its widest node, so the router's name is never cut short.
    TreeViewNetwork->setTextElideMode(Qt::ElideNone);
    TreeViewNetwork->header()->setStretchLastSection(false);
    TreeViewNetwork->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Mouse presses arrive at the viewport in viewport coordinates, which is what itemAt expects,
    // while key events arrive at the tree widget itself, hence the two filters.
    TreeViewNetwork->viewport()->installEventFilter(this);
    TreeViewNetwork->installEventFilter(this);
    connect(&services.CurrentSession(), &Session::SectionChanged, this, [this](Section section) {
        if (section == Section::RouterStatus)
            ShowRouterInformation();
        else if (section == Section::NetworkTree)
            ShowNetworkTree();
        else if (section == Section::Wireless)
            ShowWirelessSummary();
    });
    // The router node carries no ClientRecordRole, which is how ShowNodePanels recognises it. It
    // gets no icon until SetRootImage runs.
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

    // Both groups use panelPlace; the host panel starts hidden, so the router panel is shown
    // first.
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
        // A first WAN octet of 0 reads as not active; in access point mode the row always reads
        // not active, and any other mode leaves the text unchanged.
        LblRTWanIPValue->setText(s.WanIP[0] == 0 ? texts_.NotActive : display::DottedAddress(s.WanIP));
    } else if (s.OperationMode == AccessPointMode) {
        LblRTWanIPValue->setText(texts_.NotActive);
    }
    LblRTLanIPValue->setText(display::DottedAddress(s.LanIP));
    LblRTNetmaskValue->setText(display::DottedAddress(s.LanNetmask));
    // The gateway follows the same rule: a first octet of 0 shows the not-active text.
    LblGatewayValue->setText(s.WanGateway[0] == 0 ? texts_.NotActive : display::DottedAddress(s.WanGateway));
    ShowConnectionType();
    // The row is the Internet port's address.
    LblRTMACValue->setText(display::FromRouterText(s.WanMAC));
    LblRTOperationModeValue->setText(s.OperationMode == GatewayMode ? texts_.GatewayMode : texts_.APMode);
    LblRTDeviceNameValue->setText(display::FromRouterText(s.SSID));
    LblRTWEPValue->setText(s.WirelessSecurity == SecurityDisabled ? texts_.MSGDisabled : texts_.MSGEnabled);
}

void TNetworkOverviewPage::ShowWirelessSummary() {
    const auto& s = model_.settings;
    LblRTDeviceNameValue->setText(display::FromRouterText(s.SSID));
    switch (s.WirelessSecurity) {
    case SecurityWEP:
        LblRTWEPValue->setText(texts_.MSGEnabled);
        break;
    case SecurityWPATKIP:
        LblRTWEPValue->setText(QStringLiteral("WPA_TKIP"));
        break;
    case SecurityWPAAES:
        LblRTWEPValue->setText(QStringLiteral("WPA_AES"));
        break;
    case SecurityDisabled:
        LblRTWEPValue->setText(texts_.MSGDisabled);
        break;
    default: // an unknown security leaves the label as it was
        break;
    }
}

void TNetworkOverviewPage::RemoveClientNodes() {
    // Node 0, the router, always stays.
    while (TreeViewNetwork->topLevelItemCount() > 1) {
        // Nodes are taken from the end until only the router remains; takeTopLevelItem hands
        // ownership back, so each node is deleted here.
        delete TreeViewNetwork->takeTopLevelItem(TreeViewNetwork->topLevelItemCount() - 1);
    }
    if (auto* router = TreeViewNetwork->topLevelItem(0)) {
        // Client nodes hang under the router, so they are freed here as well.
        qDeleteAll(router->takeChildren());
    }
}

void TNetworkOverviewPage::ShowNetworkTree() {
    RemoveClientNodes();
    auto* router = TreeViewNetwork->topLevelItem(0);
    // The stored index is the client's position in model_.clients, so skipped clients leave gaps:
    // if clients 0 and 2 have addresses, their nodes carry 0 and 2.
    for (std::size_t record = 0; record < model_.clients.size(); ++record) {
        const ClientRecord& client = model_.clients[record];
        // A first octet of zero or below means the client has no address, and it gets no node.
        if (client.IP[0] <= 0) {
            continue;
        }
        auto* node = new QTreeWidgetItem(router, QStringList{display::FromRouterText(client.HostName)});
        node->setData(0, ClientRecordRole, static_cast<int>(record));
        const int image = HostImage(client.Media);
        // Normal and selected pictures start the same; ShowHostPanel later sets the selected one
        // from the client's media.
        SetNodeImages(node, image, image);
    }
    // Expanding every node makes the client nodes under the router visible without a click.
    TreeViewNetwork->expandAll();
    TreeViewNetwork->viewport()->update();
}

void TNetworkOverviewPage::ClearRouterStatus() {
    auto& s = model_.settings;
    // Only first octets are zeroed, because the show methods test the first octet to decide
    // whether an address is active.
    s.OperationMode = 0;
    s.WanIP[0] = 0;
    s.LanIP[0] = 0;
    s.LanNetmask[0] = 0;
    s.WanGateway[0] = 0;
    s.ConnectionType = 0;
    s.LanMAC.clear();
    s.SSID.clear();
    s.WirelessSecurity = 0;
    EmptyClientTable(model_);

    ClearRouterLabels();
    for (auto* value :
         {LblGatewayValue, LblHostNameValue, LblHostMACValue, LblHostIPValue, LblHostMediaTypeValue,
          LblHostInternetAccessValue, LblHostParentalControlValue, LblHostServiceValue}) {
        value->clear();
    }
    TreeViewNetwork->clearSelection();
    // The selection is cleared before the nodes are freed, so no removed node stays current.
    TreeViewNetwork->setCurrentItem(nullptr);
    // Once the client table is empty, any indices still stored in nodes would point past its end,
    // so the client nodes are removed too.
    RemoveClientNodes();
}

void TNetworkOverviewPage::ShowConnectionType() {
    const auto& s = model_.settings;
    // Outside gateway mode the connection type is not read and the row reads not set.
    if (s.OperationMode != GatewayMode) {
        LblRTConnectionTypeValue->setText(texts_.NotSet);
        return;
    }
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
        break; // an unknown type leaves what the label shows
    }
}

void TNetworkOverviewPage::ClearRouterLabels() {
    for (auto* value : {LblRTOperationModeValue, LblRTConnectionTypeValue, LblRTWanIPValue, LblRTMACValue,
                        LblRTLanIPValue, LblRTNetmaskValue, LblRTDeviceNameValue, LblRTWEPValue}) {
        value->clear();
    }
}

bool TNetworkOverviewPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeViewNetwork->viewport() && event->type() == QEvent::MouseButtonPress) {
        TreeViewNetworkMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (watched == TreeViewNetwork && event->type() == QEvent::KeyRelease) {
        TreeViewNetworkKeyUp(static_cast<QKeyEvent*>(event)->key());
    }
    // Because the filter returns false, the tree still moves its selection and expands or
    // collapses as usual.
    return false; // the tree still handles the press and the key itself
}

void TNetworkOverviewPage::TreeViewNetworkMouseDown(const QPoint& position) {
    if (QTreeWidgetItem* node = TreeViewNetwork->itemAt(position)) {
        ShowNodePanels(node);
    }
}

void TNetworkOverviewPage::TreeViewNetworkKeyUp(int key) {
    // Only arrow keys are handled. On release the key press has already moved the selection, so
    // selectedItems holds the new node.
    if (key != Qt::Key_Left && key != Qt::Key_Up && key != Qt::Key_Right && key != Qt::Key_Down) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = TreeViewNetwork->selectedItems();
    if (!selected.isEmpty()) {
        ShowNodePanels(selected.front());
    }
}

void TNetworkOverviewPage::ShowNodePanels(QTreeWidgetItem* node) {
    const QVariant record = node->data(0, ClientRecordRole);
    // Only the router node lacks a record index, so it gets the router panel.
    if (!record.isValid()) {
        ShowRouterNodePanel();
        return;
    }
    const int index = record.toInt();
    // An index that is now past the client table, because the table changed after the tree was
    // built, leaves both panels as they are.
    if (index >= 0 && static_cast<std::size_t>(index) < model_.clients.size()) {
        ShowHostPanel(node, model_.clients[static_cast<std::size_t>(index)]);
    }
}

void TNetworkOverviewPage::ShowRouterNodePanel() {
    GBRouterInfo->show();
    GBHostInfo->hide();
    const auto& s = model_.settings;
    LblRTDeviceNameValue->setText(display::FromRouterText(s.SSID));
    LblRTLanIPValue->setText(display::DottedAddress(s.LanIP));
    // A netmask whose first octet is 0 leaves the previous text in place.
    if (s.LanNetmask[0] != 0) {
        LblRTNetmaskValue->setText(display::DottedAddress(s.LanNetmask));
    }
    // Unlike ShowRouterInformation, this always shows the dotted gateway, even when its first
    // octet is 0.
    LblGatewayValue->setText(display::DottedAddress(s.WanGateway));
    ShowConnectionType();
    LblRTMACValue->setText(display::FromRouterText(s.WanMAC));
    // The Internet access caption and value are hidden whenever the router node is shown.
    LblInternetAccess->hide();
    LblInternetAccessValue->hide();
    if (s.OperationMode == GatewayMode) {
        LblRTOperationModeValue->setText(texts_.GatewayMode);
    } else if (s.OperationMode == AccessPointMode) {
        LblRTOperationModeValue->setText(texts_.APMode);
    }
    switch (s.WirelessSecurity) {
    case SecurityDisabled:
        LblRTWEPValue->setText(texts_.MSGDisabled);
        break;
    case SecurityWEP:
        LblRTWEPValue->setText(QStringLiteral("WEP"));
        break;
    case SecurityWPATKIP:
        LblRTWEPValue->setText(QStringLiteral("WPA TKIP"));
        break;
    case SecurityWPAAES:
        LblRTWEPValue->setText(QStringLiteral("WPA AES"));
        break;
    default:
        break;
    }
}

bool TNetworkOverviewPage::IsReserved(const ClientRecord& client) const {
    for (const ReservedAddress& entry : model_.reserved) {
        if (entry.MAC.empty()) {
            // An entry with an empty MAC ends the scan, so entries after it are never examined.
            break;
        }
        // Here InUse must be exactly 1 and the whole MAC text must match, unlike the prefix
        // comparison in SameMAC.
        if (entry.InUse == 1 && entry.MAC.view() == client.MAC.view()) {
            return true;
        }
    }
    return false;
}

void TNetworkOverviewPage::ShowHostPanel(QTreeWidgetItem* node, const ClientRecord& client) {
    GBRouterInfo->hide();
    GBHostInfo->show();
    LblHostNameValue->setText(display::FromRouterText(client.HostName));
    LblHostMACValue->setText(display::FromRouterText(client.MAC));
    const QString address = display::DottedAddress(client.IP);
    // The address is shown with " (Reserved)" appended when a reservation in use matches the
    // client's MAC.
    LblHostIPValue->setText(IsReserved(client) ? address + ReservedMark : address);

    const int image = HostImage(client.Media);
    // The node keeps its normal picture, and its selected picture becomes the one for the client's
    // media.
    SetNodeImages(node, node->data(0, ImageIndexRole).toInt(), image);
    LblHostMediaTypeValue->setText(client.Media == MediaWired ? texts_.Wired : texts_.Wireless);
    TreeViewNetwork->viewport()->update();

    // Only rules in use count; a MAC deny rule only while MAC access control is on, and then it
    // decides over a parental rule.
    LblHostInternetAccessValue->setText(texts_.MSGAllowed);
    // Only the first parental rule in use with the same IP counts; if its InternetAccess is
    // CharOn, the host reads as IP-denied.
    const auto parental =
        std::find_if(model_.parental.begin(), model_.parental.end(),
                     [&](const ParentalRule& rule) { return IsInUse(rule) && rule.IP == client.IP; });
    if (parental != model_.parental.end()) {
        LblHostParentalControlValue->setText(texts_.MSGEnabled);
        if (parental->InternetAccess == CharOn) {
            LblHostInternetAccessValue->setText(texts_.IPAccessDenied);
        }
    } else {
        LblHostParentalControlValue->setText(texts_.MSGDisabled);
    }
    const bool macRule =
        std::any_of(model_.macAccess.begin(), model_.macAccess.end(), [&](const MACAccessRule& rule) {
            return IsInUse(rule) && SameMAC(rule.MAC.view(), client.MAC.view());
        });
    // This check runs after the parental one and overrides it: a host with both a blocking
    // parental rule and a matching MAC rule, while MACAccessControl is MACDenyOn, reads as
    // MAC-denied.
    if (macRule && model_.settings.MACAccessControl == MACDenyOn) {
        LblHostInternetAccessValue->setText(texts_.MACAccessDenied);
    }

    LblHostServiceValue->setText(texts_.MSGNone);
    // The plain address is used here, without the reserved mark, so it can be compared with the
    // rule's IP text.
    const std::string dotted = address.toStdString();
    const auto forwarding = std::find_if(
        model_.portForwarding.begin(), model_.portForwarding.end(),
        [&](const PortForwardingRule& rule) { return IsInUse(rule) && rule.IP.view() == dotted; });
    // Only the first matching rule in use is shown; if its outgoing ports are empty, the row keeps
    // "None".
    if (forwarding != model_.portForwarding.end() && !forwarding->OutgoingPorts.empty()) {
        LblHostServiceValue->setText(display::FromRouterText(forwarding->OutgoingPorts));
    }
}

void TNetworkOverviewPage::ShowRouterPanel() {
    // This only switches panels; the router labels keep whatever they last showed.
    GBRouterInfo->show();
    GBHostInfo->hide();
}

void TNetworkOverviewPage::ClearNetworkTree() {
    // The router node stays; only client nodes and the selection go.
    RemoveClientNodes();
    TreeViewNetwork->clearSelection();
    TreeViewNetwork->setCurrentItem(nullptr);
}

void TNetworkOverviewPage::SetRootImage(int image) {
    QTreeWidgetItem* root = TreeViewNetwork->topLevelItem(0);
    if (root == nullptr) {
        return;
    }
    // The poll sets the same image every few seconds: unchanged, it is neither painted nor redrawn.
    if (root->data(0, ImageIndexRole) == QVariant(image) && !root->icon(0).isNull()) {
        return;
    }
    root->setData(0, ImageIndexRole, image);
    root->setData(0, SelectedImageIndexRole, image);
    root->setIcon(0, QIcon(NetworkImage(image)));
}

void TNetworkOverviewPage::SetTreeEnabled(bool enabled) {
    // A disabled tree receives no mouse or key input, so the filters cannot change the panels
    // until it is enabled again.
    TreeViewNetwork->setEnabled(enabled);
}
