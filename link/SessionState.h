#pragma once

// What one run of the program knows of the router and of itself: the router model with its link
// state, the state flags that the windows, the monitor and the sender share, and the model epoch.
// Only the user-interface thread writes it; a worker is handed a copy of what it needs.

#include "link/Protocol.h"
#include "link/SettingsModel.h"

#include <atomic>
#include <cstdint>
#include <optional>

// A part of the model that a view shows; a view is told when its part changed.
enum class Section {
    RouterStatus,    // the router panel and the firmware version
    Wireless,        // the wireless settings and security
    RemoteAccess,    // remote administration, WAN ping, UPnP
    MACAccess,       // the MAC access mode and rules
    PortForwarding,  // the port forwarding rules and the DMZ host
    NetworkTree,     // the client table
    ParentalControl, // the parental rules with their URL lists
};

// The section that a reply fills, for the replies whose content a view shows.
constexpr std::optional<Section> SectionOfReply(ReplyCode reply) {
    switch (reply) {
    case ReplyStatus:
        return Section::RouterStatus;
    case ReplyWireless:
        return Section::Wireless;
    case ReplyRemoteAccess:
        return Section::RemoteAccess;
    case ReplyMACAccess:
        return Section::MACAccess;
    case ReplyPortForwarding:
        return Section::PortForwarding;
    case ReplyClients:
        return Section::NetworkTree;
    case ReplyParentalURLs:
        return Section::ParentalControl;
    default:
        return std::nullopt;
    }
}

struct SessionFlags {
    // The start-up check has not reached its end state (1); the adapter probe gets a copy.
    std::atomic<std::int32_t> InitialCheckRunning{0};
    // The password gate was passed since the main window was last closed.
    char Authorized = 0;
    // A wait, password or firmware dialog is up.
    char ModalBusyFlag = 0;
};

struct SessionState {
    RouterModel Model;
    SessionFlags Flags;
    // Changes whenever the model was emptied (a new check run, a lost router): a dialog that
    // writes into the model checks it is unchanged since the dialog opened.
    std::uint64_t ModelEpoch = 0;
};
