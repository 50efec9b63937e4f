#pragma once

#include "link/CommandSender.h"

#include <QString>

#include <functional>
#include <vector>

class PageServices;

// One change of the router's settings, from the confirmation to the restarted poll. Every Apply,
// the password change, the factory reset and the profile load go through RunChange.
struct RouterChange {
    // Asked in an OK/Cancel box titled "_Warning" before anything happens; empty asks nothing.
    QString confirmation;
    // The set commands in order; each sends one command through the sender it is given.
    std::vector<std::function<SendStatus(CommandSender&)>> commands;
    // Ends with CmdCommit and the wait dialog (the factory reset has neither commit nor wait).
    bool commit = true;
    bool waitDialog = true;
    // Shown when a command refuses to encode what the page holds; empty: "_ErrRefreshFail".
    QString refusedMessage;
    // Sections shown again after a failed send has put the model back.
    std::vector<int> sectionsToShowOnFailure;
};

enum class ChangeOutcome {
    Cancelled,  // the user said no, or the router was lost while the box was open
    Refused,    // a command would not encode; nothing was sent
    SendFailed, // a send failed: the model is as it was before, "_ErrRefreshFail" was shown
    Sent,       // every command and the commit went out; the wait dialog has closed
};

// Runs the change: confirmation; every command encoded first on a scratch copy of the model, and
// nothing sent if any is refused; the poll stopped; the commands sent in order, stopping at the
// first that is not sent; on failure the model put back, no commit and no wait; otherwise the
// commit and the wait dialog; the poll restarted at 5000 ms either way.
ChangeOutcome RunChange(PageServices& services, const RouterChange& change);

// Asks the user an OK/Cancel question titled "_Warning". False also when the router was lost (the
// model emptied) while the box was open: the answer then belongs to a model that is gone.
bool ConfirmChange(PageServices& services, const QString& question);
