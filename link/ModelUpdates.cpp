/*
 * Writes each page's settings group into the router settings image held by the model, and reads
 * each group back out of that image. Text fields go through assignIfFits. A text that is too long
 * leaves its field unchanged and makes the step return false, while the other fields are still
 * written. The readers turn an unknown stored code into a default, so updating with what they
 * return writes a known code.
 */
#include "link/ModelUpdates.h"

#include "link/RuleRows.h"

namespace {

std::uint8_t OnOff(bool on) {
    return on ? OnFlag : OffFlag;
}
char CharFlag(bool on) {
    return on ? CharOn : CharOff;
}

template <std::size_t N> bool Store(FixedText<N>& field, const std::string& text) {
    return field.assignIfFits(text);
}

// Disabled leaves the switch and falls to SecurityDisabled, as does any value outside the
// enumerators.
std::uint8_t SecurityByte(WirelessSecurity security) {
    switch (security) {
    case WirelessSecurity::WEP:
        return SecurityWEP;
    case WirelessSecurity::WPATKIP:
        return SecurityWPATKIP;
    case WirelessSecurity::WPAAES:
        return SecurityWPAAES;
    case WirelessSecurity::Disabled:
        break;
    }
    return SecurityDisabled;
}

} // namespace

bool UpdateModel(RouterModel& model, const WirelessSettings& v) {
    RouterSettingsImage& s = model.settings;
    s.Wireless = OnOff(v.radioOn);
    bool fits = Store(s.SSID, v.ssid);
    s.ChannelNo = v.channel;
    s.d11g_mode = v.mixedBG ? MixedBG : GOnly;
    s.WirelessSecurity = SecurityByte(v.security);
    if (v.security == WirelessSecurity::WEP) {
        s.WEPEncryptionMethod = v.wepMethod;
        // Store is called before `&& fits`, so every key is still tried after an earlier one
        // fails.
        fits = Store(s.WEPKey1, v.wepKeys[0]) && fits;
        fits = Store(s.WEPKey2, v.wepKeys[1]) && fits;
        fits = Store(s.WEPKey3, v.wepKeys[2]) && fits;
        fits = Store(s.WEPKey4, v.wepKeys[3]) && fits;
        s.WEPDefaultKey = v.defaultKey;
    } else if (v.security != WirelessSecurity::Disabled) {
        fits = Store(s.WPA_PSK, v.wpaKey) && fits;
        s.WPA_Rekey = v.wpaRekey;
    }
    return fits;
}

bool UpdateModel(RouterModel& model, const RemoteAccessSettings& v) {
    RouterSettingsImage& s = model.settings;
    s.RemoteAccess = OnOff(v.allowRemote);
    s.RemoteIP = v.remoteIP;
    s.RemotePort = v.remotePort;
    // Stored inverted: answering pings stores OffFlag in RemotePing.
    s.RemotePing = OnOff(!v.answerPing);
    s.UPnP = OnOff(v.upnp);
    return true;
}

bool UpdateModel(RouterModel& model, const MACAccessSettings& v) {
    RouterSettingsImage& s = model.settings;
    // With no rule in use the mode is written as off, whatever controlOn and grant say.
    if (CountInUse(model.macAccess) == 0)
        s.MACAccessControl = OffFlag;
    else if (v.grant)
        s.MACAccessControl = v.controlOn ? MACGrantOn : MACGrantKeptOff;
    else
        s.MACAccessControl = v.controlOn ? MACDenyOn : MACDenyKeptOff;
    return true;
}

bool UpdateModel(RouterModel& model, const DMZSettings& v) {
    RouterSettingsImage& s = model.settings;
    s.DMZ = CharFlag(v.on);
    // With the DMZ off the host is not stored, so DMZAddr keeps its old text and the step returns
    // true.
    return !v.on || Store(s.DMZAddr, v.host);
}

bool UpdateModel(RouterModel& model, const ParentalSettings& v) {
    model.settings.ParentalControl = CharFlag(v.on);
    return true;
}

WirelessSettings WirelessSettingsOf(const RouterSettingsImage& s) {
    WirelessSettings v;
    v.radioOn = s.Wireless == OnFlag;
    v.ssid = s.SSID.str();
    v.channel = s.ChannelNo;
    v.mixedBG = s.d11g_mode == MixedBG;
    switch (s.WirelessSecurity) {
    case SecurityWEP:
        v.security = WirelessSecurity::WEP;
        break;
    case SecurityWPATKIP:
        v.security = WirelessSecurity::WPATKIP;
        break;
    case SecurityWPAAES:
        v.security = WirelessSecurity::WPAAES;
        break;
    // Any unknown security code reads as Disabled.
    default:
        v.security = WirelessSecurity::Disabled;
        break;
    }
    v.wepMethod = s.WEPEncryptionMethod;
    v.wepKeys = {s.WEPKey1.str(), s.WEPKey2.str(), s.WEPKey3.str(), s.WEPKey4.str()};
    v.defaultKey = s.WEPDefaultKey;
    v.wpaKey = s.WPA_PSK.str();
    v.wpaRekey = s.WPA_Rekey;
    return v;
}

RemoteAccessSettings RemoteAccessSettingsOf(const RouterSettingsImage& s) {
    // Any RemotePing value other than OnFlag reads as answering pings.
    return {s.RemoteAccess == OnFlag, s.RemoteIP, s.RemotePort, s.RemotePing != OnFlag, s.UPnP == OnFlag};
}

MACAccessSettings MACAccessSettingsOf(const RouterSettingsImage& s) {
    const auto mode = s.MACAccessControl;
    // The two kept-off codes read as control off but keep grant or deny. Any other code reads as
    // off and deny.
    return {mode == MACGrantOn || mode == MACDenyOn, mode == MACGrantOn || mode == MACGrantKeptOff};
}

DMZSettings DMZSettingsOf(const RouterSettingsImage& s) {
    return {s.DMZ == CharOn, s.DMZAddr.str()};
}

ParentalSettings ParentalSettingsOf(const RouterSettingsImage& s) {
    return {s.ParentalControl == CharOn};
}
