#pragma once

#include <QObject>

// While it lives, the user's input to every window of the program is dropped: mouse, keyboard,
// touch, and a close from a window's title bar. What code sends still passes. It stands in for a
// modal dialog while none is up, e.g. between one modal dialog and the next.
class UserInputBlock final : public QObject {
public:
    UserInputBlock();
    ~UserInputBlock() override;
    UserInputBlock(const UserInputBlock&) = delete;
    UserInputBlock& operator=(const UserInputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
