// Runs the whole program (every window, the real router connection) in the network namespace it is
// started in, and lets a test drive it like a user, one command per line on standard input:
//   page INDEX          the user opens the main window on that page (PageIndex order), first
//                       logging in at the password gate with the router's password if need be
//   set NAME TEXT       the user replaces the edit's text (a paste: one edit)
//   tick NAME 0|1       clicks the check box or radio button when its state differs (at once)
//   choose NAME INDEX   the user picks an item of the drop-down list
//   select NAME ROW     the user clicks a row of the list (-1: clears the selection)
//   node NAME PATH      the user presses the mouse on a node of the tree; PATH gives the row at each
//                       level from the top, joined by "/" (0/1: the second child of the first node)
//   click NAME          presses the button or clicks the picture button; runs after the command's
//                       "ok", so a modal window it opens does not hold up the next command
//   answer ok|cancel|hold [more ...]
//                       the answers to the next message boxes, in order (default ok); hold shows
//                       a real box that stays until something closes it
//   file [PATH]         the answer to the next file dialog: PATH chosen, or cancelled without it
//   get NAME            prints "value NAME TEXT" (edit text, 0/1 check state, list index, label,
//                       active page of the page control; a list's rows joined by ";", each child
//                       row after its parent marked by one ">" per level; the pages of the tabs
//                       shown, for PageControl1Tabs, joined by ","; for a window: its X window id,
//                       "shown" or "hidden", "minimized" or "normal")
//   tray settings|double   the tray menu's Router Settings, or a double click on the tray icon;
//                       runs after the "ok", as click does
//   quit                ends the program through the tray menu's Exit
// Every command is answered "ok" or "error WHY". Events, one per line, tab-separated:
//   checked PANEL       the start-up check has ended (PANEL: none, internet-fail, router-fail, not-admin)
//   box TITLE TEXT ANSWER   a message box (ANSWER ok, cancel or closed)
//   modal NAME / closed NAME   a modal window shown / closed
//   file save|open TITLE PATH  a file dialog and the path answered (empty: cancelled)
//   lost                the router-lost procedure has run
//   open TARGET         the program asked the desktop to open TARGET (nothing is opened)
// MW_RUNNER_TRAY=none gives it a desktop without a notification area.
// Start it inside a test LAN's "pc" namespace; never in the machine's own.
// Usage: PageRunner RUNTIME_FOLDER
#include "admin/AuthorizationUnit.h"
#include "app/ConnectionMonitor.h"
#include "app/MainUnit.h"
#include "app/ProgramWindows.h"
#include "app/RouterConnection.h"
#include "app/WaitUnit.h"
#include "firmware/CheckFirmwareUnit.h"
#include "firmware/UpgradeFirmwareOngoingUnit.h"
#include "platform/Dialogs.h"
#include "platform/ShellOpen.h"
#include "support/RunnerTray.h"
#include "ui/ClickableLabel.h"
#include "ui/PageControl.h"
#include "ui/PageTabRow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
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
    QString ChooseFile(const FileDialogRequest& request) override {
        QString path;
        if (!files.empty()) {
            path = files.front();
            files.pop_front();
        }
        const bool save = request.mode == FileDialogRequest::Mode::Save;
        Event({"file", save ? QStringLiteral("save") : QStringLiteral("open"), request.title, path});
        return path;
    }

    std::deque<QString> answers;
    std::deque<QString> files;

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

void AddRows(const QTreeWidgetItem* item, int depth, QStringList& rows) {
    QStringList cells;
    for (int c = 0; c < item->columnCount(); ++c)
        cells << item->text(c);
    rows << QString(depth, QLatin1Char('>')) + cells.join(QLatin1Char('|'));
    for (int k = 0; k < item->childCount(); ++k)
        AddRows(item->child(k), depth + 1, rows);
}

// The node at PATH ("0/1"), or nullptr.
QTreeWidgetItem* NodeAt(QTreeWidget* tree, const QString& path) {
    QTreeWidgetItem* node = nullptr;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        bool number = false;
        const int row = part.toInt(&number);
        if (!number)
            return nullptr;
        node = node == nullptr ? tree->topLevelItem(row) : node->child(row);
        if (node == nullptr)
            return nullptr;
    }
    return node;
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
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            AddRows(tree->topLevelItem(i), 0, rows);
        return rows.join(QLatin1Char(';'));
    }
    if (auto* list = qobject_cast<QTreeView*>(widget)) { // a list over a model of its own: flat
        const QAbstractItemModel* model = list->model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(row, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
    if (auto* pages = qobject_cast<PageControl*>(widget))
        return QString::number(ToInt(pages->ActivePage()));
    if (auto* row = qobject_cast<PageTabRow*>(widget)) {
        QStringList tabs;
        for (const PageTab* tab : row->Tabs())
            tabs << QString::number(ToInt(tab->Page()));
        return tabs.join(QLatin1Char(','));
    }
    if (widget->isWindow()) {
        return QStringList{QString::number(widget->winId()),
                           widget->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                           widget->isMinimized() ? QStringLiteral("minimized") : QStringLiteral("normal")}
            .join(QLatin1Char(' '));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
    return {};
}

// What a user who knows the router's password does at the gate: types it and presses Submit.
bool LogIn(TMainFrm& frm) {
    auto* gate = qobject_cast<TAuthorizationFrm*>(Find(QStringLiteral("AuthorizationFrm")));
    if (gate == nullptr)
        return false;
    gate->EditPasswd->setText(QString::fromLatin1(frm.session.Model().settings.Password.view()));
    gate->BtnAuthorizationSubmitClick();
    return frm.session.Flags().Authorized == 1;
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
    if (verb == QLatin1String("file")) {
        dialogs.files.push_back(line.section(QLatin1Char(' '), 1));
        return {};
    }
    if (verb == QLatin1String("page")) {
        const int page = name.toInt();
        if (page < 0 || page >= kPageCount)
            return QStringLiteral("error no page");
        if (frm.session.Flags().Authorized != 1 && !LogIn(frm))
            return QStringLiteral("error not logged in");
        frm.ShowAndBringToFront();
        frm.PageControl1->SetActivePage(static_cast<PageIndex>(page));
        return {};
    }
    if (verb == QLatin1String("tray")) {
        if (name == QLatin1String("settings"))
            QTimer::singleShot(0, &frm, [&frm] { frm.RouterSettings1Click(); });
        else if (name == QLatin1String("double"))
            QTimer::singleShot(0, &frm, [&frm] { frm.TrayIconDoubleClick(); });
        else
            return QStringLiteral("error no such tray action");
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
        if (auto* list = qobject_cast<QTreeView*>(widget); list != nullptr && tree == nullptr) {
            const QModelIndex index = list->model()->index(rest.toInt(), 0);
            list->clearSelection();
            if (index.isValid()) {
                list->setCurrentIndex(index);
                emit list->clicked(index);
            }
            return {};
        }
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
    if (verb == QLatin1String("node")) {
        auto* tree = qobject_cast<QTreeWidget*>(widget);
        if (tree == nullptr)
            return QStringLiteral("error not a tree");
        if (!tree->isEnabled())
            return QStringLiteral("error disabled");
        QTreeWidgetItem* node = NodeAt(tree, rest);
        if (node == nullptr)
            return QStringLiteral("error no node ") + rest;
        tree->scrollToItem(node);
        const QPointF place = tree->visualItemRect(node).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, place, tree->viewport()->mapToGlobal(place), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &event);
        }
        return {};
    }
    if (auto* picture = qobject_cast<ClickableLabel*>(widget); picture && verb == QLatin1String("click")) {
        if (!picture->isEnabled())
            return QStringLiteral("error disabled");
        QTimer::singleShot(0, picture, [picture] { emit picture->Clicked(); });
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
    SetShellOpenerForTesting([](const QString& target) {
        Event({"open", target});
        return true;
    });

    TMainFrm::Platform platform;
    platform.tray =
        std::make_unique<RunnerTray>(qEnvironmentVariable("MW_RUNNER_TRAY") != QLatin1String("none"));
    platform.runtimeFolder = argv[1];
    platform.catchSessionEndSignals = false;
    ProgramWindows windows(std::move(platform));
    if (windows.Start() != TMainFrm::StartResult::Running) {
        std::fprintf(stderr, "PageRunner: start-up failed: %s\n", windows.MainFrm().StartError().c_str());
        return 1;
    }
    TMainFrm& frm = windows.MainFrm();
    windows.WaitFrm().SetWaitIntervals(300, 300);
    // The firmware dialogs at a fast pace: 15 s for a check, 25 s for an upgrade without confirmation.
    windows.CheckFirmwareFrm().SetTimings({.tickMs = 150, .imageTickMs = 10, .handOverMs = 100});
    windows.UpgradeFirmwareOngoingFrm().SetTimings(
        {.tickMs = 250, .confirmedTickMs = 20, .pollAfterMs = 5000});
    QObject::connect(&windows.Connection().Monitor(), &ConnectionMonitor::RouterLost,
                     [] { Event({"lost"}); });

    // The end of the start-up check, and of every later check run.
    bool checking = true;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const bool running =
            frm.session.Flags().InitialCheckRunning != 0 || !frm.PanelInitialChecking->isHidden();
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
