// Times the list of saved profiles as a user meets it, offscreen: from showing the list until it
// is drawn and the user interface takes input again, and from a click on a row until the row is
// drawn selected and described. Each case is one "History.txt", named on the command line (all of
// them when none is named); scripts/bench runs this binary.
#include "admin/ConfigHistory.h"
#include "admin/ConfigHistoryUnit.h"
#include "core/LanguageSectionTable.h"
#include "core/UITextCatalogue.h"
#include "link/SettingsModel.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemLanguage.h"
#include "text/MessageCatalogue.h"
#include "ui/FontRule.h"
#include "ui/support/FakePageServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Until every event posted so far has been handled (the user's next input would wait for them),
// then a full drawing of the dialog.
void UntilIdleAndDrawn(QWidget& dialog) {
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    while (!reached)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    (void)dialog.grab();
}

double Seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Shows the list of `history`, then (when `clickRow` >= 0) clicks that row. Prints the seconds.
void RunCase(TConfigHistoryFrm& dialog, const char* name, const std::string& history, int clickRow) {
    if (!WriteFileAtomically(std::string(ConfigHistoryFileName), history)) {
        std::fprintf(stderr, "history_list_bench: cannot write %s\n", ConfigHistoryFileName.data());
        std::exit(1);
    }
    QElapsedTimer timer;
    timer.start();
    dialog.show();
    UntilIdleAndDrawn(dialog);
    const double opened = Seconds(timer);
    const int rows = dialog.LVConfigHistory->model()->rowCount();
    std::printf("history list %-8s %7d rows, %8zu bytes: opened in %7.3f s", name, rows, history.size(),
                opened);
    if (clickRow >= 0 && clickRow < rows) {
        QAbstractItemView* view = dialog.LVConfigHistory;
        const QModelIndex index = view->model()->index(clickRow, 0);
        view->scrollTo(index);
        UntilIdleAndDrawn(dialog);
        timer.restart();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        UntilIdleAndDrawn(dialog);
        std::printf(", row %d selected in %7.3f s", clickRow, Seconds(timer));
    }
    std::printf("\n");
    std::fflush(stdout);
    dialog.hide();
    UntilIdleAndDrawn(dialog);
}

std::string Rows(int count) {
    std::string history;
    for (int row = 0; row < count; ++row)
        history += "/home/user/Configuration Files/Skylantern-" + std::to_string(row) + ".pro\n";
    return history;
}

// Short rows up to the largest "History.txt" the list reads (4 MiB).
std::string FullHistory() {
    constexpr std::size_t limit = 4 * 1024 * 1024;
    std::string history;
    for (int row = 0;; ++row) {
        std::string line = "/c/" + std::to_string(100000 + row) + ".pro\n";
        if (history.size() + line.size() > limit)
            return history;
        history += line;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UseProgramFonts(catalogue_section::kEnglish);
    SetSystemLanguageIdForTesting(1033);
    SetUITextCataloguePathForTesting(std::string(MW_SOURCE_DIR) + "/resources/VorpSL4700Meshwright.ini");
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    RouterModel model{};
    MessageCatalogue texts;
    FakePageServices services(model, texts);
    QWidget window;
    TConfigHistoryFrm dialog(&window, services);

    struct Case {
        const char* name;
        std::string (*history)();
        int clickRow;
    };
    const Case cases[] = {
        {"few", [] { return Rows(10); }, 3},
        {"2000", [] { return Rows(2000); }, 1000},
        {"4MiB", FullHistory, 150000},
        {"3MB-row", [] { return std::string(3'000'000, 'x') + "\n"; }, 0},
    };
    const QStringList wanted = app.arguments().mid(1);
    for (const Case& c : cases) {
        if (wanted.isEmpty() || wanted.contains(QLatin1String(c.name)))
            RunCase(dialog, c.name, c.history(), c.clickRow);
    }
    return 0;
}
