#pragma once

#include "link/CommandSender.h"
#include "link/ModelUpdates.h"
#include "link/SessionState.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class PageServices;
struct RouterModel;

// One change of the router's settings, from the confirmation to the restarted poll. Every Apply,
// the password change, the factory reset and the profile load go through RunChange.
struct RouterChange {
    // Asked in an OK/Cancel box titled "_Warning" before anything happens; empty asks nothing.
    QString confirmation;
    // The new values the change sends (a page's settings, the password and hint), written into the
    // model before the commands are encoded, and put back with the rest when a send fails. False:
    // a value does not fit the model, and the change is refused like a command that will not encode.
    std::function<bool(RouterModel&)> update;
    // The set commands in order; each sends one command through the sender it is given.
    std::vector<std::function<SendStatus(CommandSender&)>> commands;
    // Ends with CmdCommit and the wait dialog (the factory reset has neither commit nor wait).
    bool commit = true;
    bool waitDialog = true;
    // Shown when a command refuses to encode what the page holds; empty: "_ErrRefreshFail", which
    // is also shown when this host or this login may not change the router.
    QString refusedMessage;
    // Sections shown again after a failed send has put the model back.
    std::vector<Section> sectionsToShowOnFailure;
    // Runs once everything went out, before the wait dialog (the factory reset's own defaults).
    std::function<void()> whenSent;
    // For a change that fills the model between its sends (a profile load): before the command of
    // the same index, `update` runs on the model that command is built from (the scratch copy in
    // the dry run, the real model when sending) and, when sending, `section` is then shown. Empty,
    // or one per command (an empty step does nothing).
    struct ModelStep {
        std::function<void(RouterModel&)> update;
        std::optional<Section> section;
    };
    std::vector<ModelStep> beforeCommand;
    // Shown in a plain OK box after the wait dialog, before the poll restarts; empty shows nothing.
    QString doneMessage;
};

// A change's update that writes one group of settings into the model.
template <typename Settings> std::function<bool(RouterModel&)> UpdateWith(Settings values) {
    return [values = std::move(values)](RouterModel& model) { return UpdateModel(model, values); };
}

// A change's command that sends `code` as the model holds it.
std::function<SendStatus(CommandSender&)> SendCommand(CommandCode code);

enum class ChangeOutcome {
    Cancelled,  // the user said no, or the router was lost while the box was open
    Refused,    // a command was refused (it would not encode, or no change is allowed); nothing was sent
    SendFailed, // a send failed: the model is as it was before, "_ErrRefreshFail" was shown
    Sent,       // every command and the commit went out; the wait dialog has closed
};

// Runs the change: confirmation; the update and every command tried first on a scratch copy of the
// model, and nothing sent if any is refused; the poll stopped; the update written and the commands
// sent in order (each after its model step), stopping at the first that is not sent; on failure
// the model put back, no commit and no wait; otherwise the commit, whenSent, the wait dialog and
// the done message; the poll restarted at 5000 ms either way.
ChangeOutcome RunChange(PageServices& services, const RouterChange& change);

enum class Confirmation {
    Ok,
    Cancel,
    // The model was emptied while the box was open (the lost router closes it): the answer, whatever
    // it was, belongs to a model that is gone, so neither OK's nor Cancel's work may run.
    RouterLost,
};

// Asks the user an OK/Cancel question titled "_Warning".
Confirmation AskConfirmation(PageServices& services, const QString& question);

// True only when the user said OK to the model that is still there.
bool ConfirmChange(PageServices& services, const QString& question);
