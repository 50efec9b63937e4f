/*
 * Applies a parsed Profile to a RouterModel one group at a time. ApplyProfileGroup hands each
 * group to its own helper. Each helper copies the profile's values into model.settings, and the
 * list groups also re-parse the copied list text into their rule tables. EmptyRuleTables is
 * expected to run before the first group, so that these parses start from empty tables.
 * SettleLoadedGroup then passes a page group's settings back through UpdateModel. ProfileLoadSteps
 * holds the fixed order, sections and commands that a load walks through.
 */
#include "admin/ProfileLoad.h"

#include "link/ListCodecs.h"
#include "link/ModelUpdates.h"
#include "link/RuleRows.h"

namespace {

void StoreAddress(const std::optional<AddressOctets>& value, AddressOctets& field) {
    if (value)
        field = *value;
    else
        field[0] = 0;
}

// The table is reset to a default value first, and FreeAllSlots then runs on that fresh table.
template <typename Rule> void EmptyTable(RuleTable<Rule>& table) {
    table = {};
    FreeAllSlots(table);
}

void ApplyBasicSettings(const Profile& p, RouterSettingsImage& s) {
    s.OperationMode = p.OperationMode;
    s.ConnectionType = p.ConnectionType;
    s.Password = p.Password;
    s.PasswordHint = p.PasswordHint;
    StoreAddress(p.WanIP, s.WanIP);
    StoreAddress(p.WanNetmask, s.WanNetmask);
    StoreAddress(p.WanGateway, s.WanGateway);
    StoreAddress(p.WanDNS1, s.WanDNS1);
    s.LanMAC = p.LanMAC;
    s.WanMAC = p.WanMAC;
    StoreAddress(p.LanIP, s.LanIP);
    StoreAddress(p.LanNetmask, s.LanNetmask);
}

// "NotSet" keeps a list as the model holds it; with both kept, the reservations stay exactly as
// they are, so the next reservation command sends what the router has.
void ApplyAddressReservations(const Profile& p, RouterModel& model) {
    RouterSettingsImage& s = model.settings;
    // With both lists "NotSet", model.reserved is not re-parsed at all and stays exactly as held.
    if (!p.dhcp_user_mac && !p.dhcp_user_ip)
        return;
    // With only one list given, the other list text is the one the model already held, and both
    // are parsed together.
    if (p.dhcp_user_mac)
        s.dhcp_user_mac = *p.dhcp_user_mac;
    if (p.dhcp_user_ip)
        s.dhcp_user_ip = *p.dhcp_user_ip;
    ParseReservedAddressLists(s.dhcp_user_mac.view(), s.dhcp_user_ip.view(), model.reserved);
}

void ApplyWireless(const Profile& p, RouterSettingsImage& s) {
    s.Wireless = p.Wireless;
    // An empty SSID stands for "NotSet" and keeps the model's SSID.
    if (!p.SSID.empty())
        s.SSID = p.SSID;
    s.ChannelNo = p.ChannelNo;
    s.d11g_mode = p.d11g_mode;
    // Any value outside SecurityDisabled..SecurityWPAAES, such as the 0 written for "Error", is
    // stored as SecurityDisabled.
    const bool known = p.WirelessSecurity >= SecurityDisabled && p.WirelessSecurity <= SecurityWPAAES;
    s.WirelessSecurity = known ? p.WirelessSecurity : std::uint8_t{SecurityDisabled};
    // The sub-values are copied only for the matching security. For any other security the model
    // keeps its old WEP and WPA values.
    if (p.WirelessSecurity == SecurityWEP) {
        s.WEPEncryptionMethod = p.WEPEncryptionMethod;
        s.WEPDefaultKey = p.WEPDefaultKey;
        s.WEPKey1 = p.WEPKeys[0];
        s.WEPKey2 = p.WEPKeys[1];
        s.WEPKey3 = p.WEPKeys[2];
        s.WEPKey4 = p.WEPKeys[3];
    } else if (p.WirelessSecurity == SecurityWPATKIP || p.WirelessSecurity == SecurityWPAAES) {
        s.WPA_PSK = p.WPA_PSK;
        s.WPA_Rekey = p.WPA_Rekey;
    }
}

void ApplyParentalControl(const Profile& p, RouterModel& model) {
    RouterSettingsImage& s = model.settings;
    s.ParentalControl = p.ParentalControl;
    // With parental control off, the old ScheduleList text stays, but the parental table stays as
    // EmptyRuleTables left it.
    if (p.ParentalControl != CharOn)
        return;
    s.ScheduleList = p.ScheduleList;
    ParseParentalRules(s.ScheduleList.view(), model.parental);
    // Each URL list goes to its rule and is kept for that rule's entry of the schedule list.
    s.ScheduleURLs.fill(ListText{});
    for (std::size_t row = 0; row < p.URLs.size(); ++row) {
        // Row k of the parsed table takes URLs[k]. A row with no slot drops its URL.
        if (const auto slot = SlotOfRow(model.parental, static_cast<int>(row))) {
            model.parental[*slot].URL = p.URLs[row];
            s.ScheduleURLs[*slot] = p.URLs[row];
        }
    }
}

void ApplyMACAccess(const Profile& p, RouterModel& model) {
    RouterSettingsImage& s = model.settings;
    s.MACAccessControl = p.MACAccessControl;
    // With MAC access off, the model's old MACList text stays and its table is not parsed.
    if (p.MACAccessControl == OffFlag)
        return;
    s.MACList = p.MACList;
    ParseMACAccessRules(s.MACList.view(), model.macAccess);
}

void ApplyPortForwardingAndDMZ(const Profile& p, RouterModel& model) {
    RouterSettingsImage& s = model.settings;
    s.PortForwarding = p.PortForwarding;
    // The port forwarding rules are parsed whatever the DMZ setting is.
    ParsePortForwardingRules(s.PortForwarding.view(), model.portForwarding);
    s.DMZ = p.DMZ;
    if (p.DMZ == CharOn)
        s.DMZAddr = p.DMZAddr;
}

void ApplyRemoteAccess(const Profile& p, RouterSettingsImage& s) {
    s.RemoteAccess = p.RemoteAccess;
    // The host and port are copied only with remote access on. Ping and UPnP are always copied.
    if (p.RemoteAccess == OnFlag) {
        s.RemoteIP = p.RemoteIP;
        s.RemotePort = p.RemotePort;
    }
    s.RemotePing = p.RemotePing;
    s.UPnP = p.UPnP;
}

} // namespace

// Builds the group's settings from the loaded values and feeds them through UpdateModel, as the
// page's own update would.
void SettleLoadedGroup(ProfileGroup group, RouterModel& model) {
    const RouterSettingsImage& s = model.settings;
    switch (group) {
    case ProfileGroup::Wireless:
        UpdateModel(model, WirelessSettingsOf(s));
        break;
    case ProfileGroup::ParentalControl:
        UpdateModel(model, ParentalSettingsOf(s));
        break;
    case ProfileGroup::MACAccess:
        UpdateModel(model, MACAccessSettingsOf(s));
        break;
    case ProfileGroup::PortForwardingAndDMZ:
        UpdateModel(model, DMZSettingsOf(s));
        break;
    case ProfileGroup::RemoteAccess:
        UpdateModel(model, RemoteAccessSettingsOf(s));
        break;
    case ProfileGroup::BasicSettings:
    case ProfileGroup::AddressReservations:
        break; // no page step: their commands send the model as loaded
    }
}

const std::vector<ProfileLoadStep>& ProfileLoadSteps() {
    // Built once, on the first call. The order matches the file. The reservations have no section
    // and no commands, and parental control sends its rules before its URL lists.
    static const std::vector<ProfileLoadStep> steps = {
        {ProfileGroup::BasicSettings, Section::RouterStatus, {CmdSetBasicSettings}},
        {ProfileGroup::AddressReservations, std::nullopt, {}},
        {ProfileGroup::Wireless, Section::Wireless, {CmdSetWireless}},
        {ProfileGroup::ParentalControl,
         Section::ParentalControl,
         {CmdSetParentalControl, CmdSetParentalURLs}},
        {ProfileGroup::MACAccess, Section::MACAccess, {CmdSetMACAccess}},
        {ProfileGroup::PortForwardingAndDMZ, Section::PortForwarding, {CmdSetPortForwarding}},
        {ProfileGroup::RemoteAccess, Section::RemoteAccess, {CmdSetRemoteAccess}},
    };
    return steps;
}

void EmptyRuleTables(RouterModel& model) {
    EmptyTable(model.parental);
    EmptyTable(model.macAccess);
    EmptyTable(model.portForwarding);
}

void ApplyProfileGroup(const Profile& profile, ProfileGroup group, RouterModel& model) {
    switch (group) {
    case ProfileGroup::BasicSettings:
        return ApplyBasicSettings(profile, model.settings);
    case ProfileGroup::AddressReservations:
        return ApplyAddressReservations(profile, model);
    case ProfileGroup::Wireless:
        return ApplyWireless(profile, model.settings);
    case ProfileGroup::ParentalControl:
        return ApplyParentalControl(profile, model);
    case ProfileGroup::MACAccess:
        return ApplyMACAccess(profile, model);
    case ProfileGroup::PortForwardingAndDMZ:
        return ApplyPortForwardingAndDMZ(profile, model);
    case ProfileGroup::RemoteAccess:
        return ApplyRemoteAccess(profile, model.settings);
    }
}
