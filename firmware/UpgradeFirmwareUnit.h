#pragma once

// TUpgradeFirmware: streams "linux.trx" to the router's upload port in firmware frames. Started by
// the command sender just before CmdFirmwareUpload goes out; owned and joined by its owner.
//
// Unlike a fire-and-forget upload, every step is checked: the file is read whole and must have the
// size that was announced, the connection has a time limit, every send must go out whole within
// its own time limit, and the socket is closed on every path. A stop from the owner (the end of the
// session) ends every wait and pause at once. The outcome is handed to `done` on the upload thread
// (the user-interface side queues it), so a failed upload can end the progress dialog at once
// instead of after its full run.

#include "link/Protocol.h"
#include "link/SettingsModel.h"
#include "platform/WorkerThread.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

enum class UploadResult {
    Sent,            // every frame went out
    ImageUnreadable, // the file could not be read
    ImageEmpty,      // nothing to send: an empty image is never an upgrade
    SizeMismatch,    // the file's size is not the size announced to the router
    ConnectFailed,   // no connection within the time limit
    SendFailed,      // a frame did not go out whole within the time limit
    Stopped,         // the owner stopped the thread
};

struct UploadSettings {
    std::filesystem::path image{protocol::FirmwareImageFile};
    std::int32_t announcedSize = 0; // FirmwareImageSize, measured by CmdFirmwareAnnounce
    AddressOctets router{};         // RouterSettingsImage.LanIP
    std::uint16_t port = protocol::FirmwareUploadPort;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds sendTimeout{10000};
    std::chrono::milliseconds framePause{20}; // after each full frame, not after a padded last one
};

class TUpgradeFirmware : public WorkerThread {
public:
    // Called once, on the upload thread, when Execute() ends.
    using Done = std::function<void(UploadResult)>;

    TUpgradeFirmware(UploadSettings settings, Done done);
    ~TUpgradeFirmware() override;

protected:
    void Execute() override;

private:
    UploadResult Upload();

    UploadSettings settings_;
    Done done_;
};
