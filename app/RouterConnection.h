#pragma once

#include "link/CommandSender.h"
#include "link/ReceivePacketUnit.h"
#include "link/ReplyApply.h"
#include "link/UdpTransport.h"
#include "app/ConnectionMonitor.h"

#include <functional>
#include <memory>

class TMainFrm;

// The main window's connection to the router: the command sender, the reply listener's channel
// into the user-interface thread, and the connection monitor that runs the checks. Made once
// by the program entry, after the window and before it is first shown.
class RouterConnection {
public:
    // sink and probeEnvironment default to the real multicast link and adapter probe.
    explicit RouterConnection(TMainFrm& mainFrm, std::unique_ptr<DatagramSink> sink = nullptr,
                              std::function<ProbeEnvironment()> probeEnvironment = nullptr);
    ~RouterConnection();
    RouterConnection(const RouterConnection&) = delete;
    RouterConnection& operator=(const RouterConnection&) = delete;

    CommandSender& Sender() { return sender_; }

    // Where the firmware hand-shake's replies go: the upgrade progress dialog.
    struct FirmwareReplies {
        std::function<void()> announceRefused;      // ReplyFirmwareAnnounce '0' to our announce
        std::function<void()> uploadCommandNotSent; // the accepted announce's CmdFirmwareUpload failed
        std::function<void()> uploadConfirmed;      // ReplyFirmwareUpload '1' to our upload
    };
    void SetFirmwareReplies(FirmwareReplies replies);
    ConnectionMonitor& Monitor() { return *monitor_; }

private:
    class Effects;

    TMainFrm& frm_;
    std::unique_ptr<DatagramSink> sink_;
    CommandSender sender_;
    std::unique_ptr<Effects> effects_;
    ReplyChannel channel_;
    std::unique_ptr<ConnectionMonitor> monitor_;
};
