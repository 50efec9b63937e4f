#pragma once

#include "link/SessionState.h"

#include <QObject>

// The program's session as its windows see it: the shared state, and a signal to every view when
// a section of the model changed. The program's windows own one; only the user-interface thread
// writes it.
class Session : public QObject {
    Q_OBJECT
public:
    Session() = default;

    SessionState& State() { return state_; }
    RouterModel& Model() { return state_.Model; }
    const RouterModel& Model() const { return state_.Model; }
    SessionFlags& Flags() { return state_.Flags; }
    const SessionFlags& Flags() const { return state_.Flags; }

    std::uint64_t ModelEpoch() const { return state_.ModelEpoch; }

    // Tells the views of `section` that the model's copy of it changed.
    void Changed(Section section) { emit SectionChanged(section); }

signals:
    void SectionChanged(Section section);

private:
    SessionState state_;
};
