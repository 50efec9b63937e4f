#include "link/ReplyDecoder.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// Width limits of the model fields the replies fill.
template <typename Field> constexpr std::size_t MaxOf = Field::MaxLength;
constexpr std::size_t MaxListLength = ListText::MaxLength;
constexpr std::size_t MaxWEPKeyLength = MaxOf<decltype(RouterSettingsImage::WEPKey1)>;

// Sequential reader over the fields of one datagram. The first read that does not fit marks the
// reader failed; later reads then return empty values, and the caller checks ok() once at the end.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return position_ >= bytes_.size(); }

    std::uint8_t byte() {
        if (!need(1))
            return 0;
        return bytes_[position_++];
    }

    // A byte of an optional tail: 0 when the datagram has ended before it.
    std::uint8_t tailByte() { return atEnd() ? 0 : byte(); }

    std::uint8_t peek(std::size_t ahead = 0) const {
        return position_ + ahead < bytes_.size() ? bytes_[position_ + ahead] : 0;
    }

    std::string raw(std::size_t length) {
        if (!need(length))
            return {};
        std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), length);
        position_ += length;
        return text;
    }

    // One length byte, then that many characters, cut at maxLength.
    std::string countedString(std::size_t maxLength) {
        const std::size_t length = byte();
        return cut(raw(length), maxLength);
    }

    // The single byte '0' stands for the empty text; anything else is a counted string.
    std::optional<std::string> optionalString(std::size_t maxLength) {
        if (ok_ && peek() == '0' && !atEnd()) {
            ++position_;
            return std::nullopt;
        }
        return countedString(maxLength);
    }

    // A counted string holding a decimal number, with an optional minus sign; the empty text
    // reads as 0 where `emptyIsZero`.
    std::int32_t countedNumber(bool emptyIsZero = false) {
        const std::size_t length = byte();
        const std::string text = raw(length);
        if (emptyIsZero && text.empty())
            return 0;
        std::int32_t value = 0;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (text.empty() || error != std::errc{} || end != last)
            fail();
        return ok_ ? value : 0;
    }

    // A counted number N, then N characters (bounded by the bytes left), cut at maxLength.
    std::string sizedText(std::size_t maxLength) {
        const std::int32_t length = countedNumber();
        if (length < 0)
            fail();
        return ok_ ? cut(raw(static_cast<std::size_t>(length)), maxLength) : std::string{};
    }

    static std::string cut(std::string text, std::size_t maxLength) {
        if (text.size() > maxLength)
            text.resize(maxLength);
        return text;
    }

    // Four octets, last octet first on the wire.
    AddressOctets addressReversed() {
        AddressOctets octets{};
        if (!need(4))
            return octets;
        for (int i = 3; i >= 0; --i)
            octets[static_cast<std::size_t>(i)] = bytes_[position_++];
        return octets;
    }

    // Six raw bytes as "xx:xx:xx:xx:xx:xx", lower case.
    std::string macBytes() {
        if (!need(6))
            return {};
        char text[18];
        const std::uint8_t* b = bytes_.data() + position_;
        std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
        position_ += 6;
        return text;
    }

    void fail() { ok_ = false; }

private:
    bool need(std::size_t count) {
        if (ok_ && bytes_.size() - position_ < count)
            fail();
        return ok_;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

NetworkAddress DottedToNetwork(const std::string& dotted) {
    in_addr address{};
    // An address that cannot be read names no host of ours, so this host is not the administrator.
    if (inet_pton(AF_INET, dotted.c_str(), &address) != 1)
        return INADDR_NONE;
    return address.s_addr;
}

StatusReplyFields ReadStatus(FieldReader& in) {
    StatusReplyFields f;
    f.WanIP = in.addressReversed();
    f.WanNetmask = in.addressReversed();
    f.LanIP = in.addressReversed();
    f.LanNetmask = in.addressReversed();
    f.WanGateway = in.addressReversed();
    if (in.byte() == 1)
        f.WanDNS1 = in.addressReversed();
    f.ConnectionType = in.byte();
    f.LanMAC = in.macBytes();
    f.WanMAC = in.macBytes();
    f.OperationMode = in.byte();
    f.Password = in.countedString(MaxOf<decltype(RouterSettingsImage::Password)>);
    f.PasswordHint = in.optionalString(MaxOf<decltype(RouterSettingsImage::PasswordHint)>);
    switch (in.byte()) {
    case '0':
        f.admin = StatusReplyFields::Admin::OtherHost;
        f.otherAdminIP = DottedToNetwork(in.countedString(255));
        break;
    case '1':
        f.admin = StatusReplyFields::Admin::ThisHost;
        break;
    default:
        f.admin = StatusReplyFields::Admin::Unchanged;
        break;
    }
    f.SSID = in.countedString(MaxOf<decltype(RouterSettingsImage::SSID)>);
    f.WirelessSecurity = in.byte();
    f.FirmwareVersion = in.countedString(MaxOf<decltype(RouterSettingsImage::FirmwareVersion)>);
    in.tailByte(); // not used, and some routers leave it out
    return f;
}

ClientsReplyFields ReadClients(FieldReader& in) {
    ClientsReplyFields f;
    if (in.byte() == '1')
        f.clientList = in.countedString(255);
    // The reservation lists follow only behind a client list, and may be left out.
    if (f.clientList && !f.clientList->empty()) {
        if (in.tailByte() == '1')
            f.reservedMACs = in.sizedText(MaxListLength);
        if (in.tailByte() == '1')
            f.reservedIPs = in.sizedText(MaxListLength);
    }
    return f;
}

WirelessReplyFields ReadWireless(FieldReader& in) {
    WirelessReplyFields f;
    f.Wireless = in.byte();
    f.SSID = in.countedString(MaxOf<decltype(RouterSettingsImage::SSID)>);
    f.ChannelNo = in.byte();
    f.d11g_mode = in.byte();
    f.WirelessSecurity = in.byte();
    f.WPA_PSK = in.countedString(MaxOf<decltype(RouterSettingsImage::WPA_PSK)>);
    f.rekey = in.countedNumber(/*emptyIsZero=*/true); // 0 keeps the stored interval
    f.keyLength = in.byte();
    if (f.keyLength == 0)
        return f;
    f.keyKind = in.byte();
    f.defaultKey = in.byte();
    for (std::string& key : f.keys)
        key = FieldReader::cut(in.raw(f.keyLength), MaxWEPKeyLength);
    return f;
}

RemoteAccessReplyFields ReadRemoteAccess(FieldReader& in) {
    RemoteAccessReplyFields f;
    f.RemoteAccess = in.byte();
    f.RemoteIP = in.addressReversed();
    f.RemotePort = in.countedNumber();
    f.RemotePing = in.byte();
    f.UPnP = in.byte();
    return f;
}

MACAccessReplyFields ReadMACAccess(FieldReader& in) {
    MACAccessReplyFields f;
    f.MACAccessControl = in.byte();
    const std::int32_t length = in.countedNumber();
    if (length < 0)
        in.fail();
    else if (length > 0)
        f.macList = FieldReader::cut(in.raw(static_cast<std::size_t>(length)), MaxListLength);
    return f;
}

PortForwardingReplyFields ReadPortForwarding(FieldReader& in) {
    PortForwardingReplyFields f;
    if (in.byte() == '1')
        f.list = in.sizedText(MaxListLength);
    f.dmz = in.byte() == '1';
    f.dmzHost = in.countedString(255);
    return f;
}

ParentalControlReplyFields ReadParentalControl(FieldReader& in) {
    ParentalControlReplyFields f;
    f.control = in.byte();
    if (in.byte() == '1')
        f.scheduleList = in.sizedText(MaxListLength);
    return f;
}

bool IsAsciiDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

ParentalURLsReplyFields ReadParentalURLs(FieldReader& in) {
    ParentalURLsReplyFields f;
    const std::size_t count = in.byte();
    if (count > TableSlotCount)
        in.fail();
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        // The byte 1 marks a rule without URLs, unless a digit follows: then it is the length
        // byte of a one-digit size.
        if (in.peek() == 1 && !IsAsciiDigit(in.peek(1))) {
            in.byte();
            f.urls.emplace_back(std::nullopt);
        } else {
            f.urls.emplace_back(in.sizedText(MaxListLength));
        }
    }
    return f;
}

CharReplyFields ReadChar(FieldReader& in) {
    return CharReplyFields{static_cast<char>(in.byte())};
}

std::optional<ReplyFields> ReadFields(std::uint8_t code, FieldReader& in) {
    switch (code) {
    case ReplyStatus:
        return ReadStatus(in);
    case ReplyClients:
        return ReadClients(in);
    case ReplyWireless:
        return ReadWireless(in);
    case ReplyRemoteAccess:
        return ReadRemoteAccess(in);
    case ReplyMACAccess:
        return ReadMACAccess(in);
    case ReplyPortForwarding:
        return ReadPortForwarding(in);
    case ReplyParentalControl:
        return ReadParentalControl(in);
    case ReplyParentalURLs:
        return ReadParentalURLs(in);
    case ReplyInternet:
    case ReplyFirmwareAnnounce:
    case ReplyFirmwareUpload:
        return ReadChar(in);
    case ReplyReservedAddresses:
        return EmptyReplyFields{};
    default:
        return std::nullopt; // 13, 14 and every other code are not applied
    }
}

} // namespace

bool StartsWithAckToken(std::span<const std::uint8_t> datagram) {
    return datagram.size() >= protocol::TokenSize &&
           std::equal(
               protocol::AckToken.begin(), protocol::AckToken.end(), datagram.begin(),
               [](char expected, std::uint8_t got) { return static_cast<std::uint8_t>(expected) == got; });
}

std::optional<DecodedReply> DecodeReply(std::span<const std::uint8_t> datagram) {
    if (datagram.size() <= protocol::CodeOffset || datagram.size() > protocol::MaxDatagramSize ||
        !StartsWithAckToken(datagram))
        return std::nullopt;
    const std::uint8_t code = datagram[protocol::CodeOffset];
    FieldReader in(datagram.subspan(protocol::PayloadOffset));
    auto fields = ReadFields(code, in);
    if (!fields || !in.ok())
        return std::nullopt;
    return DecodedReply{static_cast<ReplyCode>(code), std::move(*fields)};
}
