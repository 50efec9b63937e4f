#pragma once

// A profile keeps a copy of the router's configuration in a text file so that it can be sent
// back later. One "key: value" line per setting, in a fixed order; some lines follow only after a
// certain value of the line before them. Both the order and the keys are checked when reading:
// a line read in the wrong place would send wrong settings (a wrong password among them) and could
// lock the user out of the router.
//
// The file round-trips: an empty value is written "NotSet"; texts (password, hint, SSID, keys,
// URLs, the DMZ host) are read as the exact rest of the line after the key's ": ", so blanks inside
// or at their ends survive, and nothing after it reads as an empty text; every other value is one
// word without blank, lists holding a comma in place of each blank. Lines end in LF; when reading,
// one CR before the LF is dropped, a missing last LF is accepted and empty lines are skipped.
//
// Parsing checks the form of the file only; ProfileRefusal (ProfileChecks.h) checks its values as
// the pages and editors would.

#include "link/SettingsModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Raises each password byte when written and lowers it when read. 128 moves printable ASCII into
// the upper half, so a scrambled password never holds a blank, a line end, a comma, nor spells
// "NotSet".
constexpr std::uint8_t ProfilePasswordShift = 128;

// Names the save and open dialogs start from.
constexpr std::string_view ProfileFileSuffix = "pro";
constexpr std::string_view ProfileDefaultFileName = "Skylantern.pro";
constexpr std::string_view ProfileFolder = "Configuration Files";

// The settings a profile file carries, in the model's own encodings. Sub-values that the file
// writes only after a certain value (the WEP and WPA settings, the parental, MAC access, DMZ and
// remote access details) are meaningful only with that value.
struct Profile {
    // Basic settings.
    std::uint8_t OperationMode = AccessPointMode;
    std::uint8_t ConnectionType = ConnectionPPPoE;
    std::string Password; // in the clear
    std::string PasswordHint;
    std::optional<AddressOctets> WanIP; // none: "NotSet"
    std::optional<AddressOctets> WanNetmask;
    std::optional<AddressOctets> WanGateway;
    std::optional<AddressOctets> WanDNS1;
    std::string LanMAC;
    std::string WanMAC;
    std::optional<AddressOctets> LanIP;
    std::optional<AddressOctets> LanNetmask;
    // Address reservations: list texts with blanks between the entries; none: "NotSet", which keeps
    // what the model holds.
    std::optional<std::string> dhcp_user_mac;
    std::optional<std::string> dhcp_user_ip;
    // Wireless.
    std::uint8_t Wireless = OffFlag;
    std::string SSID; // empty: "NotSet", which keeps the SSID the model holds
    std::uint8_t ChannelNo = 0;
    std::string ChannelNoText; // the channel as the file writes it
    std::uint8_t d11g_mode = MixedBG;
    // SecurityDisabled .. SecurityWPAAES, or 0 for "Error" (a security the model did not know),
    // which loads as none.
    std::uint8_t WirelessSecurity = SecurityDisabled;
    std::uint8_t WEPEncryptionMethod = 0; // with SecurityWEP
    std::uint8_t WEPDefaultKey = 0;
    std::array<std::string, 4> WEPKeys;
    std::string WPA_PSK; // with SecurityWPATKIP and SecurityWPAAES
    std::int32_t WPA_Rekey = 0;
    // Parental control.
    char ParentalControl = CharOff;
    std::string ScheduleList;
    std::vector<std::string> URLs; // the URLList of each rule of ScheduleList, in its order
    // MAC access.
    std::uint8_t MACAccessControl = OffFlag; // OffFlag, MACGrantOn or MACDenyOn
    std::string MACList;
    // Port forwarding and DMZ.
    std::string PortForwarding;
    char DMZ = CharOff;
    std::string DMZAddr;
    // Remote access.
    std::uint8_t RemoteAccess = OffFlag;
    AddressOctets RemoteIP{};
    std::int32_t RemotePort = 0;
    std::uint8_t RemotePing = OnFlag;
    std::uint8_t UPnP = OffFlag;

    friend bool operator==(const Profile&, const Profile&) = default;
};

// The profile of what the model holds, as file bytes. None when a value could not be read back
// as it is (a line end or zero byte in a text, a text that spells "NotSet", a comma inside a list
// entry, a password that scrambles into such a text): such a file would load something else.
// MAC access kept while switched off (modes 11 and 12) is written as switched off, so loading never
// switches filtering on. The parental rules are those of the ScheduleList text, each with the URL
// list that went with it (ScheduleURLs), in the text's order: rules added or deleted in the page
// and not applied are in neither.
std::optional<std::string> WriteProfile(const RouterModel& model);

// The whole file read and checked; none when it is short, cut, holds a line out of place or an
// extra line, a word not known for its line, a number or address that does not read, or a value
// longer than its field.
std::optional<Profile> ParseProfile(std::string_view bytes);

// The file at `path` read whole and parsed; none when it cannot be read whole (no regular file,
// which is not waited on, or far larger than any profile) or does not parse.
std::optional<Profile> ReadProfileFile(const std::filesystem::path& path);

// Writes the model's profile to `path` (mode 0600, atomically). False when it was not written:
// a value could not be written to read back, or the file could not be written; an old file at
// `path` is then left as it was.
bool SaveProfileFile(const std::filesystem::path& path, const RouterModel& model);

// The entries of a ScheduleList text that are parental rules (they hold an address), in order:
// the rules of the URL lines that follow it. Entry k is the rule the parser puts into slot k.
std::vector<std::size_t> ParentalRuleEntriesOf(std::string_view scheduleList);
