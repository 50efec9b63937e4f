#pragma once

#include "platform/Tray.h"

// A notification area that records what the program does with its icon; tests emit the mouse
// signals themselves.
class FakeTray final : public Tray {
public:
    void Show(const QIcon&, const QString& tip) override {
        shown = true;
        lastTip = tip;
        ++showCalls;
    }
    void Remove() override {
        shown = false;
        ++removeCalls;
    }
    bool Shown() const override { return shown; }
    bool Available() const override { return available; }

    bool shown = false;
    bool available = true;
    QString lastTip;
    int showCalls = 0;
    int removeCalls = 0;
};
