#pragma once

#include "platform/UniqueFd.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT are the end of the user's session: the signal handler only writes one byte
// to a pipe, and SessionEnding is emitted on the user-interface thread, where the program can end
// in order. One object at a time; the default handlers are restored when it goes away.
class SessionEndSignals : public QObject {
    Q_OBJECT
public:
    explicit SessionEndSignals(QObject* parent = nullptr);
    ~SessionEndSignals() override;

    // False when the pipe or the handlers could not be set up.
    bool Installed() const { return installed_; }

signals:
    void SessionEnding();

private:
    void Drain();

    UniqueFd readEnd_;
    UniqueFd writeEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};
