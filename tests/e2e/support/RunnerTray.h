#pragma once

#include "platform/Tray.h"

// A notification area that is always there, for the runners; what the icon shows is read from the
// program itself.
class RunnerTray final : public Tray {
public:
    void Show(const QIcon&, const QString&) override { shown_ = true; }
    void Remove() override { shown_ = false; }
    bool Shown() const override { return shown_; }
    bool Available() const override { return true; }

private:
    bool shown_ = false;
};
