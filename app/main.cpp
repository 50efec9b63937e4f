#include "app/FontRule.h"
#include "app/MainUnit.h"
#include "app/WaitUnit.h"
#include "help/HelpWindowSet.h"
#include "monitor/RouterConnection.h"
#include "platform/NetworkManagerDhcp.h"

#include <QApplication>

#include <cstdio>
#include <exception>

namespace {

int Run(QApplication& app) {
    RegisterFontSubstitutes();

    // Every window is created once, main window first, and lives until the program ends.
    TMainFrm mainFrm;
    switch (mainFrm.FormCreate()) {
    case TMainFrm::StartResult::SecondCopy:
        return 0;
    case TMainFrm::StartResult::Failed:
        std::fprintf(stderr, "meshwright: %s\n", mainFrm.StartError().c_str());
        return 1;
    case TMainFrm::StartResult::Running:
        break;
    }
    // The adapter probe renews the lease through NetworkManager where it runs the interface.
    RegisterNetworkManagerDhcp();
    // The router link and the connection monitor; the first activation starts the start-up check.
    RouterConnection routerConnection(mainFrm);

    // Dialogs, in this order: ParentalControlFrm, MACAccessControlFrm, PasswdFrm, ConfigHistoryFrm,
    // CheckFirmwareFrm, GamingEditFrm, AuthorizationFrm, then WaitFrm, then UpgradeFirmwareOngoingFrm.
    TWaitFrm waitFrm(mainFrm);
    mainFrm.WaitFrm = &waitFrm;

    // The ten help windows, hidden, after the dialogs.
    HelpWindowSet helpWindows(mainFrm);
    mainFrm.links.ShowHelpWindow = [&helpWindows](HelpWindowId id) { helpWindows.Show(id); };
    mainFrm.links.HideAllHelpWindows = [&helpWindows] { helpWindows.HideAll(); };

    QObject::connect(&mainFrm, &TMainFrm::ProgramEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    mainFrm.show();
    mainFrm.activateWindow(); // without a window manager nothing else activates it, and activation starts the check
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // closing the window hides it to the tray
    try {
        return Run(app);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "meshwright: start-up failed: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "meshwright: start-up failed\n");
    }
    return 1;
}
