#include "ui/ChangeSequence.h"

#include "ui/PageServices.h"
#include "ui/Session.h"
#include "link/SettingsModel.h"
#include "monitor/PeriodicPoll.h"
#include "platform/Dialogs.h"
#include "text/MessageCatalogue.h"

#include <memory>

namespace {

// Accepts every datagram: the dry run only asks whether each command encodes.
class DryRunSink final : public DatagramSink {
public:
    bool SendDatagram(NetworkAddress, std::span<const std::uint8_t>) override { return true; }
};

const RouterChange::ModelStep* StepBefore(const RouterChange& change, std::size_t command) {
    return command < change.beforeCommand.size() ? &change.beforeCommand[command] : nullptr;
}

void UpdateModel(const RouterChange& change, std::size_t command, RouterModel& model) {
    if (const auto* step = StepBefore(change, command); step && step->update)
        step->update(model);
}

bool EveryCommandEncodes(const RouterModel& model, const RouterChange& change) {
    auto scratch = std::make_unique<RouterModel>(model);
    if (change.update && !change.update(*scratch))
        return false;
    DryRunSink sink;
    CommandSender dryRun(*scratch, sink);
    for (std::size_t i = 0; i < change.commands.size(); ++i) {
        UpdateModel(change, i, *scratch);
        if (change.commands[i](dryRun) != SendStatus::Sent)
            return false;
    }
    return !change.commit || dryRun.SendRouterCommand(CmdCommit) == SendStatus::Sent;
}

// Everything but the link state, which records what really happened on the wire.
void PutBack(RouterModel& model, const RouterModel& before) {
    LinkState link = model.link;
    model = before;
    model.link = link;
}

} // namespace

std::function<SendStatus(CommandSender&)> SendCommand(CommandCode code) {
    return [code](CommandSender& sender) { return sender.SendRouterCommand(code); };
}

Confirmation AskConfirmation(PageServices& services, const QString& question) {
    const std::uint64_t epoch = services.ModelEpoch();
    const int answer = services.UserDialogs().MessageBox(question, services.Texts().Warning, mb::OkCancel);
    if (services.ModelEpoch() != epoch)
        return Confirmation::RouterLost;
    return answer == mb::IdOk ? Confirmation::Ok : Confirmation::Cancel;
}

bool ConfirmChange(PageServices& services, const QString& question) {
    return AskConfirmation(services, question) == Confirmation::Ok;
}

ChangeOutcome RunChange(PageServices& services, const RouterChange& change) {
    if (!change.confirmation.isEmpty() && !ConfirmChange(services, change.confirmation))
        return ChangeOutcome::Cancelled;

    RouterModel& model = services.Model();
    const MessageCatalogue& texts = services.Texts();
    if (!EveryCommandEncodes(model, change)) {
        const QString& message =
            change.refusedMessage.isEmpty() ? texts.ErrRefreshFail : change.refusedMessage;
        services.UserDialogs().MessageBox(message, texts.Error, mb::Ok | mb::IconError);
        return ChangeOutcome::Refused;
    }

    services.StopPoll();
    const auto before = std::make_unique<RouterModel>(model);
    const std::uint64_t epoch = services.ModelEpoch();
    if (change.update)
        change.update(model); // fits: the dry run wrote the same values into a copy of this model
    bool sent = true;
    for (std::size_t i = 0; i < change.commands.size(); ++i) {
        UpdateModel(change, i, model);
        if (const auto* step = StepBefore(change, i); step && step->section)
            services.CurrentSession().Changed(*step->section);
        if (change.commands[i](services.Sender()) != SendStatus::Sent) {
            sent = false;
            break;
        }
    }
    if (sent && change.commit)
        sent = services.Sender().SendRouterCommand(CmdCommit) == SendStatus::Sent;

    if (!sent) {
        PutBack(model, *before);
        for (Section section : change.sectionsToShowOnFailure)
            services.CurrentSession().Changed(section);
        services.UserDialogs().MessageBox(texts.ErrRefreshFail, texts.Warning, mb::Ok | mb::IconWarning);
        services.StartPoll(PeriodicPoll::IntervalMs);
        return ChangeOutcome::SendFailed;
    }
    if (change.whenSent)
        change.whenSent();
    if (change.waitDialog)
        services.ShowWaitDialog();
    if (!change.doneMessage.isEmpty())
        services.UserDialogs().MessageBox(change.doneMessage, QString(), mb::Ok);
    // A router lost meanwhile has started a new check run, which owns the timers now.
    if (services.ModelEpoch() == epoch)
        services.StartPoll(PeriodicPoll::IntervalMs);
    return ChangeOutcome::Sent;
}
