/*
 * Writes the factory values into the model's settings: the wireless defaults, each of the three
 * rule tables emptied, and the related features off. Each table's slots are freed through
 * FreeAllSlots in the same block that clears its settings list.
 */
#include "admin/FactoryReset.h"

#include "link/RuleRows.h"
#include "link/SettingsModel.h"

namespace {

constexpr const char* kDefaultSSID = "wireless";
constexpr std::uint8_t kDefaultChannel = 6;

} // namespace

void ResetToFactoryDefaults(RouterModel& model) {
    auto& s = model.settings;
    // The defaults turn wireless on, with the "wireless" SSID on channel 6 in mixed b and g mode
    // and with no security or keys.
    s.Wireless = OnFlag;
    s.SSID = kDefaultSSID;
    s.ChannelNo = kDefaultChannel;
    s.d11g_mode = MixedBG;
    s.WirelessSecurity = SecurityDisabled;
    s.WEPEncryptionMethod = WEPMethodNone;
    for (auto* key : {&s.WEPKey1, &s.WEPKey2, &s.WEPKey3, &s.WEPKey4})
        key->clear();
    s.WEPDefaultKey = 0;
    s.WPA_PSK.clear();
    s.WPA_Rekey = 0;

    FreeAllSlots(model.parental);
    s.ScheduleList.clear();
    s.ParentalControl = CharOff;

    FreeAllSlots(model.macAccess);
    s.MACAccessControl = OffFlag;
    s.MACList.clear();

    FreeAllSlots(model.portForwarding);
    s.PortForwarding.clear();
    s.DMZ = CharOff;
    s.DMZAddr.clear();

    s.RemoteAccess = OffFlag;
    s.RemotePing = OnFlag; // pings from the WAN side are not answered
    s.UPnP = OffFlag;
    // Only the first element of RemoteIP is zeroed here.
    s.RemoteIP[0] = 0;
    s.RemotePort = 0;
}
