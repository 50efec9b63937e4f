#pragma once

// Builds command datagrams. For the set commands that take page controls, the page hands its
// values over in a plain struct; they are copied into the model first and the payload is then
// built from the model, so that after a send the model holds exactly what was sent. Nothing is
// ever cut: a text, list or datagram that would not fit is refused, and the model is left to the
// caller to discard (the sender encodes into a scratch copy).

#include "link/Protocol.h"
#include "link/SettingsModel.h"

#include <array>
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
    NeedsPageValues,  // a set command that takes page values was asked for without them
};

struct EncodeResult {
    Datagram datagram;
    std::optional<CommandError> error;

    explicit operator bool() const { return !error; }
};

// Wireless Settings page (CmdSetWireless). Combo indexes are -1 without a selection.
struct WirelessPageValues {
    bool enableWirelessNetworking = false; // CBEnableWirelessNetworking
    std::string ssid;                      // EditSSID
    int channelIndex = -1;                 // CBChannelNo
    int networkModeIndex = -1;             // CBNetworkMode: 0 mixed 802.11b/g
    bool enableWirelessSecurity = false;   // CBEnableWirelessSecurity
    int encryptionPolicyIndex = -1;        // CBEncryptionPolicy: 0 WEP, other WPA
    int keyFormatIndex = -1;               // CBKeyFormat: 0 hexadecimal, 1 ASCII
    int keyLengthHexIndex = -1;            // CBKeyLengthHex: 0 ten digits
    int keyLengthASCIIIndex = -1;          // CBKeyLengthASCII: 0 five characters
    int encryptionMethodIndex = -1;        // hidden CBEncryptionMethod as it stands
    std::array<std::string, 4> keys;       // EditKey1 .. EditKey4
    int keyNoIndex = -1;                   // CBKeyNo
    int wpaEncryptionIndex = -1;           // CBWPAEncryption: 0 TKIP
    std::string wpaKey;                    // EditWPAKey
    std::int32_t wpaRekey = 0;             // number read from EditWPARekey
};

// What the page shows back after the copy: the WEP box and the hidden method combo.
struct WirelessPageUpdate {
    std::optional<bool> enableWEP;  // tick (true) or untick (false) CBEnableWEP; none: leave it
    int encryptionMethodIndex = -1; // new index of CBEncryptionMethod
};

// Remote Access page (CmdSetRemoteAccess); numbers as read from the edits.
struct RemoteAccessPageValues {
    bool allowRemote = false;               // CBAllowRemote
    std::array<std::int32_t, 4> remoteIP{}; // EditRemoteIP0 .. EditRemoteIP3
    std::int32_t remotePort = 0;            // EditRemoteAccessPort
    bool allowRemotePing = false;           // CBAllowRemotePing
    bool enableUPnP = false;                // CBEnableUPnP
};

// MAC access control page (CmdSetMACAccess); the rules are the model's.
struct MACAccessPageValues {
    bool enableMACControl = false; // CBEnableMACControl
    int ruleTypeIndex = -1;        // CBMACRuleType1: 0 grant, 1 deny
};

// Gaming page (CmdSetPortForwarding); the rules are the model's.
struct PortForwardingPageValues {
    bool dmzEnable = false; // CBDMZEnable
    std::string dmzAddr;    // EditDMZAddr
};

// Parental control page (CmdSetParentalControl); the rules are the model's.
struct ParentalPageValues {
    bool parentalControl = false; // CBParentalControl
};

struct CommandContext {
    bool initialCheckRunning = false; // the start-up check has not reached its end state
};

// Codes built from the model alone: every query, CmdSetParentalURLs, CmdSetPassword,
// CmdFirmwareAnnounce (FirmwareImageSize already measured), CmdFirmwareUpload, CmdFactoryReset,
// CmdSetBasicSettings, CmdCommit, CmdReleaseAdmin, CmdSetReservedAddresses (which rebuilds the
// reservation texts in the model). The page commands give NeedsPageValues here.
EncodeResult EncodeCommand(CommandCode code, RouterModel& model, const CommandContext& context);

// The page commands: copy the page into the model, then build the datagram.
EncodeResult EncodeSetWireless(const WirelessPageValues& page, RouterModel& model,
                               WirelessPageUpdate* update = nullptr);
EncodeResult EncodeSetRemoteAccess(const RemoteAccessPageValues& page, RouterModel& model);
EncodeResult EncodeSetMACAccess(const MACAccessPageValues& page, RouterModel& model);
EncodeResult EncodeSetPortForwarding(const PortForwardingPageValues& page, RouterModel& model);
EncodeResult EncodeSetParentalControl(const ParentalPageValues& page, RouterModel& model);
