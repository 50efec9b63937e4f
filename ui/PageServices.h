#pragma once

#include <cstdint>

class CommandSender;
class Dialogs;
struct MessageCatalogue;
struct RouterModel;
class Session;

// The status poll's interval while the program watches a router.
inline constexpr int kStatusPollIntervalMs = 5000;

// What the settings pages, the rule editors and the administration and firmware dialogs need of
// the rest of the program. The main window provides the real one; tests provide their own.
class PageServices {
public:
    virtual ~PageServices() = default;

    virtual RouterModel& Model() = 0;
    virtual const MessageCatalogue& Texts() const = 0;
    // The message boxes and modal windows (scripted in tests).
    virtual Dialogs& UserDialogs() = 0;
    // The one command sender; every change goes through RunChange (ui/ChangeSequence.h).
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

    // The session the pages show: each page subscribes to the sections it shows, and whoever
    // changes a section of the model tells the views through Session::Changed.
    virtual Session& CurrentSession() = 0;
};
