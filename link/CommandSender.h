#pragma once

// SendRouterCommand: builds a command datagram from the model, keeps the link state the command
// touches, and hands the datagram to the transport.
// Runs on the user-interface thread only, as does everything that writes the model.

#include "link/CommandEncoder.h"
#include "link/FirmwareHandshake.h"
#include "link/Protocol.h"
#include "link/SettingsModel.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

// Where command datagrams go. The real one opens a multicast socket per datagram on HostIP's
// interface; tests record what would have been sent.
class DatagramSink {
public:
    virtual ~DatagramSink() = default;
    // True when the datagram was sent.
    virtual bool SendDatagram(NetworkAddress hostIP, std::span<const std::uint8_t> datagram) = 0;
};

enum class SendStatus {
    Sent,
    SendFailed,                // the transport could not send; LinkProblem is set
    NotAdministrator,          // a set, commit or reset code while this host is not the administrator
    NotAuthorized,             // a set, commit or reset code before the password gate was passed
    TextDoesNotFit,            // see CommandError
    ListTooLong,               //
    URLTooLong,                //
    DatagramTooLarge,          //
    FirmwareImageUnreadable,   // "linux.trx" could not be read (or is too large to announce)
    FirmwareUploadUnavailable, // no upload thread to start
};

class CommandSender {
public:
    CommandSender(RouterModel& model, DatagramSink& sink);

    // Whether the start-up check is still running (CmdQueryStatus then asks for the full answer).
    void SetInitialCheckRunning(std::function<bool()> initialCheckRunning);
    // Whether the user has passed the password gate. Until this is set, and while it answers
    // false, every code that changes the router is refused.
    void SetAuthorized(std::function<bool()> authorized);
    // A sender over another model and transport that refuses what this one refuses (the dry run
    // of a change); it starts no firmware upload.
    CommandSender WithSameChecks(RouterModel& model, DatagramSink& sink) const;
    // Starts the firmware upload thread; runs before CmdFirmwareUpload goes out. False when the
    // thread could not be started.
    void SetFirmwareUploadStarter(std::function<bool()> startUpload);
    void SetFirmwareImagePath(std::filesystem::path path);

    // Every code; a set command sends what the model holds (see link/ModelUpdates.h for the step
    // that puts a page's values there first). A refused command (any status but Sent and
    // SendFailed) leaves the model untouched.
    SendStatus SendRouterCommand(CommandCode code);

    // The model this sender encodes into and keeps (in a change's dry run, the scratch copy): a
    // step that must change the model right before its command is built does it here.
    RouterModel& Model() { return model_; }

    // Our own firmware hand-shake, which the reply listener consults.
    FirmwareHandshake& Handshake() { return handshake_; }

private:
    SendStatus MeasureFirmwareImage(RouterModel& next) const;

    RouterModel& model_;
    DatagramSink& sink_;
    FirmwareHandshake handshake_;
    std::function<bool()> initialCheckRunning_;
    std::function<bool()> authorized_;
    std::function<bool()> startUpload_;
    std::filesystem::path firmwareImage_{protocol::FirmwareImageFile};
};
