#include "link/CommandSender.h"

#include <fstream>
#include <limits>
#include <memory>

namespace {

// Codes that change the router; only the administrator host may send them, and only once the
// user has passed the password gate. The firmware announce and upload replace the router's
// firmware, so they count too.
bool ChangesRouter(CommandCode code) {
    switch (code) {
    case CmdSetWireless:
    case CmdSetRemoteAccess:
    case CmdSetMACAccess:
    case CmdSetPortForwarding:
    case CmdSetParentalControl:
    case CmdSetParentalURLs:
    case CmdSetPassword:
    case CmdSetBasicSettings:
    case CmdSetReservedAddresses:
    case CmdCommit:
    case CmdFactoryReset:
    case CmdFirmwareAnnounce:
    case CmdFirmwareUpload:
        return true;
    default:
        return false;
    }
}

bool IsQuery(CommandCode code) {
    switch (code) {
    case CmdQueryStatus:
    case CmdQueryWireless:
    case CmdQueryRemoteAccess:
    case CmdQueryMACAccess:
    case CmdQueryPortForwarding:
    case CmdQueryParentalControl:
    case CmdQueryParentalURLs:
    case CmdQueryInternet:
    case CmdQueryClients:
        return true;
    default:
        return false;
    }
}

// A query re-arms the one-shot guard of its reply and clears the reply's received flag, so the
// answer to this very query is parsed and noticed.
void ArmReply(CommandCode code, LinkState& link) {
    if (code == CmdSetReservedAddresses)
        *link.receivedFlagOf(ReplyReservedAddresses) = 0;
    if (!IsQuery(code))
        return;
    if (code == CmdQueryInternet)
        link.InternetUp = 0;
    if (code == CmdQueryClients)
        link.RouterReachable = 0; // its flag is cleared by the callers, not here
    if (std::uint8_t* guard = link.guardOf(code))
        *guard = GuardArmed;
    if (std::uint8_t* flag = link.receivedFlagOf(code); flag && code != CmdQueryClients)
        *flag = 0;
}

SendStatus ToStatus(CommandError error) {
    switch (error) {
    case CommandError::TextDoesNotFit:
        return SendStatus::TextDoesNotFit;
    case CommandError::ListTooLong:
        return SendStatus::ListTooLong;
    case CommandError::URLTooLong:
        return SendStatus::URLTooLong;
    case CommandError::DatagramTooLarge:
        break;
    }
    return SendStatus::DatagramTooLarge;
}

} // namespace

CommandSender::CommandSender(RouterModel& model, DatagramSink& sink) : model_(model), sink_(sink) {}

void CommandSender::SetInitialCheckRunning(std::function<bool()> initialCheckRunning) {
    initialCheckRunning_ = std::move(initialCheckRunning);
}

void CommandSender::SetAuthorized(std::function<bool()> authorized) {
    authorized_ = std::move(authorized);
}

CommandSender CommandSender::WithSameChecks(RouterModel& model, DatagramSink& sink) const {
    CommandSender copy(model, sink);
    copy.initialCheckRunning_ = initialCheckRunning_;
    copy.authorized_ = authorized_;
    return copy;
}

void CommandSender::SetFirmwareUploadStarter(std::function<bool()> startUpload) {
    startUpload_ = std::move(startUpload);
}

void CommandSender::SetFirmwareImagePath(std::filesystem::path path) {
    firmwareImage_ = std::move(path);
}

SendStatus CommandSender::MeasureFirmwareImage(RouterModel& next) const {
    std::ifstream image(firmwareImage_, std::ios::binary | std::ios::ate);
    if (!image)
        return SendStatus::FirmwareImageUnreadable;
    const std::streamoff size = image.tellg();
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max())
        return SendStatus::FirmwareImageUnreadable;
    next.link.FirmwareImageSize = static_cast<std::int32_t>(size);
    return SendStatus::Sent;
}

SendStatus CommandSender::SendRouterCommand(CommandCode code) {
    if (ChangesRouter(code) && !IsAdministratorHost(model_))
        return SendStatus::NotAdministrator;
    if (ChangesRouter(code) && !(authorized_ && authorized_()))
        return SendStatus::NotAuthorized;
    if (code == CmdReleaseAdmin && model_.link.HostIP == 0)
        return SendStatus::NotAdministrator;

    // Built on a copy: a refused command leaves the model as it was.
    auto next = std::make_unique<RouterModel>(model_);
    if (code == CmdFirmwareAnnounce) {
        if (const SendStatus measured = MeasureFirmwareImage(*next); measured != SendStatus::Sent)
            return measured;
    }
    const CommandContext context{.initialCheckRunning = initialCheckRunning_ && initialCheckRunning_()};
    EncodeResult encoded = EncodeCommand(code, *next, context);
    if (!encoded)
        return ToStatus(*encoded.error);
    // The upload thread connects while the command is on its way.
    if (code == CmdFirmwareUpload && (!startUpload_ || !startUpload_()))
        return SendStatus::FirmwareUploadUnavailable;

    ArmReply(code, next->link);
    model_ = std::move(*next);
    if (!sink_.SendDatagram(model_.link.HostIP, encoded.datagram)) {
        model_.link.LinkProblem = 1;
        return SendStatus::SendFailed;
    }
    if (code == CmdFirmwareAnnounce)
        handshake_.announcePending = true;
    if (code == CmdFirmwareUpload)
        handshake_.uploadPending = true;
    return SendStatus::Sent;
}
