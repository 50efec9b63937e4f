#pragma once

// The router exchanges its tables as list texts: entries separated by one blank, fields inside an
// entry by a separator of their own. These parse a list text into its table and build it back.
//
// Parsers: an entry is a run of characters without blank, tab or line break (a zero byte ends the
// text); at most TableSlotCount entries are read, later ones are dropped. Fields are split at
// their separator; a field the entry does not have keeps what the slot held. Every text written
// into a record is cut to its field's width.
//
// Builders: the records in use in row order, each entry followed by one blank, the last blank
// dropped. None when the text would not fit a list field (ListTextMaxLength characters).

#include "link/SettingsModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t ListTextMaxLength = ListTextWidth - 1;
constexpr char ListEntrySeparator = ' ';
constexpr char PortForwardingFieldSeparator = ':';
constexpr char ScheduleFieldSeparator = '|';
constexpr char ClientFieldSeparator = ',';
constexpr char URLSeparator = ';';
constexpr std::size_t MaxURLsPerRule = 5;
constexpr std::size_t MACTextLength = 17;
// A profile holds a list with a comma in place of every blank.
constexpr char ProfileListSeparator = ',';
// The router's ScheduleList when it has no parental rule starts with these characters.
constexpr std::string_view NoParentalRulesMark = "0 0 0 0 0 0 0 0 0 0";

// The entries of a list text: runs of characters between blanks, tabs and line breaks, up to a
// zero byte; at most `limit` are read, one table's worth unless said otherwise.
std::vector<std::string_view> ListEntries(std::string_view text, std::size_t limit = TableSlotCount);
// The number of entries of a list text, also past the TableSlotCount that the parsers read.
std::size_t ListEntryCount(std::string_view text);

// PortForwardingList: Description:state:IncomingPorts:IP:OutgoingPorts:Protocol. Fills slots
// 0..n-1 (state 0 -> RuleOff, 1 -> RuleOn, any other value keeps State) without touching their
// RowIndex; frees every later slot.
void ParsePortForwardingRules(std::string_view text, PortForwardingRules& rules);
// MACList: one MAC per entry, stored upper case, cut to 17 characters; slot k in use at row k;
// every later slot free. HostName and RuleType are kept.
void ParseMACAccessRules(std::string_view text, MACAccessRules& rules);
// ScheduleList: InternetAccess|a.b.c.d|h:mmPP-h:mmPP|WebAccess. Slot k is bound to the next row
// when it holds an address (first number not 0), else to no row; every later slot free.
// HostName and URL are kept.
void ParseParentalRules(std::string_view text, ParentalRules& rules);
// ReservedMACList and ReservedIPList: entry k of each goes to entry k of the table; entries are
// in use only up to the shorter of the two lists, so two empty lists leave none in use.
void ParseReservedAddressLists(std::string_view macs, std::string_view ips, ReservedAddressTable& table);
// ClientList: HostName,MAC,a.b.c.d,Media. Fills records 0..n-1 (Present '1'), empties the name,
// MAC and address of every later record; returns n.
int ParseClientTable(std::string_view text, ClientTable& clients);

std::optional<std::string> BuildPortForwardingList(const PortForwardingRules& rules);
std::optional<std::string> BuildMACList(const MACAccessRules& rules);
std::optional<std::string> BuildScheduleList(const ParentalRules& rules);

struct ReservedAddressLists {
    std::string macs; // ReservedMACList
    std::string ips;  // ReservedIPList
};
// Both lists from the entries in use, in table order; entry i of one belongs to entry i of the
// other.
std::optional<ReservedAddressLists> BuildReservedAddressLists(const ReservedAddressTable& table);

// URLList: the non-empty addresses joined by ';'.
std::optional<std::string> BuildURLList(const std::vector<std::string>& urls);
// The addresses of a URLList, in order; none for the empty text.
std::vector<std::string> URLListEntries(std::string_view list);

// A list as a profile holds it (every blank a comma) and back (every comma a blank).
std::string ToProfileListForm(std::string_view list);
std::string FromProfileListForm(std::string_view value);

// A dotted address text read into its numbers (each as the list parsers read a number); a part that
// is missing or does not read as a number keeps what address held.
void ReadAddressInto(std::string_view text, AddressNumbers& address);
// The same, starting from 0.0.0.0.
AddressNumbers ReadDottedAddress(std::string_view text);
// The four numbers in decimal joined by ".".
std::string AddressText(const AddressNumbers& address);

// MAC texts are kept in upper case (ASCII letters only).
std::string UpperCase(std::string_view text);
