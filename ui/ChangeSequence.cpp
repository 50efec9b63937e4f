#include "ui/ChangeSequence.h"

#include "link/SettingsModel.h"
#include "platform/Dialogs.h"
#include "text/MessageCatalogue.h"
#include "ui/PageServices.h"
#include "ui/Session.h"

#include <memory>

namespace {

// Accepts every datagram: the dry run only asks whether each command would be sent.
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

// The first refusal of the change's commands on a scratch copy of the model; Sent when none.
SendStatus DryRun(PageServices& services, const RouterChange& change) {
    auto scratch = std::make_unique<RouterModel>(services.Model());
    if (change.update && !change.update(*scratch))
        return SendStatus::TextDoesNotFit; // a value the page holds does not fit its setting
    DryRunSink sink;
    // Refused on the scratch copy as the real send would be: before the login, nothing goes.
    CommandSender dryRun = services.Sender().WithSameChecks(*scratch, sink);
    for (std::size_t i = 0; i < change.commands.size(); ++i) {
        UpdateModel(change, i, *scratch);
        if (const SendStatus status = change.commands[i](dryRun); status != SendStatus::Sent)
            return status;
    }
    return change.commit ? dryRun.SendRouterCommand(CmdCommit) : SendStatus::Sent;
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
    if (const SendStatus refusal = DryRun(services, change); refusal != SendStatus::Sent) {
        // A change this host or this login may not make is no fault of what the page holds.
        const bool notAllowed =
            refusal == SendStatus::NotAdministrator || refusal == SendStatus::NotAuthorized;
        const QString& message =
            change.refusedMessage.isEmpty() || notAllowed ? texts.ErrRefreshFail : change.refusedMessage;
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
        services.StartPoll(kStatusPollIntervalMs);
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
        services.StartPoll(kStatusPollIntervalMs);
    return ChangeOutcome::Sent;
}
