#pragma once

// Which step of this program's own firmware hand-shake waits for the router. The replies of the
// hand-shake carry no request identity, so only a reply that one of our own pending steps waits
// for is acted on, and each step acts once: a foreign or repeated reply never starts an upload.
struct FirmwareHandshake {
    bool announcePending = false; // CmdFirmwareAnnounce sent, ReplyFirmwareAnnounce not yet seen
    bool uploadPending = false;   // CmdFirmwareUpload sent, ReplyFirmwareUpload '1' not yet seen

    // The progress dialog gave up waiting: later replies are foreign.
    void Cancel() { announcePending = uploadPending = false; }
};
