#include "help/HelpWindowSet.h"

#include "help/HelpWindow.h"

#include <QEvent>

namespace {

HelpWindowSet*& ProgramSet() {
    static HelpWindowSet* set = nullptr;
    return set;
}

// Makes window a top-level window of parent where it stands; a window of another parent is hidden
// on the way.
void MoveTo(HelpWindow& window, QWidget& parent) {
    if (window.parentWidget() == &parent) {
        return;
    }
    const QPoint place = window.pos();
    window.setParent(&parent, window.windowFlags());
    window.move(place);
}

} // namespace

HelpWindowSet::HelpWindowSet(QWidget& owner) : owner_(&owner) {
    for (std::size_t i = 0; i < HelpWindowCount; ++i) {
        // A table that does not read leaves its window out; showing it then does nothing.
        if (std::optional<HelpWindowTable> table = LoadHelpWindowTable(static_cast<HelpWindowId>(i))) {
            windows_[i] = new HelpWindow(std::move(*table), &owner); // owned by owner
            windows_[i]->installEventFilter(this);
        }
    }
    ProgramSet() = this;
}

HelpWindowSet::~HelpWindowSet() {
    if (ProgramSet() == this) {
        ProgramSet() = nullptr;
    }
}

void HelpWindowSet::Show(HelpWindowId id) {
    HelpWindow* window = Window(id);
    if (window != nullptr && owner_) {
        dialogs_.at(static_cast<std::size_t>(id)) = nullptr;
        ShowAbove(*window, *owner_);
    }
}

void HelpWindowSet::ShowOver(HelpWindowId id, QWidget& dialog) {
    if (HelpWindow* window = Window(id)) {
        dialogs_.at(static_cast<std::size_t>(id)) = nullptr; // leaving another parent is no close
        ShowAbove(*window, dialog);
        dialogs_.at(static_cast<std::size_t>(id)) = &dialog;
    }
}

void HelpWindowSet::ShowAbove(HelpWindow& window, QWidget& parent) {
    MoveTo(window, parent);
    window.show();
    window.raise();
    window.activateWindow();
}

void HelpWindowSet::HideAll() {
    for (const QPointer<HelpWindow>& window : windows_) {
        if (window) {
            window->hide();
        }
    }
}

void HelpWindowSet::CloseIfVisible(HelpWindowId id) {
    HelpWindow* window = Window(id);
    if (window == nullptr) {
        return;
    }
    dialogs_.at(static_cast<std::size_t>(id)) = nullptr; // the dialog is closing: no focus back to it
    if (window->isVisible()) {
        window->close();
    }
    // Back to the owner, hidden, so that a dialog destroyed later does not take the window along.
    if (owner_) {
        MoveTo(*window, *owner_);
    }
}

bool HelpWindowSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        for (std::size_t i = 0; i < HelpWindowCount; ++i) {
            // Without this the focus stays nowhere: the closed window had it, and the modal dialog
            // it was shown for would no longer take Esc.
            if (watched == windows_[i] && dialogs_[i] && dialogs_[i]->isVisible()) {
                dialogs_[i]->activateWindow();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

HelpWindow* HelpWindowSet::Window(HelpWindowId id) const {
    return windows_.at(static_cast<std::size_t>(id)).data();
}

HelpWindowSet* HelpWindowSet::Program() {
    return ProgramSet();
}
