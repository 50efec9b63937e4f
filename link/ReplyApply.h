#pragma once

// Applies one decoded reply to the model, on the user-interface thread: the guard test, the
// fields, then the section display, the received flag and the follow-up command, in that order.

#include "link/FirmwareHandshake.h"
#include "link/Protocol.h"
#include "link/ReplyDecoder.h"
#include "link/SessionState.h"
#include "link/SettingsModel.h"

// What applying a reply does beyond the model: the pages and the follow-up commands.
class ReplyEffects {
public:
    virtual ~ReplyEffects() = default;
    // The model's copy of this section changed: its views show it again.
    virtual void SectionChanged(Section section) = 0;
    // The router has no parental rule: untick CBParentalControl, running its click handler.
    virtual void UntickParentalControl() = 0;
    // Send the next command of a hand-shake (CmdQueryParentalURLs, CmdFirmwareUpload).
    virtual void SendFollowUp(CommandCode code) = 0;
    // The router reports the firmware image taken (UpgradeDone := 1).
    virtual void FirmwareUploadDone() = 0;
};

enum class ApplyOutcome {
    Applied,
    NotFromRouter, // the source is not the router's LanIP
    Malformed,     // a status reply that names another LanIP than its sender's
    AlreadyParsed, // a guarded reply whose guard is set
    NotWaitedFor,  // a firmware hand-shake reply that no step of ours waits for
};

// `source` is the sender's address in network form.
ApplyOutcome ApplyReply(const DecodedReply& reply, NetworkAddress source, RouterModel& model,
                        FirmwareHandshake& handshake, ReplyEffects& effects);
