#include "app/MainPages.h"

#include "access/MACAccessPage.h"
#include "access/ParentalPage.h"
#include "admin/AdministrationPage.h"
#include "admin/AdvancedSettingsPage.h"
#include "admin/FactoryResetPages.h"
#include "link/SettingsModel.h"
#include "pages/GamingPage.h"
#include "pages/NetworkOverviewPage.h"
#include "pages/RemoteAccessPage.h"
#include "pages/WirelessPage.h"
#include "ui/ControlDirectory.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

MainPages::MainPages(const Sheets& sheets, PageServices& services)
    : sheets_(sheets), overview_(std::make_unique<TNetworkOverviewPage>(sheets.networkOverview, services)),
      wireless_(std::make_unique<TWirelessPage>(sheets.wireless, services)),
      parental_(std::make_unique<TParentalPage>(sheets.networkAccessControl, services)),
      macAccess_(std::make_unique<TMACAccessPage>(sheets.networkAccessControl, services)),
      gaming_(std::make_unique<TGamingPage>(sheets.gaming, services)),
      remoteAccess_(std::make_unique<TRemoteAccessPage>(sheets.remoteAccess, services)),
      administration_(std::make_unique<TAdministrationPage>(sheets.administration, services)),
      advanced_(std::make_unique<TAdvancedSettingsPage>(sheets.advancedSettings, services)) {
    // Labels that more than one section writes.
    overview_->BtnFWUpgrade = administration_->BtnFWUpgrade;
    overview_->LblFirmwareVersion = administration_->LblFirmwareVersion;
    wireless_->LblRTDeviceNameValue = overview_->LblRTDeviceNameValue;
    wireless_->LblRTWEPValue = overview_->LblRTWEPValue;
    administration_->ShowFactoryDefaults = [this] { ::ShowFactoryDefaults(*this); };
}

MainPages::~MainPages() = default;

void MainPages::ListControls(ControlDirectory& controls) const {
    for (const QWidget* sheet : {sheets_.networkOverview, sheets_.wireless, sheets_.networkAccessControl,
                                 sheets_.gaming, sheets_.remoteAccess, sheets_.administration,
                                 sheets_.advancedSettings}) {
        controls.AddNamedWithin(*sheet);
    }
}

QWidget* MainPages::NetworkTreeControl() const {
    return overview_->TreeViewNetwork;
}

QWidget* MainPages::AdministrationPanel() const {
    return administration_->Panel12;
}

void MainPages::ShowSettingsSection(int code) {
    switch (code) {
    case ReplyStatus:
        overview_->ShowRouterInformation();
        break;
    case ReplyWireless:
        wireless_->ShowWirelessSettings();
        break;
    case ReplyRemoteAccess:
        remoteAccess_->ShowRemoteAccess();
        break;
    case ReplyMACAccess:
        macAccess_->ShowMACAccess();
        break;
    case ReplyPortForwarding:
        gaming_->ShowPortForwarding();
        break;
    case ReplyClients:
        overview_->ShowNetworkTree();
        break;
    case ReplyParentalURLs:
        parental_->ShowParentalControl();
        break;
    default:
        break;
    }
}

void MainPages::RefreshRuleButtons() {
    gaming_->LVGamingClick();
    parental_->ListViewAccessListClick();
    macAccess_->LVMACAccessClick();
}

void MainPages::ClearRouterStatus() {
    overview_->ClearRouterStatus();
}

void MainPages::ClearWirelessSettings() {
    wireless_->ClearWirelessSettings();
}

void MainPages::ClearAccessControl() {
    macAccess_->ClearMACAccess();
    parental_->ClearParentalControl();
}

void MainPages::ClearPortForwarding() {
    gaming_->ClearPortForwarding();
}

void MainPages::ClearRemoteAccess() {
    remoteAccess_->ClearRemoteAccess();
}
