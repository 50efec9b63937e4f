#pragma once

#include "app/ConnectionMonitor.h"
#include "link/CommandSender.h"
#include "link/ReceivePacketUnit.h"
#include "link/ReplyApply.h"
#include "link/UdpTransport.h"

#include <QObject>

#include <functional>
#include <memory>

class TMainFrm;

// The main window's connection to the router: the command sender, the reply listener's channel
// into the user-interface thread, and the connection monitor that runs the checks. Made once
// by the program entry, after the window and before it is first shown.
class RouterConnection : public QObject {
    Q_OBJECT
public:
    // sink and probeEnvironment default to the real multicast link and adapter probe.
    explicit RouterConnection(TMainFrm& mainFrm, std::unique_ptr<DatagramSink> sink = nullptr,
                              std::function<ProbeEnvironment()> probeEnvironment = nullptr);
    ~RouterConnection() override;
    RouterConnection(const RouterConnection&) = delete;
    RouterConnection& operator=(const RouterConnection&) = delete;

    CommandSender& Sender() { return sender_; }

    ConnectionMonitor& Monitor() { return *monitor_; }

signals:
    // The firmware hand-shake's replies, for the upgrade progress dialog; emitted while the reply
    // is being applied.
    void FirmwareAnnounceRefused();      // ReplyFirmwareAnnounce '0' to our announce
    void FirmwareUploadCommandNotSent(); // the accepted announce's CmdFirmwareUpload failed
    void FirmwareUploadConfirmed();      // ReplyFirmwareUpload '1' to our upload

private:
    class Effects;

    TMainFrm& frm_;
    std::unique_ptr<DatagramSink> sink_;
    CommandSender sender_;
    std::unique_ptr<Effects> effects_;
    ReplyChannel channel_;
    std::unique_ptr<ConnectionMonitor> monitor_;
};
