// Runs the whole program (every window, the real router connection) in the network namespace it is
// started in, and lets a test drive it like a user, one command per line on standard input:
//   page INDEX          the user opens the main window on that page (PageIndex order)
//   set NAME TEXT       the user replaces the edit's text (a paste: one edit)
//   tick NAME 0|1       clicks the check box or radio button when its state differs (at once)
//   choose NAME INDEX   the user picks an item of the drop-down list
//   select NAME ROW     the user clicks a row of the list (-1: clears the selection)
//   click NAME          presses the button; runs after the command's "ok", so a modal window it
//                       opens does not hold up the next command
//   answer ok|cancel|hold [more ...]
//                       the answers to the next message boxes, in order (default ok); hold shows
//                       a real box that stays until something closes it
//   get NAME            prints "value NAME TEXT" (edit text, 0/1 check state, list index, label)
//   quit                ends the program through the tray menu's Exit
// Every command is answered "ok" or "error WHY". Events, one per line, tab-separated:
//   checked PANEL       the start-up check has ended (PANEL: none, internet-fail, router-fail, not-admin)
//   box TITLE TEXT ANSWER   a message box (ANSWER ok, cancel or closed)
//   modal NAME / closed NAME   a modal window shown / closed
//   lost                the router-lost procedure has run
// Start it inside a test LAN's "pc" namespace; never in the machine's own.
// Usage: PageRunner RUNTIME_FOLDER
#include "app/MainUnit.h"
#include "app/PageControl.h"
#include "app/ProgramWindows.h"
#include "app/WaitUnit.h"
#include "monitor/ConnectionMonitor.h"
#include "monitor/RouterConnection.h"
#include "support/RunnerTray.h"
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <deque>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void Event(const QStringList& fields) {
    std::printf("%s\n", fields.join(QLatin1Char('\t')).toUtf8().constData());
    std::fflush(stdout);
}

// Message boxes answered from the script; modal windows shown for real, so the script can fill
// them and the router-lost procedure can close them.
class RunnerDialogs final : public Dialogs {
public:
    int MessageBox(const QString& text, const QString& title, unsigned flags) override {
        QString answer = answers.empty() ? QStringLiteral("ok") : answers.front();
        if (!answers.empty())
            answers.pop_front();
        int result = answer == QLatin1String("cancel") ? mb::IdCancel : mb::IdOk;
        if (answer == QLatin1String("hold")) {
            Event({"box-open", title, text});
            result = real_.MessageBox(text, title, flags);
            answer = result == mb::IdOk ? QStringLiteral("ok") : QStringLiteral("closed");
        } else if ((flags & 0x0F) != mb::OkCancel && (flags & 0x0F) != mb::YesNo) {
            answer = QStringLiteral("ok");
            result = mb::IdOk;
        }
        Event({"box", title, text, answer});
        return result;
    }
    int ShowModal(QDialog& form) override {
        Event({"modal", form.objectName()});
        const int result = form.exec();
        Event({"closed", form.objectName(), QString::number(result)});
        return result;
    }

    std::deque<QString> answers;

private:
    QtDialogs real_;
};

QWidget* Find(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            return top;
        if (auto* found = top->findChild<QWidget*>(name))
            return found;
    }
    return nullptr;
}

QString ValueOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* box = qobject_cast<QAbstractButton*>(widget); box && box->isCheckable())
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* list = qobject_cast<QComboBox*>(widget))
        return QString::number(list->currentIndex());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        QStringList rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < tree->columnCount(); ++c)
                cells << tree->topLevelItem(i)->text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
    return {};
}

// One command; an empty result is "ok".
QString Run(const QString& line, RunnerDialogs& dialogs, TMainFrm& frm) {
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString name = line.section(QLatin1Char(' '), 1, 1);
    const QString rest = line.section(QLatin1Char(' '), 2);
    if (verb == QLatin1String("answer")) {
        for (const QString& answer :
             line.section(QLatin1Char(' '), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            dialogs.answers.push_back(answer);
        return {};
    }
    if (verb == QLatin1String("page")) {
        const int page = name.toInt();
        if (page < 0 || page >= kPageCount)
            return QStringLiteral("error no page");
        frm.ShowAndBringToFront();
        frm.PageControl1->SetActivePage(static_cast<PageIndex>(page));
        return {};
    }
    if (verb == QLatin1String("quit")) {
        QTimer::singleShot(0, &frm, [&frm] { frm.MenuItemExitClick(); });
        return {};
    }
    QWidget* widget = Find(name);
    if (widget == nullptr)
        return QStringLiteral("error no control ") + name;
    if (verb == QLatin1String("get")) {
        Event({"value", name, ValueOf(widget)});
        return {};
    }
    if (verb == QLatin1String("set")) {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (edit == nullptr)
            return QStringLiteral("error not an edit");
        edit->selectAll();
        edit->insert(rest);
        return {};
    }
    if (verb == QLatin1String("tick")) {
        auto* box = qobject_cast<QAbstractButton*>(widget);
        if (box == nullptr)
            return QStringLiteral("error not a check box");
        if (box->isChecked() != (rest == QLatin1String("1")))
            box->click();
        return {};
    }
    if (verb == QLatin1String("choose")) {
        auto* list = qobject_cast<QComboBox*>(widget);
        if (list == nullptr)
            return QStringLiteral("error not a list");
        const int index = rest.toInt();
        list->setCurrentIndex(index);
        emit list->activated(index);
        return {};
    }
    if (verb == QLatin1String("select")) {
        auto* tree = qobject_cast<QTreeWidget*>(widget);
        if (tree == nullptr)
            return QStringLiteral("error not a list");
        const int row = rest.toInt();
        QTreeWidgetItem* item = row >= 0 ? tree->topLevelItem(row) : nullptr;
        tree->clearSelection();
        if (item != nullptr) {
            tree->setCurrentItem(item);
            item->setSelected(true);
            emit tree->itemClicked(item, 0);
        }
        return {};
    }
    if (verb == QLatin1String("click")) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button == nullptr)
            return QStringLiteral("error not a button");
        if (!button->isEnabled())
            return QStringLiteral("error disabled");
        QTimer::singleShot(0, button, [button] { button->click(); });
        return {};
    }
    return QStringLiteral("error unknown command");
}

QString PanelShown(const TMainFrm& frm) {
    if (!frm.PanelInternetFail->isHidden())
        return QStringLiteral("internet-fail");
    if (!frm.PanelRouterFail->isHidden())
        return QStringLiteral("router-fail");
    if (!frm.PanelNotAdmin->isHidden())
        return QStringLiteral("not-admin");
    return QStringLiteral("none");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: PageRunner RUNTIME_FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    RunnerDialogs dialogs;
    Dialogs::SetInstance(&dialogs);

    TMainFrm::Platform platform;
    platform.tray = std::make_unique<RunnerTray>();
    platform.runtimeFolder = argv[1];
    platform.catchSessionEndSignals = false;
    ProgramWindows windows(std::move(platform));
    if (windows.Start() != TMainFrm::StartResult::Running) {
        std::fprintf(stderr, "PageRunner: start-up failed: %s\n", windows.MainFrm().StartError().c_str());
        return 1;
    }
    TMainFrm& frm = windows.MainFrm();
    windows.WaitFrm().SetWaitIntervals(300, 300);
    QObject::connect(&windows.Connection().Monitor(), &ConnectionMonitor::RouterLost,
                     [] { Event({"lost"}); });

    // The end of the start-up check, and of every later check run.
    bool checking = true;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const bool running = frm.InitialCheckRunning != 0 || !frm.PanelInitialChecking->isHidden();
        if (checking && !running)
            Event({"checked", PanelShown(frm)});
        checking = running;
    });
    sampler.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            QTimer::singleShot(0, &frm, [&frm] { frm.MenuItemExitClick(); });
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const QString line = QString::fromUtf8(pending.data(), static_cast<int>(end)).trimmed();
            pending.erase(0, end + 1);
            if (line.isEmpty())
                continue;
            const QString result = Run(line, dialogs, frm);
            Event({result.isEmpty() ? QStringLiteral("ok") : result, line});
        }
    });

    QObject::connect(&frm, &TMainFrm::ProgramEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    frm.show();
    frm.activateWindow();
    const int status = app.exec();
    Dialogs::SetInstance(nullptr);
    return status;
}
