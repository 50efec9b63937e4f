// Runs the program's main window with its real router connection (multicast link, adapter probe,
// DHCP) in the network namespace it is started in, and prints what the user would see, one line
// per change:
//   <seconds> tray=<image> window=<shown|hidden> panel=<name> poll=<ms|off> run=<running|idle>
//             admin=<address shown on the panel> buttons=<on|off> lan=<router's LanIP> ssid=<SSID>
// The e2e test starts it inside a test LAN's "pc" namespace with `ip netns exec`; never run it in
// the machine's own namespace.
// Usage: MonitorRunner SECONDS RUNTIME_FOLDER [press-ok] [signals] [hold-queries]
// The session ends after SECONDS (a hang guard), or earlier on the line "quit" or the end of stdin.
// With press-ok, a failure or not-administrator panel gets its OK pressed one second after it shows;
// with signals, SIGTERM, SIGHUP and SIGINT end the session as they do in the program; with
// hold-queries, once the first run's listener is started and before its queries go out, the runner
// prints "<seconds> held" and the whole program waits (its reply listener keeps receiving) until the
// line "go" comes on stdin.
#include "app/ConnectionMonitor.h"
#include "app/MainUnit.h"
#include "app/RouterConnection.h"
#include "monitor/DiagnosticsPage.h"
#include "monitor/FailurePanels.h"
#include "support/RunnerTray.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string PanelShown(const TMainFrm& frm) {
    if (!frm.PanelInternetFail->isHidden())
        return "internet-fail";
    if (!frm.PanelRouterFail->isHidden())
        return "router-fail";
    if (!frm.PanelNotAdmin->isHidden())
        return "not-admin";
    if (!frm.PanelInitialChecking->isHidden())
        return "checking";
    return "none";
}

std::string Observe(TMainFrm& frm, ConnectionMonitor& monitor) {
    const QTimer* poll = frm.PeriodicNetworkCheckingTimer;
    const QWidget* gamingApply = frm.findChild<QWidget*>(QStringLiteral("BtnGamingApply"));
    std::string line = "tray=" + std::to_string(monitor.TrayImage());
    line += " window=" + std::string(frm.isVisible() && !frm.isMinimized() ? "shown" : "hidden");
    line += " panel=" + PanelShown(frm);
    line += " poll=" + (poll->isActive() ? std::to_string(poll->interval()) : std::string("off"));
    line +=
        " run=" + std::string(monitor.Diagnostics().BtnDiagnosticsClear->isEnabled() ? "idle" : "running");
    line += " admin=" + monitor.Panels().LblAdminIP->text().toStdString();
    line += " buttons=" + std::string(gamingApply == nullptr || gamingApply->isEnabled() ? "on" : "off");
    // What the program believes of the router, for the cases where another host poses as it.
    line += " lan=" + DottedAddress(frm.session.Model().settings.LanIP);
    line += " ssid=" + frm.session.Model().settings.SSID.str();
    return line;
}

// One line from stdin, read while the program stands still; empty at the end of input.
std::string ReadLineBlocking() {
    std::string line;
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 6) {
        std::fprintf(stderr,
                     "usage: MonitorRunner SECONDS RUNTIME_FOLDER [press-ok] [signals] [hold-queries]\n");
        return 2;
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const int seconds = std::stoi(argv[1]);
    const std::vector<std::string> options(argv + 3, argv + argc);
    const auto given = [&](const char* option) {
        return std::find(options.begin(), options.end(), option) != options.end();
    };
    const bool pressOK = given("press-ok");
    bool holdQueries = given("hold-queries");

    TMainFrm::Platform platform;
    platform.tray = std::make_unique<RunnerTray>();
    platform.runtimeFolder = argv[2];
    platform.catchSessionEndSignals = given("signals");
    Session session;
    TMainFrm frm(session, std::move(platform));
    if (frm.FormCreate() != TMainFrm::StartResult::Running) {
        std::fprintf(stderr, "MonitorRunner: start-up failed: %s\n", frm.StartError().c_str());
        return 1;
    }
    RouterConnection connection(frm);

    QElapsedTimer clock;
    clock.start();
    std::string last;
    qint64 panelSince = -1;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        // The sampler's 20 ms come round long before the listener's settle time is over, so the
        // queries cannot have gone out yet.
        if (holdQueries && connection.Monitor().Chain().ReceiveThreadStarted != 0) {
            holdQueries = false;
            std::printf("%.2f held\n", static_cast<double>(clock.elapsed()) / 1000.0);
            std::fflush(stdout);
            if (ReadLineBlocking() != "go") {
                frm.ExitRequested = 1;
                frm.close();
                return;
            }
        }
        FailurePanels& panels = connection.Monitor().Panels();
        QPushButton* ok = !frm.PanelRouterFail->isHidden()     ? panels.BtnRouterFailOK
                          : !frm.PanelInternetFail->isHidden() ? panels.BtnInternetFailOK
                          : !frm.PanelNotAdmin->isHidden()     ? panels.BtnNotAdminOK
                                                               : nullptr;
        panelSince = ok == nullptr ? -1 : panelSince < 0 ? clock.elapsed() : panelSince;
        if (pressOK && ok != nullptr && clock.elapsed() - panelSince >= 1000) {
            std::printf("%.2f pressed %s\n", static_cast<double>(clock.elapsed()) / 1000.0,
                        ok->objectName().toStdString().c_str());
            ok->click();
            panelSince = -1;
        }
        const std::string line = Observe(frm, connection.Monitor());
        if (line != last) {
            std::printf("%.2f %s\n", static_cast<double>(clock.elapsed()) / 1000.0, line.c_str());
            std::fflush(stdout);
            last = line;
        }
    });
    sampler.start(20);
    const auto endSession = [&] {
        frm.ExitRequested = 1;
        frm.close();
    };
    QTimer::singleShot(seconds * 1000, &frm, endSession);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got > 0)
            pending.append(buffer, static_cast<std::size_t>(got));
        if (got <= 0 || pending.find("quit\n") != std::string::npos) {
            input.setEnabled(false);
            QTimer::singleShot(0, &frm, endSession);
        }
    });
    QObject::connect(&frm, &TMainFrm::ProgramEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    frm.show();
    return app.exec();
}
