/*
 * Gives the pages and dialogs the main window's model, texts, poll timer and wait dialog by
 * reaching through the window it was made with. Until AttachConnection hands it a sender, Sender
 * returns a fallback sender whose sink refuses every datagram, so a page may send at any time
 * without checking for a link.
 */
#include "app/MainWindowServices.h"

#include "app/MainPages.h"
#include "app/MainUnit.h"
#include "app/WaitUnit.h"
#include "platform/Dialogs.h"

#include <QTimer>

class MainWindowServices::NoLinkSink final : public DatagramSink {
public:
    // Refuses every datagram: returns false without looking at the address or the bytes.
    bool SendDatagram(NetworkAddress, std::span<const std::uint8_t>) override { return false; }
};

MainWindowServices::MainWindowServices(TMainFrm& mainFrm)
    : frm_(mainFrm), noLink_(std::make_unique<NoLinkSink>()),
      unconnected_(std::make_unique<CommandSender>(mainFrm.session.Model(), *noLink_)) {}

MainWindowServices::~MainWindowServices() = default;

void MainWindowServices::AttachConnection(CommandSender* sender, std::function<std::uint64_t()> modelEpoch) {
    sender_ = sender;
    modelEpoch_ = std::move(modelEpoch);
}

RouterModel& MainWindowServices::Model() {
    return frm_.session.Model();
}

const MessageCatalogue& MainWindowServices::Texts() const {
    return frm_.Messages;
}

Dialogs& MainWindowServices::UserDialogs() {
    return Dialogs::Instance();
}

CommandSender& MainWindowServices::Sender() {
    return sender_ != nullptr ? *sender_ : *unconnected_;
}

void MainWindowServices::StopPoll() {
    frm_.PeriodicNetworkCheckingTimer->stop();
}

void MainWindowServices::StartPoll(int intervalMs) {
    frm_.PeriodicNetworkCheckingTimer->start(intervalMs);
}

void MainWindowServices::ResumePoll() {
    // QTimer::start without an interval reuses the interval last set on the timer.
    frm_.PeriodicNetworkCheckingTimer->start();
}

void MainWindowServices::ShowWaitDialog() {
    // Nothing is shown while the wait dialog does not exist yet or has been destroyed.
    if (frm_.WaitFrm != nullptr)
        UserDialogs().ShowModal(*frm_.WaitFrm);
}

std::uint64_t MainWindowServices::ModelEpoch() const {
    return modelEpoch_ ? modelEpoch_() : 0;
}

Session& MainWindowServices::CurrentSession() {
    return frm_.session;
}
