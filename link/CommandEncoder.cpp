/*
 * Builds the bytes of one command datagram from the router model. EncodeCommand starts an Encoding
 * with the command token and code byte, picks the writer for the code in its switch, and finish
 * returns either the bytes or the first error. Writers append fields in a fixed order per command.
 * The list writers also store each list text into the model as they write it, so the model is
 * already changed when finish refuses. Encoding keeps only the first error; later appends still
 * run, but their bytes are discarded.
 */
#include "link/CommandEncoder.h"

#include "link/KeyCodec.h"
#include "link/ListCodecs.h"
#include "link/ModelUpdates.h"
#include "link/RuleRows.h"

#include <string_view>

namespace {

// A counted string carries its length in a single byte, so this is the longest it can announce.
constexpr std::size_t MaxCountedLength = 255;
constexpr std::uint8_t StatusKindInitial = '0';
// Chosen in the CmdQueryStatus case: the initial kind while the start-up check runs or LinkProblem
// is 1, the known kind otherwise.
constexpr std::uint8_t StatusKindKnown = '2';
// Stand-ins the router expects for an address or MAC that is not set.
constexpr AddressOctets UnsetAddress{1, 1, 1, 1};
// Its 17 characters pass macText's length check, so an unset MAC never fails encoding.
constexpr std::string_view UnsetMAC = "00:00:00:00:00:00";
// A parental rule without URL list.
constexpr std::string_view NoURLs = "none";
// WEP key block: slot width in hexadecimal digits and key kind.
constexpr std::uint8_t ShortKeySlot = 10;
// The slot width is sent as a byte in the WEP block, and each key is padded with zero bytes up to
// it.
constexpr std::uint8_t LongKeySlot = 26;
constexpr std::uint8_t KeyKindASCII = 1;
constexpr std::uint8_t KeyKindHex = 2;

char CharFlag(bool on) {
    return on ? CharOn : CharOff;
}

// Writes one datagram and stores list texts into the model. The first thing that does not fit is
// kept as the error; everything after it is skipped, and the result is refused.
class Encoding {
public:
    // The datagram always opens with the protocol token followed by the command code byte.
    explicit Encoding(CommandCode code) {
        bytes_.assign(protocol::CommandToken.begin(), protocol::CommandToken.end());
        bytes_.push_back(code);
    }

    bool ok() const { return !error_; }
    // Only the first failure is kept, so the error reported is the earliest field that did not
    // fit.
    void fail(CommandError error) {
        if (!error_)
            error_ = error;
    }

    // Skipped once an error is recorded, so a refused encoding stops storing texts into the model.
    template <std::size_t N> void store(FixedText<N>& field, std::string_view text) {
        if (ok() && !field.assignIfFits(text))
            fail(CommandError::TextDoesNotFit);
    }

    // byte and raw append even after a failure; finish then returns an empty datagram, so those
    // bytes never leave.
    void byte(std::uint8_t value) { bytes_.push_back(value); }

    void raw(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

    // Writes a length byte, then the text: "home" becomes 4 followed by its four characters. A
    // text of 256 or more records tooLong and writes nothing.
    void countedString(std::string_view text, CommandError tooLong = CommandError::TextDoesNotFit) {
        if (text.size() > MaxCountedLength)
            return fail(tooLong);
        byte(static_cast<std::uint8_t>(text.size()));
        raw(text);
    }

    // An empty text goes as the single character '0', not as a zero length byte; any other text
    // goes counted.
    void optionalString(std::string_view text) {
        if (text.empty())
            byte('0');
        else
            countedString(text);
    }

    // The number travels as counted decimal text: 3600 becomes the byte 4 followed by "3600".
    void countedNumber(std::int64_t value) { countedString(std::to_string(value)); }

    // The length itself is sent as a counted number ahead of the text: a 300-character list
    // becomes 3, "300", then the 300 characters.
    void sizedText(std::string_view text) {
        if (text.size() > ListTextMaxLength)
            return fail(CommandError::ListTooLong);
        countedNumber(static_cast<std::int64_t>(text.size()));
        raw(text);
    }

    // The octets are written in stored order, with no byte swapping.
    void addressInOrder(const AddressOctets& address) {
        bytes_.insert(bytes_.end(), address.begin(), address.end());
    }

    // An address whose first octet is 0 travels as 1.1.1.1.
    void addressOrUnset(const AddressOctets& address) {
        addressInOrder(address[0] == 0 ? UnsetAddress : address);
    }

    // An empty MAC is replaced by the unset text before the check; any other text must be exactly
    // MACTextLength characters.
    void macText(std::string_view mac) {
        if (mac.empty())
            mac = UnsetMAC;
        if (mac.size() != MACTextLength)
            return fail(CommandError::TextDoesNotFit);
        raw(mac);
    }

    // A fixed slot: the text, then zero bytes up to the slot's end.
    void slot(std::string_view text, std::size_t width) {
        // "abc" in a slot of width 10 becomes three characters followed by seven zero bytes; a
        // text longer than the slot fails.
        if (text.size() > width)
            return fail(CommandError::TextDoesNotFit);
        raw(text);
        bytes_.insert(bytes_.end(), width - text.size(), 0);
    }

    // A list built by the list codecs, which give none when it would not fit its field.
    std::optional<std::string> list(std::optional<std::string> built) {
        // built is returned as given, so the caller's if skips the writes when the list codec gave
        // none.
        if (!built)
            fail(CommandError::ListTooLong);
        return built;
    }

    // The size is checked on the finished bytes, and only when no earlier error was recorded.
    EncodeResult finish() {
        if (ok() && bytes_.size() > protocol::MaxDatagramSize)
            fail(CommandError::DatagramTooLarge);
        if (!ok())
            return {{}, error_};
        return {std::move(bytes_), std::nullopt};
    }

private:
    Datagram bytes_;
    std::optional<CommandError> error_;
};

// This order fixes the order of the four key slots in the WEP block.
std::array<FixedText<27>*, 4> WEPKeys(RouterSettingsImage& s) {
    return {&s.WEPKey1, &s.WEPKey2, &s.WEPKey3, &s.WEPKey4};
}

void WriteWEPBlock(RouterSettingsImage& s, Encoding& e) {
    const std::uint8_t method = s.WEPEncryptionMethod;
    // Beyond the highest known method, only the security byte written by the caller is sent.
    if (method > WEPHex26)
        return; // no method chosen: the block ends after the security byte
    const bool ascii = method == WEPAscii5 || method == WEPAscii13;
    // The short slot serves the 5-character ASCII and 10-digit hex methods; all other methods use
    // the long slot.
    const std::uint8_t width = method == WEPAscii5 || method == WEPHex10 ? ShortKeySlot : LongKeySlot;
    e.byte(width);
    e.byte(ascii ? KeyKindASCII : KeyKindHex);
    e.byte(s.WEPDefaultKey);
    for (const auto* key : WEPKeys(s))
        e.slot(ascii ? ASCIIKeyToHex(key->view()) : key->str(), width);
}

void WriteSetWireless(RouterSettingsImage& s, Encoding& e) {
    e.byte(s.Wireless);
    e.countedString(s.SSID.view());
    e.byte(s.ChannelNo);
    e.byte(s.d11g_mode);
    e.byte(s.WirelessSecurity);
    // WEP appends its key block and the two WPA kinds append the pre-shared key and rekey number.
    // Any other security value ends the datagram after its byte.
    if (s.WirelessSecurity == SecurityWEP) {
        WriteWEPBlock(s, e);
    } else if (s.WirelessSecurity == SecurityWPATKIP || s.WirelessSecurity == SecurityWPAAES) {
        e.countedString(s.WPA_PSK.view());
        e.countedNumber(s.WPA_Rekey);
    }
}

void WriteSetRemoteAccess(const RouterSettingsImage& s, Encoding& e) {
    e.byte(s.RemoteAccess);
    e.addressInOrder(s.RemoteIP);
    e.countedNumber(s.RemotePort);
    e.byte(s.RemotePing);
    e.byte(s.UPnP);
}

// A rule list: '0' with no rule in use, its kept text emptied as for the MAC list; otherwise '1'
// and the list, kept as sent.
template <typename Rules>
void WriteRuleList(const Rules& rules, ListText& kept, std::optional<std::string> (*build)(const Rules&),
                   Encoding& e) {
    // With no rule in use, the kept text is emptied even though no list is sent. When the codec
    // gives no list, the error is recorded and neither the flag nor the list is written.
    if (CountInUse(rules) == 0) {
        kept.clear();
        e.byte(CharOff);
    } else if (const auto list = e.list(build(rules))) {
        e.byte(CharOn);
        e.store(kept, *list);
        e.sizedText(*list);
    }
}

void WriteSetMACAccess(RouterModel& model, Encoding& e) {
    RouterSettingsImage& s = model.settings;
    if (CountInUse(model.macAccess) == 0) {
        // The text goes too, so a later Restore or profile does not bring the deleted rules back.
        s.MACList.clear();
        e.byte(CharOff);
        return;
    }
    // After the on byte come the control flag as a character and the grant or deny byte, then the
    // list.
    const MACAccessSettings mode = MACAccessSettingsOf(s);
    e.byte(CharOn);
    e.byte(CharFlag(mode.controlOn));
    e.byte(mode.grant ? MACRuleGrant : MACRuleDeny);
    if (const auto list = e.list(BuildMACList(model.macAccess))) {
        e.store(s.MACList, *list);
        e.sizedText(*list);
    }
}

void WriteSetPortForwarding(RouterModel& model, Encoding& e) {
    RouterSettingsImage& s = model.settings;
    WriteRuleList(model.portForwarding, s.PortForwarding, BuildPortForwardingList, e);
    // The DMZ byte and its address text follow the rule list, even when the list was off.
    e.byte(s.DMZ);
    e.countedString(s.DMZAddr.view());
}

void WriteSetParentalControl(RouterModel& model, Encoding& e) {
    RouterSettingsImage& s = model.settings;
    e.byte(s.ParentalControl);
    WriteRuleList(model.parental, s.ScheduleList, BuildScheduleList, e);
}

void WriteParentalURLs(RouterModel& model, Encoding& e) {
    // URLs go in row order, one counted string per slot, after a count byte.
    const auto slots = SlotsInRowOrder(model.parental);
    e.byte(static_cast<std::uint8_t>(slots.size()));
    auto& kept = model.settings.ScheduleURLs;
    // Every kept entry is emptied first, so positions beyond this send's rule count do not keep
    // URLs from an earlier send.
    kept.fill(ListText{});
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const ListText& url = model.parental[slots[i]].URL;
        // An empty URL is sent as "none" but kept empty. A list over 255 characters fails as
        // URLTooLong rather than TextDoesNotFit.
        e.countedString(url.empty() ? NoURLs : url.view(), CommandError::URLTooLong);
        kept[i] = url;
    }
}

void WriteSetReservedAddresses(RouterModel& model, Encoding& e) {
    // Both lists come from one build, so a failure of either refuses the command before anything
    // is stored.
    const auto lists = BuildReservedAddressLists(model.reserved);
    if (!lists)
        return e.fail(CommandError::ListTooLong);
    e.store(model.settings.dhcp_user_mac, lists->macs);
    e.store(model.settings.dhcp_user_ip, lists->ips);
    e.sizedText(lists->macs);
    e.sizedText(lists->ips);
}

void WriteSetBasicSettings(const RouterSettingsImage& s, Encoding& e) {
    e.byte(s.OperationMode);
    e.byte(s.ConnectionType);
    e.optionalString(s.Password.view());
    e.optionalString(s.PasswordHint.view());
    e.addressOrUnset(s.WanIP);
    e.addressOrUnset(s.WanNetmask);
    e.addressOrUnset(s.WanGateway);
    e.addressOrUnset(s.WanDNS1);
    e.macText(s.LanMAC.view());
    e.macText(s.WanMAC.view());
    e.addressOrUnset(s.LanIP);
    e.addressOrUnset(s.LanNetmask);
}

} // namespace

EncodeResult EncodeCommand(CommandCode code, RouterModel& model, const CommandContext& context) {
    Encoding e(code);
    RouterSettingsImage& s = model.settings;
    switch (code) {
    case CmdQueryStatus:
        // The initial kind is sent while the start-up check runs or LinkProblem is 1, and the
        // known kind otherwise.
        e.byte(context.initialCheckRunning || model.link.LinkProblem == 1 ? StatusKindInitial
                                                                          : StatusKindKnown);
        e.addressInOrder(ToAddressOctets(model.link.HostIP));
        break;
    // These codes carry no payload: their datagram is just the token and the code byte.
    case CmdQueryWireless:
    case CmdQueryRemoteAccess:
    case CmdQueryMACAccess:
    case CmdQueryPortForwarding:
    case CmdQueryParentalControl:
    case CmdQueryParentalURLs:
    case CmdQueryInternet:
    case CmdQueryClients:
    case CmdFirmwareUpload:
    case CmdFactoryReset:
    case CmdCommit:
        break;
    case CmdSetParentalURLs:
        WriteParentalURLs(model, e);
        break;
    case CmdSetPassword:
        // The password is always counted, so an empty one is sent as a zero length byte, while an
        // empty hint is sent as '0'.
        e.countedString(s.Password.view());
        e.optionalString(s.PasswordHint.view());
        break;
    case CmdFirmwareAnnounce:
        // The image size, filled into the model by the caller before encoding, is sent as counted
        // decimal text.
        e.countedNumber(model.link.FirmwareImageSize);
        break;
    case CmdSetBasicSettings:
        WriteSetBasicSettings(s, e);
        break;
    case CmdReleaseAdmin:
        e.addressInOrder(ToAddressOctets(model.link.HostIP));
        break;
    case CmdSetReservedAddresses:
        WriteSetReservedAddresses(model, e);
        break;
    case CmdSetWireless:
        WriteSetWireless(s, e);
        break;
    case CmdSetRemoteAccess:
        WriteSetRemoteAccess(s, e);
        break;
    case CmdSetMACAccess:
        WriteSetMACAccess(model, e);
        break;
    case CmdSetPortForwarding:
        WriteSetPortForwarding(model, e);
        break;
    case CmdSetParentalControl:
        WriteSetParentalControl(model, e);
        break;
    }
    return e.finish();
}
