#include "app/FontRule.h"
#include "app/ProgramWindows.h"
#include "firmware/FtpClient.h"
#include "platform/NetworkManagerDhcp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// Nothing but a start-up failure goes to stderr: Qt's own notes are dropped, and a fatal one (no
// display, no platform plugin) ends the program with one line and a non-zero status.
void StartupFailureOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        return;
    }
    const QString firstLine = message.section(QLatin1Char('\n'), 0, 0).trimmed();
    std::fprintf(stderr, "meshwright: %s\n", firstLine.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

int Run(QApplication& app) {
    RegisterFontSubstitutes();

    // Every window is created once, main window first, and lives until the program ends.
    ProgramWindows windows;
    TMainFrm& mainFrm = windows.MainFrm();
    switch (windows.Start()) {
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

    QObject::connect(&mainFrm, &TMainFrm::ProgramEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    mainFrm.show();
    // Activation starts the start-up check; without a window manager nothing else activates the window.
    mainFrm.activateWindow();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    FtpClient::GlobalInit(); // the transfer library wants this before any thread exists
    qInstallMessageHandler(StartupFailureOnly);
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
