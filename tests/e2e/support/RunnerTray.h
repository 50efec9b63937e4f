#pragma once

#include "platform/Tray.h"

// A notification area for the runners, there unless the desktop is to have none; what the icon
// shows is read from the program itself.
class RunnerTray final : public Tray {
public:
    explicit RunnerTray(bool available = true) : available_(available) {}

    void Show(const QIcon&, const QString&) override { shown_ = true; }
    void Remove() override { shown_ = false; }
    bool Shown() const override { return shown_; }
    bool Available() const override { return available_; }

private:
    bool available_;
    bool shown_ = false;
};
