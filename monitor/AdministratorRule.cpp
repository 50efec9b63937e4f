/*
 * Decides from the model whether this host is the router's administrator. Sets the monitor
 * window's panel, buttons and tray icon to match.
 */
#include "monitor/AdministratorRule.h"

namespace {

int InternetImage(const RouterModel& model) {
    // Only an InternetUp of 1 shows the connected image; 0 or any other value shows the Internet
    // down.
    return model.link.InternetUp == 1 ? ImageRouterAndInternet : ImageInternetDown;
}

} // namespace

bool AdministratorRule::CheckAdministratorRole() {
    if (IsAdministratorHost(c_.model)) {
        return true;
    }
    c_.host.LayOutPanel(MonitorPanel::NotAdmin, 449, 260);
    // The panel names the administrator's address, converted from network form to dotted text.
    c_.host.SetAdminAddressText(DottedAddress(ToAddressOctets(c_.model.settings.AdminIP)));
    c_.host.SetAdministratorButtons(false);
    c_.host.SetTrayIcon(TrayChange::Add, InternetImage(c_.model));
    c_.host.ShowWindow();
    return false;
}

void AdministratorRule::BtnNotAdminOKClick() {
    c_.host.LayOutFullWindow(MonitorPanel::NotAdmin);
    c_.host.SetTrayIcon(TrayChange::Add, InternetImage(c_.model));
    c_.host.StartTimer(MonitorTimer::Poll, 5000);
}

void AdministratorRule::ApplyRoleToButtons() {
    c_.host.SetAdministratorButtons(IsAdministratorHost(c_.model));
}
