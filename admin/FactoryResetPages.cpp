/*
 * Brings the main window's pages in line with the reset model. The three rule lists are emptied,
 * the tick boxes cleared and the remote host fields blanked. Each page's own click handler then
 * runs, so controls that depend on the new state follow it.
 */
#include "admin/FactoryResetPages.h"

#include "access/MACAccessPage.h"
#include "access/ParentalPage.h"
#include "pages/GamingPage.h"
#include "app/MainPages.h"
#include "pages/RemoteAccessPage.h"
#include "pages/RuleListView.h"
#include "pages/WirelessPage.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

void EmptyRuleList(QTreeWidget* list) {
    // The selection is cleared after the rows are removed, so the page's row buttons see no row
    // chosen.
    rulelist::RemoveAllRows(list);
    rulelist::ClearSelection(list);
}

} // namespace

void ShowFactoryDefaults(MainPages& pages) {
    pages.Wireless().BtnWirelessDefaultClick();

    TParentalPage& parental = pages.Parental();
    EmptyRuleList(parental.ListViewAccessList);
    parental.CBParentalControl->setChecked(false);
    // The handler runs on an empty list with no selection, which sets the row buttons for that
    // state.
    parental.ListViewAccessListClick();

    TMACAccessPage& mac = pages.MACAccess();
    EmptyRuleList(mac.LVMACAccess);
    mac.CBEnableMACControl->setChecked(false);
    mac.LVMACAccessClick();

    TGamingPage& gaming = pages.Gaming();
    EmptyRuleList(gaming.LVGaming);
    gaming.LVGamingClick();
    gaming.CBDMZEnable->setChecked(false);

    TRemoteAccessPage& remote = pages.RemoteAccess();
    // The tick boxes are cleared before the fields and the remote-access handler run, so the
    // handler sees the final state.
    for (QCheckBox* box : {remote.CBAllowRemote, remote.CBAllowRemotePing, remote.CBEnableUPnP})
        box->setChecked(false);
    for (QLineEdit* edit : {remote.EditRemoteIP0, remote.EditRemoteIP1, remote.EditRemoteIP2,
                            remote.EditRemoteIP3, remote.EditRemoteAccessPort})
        edit->clear();
    // A single call after all five fields are emptied brings the remote-access controls in line
    // with the unticked box.
    remote.CBAllowRemoteClick();
}
