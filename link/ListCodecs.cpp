/*
 * Parses the router's list texts into the model's fixed tables, and builds list texts back from
 * those tables. A parse goes through ListEntries, which cuts the text into entries. SplitFields
 * then cuts each entry into fields, and ReadLeadingNumber turns the numeric fields into saturated
 * integers. The rule parsers record in RowIndex the row a slot stands for, or keep or clear it.
 * The builders walk the records in SlotsInRowOrder and join one entry per record with JoinWithin,
 * which gives none rather than a text longer than ListTextMaxLength.
 */
#include "link/ListCodecs.h"

#include "link/RuleRows.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// Any one of these characters ends an entry, and a run of them counts as one break.
constexpr std::string_view EntryBreaks = " \t\r\n\v\f";
constexpr char AddressSeparator = '.';
// "-" between start and end of the daily window, ":" between hour and minute.
constexpr std::string_view WindowSeparators = "-:";
constexpr char PortForwardingStateOn = '1';
constexpr char PortForwardingStateOff = '0';

// When there is no zero byte, find returns npos and substr(0, npos) keeps the whole text.
std::string_view UntilZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// The fields of an entry, split at every one of `separators`; an empty field stays in its place.
std::vector<std::string_view> SplitFields(std::string_view entry, std::string_view separators) {
    // Every separator starts a new field, so "1:2:" gives "1", "2" and "" and an empty entry gives
    // one empty field. The field indexes therefore stay fixed even when a field is blank.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = entry.find_first_of(separators, start);
        if (end == std::string_view::npos) {
            fields.push_back(entry.substr(start));
            return fields;
        }
        fields.push_back(entry.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string_view> SplitFields(std::string_view entry, char separator) {
    // The returned fields view `entry`, not the separator, so the one-character view of the
    // parameter is needed only during the call.
    return SplitFields(entry, std::string_view(&separator, 1));
}

struct LeadingNumber {
    std::optional<std::int64_t> value; // none when the text does not start with a number
    std::string_view rest;             // what follows the digits
};

// Reads optional white space, one optional sign and decimal digits; the value saturates.
LeadingNumber ReadLeadingNumber(std::string_view text) {
    // The sum is clamped at Limit + 1 before the next digit, so value * 10 + 9 stays far inside
    // int64. "99999999999" reads as 2147483648, and with a minus sign as -2147483648, the int32
    // minimum.
    constexpr std::int64_t Limit = std::numeric_limits<std::int32_t>::max();
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const std::size_t digitsStart = at;
    std::int64_t value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), Limit + 1);
        ++at;
    }
    // Without digits the whole original text is returned as rest, including any blanks and sign
    // already stepped over.
    if (at == digitsStart)
        return {std::nullopt, text};
    return {negative ? -value : value, text.substr(at)};
}

// Clamps to the target type's range before the cast, so 300 into a uint8_t gives 255 and -5 gives
// 0, instead of wrapping.
template <typename Integer> Integer Saturated(std::int64_t value) {
    return static_cast<Integer>(std::clamp<std::int64_t>(value, std::numeric_limits<Integer>::min(),
                                                         std::numeric_limits<Integer>::max()));
}

// Stores a number into an integer field when the text reads as one; otherwise keeps the field.
template <typename Integer> void ReadNumberInto(std::string_view text, Integer& field) {
    // Only the leading number counts: "12abc" stores 12, while "abc" or "" leave the field as it
    // was.
    if (const auto number = ReadLeadingNumber(text).value)
        field = Saturated<Integer>(*number);
}

// The fields an entry does not have keep what the record held.
template <typename Field>
void AssignIfPresent(const std::vector<std::string_view>& fields, std::size_t index, Field& target) {
    if (index < fields.size())
        target = fields[index];
}

void AssignFirstCharIfPresent(const std::vector<std::string_view>& fields, std::size_t index, char& target) {
    if (index < fields.size() && !fields[index].empty())
        target = fields[index].front();
}

// "30PM": the minute, then the period written right after it.
void ReadMinuteAndPeriod(std::string_view text, std::uint8_t& minute, FixedText<3>& period) {
    // "30PM" sets minute 30 and period "PM". "30" alone sets the minute and keeps the old period.
    // Whatever follows the digits becomes the period, cut to the field's two characters.
    const LeadingNumber number = ReadLeadingNumber(text);
    if (!number.value)
        return;
    minute = Saturated<std::uint8_t>(*number.value);
    if (!number.rest.empty())
        period = number.rest;
}

void ReadWindowInto(std::string_view text, ParentalRule& rule) {
    // "9:05AM-5:30PM" splits at both '-' and ':' into "9", "05AM", "5" and "30PM", giving start
    // 9:05 AM and end 5:30 PM. Missing parts keep the rule's values.
    const auto parts = SplitFields(text, WindowSeparators);
    if (parts.size() > 0)
        ReadNumberInto(parts[0], rule.StartHour);
    if (parts.size() > 1)
        ReadMinuteAndPeriod(parts[1], rule.StartMinute, rule.StartPeriod);
    if (parts.size() > 2)
        ReadNumberInto(parts[2], rule.EndHour);
    if (parts.size() > 3)
        ReadMinuteAndPeriod(parts[3], rule.EndMinute, rule.EndPeriod);
}

std::string TimeText(std::uint8_t hour, std::uint8_t minute, const FixedText<3>& period) {
    // std::to_string promotes the uint8_t to an integer, so the hour is written as a number and
    // not as a character.
    std::string text = std::to_string(hour) + ':';
    // Only the minute is padded: hour 9, minute 5, "AM" gives "9:05AM".
    if (minute < 10)
        text += '0';
    return text + std::to_string(minute) + period.str();
}

// Joins entries with `separator`; none when the result would not fit a list field.
std::optional<std::string> JoinWithin(const std::vector<std::string>& entries, char separator) {
    // The length is checked after each entry is added, so the loop stops at the first overflow. No
    // entries at all give an empty text, not none.
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            text += separator;
        text += entries[i];
        if (text.size() > ListTextMaxLength)
            return std::nullopt;
    }
    return text;
}

template <typename Rule, typename EntryOf>
std::optional<std::string> BuildRuleList(const RuleTable<Rule>& rules, EntryOf entryOf) {
    // One entry per slot that SlotsInRowOrder yields, in that order, so a record's row decides its
    // place in the list.
    std::vector<std::string> entries;
    for (const std::size_t slot : SlotsInRowOrder(rules))
        entries.push_back(entryOf(rules[slot]));
    return JoinWithin(entries, ListEntrySeparator);
}

std::string Replaced(std::string_view text, char from, char to) {
    std::string result(text);
    std::replace(result.begin(), result.end(), from, to);
    return result;
}

} // namespace

// Splitting at every run of breaks (not stepping over exactly one blank) keeps a stray extra blank
// from shifting the later entries.
std::vector<std::string_view> ListEntries(std::string_view text, std::size_t limit) {
    // Everything after a zero byte is ignored, as the router would ignore it.
    text = UntilZero(text);
    std::vector<std::string_view> entries;
    std::size_t at = text.find_first_not_of(EntryBreaks);
    while (at != std::string_view::npos && entries.size() < limit) {
        // The find returns npos for the last entry, and std::min turns that into the end of the
        // text, so "  a  b" gives "a" and "b".
        const std::size_t end = std::min(text.find_first_of(EntryBreaks, at), text.size());
        entries.push_back(text.substr(at, end - at));
        at = text.find_first_not_of(EntryBreaks, end);
    }
    return entries;
}

std::size_t ListEntryCount(std::string_view text) {
    // Every entry takes at least one character, so a limit of text.size() never drops one.
    return ListEntries(text, text.size()).size();
}

void ReadAddressInto(std::string_view text, AddressNumbers& address) {
    // "192.168.1" fills the first three numbers and keeps the fourth. Parts past the fourth are
    // ignored.
    const auto octets = SplitFields(text, AddressSeparator);
    for (std::size_t i = 0; i < address.size() && i < octets.size(); ++i)
        ReadNumberInto(octets[i], address[i]);
}

AddressNumbers ReadDottedAddress(std::string_view text) {
    AddressNumbers address{};
    ReadAddressInto(text, address);
    return address;
}

std::string AddressText(const AddressNumbers& address) {
    return std::to_string(address[0]) + AddressSeparator + std::to_string(address[1]) + AddressSeparator +
           std::to_string(address[2]) + AddressSeparator + std::to_string(address[3]);
}

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    // The lambda takes unsigned char because std::toupper is undefined for negative char values
    // other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

void ParsePortForwardingRules(std::string_view text, PortForwardingRules& rules) {
    const auto entries = ListEntries(text);
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
        PortForwardingRule& rule = rules[slot];
        const auto fields = SplitFields(entries[slot], PortForwardingFieldSeparator);
        AssignIfPresent(fields, 0, rule.Description);
        if (fields.size() > 1) {
            // An empty optional compares unequal to both 0 and 1, so a state that is not a number
            // keeps State, like any other value.
            const auto state = ReadLeadingNumber(fields[1]).value;
            if (state == 0)
                rule.State = RuleOff;
            else if (state == 1)
                rule.State = RuleOn;
        }
        AssignIfPresent(fields, 2, rule.IncomingPorts);
        AssignIfPresent(fields, 3, rule.IP);
        AssignIfPresent(fields, 4, rule.OutgoingPorts);
        AssignIfPresent(fields, 5, rule.Protocol);
    }
    // Slots past the last entry are freed and bound to no row, so stale rules from an earlier
    // parse are not built again.
    for (std::size_t slot = entries.size(); slot < rules.size(); ++slot) {
        MarkFree(rules[slot]);
        rules[slot].RowIndex = NoRow;
    }
}

void ParseMACAccessRules(std::string_view text, MACAccessRules& rules) {
    const auto entries = ListEntries(text);
    for (std::size_t slot = 0; slot < rules.size(); ++slot) {
        MACAccessRule& rule = rules[slot];
        if (slot < entries.size()) {
            // Cut to 17 characters before upper-casing: "aa:bb:cc:dd:ee:ff" is stored as
            // "AA:BB:CC:DD:EE:FF".
            rule.MAC = UpperCase(entries[slot].substr(0, MACTextLength));
            rule.State = RuleOn;
            rule.RowIndex = static_cast<std::uint8_t>(slot);
        } else {
            MarkFree(rule);
            rule.RowIndex = NoRow;
        }
    }
}

void ParseParentalRules(std::string_view text, ParentalRules& rules) {
    const auto entries = ListEntries(text);
    // Rows are counted only over slots in use. With slots 0 and 2 holding addresses and slot 1
    // without one, the rows are 0, NoRow and 1.
    std::uint8_t row = 0;
    for (std::size_t slot = 0; slot < rules.size(); ++slot) {
        ParentalRule& rule = rules[slot];
        if (slot < entries.size()) {
            const auto fields = SplitFields(entries[slot], ScheduleFieldSeparator);
            AssignFirstCharIfPresent(fields, 0, rule.InternetAccess);
            if (fields.size() > 1)
                ReadAddressInto(fields[1], rule.IP);
            if (fields.size() > 2)
                ReadWindowInto(fields[2], rule);
            AssignFirstCharIfPresent(fields, 3, rule.WebAccess);
        } else {
            MarkFree(rule);
        }
        // An entry without an address is no rule in use; binding it to a row would leave that row
        // without a rule when the list is built again.
        rule.RowIndex = IsInUse(rule) ? row++ : NoRow;
    }
}

void ParseReservedAddressLists(std::string_view macs, std::string_view ips, ReservedAddressTable& table) {
    const auto macEntries = ListEntries(macs);
    const auto ipEntries = ListEntries(ips);
    // With three MACs and two addresses, entries 0 and 1 are in use and entry 2 gets its MAC but
    // stays unused. Entries past both lists keep their old texts.
    const std::size_t pairs = std::min(macEntries.size(), ipEntries.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i < macEntries.size())
            table[i].MAC = UpperCase(macEntries[i]);
        if (i < ipEntries.size())
            table[i].IP = ipEntries[i];
        table[i].InUse = i < pairs ? 1 : 0;
    }
}

int ParseClientTable(std::string_view text, ClientTable& clients) {
    const auto entries = ListEntries(text);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        ClientRecord& client = clients[i];
        if (i < entries.size()) {
            const auto fields = SplitFields(entries[i], ClientFieldSeparator);
            AssignIfPresent(fields, 0, client.HostName);
            if (fields.size() > 1)
                client.MAC = UpperCase(fields[1].substr(0, MACTextLength));
            if (fields.size() > 2)
                ReadAddressInto(fields[2], client.IP);
            if (fields.size() > 3)
                ReadNumberInto(fields[3], client.Media);
            client.Present = CharOn;
        } else {
            // Only the first number of the address is zeroed, and Present and Media are left as
            // they were.
            client.IP[0] = 0;
            client.MAC.clear();
            client.HostName.clear();
        }
    }
    // The count of entries read, at most TableSlotCount; ListEntryCount gives the full count of
    // the text.
    return static_cast<int>(entries.size());
}

std::optional<std::string> BuildPortForwardingList(const PortForwardingRules& rules) {
    return BuildRuleList(rules, [](const PortForwardingRule& rule) {
        // Any State other than RuleOn is written as '0'.
        const char state = rule.State == RuleOn ? PortForwardingStateOn : PortForwardingStateOff;
        const char separator = PortForwardingFieldSeparator;
        return rule.Description.str() + separator + state + separator + rule.IncomingPorts.str() + separator +
               rule.IP.str() + separator + rule.OutgoingPorts.str() + separator + rule.Protocol.str();
    });
}

std::optional<std::string> BuildMACList(const MACAccessRules& rules) {
    return BuildRuleList(rules, [](const MACAccessRule& rule) { return rule.MAC.str(); });
}

std::optional<std::string> BuildScheduleList(const ParentalRules& rules) {
    return BuildRuleList(rules, [](const ParentalRule& rule) {
        // Any InternetAccess value other than CharOn is written as CharOff; WebAccess below is
        // treated the same way.
        std::string entry(1, rule.InternetAccess == CharOn ? CharOn : CharOff);
        entry += ScheduleFieldSeparator;
        entry += AddressText(rule.IP);
        entry += ScheduleFieldSeparator;
        entry += TimeText(rule.StartHour, rule.StartMinute, rule.StartPeriod);
        // front() is '-', the separator between the start and end times of the window.
        entry += WindowSeparators.front();
        entry += TimeText(rule.EndHour, rule.EndMinute, rule.EndPeriod);
        entry += ScheduleFieldSeparator;
        entry += rule.WebAccess == CharOn ? CharOn : CharOff;
        return entry;
    });
}

std::optional<ReservedAddressLists> BuildReservedAddressLists(const ReservedAddressTable& table) {
    std::vector<std::string> macs;
    std::vector<std::string> ips;
    for (const ReservedAddress& entry : table) {
        // An empty MAC or address cannot be an entry of a list; sending it would pair every later
        // MAC with the wrong address.
        if (entry.InUse != 1 || entry.MAC.empty() || entry.IP.empty())
            continue;
        macs.push_back(entry.MAC.str());
        ips.push_back(entry.IP.str());
    }
    // Each list is joined on its own, and when either one is too long both are refused, so the
    // router never gets one list without its partner.
    auto macList = JoinWithin(macs, ListEntrySeparator);
    auto ipList = JoinWithin(ips, ListEntrySeparator);
    if (!macList || !ipList)
        return std::nullopt;
    return ReservedAddressLists{std::move(*macList), std::move(*ipList)};
}

std::optional<std::string> BuildURLList(const std::vector<std::string>& urls) {
    std::vector<std::string> present;
    // Empty addresses are dropped, so the list never has ";;" gaps.
    std::copy_if(urls.begin(), urls.end(), std::back_inserter(present),
                 [](const std::string& url) { return !url.empty(); });
    return JoinWithin(present, URLSeparator);
}

std::vector<std::string> URLListEntries(std::string_view list) {
    std::vector<std::string> urls;
    // Empty fields are dropped, so "a;;b;" gives "a" and "b", and "" gives no address.
    for (const std::string_view url : SplitFields(UntilZero(list), URLSeparator))
        if (!url.empty())
            urls.emplace_back(url);
    return urls;
}

std::string ToProfileListForm(std::string_view list) {
    // "a b" becomes "a,b". A comma already inside an entry comes back as a blank in
    // FromProfileListForm.
    return Replaced(list, ListEntrySeparator, ProfileListSeparator);
}

std::string FromProfileListForm(std::string_view value) {
    return Replaced(value, ProfileListSeparator, ListEntrySeparator);
}
