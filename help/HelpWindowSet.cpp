#include "help/HelpWindowSet.h"

#include "help/HelpWindow.h"

namespace {

HelpWindowSet*& ProgramSet() {
    static HelpWindowSet* set = nullptr;
    return set;
}

} // namespace

HelpWindowSet::HelpWindowSet(QWidget& owner) {
    for (std::size_t i = 0; i < HelpWindowCount; ++i) {
        // A table that does not read leaves its window out; showing it then does nothing.
        if (std::optional<HelpWindowTable> table = LoadHelpWindowTable(static_cast<HelpWindowId>(i))) {
            windows_[i] = new HelpWindow(std::move(*table), &owner); // owned by owner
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
    if (HelpWindow* window = Window(id)) {
        window->show();
        window->raise();
        window->activateWindow();
    }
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
    if (window != nullptr && window->isVisible()) {
        window->close();
    }
}

HelpWindow* HelpWindowSet::Window(HelpWindowId id) const {
    return windows_.at(static_cast<std::size_t>(id)).data();
}

HelpWindowSet* HelpWindowSet::Program() {
    return ProgramSet();
}
