/*
 * Owns the eight settings pages built on the main window's tab sheets and passes the window's
 * resets and clears on to them. The constructor builds each page from its sheet and the shared
 * services. The parental and MAC access pages share one sheet. The Administration page's factory
 * reset signal drives ShowFactoryDefaults across the other pages. Each Clear or refresh call
 * reaches only the pages whose section it names.
 */
#include "app/MainPages.h"

#include "access/MACAccessPage.h"
#include "access/ParentalPage.h"
#include "admin/AdministrationPage.h"
#include "admin/AdvancedSettingsPage.h"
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
    // The Administration page is the connection's context object, so the connection ends when that
    // page does. Since this object owns the page, the captured this outlives the connection.
    QObject::connect(administration_.get(), &TAdministrationPage::FactoryResetSent, administration_.get(),
                     [this] { ShowFactoryDefaults(); });
}

MainPages::~MainPages() = default;

void MainPages::ListControls(ControlDirectory& controls) const {
    // The shared access-control sheet appears once in this list, so the controls of both access
    // pages are listed a single time.
    for (const QWidget* sheet :
         {sheets_.networkOverview, sheets_.wireless, sheets_.networkAccessControl, sheets_.gaming,
          sheets_.remoteAccess, sheets_.administration, sheets_.advancedSettings}) {
        controls.AddNamedWithin(*sheet);
    }
}

QWidget* MainPages::NetworkTreeControl() const {
    return overview_->TreeViewNetwork;
}

QWidget* MainPages::AdministrationPanel() const {
    return administration_->Panel12;
}

// The overview, Administration and advanced settings pages are left as they are.
void MainPages::ShowFactoryDefaults() {
    wireless_->ShowFactoryDefaults();
    parental_->ShowFactoryDefaults();
    macAccess_->ShowFactoryDefaults();
    gaming_->ShowFactoryDefaults();
    remoteAccess_->ShowFactoryDefaults();
}

// Each handler re-reads its own list's selection, so the order among the three does not matter.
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

// Both access pages sit on the one network access control sheet, and this call empties both of
// them.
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
