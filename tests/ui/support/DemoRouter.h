#pragma once

// The test router's demo state (tests/e2e/router/state-demo.json over the router's defaults, with
// this computer listed first as scripts/demo lists it) as the program holds it once every section
// has arrived: what a user of the demo sees in the windows.

#include "link/ListCodecs.h"
#include "link/SettingsModel.h"

#include <arpa/inet.h>

inline void FillDemoRouter(RouterModel& model) {
    auto& s = model.settings;
    s.WanIP = {203, 0, 113, 45};
    s.WanNetmask = {255, 255, 255, 0};
    s.LanIP = {192, 0, 2, 1};
    s.LanNetmask = {255, 255, 255, 0};
    s.WanGateway = {203, 0, 113, 1};
    s.WanDNS1 = {203, 0, 113, 53};
    s.ConnectionType = ConnectionDHCP;
    s.LanMAC = "00:90:4C:60:00:01";
    s.WanMAC = "00:90:4c:60:00:02";
    s.OperationMode = GatewayMode;
    s.Password = "admin";
    s.PasswordHint = "the usual one";
    s.FirmwareVersion = "2.0.0.5 (05/27/2003)";
    s.Wireless = OnFlag;
    s.SSID = "Skylantern Demo";
    s.ChannelNo = 6;
    s.d11g_mode = MixedBG;
    s.WirelessSecurity = SecurityWPAAES;
    s.WPA_PSK = "lantern-demo-passphrase";
    s.WPA_Rekey = 3600;
    s.WEPEncryptionMethod = WEPMethodNone;
    s.WEPDefaultKey = 1;
    s.RemoteAccess = OffFlag;
    s.RemoteIP = {0, 0, 0, 0};
    s.RemotePort = 8080;
    s.RemotePing = OnFlag;
    s.UPnP = OnFlag;
    s.DMZ = CharOff;
    s.DMZAddr = "";

    s.MACAccessControl = MACGrantOn;
    s.MACList = "00:16:3E:1A:00:01 00:16:3E:1A:00:02";
    ParseMACAccessRules(s.MACList.view(), model.macAccess);
    s.PortForwarding = "Web:1:80-80:192.0.2.20:80-80:TCP Game:0:27015-27030:192.0.2.21:27015-27030:Both";
    ParsePortForwardingRules(s.PortForwarding.view(), model.portForwarding);
    s.ParentalControl = CharOn;
    s.ScheduleList = "1|192.0.2.22|8:00AM-5:30PM|0 0|192.0.2.21|9:00PM-6:00AM|1";
    ParseParentalRules(s.ScheduleList.view(), model.parental);
    s.ScheduleURLs[1] = "games.example;video.example";
    model.parental[1].URL = s.ScheduleURLs[1];

    model.link.ClientCount = ParseClientTable("this-pc,02:00:00:00:00:0A,192.0.2.100,1 "
                                              "office-pc,00:16:3E:1A:00:01,192.0.2.20,1 "
                                              "game-box,00:16:3E:1A:00:02,192.0.2.21,1 "
                                              "kids-tablet,00:16:3E:1A:00:03,192.0.2.22,2",
                                              model.clients);
    s.dhcp_user_mac = "00:16:3E:1A:00:01 00:16:3E:1A:00:02 00:16:3E:1A:00:03";
    s.dhcp_user_ip = "192.0.2.20 192.0.2.21 192.0.2.22";
    ParseReservedAddressLists(s.dhcp_user_mac.view(), s.dhcp_user_ip.view(), model.reserved);

    // This computer holds the administrator role, and the router and the Internet answer.
    in_addr self{};
    inet_pton(AF_INET, "192.0.2.100", &self);
    model.link.HostIP = self.s_addr;
    s.AdminIP = model.link.HostIP;
    model.link.RouterReachable = 1;
    model.link.InternetUp = 1;
}
