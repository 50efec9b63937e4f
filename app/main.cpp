#include "app/ProgramLanguage.h"
#include "app/ProgramWindows.h"
#include "core/UITextCatalogue.h"
#include "firmware/FtpClient.h"
#include "platform/NetworkManagerDhcp.h"
#include "resources/Artwork.h"

#include <QApplication>
#include <QIcon>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

namespace {

// A platform plugin says why it could not start in a note of its own; Qt's fatal message after it
// is generic advice about plugins. The first such note is kept to name the real cause.
struct PlatformNote {
    bool collecting = true; // until the application object stands
    QString category;
    QString text;
};
PlatformNote& FirstPlatformNote() {
    static PlatformNote note;
    return note;
}

// The one line for a fatal message: the plugin's own reason when it gave one.
QString StartupFailureLine(const QString& fatal) {
    const PlatformNote& note = FirstPlatformNote();
    if (note.text.isEmpty()) {
        return fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    if (note.category == QLatin1String("qt.qpa.plugin")) {
        return note.text; // no such plugin: the display was never tried
    }
    QString line = QStringLiteral("cannot open the display: ") + note.text;
    if (note.category == QLatin1String("qt.qpa.xcb") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        line += QStringLiteral(" (DISPLAY is not set)");
    }
    return line;
}

// Nothing but a start-up failure goes to stderr: Qt's own notes are dropped, and a fatal one (no
// display, no platform plugin) ends the program with one line and a non-zero status.
void StartupFailureOnly(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        const QLatin1String category(context.category != nullptr ? context.category : "");
        PlatformNote& note = FirstPlatformNote();
        if (note.collecting && note.text.isEmpty() && category.startsWith(QLatin1String("qt.qpa"))) {
            note.category = category;
            note.text = message.simplified();
        }
        return;
    }
    std::fprintf(stderr, "meshwright: %s\n", StartupFailureLine(message).toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// Without its catalogue the program runs with every caption and message empty; it says so once,
// naming the file, since run by hand from the build folder is the usual way to get there.
void WarnOfMissingCatalogue() {
    std::error_code error;
    const std::filesystem::path path =
        std::filesystem::absolute(UITextCataloguePath(), error).lexically_normal();
    if (std::filesystem::is_regular_file(path, error) && access(path.c_str(), R_OK) == 0) {
        return;
    }
    std::fprintf(stderr,
                 "meshwright: cannot read the text catalogue %s, so windows and messages show no text; the "
                 "installed launcher \"meshwright\" puts it in ~/.local/share/Meshwright and starts the "
                 "program there\n",
                 path.c_str());
    std::fflush(stderr);
}

int Run(QApplication& app) {
    WarnOfMissingCatalogue();
    UseSystemLanguage();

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
    FirstPlatformNote().collecting = false;
    // The desktop entry and its icon, installed as "meshwright", stand for the program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("meshwright"));
    QApplication::setWindowIcon(QIcon(ProductPicture(QSize(64, 64))));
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
