#pragma once

#include "help/HelpWindowId.h"

#include <cstdint>

class CommandSender;
class Dialogs;
struct MessageCatalogue;
struct RouterModel;

// What the settings pages, the rule editors and the administration and firmware dialogs need of
// the rest of the program. The main window provides the real one; tests provide their own.
class PageServices {
public:
    virtual ~PageServices() = default;

    virtual RouterModel& Model() = 0;
    virtual const MessageCatalogue& Texts() const = 0;
    // The message boxes and modal windows (scripted in tests).
    virtual Dialogs& UserDialogs() = 0;
    // The one command sender; every change goes through RunChange (app/ChangeSequence.h).
    virtual CommandSender& Sender() = 0;

    // The periodic status poll.
    virtual void StopPoll() = 0;
    virtual void StartPoll(int intervalMs) = 0;
    // Starts the poll again at the interval it had when it was stopped.
    virtual void ResumePoll() = 0;
    // The modal wait dialog shown while the router applies a change; returns when it closes.
    virtual void ShowWaitDialog() = 0;
    // Changes whenever the model was emptied (a new check run, a lost router): a dialog that
    // writes into the model checks it is unchanged since the dialog opened.
    virtual std::uint64_t ModelEpoch() const = 0;

    // Copies one section of the model into its page (the section codes of MainPages).
    virtual void ShowSettingsSection(int code) = 0;
    virtual void ShowHelpWindow(HelpWindowId id) = 0;
};
