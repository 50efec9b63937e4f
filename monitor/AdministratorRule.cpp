#include "monitor/AdministratorRule.h"

#include "pages/EditPermission.h"

namespace {

std::string Dotted(NetworkAddress address) {
    const AddressOctets octets = ToAddressOctets(address);
    return std::to_string(octets[0]) + '.' + std::to_string(octets[1]) + '.' + std::to_string(octets[2]) +
           '.' + std::to_string(octets[3]);
}

int InternetImage(const RouterModel& model) {
    return model.link.InternetUp == 1 ? ImageRouterAndInternet : ImageInternetDown;
}

} // namespace

bool AdministratorRule::CheckAdministratorRole() {
    if (MayEditRouter(c_.model)) {
        return true;
    }
    c_.host.LayOutPanel(MonitorPanel::NotAdmin, 449, 260);
    c_.host.SetAdminAddressText(Dotted(c_.model.settings.AdminIP));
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
    c_.host.SetAdministratorButtons(MayEditRouter(c_.model));
}
