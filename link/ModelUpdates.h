#pragma once

// The settings a page changes, in the router's terms, and the one step that writes each group into
// the model. A set command is then built from the model alone, so after a send the model holds
// exactly what was sent. Nothing is cut: a text that does not fit its field makes the step return
// false, with the model partly written; callers work on a copy they can discard.

#include "link/SettingsModel.h"

#include <array>
#include <cstdint>
#include <string>

enum class WirelessSecurity { Disabled, WEP, WPATKIP, WPAAES };

// CmdSetWireless. The WEP values are written only with WEP chosen, the WPA ones only with WPA.
struct WirelessSettings {
    bool radioOn = false;
    std::string ssid;
    std::uint8_t channel = 0; // 0: none
    bool mixedBG = false;     // otherwise 802.11g only
    WirelessSecurity security = WirelessSecurity::Disabled;
    std::uint8_t wepMethod = WEPMethodNone; // a WEPMethodKind
    std::array<std::string, 4> wepKeys;
    std::uint8_t defaultKey = 0; // 1 .. 4; 0: none
    std::string wpaKey;
    std::int32_t wpaRekey = 0;
};

// CmdSetRemoteAccess.
struct RemoteAccessSettings {
    bool allowRemote = false;
    AddressOctets remoteIP{};
    std::int32_t remotePort = 0;
    bool answerPing = false; // the router stores the opposite: whether it ignores WAN pings
    bool upnp = false;
};

// CmdSetMACAccess; the rules are the model's. With no rule in use the mode is off whatever these say.
struct MACAccessSettings {
    bool controlOn = false;
    bool grant = false; // the rules grant access; otherwise they deny it
};

// CmdSetPortForwarding; the rules are the model's. The host is kept only while the DMZ is on.
struct DMZSettings {
    bool on = false;
    std::string host; // last octet of the DMZ host, as decimal text
};

// CmdSetParentalControl; the rules are the model's.
struct ParentalSettings {
    bool on = false;
};

bool UpdateModel(RouterModel& model, const WirelessSettings& values);
bool UpdateModel(RouterModel& model, const RemoteAccessSettings& values);
bool UpdateModel(RouterModel& model, const MACAccessSettings& values);
bool UpdateModel(RouterModel& model, const DMZSettings& values);
bool UpdateModel(RouterModel& model, const ParentalSettings& values);

// The values the model holds, read back. Updating the model with them leaves it as the set commands
// send it (an unknown network mode becomes 802.11g only, for instance).
WirelessSettings WirelessSettingsOf(const RouterSettingsImage& s);
RemoteAccessSettings RemoteAccessSettingsOf(const RouterSettingsImage& s);
MACAccessSettings MACAccessSettingsOf(const RouterSettingsImage& s);
DMZSettings DMZSettingsOf(const RouterSettingsImage& s);
ParentalSettings ParentalSettingsOf(const RouterSettingsImage& s);
