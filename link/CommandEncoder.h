#pragma once

// Builds command datagrams from the model alone; the pages' values reach the model first through
// the update steps of link/ModelUpdates.h. Nothing is ever cut: a text, list or datagram that would
// not fit is refused. The list texts the router keeps are stored back into the model as they are
// sent, so the model is left to the caller to discard on a refusal (the sender encodes into a
// scratch copy).

#include "link/Protocol.h"
#include "link/SettingsModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Datagram = std::vector<std::uint8_t>;

enum class CommandError {
    TextDoesNotFit,   // a text longer than its field or its length byte; a MAC text not 17 long
    ListTooLong,      // a list text over 1023 characters
    URLTooLong,       // a parental URL list over 255 characters
    DatagramTooLarge, // the whole datagram over 2048 bytes
};

struct EncodeResult {
    Datagram datagram;
    std::optional<CommandError> error;

    explicit operator bool() const { return !error; }
};

struct CommandContext {
    bool initialCheckRunning = false; // the start-up check has not reached its end state
};

// Every code. The list commands store the list texts they send into the model (MACList,
// PortForwarding, ScheduleList and ScheduleURLs, the reservation texts), emptied with no rule in use.
EncodeResult EncodeCommand(CommandCode code, RouterModel& model, const CommandContext& context);
