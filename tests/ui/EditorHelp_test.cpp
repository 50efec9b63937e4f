// The help windows of the rule editors, with the editors really modal to a main window: the help
// opens in front of its editor and takes input while the editor is open, and when it closes the
// editor has the keyboard again, so Esc closes it.
#include "MainPagesFixture.h"

#include "access/MACAccessControlUnit.h"
#include "access/ParentalControlUnit.h"
#include "help/HelpWindow.h"
#include "help/HelpWindowSet.h"
#include "pages/GameingEditUnit.h"
#include "ui/ClickableLabel.h"
#include "ui/ImageButtonPair.h"
#include "ui/support/KeyCatalogue.h"
#include "ui/support/ScriptedDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

constexpr int kWaitMs = 5000;

// Counts the key presses that reach any widget of one window.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~KeyCounter() override { qApp->removeEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::KeyPress && widget != nullptr && widget->window() == &window_)
            ++presses;
        return false;
    }

private:
    QWidget& window_;
};

class EditorHelp : public MainPagesTest {
protected:
    EditorHelp() {
        mainWindow.resize(640, 480);
        mainWindow.show();
        mainWindow.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    }

    struct Editor {
        const char* name;
        RuleEditor* dialog;
        ImageButtonPair* image;
        HelpWindowId help;
    };
    std::vector<Editor> Editors() {
        return {{"port forwarding", &gamingEditor, gamingEditor.ImageGamingEdit,
                 HelpWindowId::FormHelpPortForwarding},
                {"parental control", &parentalEditor, parentalEditor.ImageParentalControlHelp,
                 HelpWindowId::FormHelpParental},
                {"MAC access", &macEditor, macEditor.ImageMACEdit, HelpWindowId::FormHelpMAC}};
    }

    // Opens the editor modally for real; whileOpen runs inside its modal loop. The editor is
    // cancelled afterwards if it is still open, so a failure never leaves the test waiting.
    bool OpenEditor(RuleEditor& editor, const std::function<void()>& whileOpen) {
        dialogs.onShowModal = [&](QDialog& form) {
            QTimer::singleShot(0, &form, [&] {
                if (QTest::qWaitForWindowActive(&form, kWaitMs))
                    whileOpen();
                else
                    ADD_FAILURE() << "the editor never became active";
                if (form.isVisible())
                    form.reject();
            });
            return form.exec();
        };
        return editor.Open(RuleEditor::Mode::Add, -1, nullptr, QStringLiteral("Add"));
    }

    KeyCatalogue catalogue{{}}; // English, so the help windows keep their built-in lines
    ScriptedDialogs dialogs;
    QWidget mainWindow;
    HelpWindowSet helpWindows{mainWindow};
    TGamingEditFrm gamingEditor{&mainWindow, services};
    TParentalControlFrm parentalEditor{&mainWindow, services};
    TMACAccessControlFrm macEditor{&mainWindow, services, pages->MACAccess()};
};

TEST_F(EditorHelp, TheHelpOpensInFrontOfItsEditorTakesInputAndGivesTheKeyboardBack) {
    for (const Editor& editor : Editors()) {
        SCOPED_TRACE(editor.name);
        HelpWindow* help = helpWindows.Window(editor.help);
        ASSERT_NE(help, nullptr);
        bool escapeClosed = false;
        const bool stored = OpenEditor(*editor.dialog, [&] {
            emit editor.image->Selected()->Clicked();
            ASSERT_TRUE(help->isVisible());
            // The editor's own window: its modality lets it through, and a window manager stacks
            // it above the editor.
            ASSERT_NE(help->windowHandle(), nullptr);
            EXPECT_EQ(help->windowHandle()->transientParent(), editor.dialog->windowHandle());
            EXPECT_TRUE(QTest::qWaitForWindowActive(help, kWaitMs));

            // Keys typed into it arrive; where the text is longer than the window, they scroll it.
            KeyCounter keys(*help);
            QTest::keyClick(help->windowHandle(), Qt::Key_PageDown);
            EXPECT_GT(keys.presses, 0) << "the editor's modality blocks the help";
            if (help->verticalScrollBar()->maximum() > 0) {
                EXPECT_GT(help->verticalScrollBar()->value(), 0);
            }

            help->windowHandle()->close(); // its close box
            EXPECT_FALSE(help->isVisible());
            EXPECT_TRUE(editor.dialog->isVisible()) << "the editor stays open";
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return QGuiApplication::focusWindow() == editor.dialog->windowHandle(); }, kWaitMs));
            EXPECT_TRUE(editor.dialog->isActiveWindow());

            // Esc where the keyboard now is.
            if (QWindow* focus = QGuiApplication::focusWindow())
                QTest::keyClick(focus, Qt::Key_Escape);
            escapeClosed = !editor.dialog->isVisible();
        });
        EXPECT_FALSE(stored);
        EXPECT_TRUE(escapeClosed) << "Esc after the help closed";
        EXPECT_EQ(help->parentWidget(), &mainWindow) << "back with the main window once the editor closed";
    }
}

TEST_F(EditorHelp, ClosingTheEditorClosesItsOpenHelp) {
    for (const Editor& editor : Editors()) {
        SCOPED_TRACE(editor.name);
        HelpWindow* help = helpWindows.Window(editor.help);
        ASSERT_NE(help, nullptr);
        const QPoint place = help->pos();
        OpenEditor(*editor.dialog, [&] {
            emit editor.image->Selected()->Clicked();
            emit editor.image->Selected()->Clicked(); // a second click only raises it
            EXPECT_TRUE(help->isVisible());
            EXPECT_EQ(help->pos(), place) << "where its form places it";
            editor.dialog->CancelClick();
        });
        EXPECT_FALSE(editor.dialog->isVisible());
        EXPECT_FALSE(help->isVisible());
        EXPECT_EQ(help->parentWidget(), &mainWindow);
    }
    // The editors' helps are the main window's again; a page's help stays the main window's own.
    helpWindows.Show(HelpWindowId::FormHelpGaming);
    HelpWindow* gaming = helpWindows.Window(HelpWindowId::FormHelpGaming);
    EXPECT_EQ(gaming->parentWidget(), &mainWindow);
    EXPECT_EQ(gaming->windowHandle()->transientParent(), mainWindow.windowHandle());
    helpWindows.HideAll();
}

} // namespace
