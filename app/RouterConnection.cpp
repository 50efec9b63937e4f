/*
 * Ties the command sender, the reply channel and the connection monitor to the main window. The
 * channel posts each delivered call to the main window's thread with a queued invoke; there
 * ApplyReply updates the session model and the sender's handshake state and calls back into
 * Effects for page changes and follow-up commands. Members are built in declaration order (sink,
 * sender, effects, channel, monitor), each using the ones before it. The destructor detaches the
 * services and stops the listener before the members go.
 */
#include "app/RouterConnection.h"

#include "access/ParentalPage.h"
#include "app/MainPages.h"
#include "app/MainUnit.h"
#include "app/MainWindowServices.h"
#include "monitor/SystemProbeEnvironment.h"

#include <QMetaObject>

// What applying a reply does to the window: the pages, the parental check box, the follow-ups.
class RouterConnection::Effects : public ReplyEffects {
public:
    Effects(RouterConnection& connection, TMainFrm& mainFrm, CommandSender& sender)
        : connection_(connection), frm_(mainFrm), sender_(sender) {}

    void SectionChanged(Section section) override { frm_.session.Changed(section); }
    void UntickParentalControl() override {
        if (frm_.Pages) {
            frm_.Pages->Parental().UntickParentalControl();
        }
    }
    void SendFollowUp(CommandCode code) override {
        // A failed send is reported only for CmdFirmwareUpload, to the upgrade dialog; other
        // follow-ups that fail are dropped here.
        if (sender_.SendRouterCommand(code) != SendStatus::Sent && code == CmdFirmwareUpload)
            emit connection_.FirmwareUploadCommandNotSent();
    }
    void FirmwareUploadDone() override { emit connection_.FirmwareUploadConfirmed(); }

private:
    RouterConnection& connection_;
    TMainFrm& frm_;
    CommandSender& sender_;
};

RouterConnection::RouterConnection(TMainFrm& mainFrm, std::unique_ptr<DatagramSink> sink,
                                   std::function<ProbeEnvironment()> probeEnvironment)
    : frm_(mainFrm), sink_(sink ? std::move(sink) : std::make_unique<MulticastCommandSink>()),
      sender_(mainFrm.session.Model(), *sink_), effects_(std::make_unique<Effects>(*this, mainFrm, sender_)),
      channel_(
          [&mainFrm](std::function<void()> call) {
              QMetaObject::invokeMethod(&mainFrm, std::move(call), Qt::QueuedConnection);
          },
          [this](const DecodedReply& reply, NetworkAddress source) {
              // Taken before ApplyReply runs, so the check below sees whether an announce was
              // awaited when the reply came, whatever applying does to the handshake.
              const bool announceAwaited = sender_.Handshake().announcePending;
              const ApplyOutcome outcome =
                  ApplyReply(reply, source, frm_.session.Model(), sender_.Handshake(), *effects_);
              // The router refused our announce: the upgrade has failed, and the dialog says so now.
              const auto* answer = std::get_if<CharReplyFields>(&reply.fields);
              // E.g. a ReplyFirmwareAnnounce whose character is '0', applied while an announce was
              // awaited, emits the refusal; the same '0' with nothing awaited, or a reply not
              // applied, emits nothing.
              if (reply.code == ReplyFirmwareAnnounce && announceAwaited &&
                  outcome == ApplyOutcome::Applied && answer && answer->value == '0')
                  emit FirmwareAnnounceRefused();
          }) {
    // Both flags are read at each send, so the sender always sees their current values; only the
    // value 1 counts as set.
    sender_.SetInitialCheckRunning([&mainFrm] { return mainFrm.session.Flags().InitialCheckRunning == 1; });
    sender_.SetAuthorized([&mainFrm] { return mainFrm.session.Flags().Authorized == 1; });
    ConnectionMonitor::Workers workers;
    workers.makeListener = [this](NetworkAddress hostIP) {
        // Each listener opens its reply source for the given host address and feeds the channel.
        return std::make_unique<TReceivePacket>(channel_, [hostIP] { return OpenReplySource(hostIP); });
    };
    workers.probeEnvironment = probeEnvironment ? std::move(probeEnvironment) : SystemProbeEnvironment;
    monitor_ = std::make_unique<ConnectionMonitor>(mainFrm, mainFrm.Pages.get(), std::move(workers));
    connect(&mainFrm, &TMainFrm::RouterCommandAsked, this,
            [this](CommandCode code) { sender_.SendRouterCommand(code); });
    // Undone first in the destructor, so the services never reach a sender being destroyed.
    frm_.Services->AttachConnection(&sender_, [this] { return monitor_->ModelEpoch(); });
}

RouterConnection::~RouterConnection() {
    frm_.Services->AttachConnection(nullptr, nullptr);
    // The listener refers to the channel: it ends before the channel goes.
    if (frm_.ReceiveThread) {
        frm_.ReceiveThread->Stop();
        frm_.ReceiveThread.reset();
    }
    // Reset here, after the listener has stopped and before the sender, channel and sink go.
    monitor_.reset();
}
