#pragma once

// What loading a profile does to the model, group by group. The file is parsed whole first
// (ParseProfile); only a profile that parsed is applied. A load then runs:
//   1. EmptyRuleTables on the model;
//   2. for each step of ProfileLoadSteps(), in order: ApplyProfileGroup for its group, then the
//      section shown (when it has one), then SettleLoadedGroup and its commands sent, stopping at
//      the first failed send; the port forwarding step also refreshes the port forwarding buttons
//      and the remote access step the remote host fields, as their click handlers do;
//   3. CmdCommit.

#include "admin/ProfileFile.h"
#include "link/Protocol.h"
#include "link/SessionState.h"
#include "link/SettingsModel.h"

#include <optional>
#include <vector>

enum class ProfileGroup {
    BasicSettings,
    AddressReservations,
    Wireless,
    ParentalControl,
    MACAccess,
    PortForwardingAndDMZ,
    RemoteAccess,
};

struct ProfileLoadStep {
    ProfileGroup group;
    std::optional<Section> section;    // shown after its update; none: nothing shown
    std::vector<CommandCode> commands; // sent in this order
};

// The seven groups in file order; the reservations are loaded but neither shown nor sent.
const std::vector<ProfileLoadStep>& ProfileLoadSteps();

// Every rule of the three rule tables freed and bound to no row, with nothing of it kept, so the
// loaded lists alone decide the rules.
void EmptyRuleTables(RouterModel& model);

// Stores one group of the profile into the model, its list texts parsed into their tables.
// "NotSet" empties a value, but for the SSID and the reservation lists, which stay as the model
// holds them, and the addresses, of which only the first octet becomes 0. A DMZ that the profile
// leaves unset is switched off.
void ApplyProfileGroup(const Profile& profile, ProfileGroup group, RouterModel& model);

// Runs a page group's update step on the values just loaded, as the page would with them shown:
// the model then holds what the group's commands send. The values come from the model, so they fit.
void SettleLoadedGroup(ProfileGroup group, RouterModel& model);
