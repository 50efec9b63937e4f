#include "admin/ProfileFile.h"

#include "admin/FileLines.h"
#include "link/ListCodecs.h"
#include "link/RuleRows.h"
#include "platform/ReplaceFile.h"

#include <charconv>
#include <limits>
#include <span>

namespace {

// A profile holds 57 lines at most, 20 of them URL lists of at most 1023 characters and five more
// lists as long, under 32 KiB; anything much larger is no profile.
constexpr std::size_t ProfileMaxFileSize = 64 * 1024;

constexpr std::string_view NotSet = "NotSet";
constexpr std::string_view KeyValueSeparator = ": ";
constexpr char AddressSeparator = '.';

// Longest value of each text field.
using Image = RouterSettingsImage;
constexpr std::size_t PasswordMax = decltype(Image::Password)::MaxLength;
constexpr std::size_t HintMax = decltype(Image::PasswordHint)::MaxLength;
constexpr std::size_t MACMax = decltype(Image::LanMAC)::MaxLength;
constexpr std::size_t SSIDMax = decltype(Image::SSID)::MaxLength;
constexpr std::size_t WEPKeyMax = decltype(Image::WEPKey1)::MaxLength;
constexpr std::size_t WPAKeyMax = decltype(Image::WPA_PSK)::MaxLength;
constexpr std::size_t DMZAddrMax = decltype(Image::DMZAddr)::MaxLength;
constexpr std::size_t URLListMax = decltype(ParentalRule::URL)::MaxLength;

// A line whose value is one of a few words, each standing for a model value. Written: the first
// word listed for the value, else `otherWord` (which is listed too). Read: the value of the first
// entry with that word; a word not listed does not read, so a line cut short is found.
struct Word {
    std::string_view word;
    std::uint8_t value;
};
struct WordLine {
    std::string_view key;
    std::span<const Word> words;
    std::string_view otherWord;
};

constexpr Word OperationModeWords[] = {{"Gateway", GatewayMode}, {"AP", AccessPointMode}};
// A connection type not yet known (0 before the first status reply) is written "NotSet"; it reads
// back, as older files' unknown words did, as PPPoE.
constexpr Word ConnectionTypeWords[] = {{"DHCP", ConnectionDHCP},
                                        {"StaticIP", ConnectionStaticIP},
                                        {"PPPoE", ConnectionPPPoE},
                                        {NotSet, ConnectionPPPoE}};
constexpr Word OnOffWords[] = {{"Enabled", OnFlag}, {"Disabled", OffFlag}};
constexpr Word NetworkModeWords[] = {{"G_Only", GOnly}, {"Mixed", MixedBG}};
// "Error" stands for a security the model does not know (0 after clearing).
constexpr std::uint8_t UnknownSecurity = 0;
constexpr Word SecurityWords[] = {{"Disabled", SecurityDisabled},
                                  {"WEP", SecurityWEP},
                                  {"WPA_TKIP", SecurityWPATKIP},
                                  {"WPA_AES", SecurityWPAAES},
                                  {"Error", UnknownSecurity}};
constexpr Word ParentalWords[] = {{"Enabled", CharOn}, {"Disabled", CharOff}};
// A list kept while MAC access control is off is written as off: loading must not switch
// filtering on.
constexpr Word MACAccessWords[] = {{"Disabled", OffFlag},
                                   {"Allow", MACGrantOn},
                                   {"Deny", MACDenyOn},
                                   {"Disabled", MACGrantKeptOff},
                                   {"Disabled", MACDenyKeptOff}};
constexpr Word DMZWords[] = {{"Set", CharOn}, {NotSet, CharOff}};
// RemotePing's flag is set when pings from the Internet are ignored.
constexpr Word RemotePingWords[] = {{"Disabled", OnFlag}, {"Enabled", OffFlag}};

constexpr WordLine OperationModeLine{"OperationMode", OperationModeWords, "AP"};
constexpr WordLine ConnectionTypeLine{"ConnectionType", ConnectionTypeWords, NotSet};
constexpr WordLine WirelessLine{"Wireless", OnOffWords, "Disabled"};
constexpr WordLine NetworkModeLine{"d11g_mode", NetworkModeWords, "Mixed"};
constexpr WordLine SecurityLine{"WirelessSecurity", SecurityWords, "Error"};
constexpr WordLine ParentalLine{"ParentalControl", ParentalWords, "Disabled"};
// A value but those listed (0 after clearing) is written "Deny", which loads with the list on.
constexpr WordLine MACAccessLine{"MACAccessControl", MACAccessWords, "Deny"};
constexpr WordLine DMZLine{"DMZ", DMZWords, NotSet};
constexpr WordLine RemoteAccessLine{"RemoteAccess", OnOffWords, "Disabled"};
constexpr WordLine RemotePingLine{"RemotePing", RemotePingWords, "Enabled"};
constexpr WordLine UPnPLine{"UPnP", OnOffWords, "Disabled"};

// An address line; an empty address is written under `notSetKey`, which two lines spell
// differently from their filled form. Either spelling is read.
struct AddressLine {
    std::string_view key;
    std::string_view notSetKey;
};
constexpr AddressLine WanIPLine{"WanIP", "WanIP"};
constexpr AddressLine WanNetmaskLine{"WanNetmask", "WanNetMask"};
constexpr AddressLine WanGatewayLine{"WanGateway", "WanGateway"};
constexpr AddressLine WanDNS1Line{"WanDNS1", "WanDNS1"};
constexpr AddressLine LanIPLine{"LanIP", "LanIP"};
constexpr AddressLine LanNetmaskLine{"LanNetmask", "Lan_Netmask"};

constexpr std::string_view PasswordKey = "Password(Encrypted)";
constexpr std::string_view HintKey = "PasswordHint";
constexpr std::string_view LanMACKey = "LanMAC";
constexpr std::string_view WanMACKey = "WanMAC";
constexpr std::string_view ReservedMACsKey = "dhcp_user_mac";
constexpr std::string_view ReservedIPsKey = "dhcp_user_ip";
constexpr std::string_view SSIDKey = "SSID";
constexpr std::string_view ChannelKey = "ChannelNo";
constexpr std::string_view WEPMethodKey = "WEPEncryptionMethod";
constexpr std::string_view WEPDefaultKeyKey = "WEPDefaultKey";
constexpr std::array<std::string_view, 4> WEPKeyKeys = {"WEPKey1", "WEPKey2", "WEPKey3", "WEPKey4"};
constexpr std::string_view WPAKeyKey = "WPA_PSK";
constexpr std::string_view WPARekeyKey = "WPA_Rekey";
constexpr std::string_view ScheduleListKey = "ScheduleList";
constexpr std::string_view URLKey = "URL";
constexpr std::string_view MACListKey = "MACList";
constexpr std::string_view PortForwardingKey = "PortForwarding";
constexpr std::string_view DMZAddrKey = "DMZAddr";
constexpr std::string_view RemoteIPKey = "RemoteIP";
constexpr std::string_view RemotePortKey = "RemotePort";

bool IsWPA(std::uint8_t security) {
    return security == SecurityWPATKIP || security == SecurityWPAAES;
}

std::string Scrambled(std::string_view password, int shift) {
    std::string result(password);
    for (char& c : result)
        c = static_cast<char>(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) + shift));
    return result;
}

std::string_view WordFor(const WordLine& line, std::uint8_t value) {
    for (const Word& word : line.words) {
        if (word.value == value)
            return word.word;
    }
    return line.otherWord;
}

std::optional<std::uint8_t> ValueFor(const WordLine& line, std::string_view text) {
    for (const Word& word : line.words) {
        if (word.word == text)
            return word.value;
    }
    return std::nullopt;
}

// Builds the file line by line; any value that would not read back as it is spoils the result.
class Writer {
public:
    // Returns the value the line reads back as, which decides the sub-lines that follow.
    std::uint8_t Word(const WordLine& line, std::uint8_t value) {
        const std::string_view word = WordFor(line, value);
        Line(line.key, word);
        return *ValueFor(line, word);
    }

    void OneWord(std::string_view key, std::string_view value) {
        if (value.empty() || value.find(' ') != std::string_view::npos)
            failed_ = true;
        Line(key, value);
    }

    // A text taken back as the rest of its line; empty as "NotSet".
    void Text(std::string_view key, std::string_view value) {
        if (value == NotSet)
            failed_ = true;
        Line(key, value.empty() ? NotSet : value);
    }

    // An empty MAC text as "NotSet".
    void MAC(std::string_view key, std::string_view value) { OneWord(key, value.empty() ? NotSet : value); }

    // A list with a comma for every blank; a comma of its own would come back as a blank.
    void List(std::string_view key, std::string_view list) {
        if (list == NotSet || list.find(ProfileListSeparator) != std::string_view::npos)
            failed_ = true;
        OneWord(key, list.empty() ? std::string(NotSet) : ToProfileListForm(list));
    }

    void Address(std::string_view key, const AddressOctets& octets) { Line(key, DottedAddress(octets)); }

    // An address whose first octet is 0 is not set.
    void Address(const AddressLine& line, const AddressOctets& octets) {
        if (octets[0] == 0)
            Line(line.notSetKey, NotSet);
        else
            Address(line.key, octets);
    }

    void Decimal(std::string_view key, std::int64_t value) { Line(key, std::to_string(value)); }

    std::optional<std::string> Result() && {
        if (failed_)
            return std::nullopt;
        return std::move(out_);
    }

private:
    void Line(std::string_view key, std::string_view value) {
        if (!FitsOneLine(value))
            failed_ = true;
        out_.append(key).append(KeyValueSeparator).append(value) += FileLineEnd;
    }

    std::string out_;
    bool failed_ = false;
};

template <typename Integer> std::optional<Integer> WholeNumber(std::string_view text) {
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<AddressOctets> DottedQuad(std::string_view text) {
    AddressOctets octets{};
    for (std::size_t i = 0; i < octets.size(); ++i) {
        const std::size_t dot = i + 1 < octets.size() ? text.find(AddressSeparator) : text.size();
        if (dot == std::string_view::npos)
            return std::nullopt;
        const auto octet = WholeNumber<unsigned>(text.substr(0, dot));
        if (!octet || *octet > 255)
            return std::nullopt;
        octets[i] = static_cast<std::uint8_t>(*octet);
        text.remove_prefix(std::min(text.size(), dot + 1));
    }
    return octets;
}

// Reads the lines in order, each under its expected key. The first line that does not read marks
// the whole file unreadable; later reads then give empty values and the result is thrown away.
class Reader {
public:
    explicit Reader(std::string_view bytes) : lines_(SplitFileLines(bytes)) {}

    std::uint8_t Word(const WordLine& line) {
        const auto value = ValueFor(line, OneWord(line.key));
        if (!value)
            failed_ = true;
        return value.value_or(0);
    }

    // An empty text reads as empty, as "NotSet" does.
    std::string Text(std::string_view key, std::size_t maxLength) {
        return Bounded(Value(key, {}, EmptyValue::Allowed), maxLength);
    }

    std::string MAC(std::string_view key) { return Bounded(OneWord(key), MACMax); }

    std::string List(std::string_view key) {
        const std::string_view value = OneWord(key);
        if (value.size() > ListTextMaxLength)
            return Fail();
        return value == NotSet ? std::string() : FromProfileListForm(value);
    }

    // A list whose "NotSet" keeps what the model holds: none.
    std::optional<std::string> ListOrNotSet(std::string_view key) {
        std::string list = List(key);
        if (lastValue_ == NotSet)
            return std::nullopt;
        return list;
    }

    std::optional<AddressOctets> Address(const AddressLine& line) {
        const std::string_view value = OneWord(line.key, line.notSetKey);
        if (value == NotSet || failed_)
            return std::nullopt;
        return Quad(value);
    }

    AddressOctets Address(std::string_view key) { return Quad(OneWord(key)).value_or(AddressOctets{}); }

    // A one-byte field, written as a signed number (255 as -1).
    std::uint8_t Byte(std::string_view key) {
        return static_cast<std::uint8_t>(
            Decimal(key, std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::uint8_t>::max()));
    }

    std::int32_t Int32(std::string_view key) {
        return static_cast<std::int32_t>(
            Decimal(key, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

    // Every line read, and each where it belongs.
    bool Complete() const { return !failed_ && next_ == lines_.size(); }

    // The value of the line read last, as the file writes it.
    std::string_view LastValue() const { return lastValue_; }

private:
    std::string Fail() {
        failed_ = true;
        return {};
    }

    enum class EmptyValue { Refused, Allowed };

    // The rest of the next line after its key and ": "; that key must be `key` or `otherKey`.
    std::string_view Value(std::string_view key, std::string_view otherKey = {},
                           EmptyValue empty = EmptyValue::Refused) {
        lastValue_ = {};
        if (failed_ || next_ == lines_.size()) {
            failed_ = true;
            return {};
        }
        std::string_view line = lines_[next_++];
        const std::size_t separator = line.find(KeyValueSeparator);
        const std::string_view lineKey = line.substr(0, separator);
        const bool known = lineKey == key || (!otherKey.empty() && lineKey == otherKey);
        if (separator == std::string_view::npos || !known) {
            failed_ = true;
            return {};
        }
        line.remove_prefix(separator + KeyValueSeparator.size());
        if ((line.empty() && empty == EmptyValue::Refused) || !FitsOneLine(line)) {
            failed_ = true;
            return {};
        }
        lastValue_ = line;
        return line;
    }

    std::string_view OneWord(std::string_view key, std::string_view otherKey = {}) {
        const std::string_view value = Value(key, otherKey);
        if (value.find(' ') != std::string_view::npos) {
            failed_ = true;
            return {};
        }
        return value;
    }

    std::string Bounded(std::string_view value, std::size_t maxLength) {
        if (value == NotSet)
            return {};
        if (value.size() > maxLength)
            return Fail();
        return std::string(value);
    }

    std::optional<AddressOctets> Quad(std::string_view value) {
        auto octets = DottedQuad(value);
        if (!octets)
            failed_ = true;
        return octets;
    }

    std::int64_t Decimal(std::string_view key, std::int64_t min, std::int64_t max) {
        const auto number = WholeNumber<std::int64_t>(Value(key));
        if (!number || *number < min || *number > max) {
            failed_ = true;
            return 0;
        }
        return *number;
    }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    std::string_view lastValue_;
    bool failed_ = false;
};

} // namespace

std::vector<std::size_t> ParentalRuleEntriesOf(std::string_view scheduleList) {
    ParentalRules rules{};
    FreeAllSlots(rules);
    ParseParentalRules(scheduleList, rules);
    return SlotsInRowOrder(rules);
}

std::optional<std::string> WriteProfile(const RouterModel& model) {
    const RouterSettingsImage& s = model.settings;
    Writer out;
    out.Word(OperationModeLine, s.OperationMode);
    out.Word(ConnectionTypeLine, s.ConnectionType);
    out.Text(PasswordKey, Scrambled(s.Password.view(), ProfilePasswordShift));
    out.Text(HintKey, s.PasswordHint.view());
    out.Address(WanIPLine, s.WanIP);
    out.Address(WanNetmaskLine, s.WanNetmask);
    out.Address(WanGatewayLine, s.WanGateway);
    out.Address(WanDNS1Line, s.WanDNS1);
    out.MAC(LanMACKey, s.LanMAC.view());
    out.MAC(WanMACKey, s.WanMAC.view());
    out.Address(LanIPLine, s.LanIP);
    out.Address(LanNetmaskLine, s.LanNetmask);

    out.List(ReservedMACsKey, s.dhcp_user_mac.view());
    out.List(ReservedIPsKey, s.dhcp_user_ip.view());

    out.Word(WirelessLine, s.Wireless);
    out.Text(SSIDKey, s.SSID.view());
    out.Decimal(ChannelKey, static_cast<std::int8_t>(s.ChannelNo));
    out.Word(NetworkModeLine, s.d11g_mode);
    const std::uint8_t security = out.Word(SecurityLine, s.WirelessSecurity);
    if (security == SecurityWEP) {
        out.Decimal(WEPMethodKey, static_cast<std::int8_t>(s.WEPEncryptionMethod));
        out.Decimal(WEPDefaultKeyKey, static_cast<std::int8_t>(s.WEPDefaultKey));
        const std::array keys{s.WEPKey1.view(), s.WEPKey2.view(), s.WEPKey3.view(), s.WEPKey4.view()};
        for (std::size_t i = 0; i < keys.size(); ++i)
            out.Text(WEPKeyKeys[i], keys[i]);
    } else if (IsWPA(security)) {
        out.Text(WPAKeyKey, s.WPA_PSK.view());
        out.Decimal(WPARekeyKey, s.WPA_Rekey);
    }

    if (out.Word(ParentalLine, static_cast<std::uint8_t>(s.ParentalControl)) == CharOn) {
        // The rules and their URL lists from one source, the schedule list text and the lists
        // that went with its entries, so that each URL line belongs to the rule the reader gives
        // it: one line per rule the text yields, in the text's order.
        out.List(ScheduleListKey, s.ScheduleList.view());
        for (const std::size_t entry : ParentalRuleEntriesOf(s.ScheduleList.view()))
            out.Text(URLKey, s.ScheduleURLs[entry].view());
    }

    if (out.Word(MACAccessLine, s.MACAccessControl) != OffFlag)
        out.List(MACListKey, s.MACList.view());

    out.List(PortForwardingKey, s.PortForwarding.view());
    if (out.Word(DMZLine, static_cast<std::uint8_t>(s.DMZ)) == CharOn)
        out.Text(DMZAddrKey, s.DMZAddr.view());
    if (out.Word(RemoteAccessLine, s.RemoteAccess) == OnFlag) {
        out.Address(RemoteIPKey, s.RemoteIP);
        out.Decimal(RemotePortKey, s.RemotePort);
    }
    out.Word(RemotePingLine, s.RemotePing);
    out.Word(UPnPLine, s.UPnP);
    return std::move(out).Result();
}

std::optional<Profile> ParseProfile(std::string_view bytes) {
    Reader in(bytes);
    Profile p;
    p.OperationMode = in.Word(OperationModeLine);
    p.ConnectionType = in.Word(ConnectionTypeLine);
    p.Password = Scrambled(in.Text(PasswordKey, PasswordMax), -ProfilePasswordShift);
    p.PasswordHint = in.Text(HintKey, HintMax);
    p.WanIP = in.Address(WanIPLine);
    p.WanNetmask = in.Address(WanNetmaskLine);
    p.WanGateway = in.Address(WanGatewayLine);
    p.WanDNS1 = in.Address(WanDNS1Line);
    p.LanMAC = in.MAC(LanMACKey);
    p.WanMAC = in.MAC(WanMACKey);
    p.LanIP = in.Address(LanIPLine);
    p.LanNetmask = in.Address(LanNetmaskLine);

    p.dhcp_user_mac = in.ListOrNotSet(ReservedMACsKey);
    p.dhcp_user_ip = in.ListOrNotSet(ReservedIPsKey);

    p.Wireless = in.Word(WirelessLine);
    p.SSID = in.Text(SSIDKey, SSIDMax);
    p.ChannelNo = in.Byte(ChannelKey);
    p.ChannelNoText = in.LastValue();
    p.d11g_mode = in.Word(NetworkModeLine);
    p.WirelessSecurity = in.Word(SecurityLine);
    if (p.WirelessSecurity == SecurityWEP) {
        p.WEPEncryptionMethod = in.Byte(WEPMethodKey);
        p.WEPDefaultKey = in.Byte(WEPDefaultKeyKey);
        for (std::size_t i = 0; i < p.WEPKeys.size(); ++i)
            p.WEPKeys[i] = in.Text(WEPKeyKeys[i], WEPKeyMax);
    } else if (IsWPA(p.WirelessSecurity)) {
        p.WPA_PSK = in.Text(WPAKeyKey, WPAKeyMax);
        p.WPA_Rekey = in.Int32(WPARekeyKey);
    }

    p.ParentalControl = static_cast<char>(in.Word(ParentalLine));
    if (p.ParentalControl == CharOn) {
        p.ScheduleList = in.List(ScheduleListKey);
        p.URLs.resize(ParentalRuleEntriesOf(p.ScheduleList).size());
        for (std::string& url : p.URLs)
            url = in.Text(URLKey, URLListMax);
    }

    p.MACAccessControl = in.Word(MACAccessLine);
    if (p.MACAccessControl != OffFlag)
        p.MACList = in.List(MACListKey);

    p.PortForwarding = in.List(PortForwardingKey);
    p.DMZ = static_cast<char>(in.Word(DMZLine));
    if (p.DMZ == CharOn)
        p.DMZAddr = in.Text(DMZAddrKey, DMZAddrMax);
    p.RemoteAccess = in.Word(RemoteAccessLine);
    if (p.RemoteAccess == OnFlag) {
        p.RemoteIP = in.Address(RemoteIPKey);
        p.RemotePort = in.Int32(RemotePortKey);
    }
    p.RemotePing = in.Word(RemotePingLine);
    p.UPnP = in.Word(UPnPLine);
    if (!in.Complete())
        return std::nullopt;
    return p;
}

std::optional<Profile> ReadProfileFile(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path, ProfileMaxFileSize);
    return bytes ? ParseProfile(*bytes) : std::nullopt;
}

bool SaveProfileFile(const std::filesystem::path& path, const RouterModel& model) {
    const auto bytes = WriteProfile(model);
    return bytes && WriteFileAtomically(path, *bytes);
}
