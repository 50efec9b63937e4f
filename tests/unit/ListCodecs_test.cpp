/*
 * Exercises the list-text codecs. Parsers read blank-separated entries into fixed tables of 20
 * slots: they free slots beyond the last entry, keep the fields an entry does not carry, and bind
 * rows. Builders write tables back in row order and return nullopt rather than cut a text that is
 * too long. Round trips with the largest values check that build and parse agree. Most tests start
 * from a stale table, so fields the parser wrongly leaves alone or overwrites show up.
 */
#include "link/ListCodecs.h"
#include "link/RuleRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::ElementsAre;

// Joins count copies with single blanks between them; a count of 0 gives an empty text.
std::string Repeated(const std::string& entry, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + entry;
    return text;
}

// A table whose every slot holds something, so that what a parser leaves alone shows.
template <typename Table> Table Stale(void (*fill)(typename Table::value_type&, std::size_t)) {
    // The table is value-initialized first, then fill stamps every slot with data tied to its
    // index.
    Table table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        fill(table[i], i);
    return table;
}

void FillPortForwarding(PortForwardingRule& rule, std::size_t slot) {
    // Each stale slot is RuleOn with row slot + 100, so a row the parser kept (100 for slot 0) can
    // be told from one it assigned.
    rule = {"old", "10.0.0.1", "UDP", "1-1", "2-2", RuleOn, static_cast<std::uint8_t>(slot + 100)};
}

PortForwardingRule PortRule(const char* description, char state, const char* in, const char* ip,
                            const char* out, const char* protocol, std::uint8_t row) {
    // The arguments follow the field order of a list entry, and the braces reorder them to the
    // rule's member order: description, IP, protocol, incoming ports, outgoing ports, state, row.
    return {description, ip, protocol, in, out, state, row};
}

// ---- PortForwardingList ----

TEST(ParsePortForwardingRules, EmptyTextFreesEverySlot) {
    auto rules = Stale<PortForwardingRules>(FillPortForwarding);
    // An empty text has no entries, so every stale slot must come out free with no row.
    ParsePortForwardingRules("", rules);
    for (const auto& rule : rules) {
        EXPECT_EQ(rule.State, RuleFree);
        EXPECT_EQ(rule.RowIndex, NoRow);
    }
}

TEST(ParsePortForwardingRules, FillsTheFirstSlotsAndKeepsTheirRows) {
    auto rules = Stale<PortForwardingRules>(FillPortForwarding);
    ParsePortForwardingRules("Web:1:80-80:192.168.2.10:80-80:TCP "
                             "Mail:0:25-26:192.168.2.11:2525-2526:Both "
                             "Game\x01One:1:6000-6010:192.168.2.12:7000-7000:UDP",
                             rules);
    EXPECT_EQ(rules[0], PortRule("Web", RuleOn, "80-80", "192.168.2.10", "80-80", "TCP", 100));
    EXPECT_EQ(rules[1], PortRule("Mail", RuleOff, "25-26", "192.168.2.11", "2525-2526", "Both", 101));
    EXPECT_EQ(rules[2].Description, "Game\x01One");
    EXPECT_EQ(rules[2].RowIndex, 102); // the listing binds the rows
    for (std::size_t slot = 3; slot < 20; ++slot) {
        EXPECT_EQ(rules[slot].State, RuleFree) << slot;
        EXPECT_EQ(rules[slot].RowIndex, NoRow) << slot;
    }
}

TEST(ParsePortForwardingRules, StateNumbers) {
    struct Case {
        const char* state;
        char before;
        char after;
    };
    // "0" sets RuleOff and "1" sets RuleOn. "7" and "x" leave a RuleOn state as it was. The "2"
    // and empty cases start from RuleOff, so they only show that the result is off.
    const Case cases[] = {{"0", RuleOn, RuleOff}, {"1", RuleOff, RuleOn}, {"2", RuleOff, RuleOff},
                          {"7", RuleOn, RuleOn},  {"x", RuleOn, RuleOn},  {"", RuleOff, RuleOff}};
    for (const Case& c : cases) {
        PortForwardingRules rules{};
        rules[0].State = c.before;
        ParsePortForwardingRules(std::string("A:") + c.state + ":1-1:10.0.0.2:1-1:TCP", rules);
        EXPECT_EQ(rules[0].State, c.after) << c.state;
    }
}

TEST(ParsePortForwardingRules, ShortEntryKeepsTheFieldsItLacks) {
    auto rules = Stale<PortForwardingRules>(FillPortForwarding);
    // The entry stops after the incoming ports, so IP, outgoing ports, protocol and row keep the
    // stale values of slot 0.
    ParsePortForwardingRules("New:0:8080-8080", rules);
    EXPECT_EQ(rules[0], PortRule("New", RuleOff, "8080-8080", "10.0.0.1", "2-2", "UDP", 100));
}

TEST(ParsePortForwardingRules, OverlongFieldsAreCutToTheirWidth) {
    PortForwardingRules rules{};
    const std::string longText(300, 'x');
    ParsePortForwardingRules(longText + ":1:" + longText + ":" + longText + ":" + longText + ":" + longText,
                             rules);
    // The 300-character fields are cut to each field's capacity (31, 19, 15 and 4 characters)
    // instead of being rejected, and the rule is still stored.
    EXPECT_EQ(rules[0].Description.size(), 31u);
    EXPECT_EQ(rules[0].IncomingPorts.size(), 19u);
    EXPECT_EQ(rules[0].IP.size(), 15u);
    EXPECT_EQ(rules[0].Protocol.size(), 4u);
}

// ---- MACList ----

TEST(ParseMACAccessRules, UpperCasesAndBindsSlotToRow) {
    MACAccessRules rules{};
    // Host name and rule type are not part of a MAC list entry, so the parser must leave them in
    // slot 1.
    rules[1].HostName = "kept";
    rules[1].RuleType = MACRuleDeny;
    ParseMACAccessRules("00:1a:2b:3c:4d:5e aa:bb:cc:dd:ee:ff", rules);
    EXPECT_EQ(rules[0].MAC, "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(rules[1].MAC, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(rules[1].HostName, "kept");
    EXPECT_EQ(rules[1].RuleType, MACRuleDeny);
    for (std::size_t slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(rules[slot].State, RuleOn);
        // Rows are bound in slot order, so slot n gets row n.
        EXPECT_EQ(rules[slot].RowIndex, slot);
    }
    for (std::size_t slot = 2; slot < 20; ++slot) {
        EXPECT_EQ(rules[slot].State, RuleFree);
        EXPECT_EQ(rules[slot].RowIndex, NoRow);
    }
}

TEST(ParseMACAccessRules, LongEntryIsCutAndGivesNoExtraRule) {
    MACAccessRules rules{};
    // The 21-character first entry is cut to the 17 characters of a MAC, and its tail "0123" does
    // not become a rule of its own: two entries give two rules.
    ParseMACAccessRules("aa:bb:cc:dd:ee:ff0123 11:22:33:44:55:66", rules);
    EXPECT_EQ(rules[0].MAC, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(rules[1].MAC, "11:22:33:44:55:66");
    EXPECT_EQ(CountInUse(rules), 2u);
}

// ---- The walk shared by the parsers ----

TEST(ListWalk, ExtraBlanksTabsAndLineBreaksDoNotShiftEntries) {
    MACAccessRules rules{};
    // Leading, repeated and trailing blanks, tabs, carriage returns and line breaks each count as
    // a single break between entries.
    ParseMACAccessRules("  aa:aa:aa:aa:aa:aa   bb:bb:bb:bb:bb:bb\t\r\ncc:cc:cc:cc:cc:cc ", rules);
    EXPECT_EQ(CountInUse(rules), 3u);
    EXPECT_EQ(rules[2].MAC, "CC:CC:CC:CC:CC:CC");
}

TEST(ListWalk, AZeroByteEndsTheText) {
    MACAccessRules rules{};
    // The explicit length of 35 (17 + 1 + 17) puts the zero byte and the second MAC inside the
    // view; the walk stops at the zero byte.
    ParseMACAccessRules(std::string_view("aa:aa:aa:aa:aa:aa\0bb:bb:bb:bb:bb:bb", 35), rules);
    EXPECT_EQ(CountInUse(rules), 1u);
}

TEST(ListWalk, EntriesAfterTheTwentiethAreDropped) {
    MACAccessRules macs{};
    // Entries past the twentieth are dropped because the table has 20 slots, and
    // ParseClientTable's return value is capped at 20 as well.
    ParseMACAccessRules(Repeated("aa:bb:cc:dd:ee:ff", 25), macs);
    EXPECT_EQ(CountInUse(macs), 20u);

    ClientTable clients{};
    EXPECT_EQ(ParseClientTable(Repeated("pc,aa:bb:cc:dd:ee:ff,192.168.2.3,1", 21), clients), 20);
}

// ---- ScheduleList ----

TEST(ParseParentalRules, ReadsTheEntryFields) {
    ParentalRules rules{};
    rules[0].HostName = "kept";
    rules[0].URL = "a.com;b.com";
    // An entry reads internet access | address | start-end | web access, with each time written as
    // hour:minute followed by AM or PM. Host name and URL are not in the text, so they must
    // survive.
    ParseParentalRules("1|192.168.2.5|8:00AM-5:30PM|0", rules);
    const ParentalRule& rule = rules[0];
    EXPECT_EQ(rule.InternetAccess, '1');
    EXPECT_EQ(rule.IP, (AddressNumbers{192, 168, 2, 5}));
    EXPECT_EQ(rule.StartHour, 8);
    EXPECT_EQ(rule.StartMinute, 0);
    EXPECT_EQ(rule.StartPeriod, "AM");
    EXPECT_EQ(rule.EndHour, 5);
    EXPECT_EQ(rule.EndMinute, 30);
    EXPECT_EQ(rule.EndPeriod, "PM");
    EXPECT_EQ(rule.WebAccess, '0');
    EXPECT_EQ(rule.RowIndex, 0);
    EXPECT_EQ(rule.HostName, "kept");
    EXPECT_EQ(rule.URL, "a.com;b.com");
    for (std::size_t slot = 1; slot < 20; ++slot) {
        // Slots after the single entry are cleared to a zero address and no row.
        EXPECT_EQ(rules[slot].IP[0], 0);
        EXPECT_EQ(rules[slot].RowIndex, NoRow);
    }
}

TEST(ParseParentalRules, EmptyTextFreesEverySlot) {
    ParentalRules rules{};
    // Every slot starts with a non-zero address, so an empty text must visibly clear each one.
    for (auto& rule : rules)
        rule.IP = {10, 0, 0, 1};
    ParseParentalRules("", rules);
    for (const auto& rule : rules) {
        EXPECT_FALSE(IsInUse(rule));
        EXPECT_EQ(rule.RowIndex, NoRow);
    }
}

TEST(ParseParentalRules, OddValuesStayInTheirFields) {
    ParentalRules rules{};
    // Hour beyond a byte saturates; an octet beyond 32 bits saturates; a missing period keeps.
    rules[0].StartPeriod = "PM";
    ParseParentalRules("0|1.99999999999.3.4|300:00-1:30AM|1", rules);
    // 99999999999 saturates at 2147483647, the largest signed 32-bit value, so an element of
    // AddressNumbers is wider than a byte. The hour 300 saturates at 255.
    EXPECT_EQ(rules[0].IP, (AddressNumbers{1, 2147483647, 3, 4}));
    EXPECT_EQ(rules[0].StartHour, 255);
    // "300:00" has no period, so the stale "PM" stays, while "1:30AM" sets the end period.
    EXPECT_EQ(rules[0].StartPeriod, "PM");
    EXPECT_EQ(rules[0].EndPeriod, "AM");
    EXPECT_EQ(rules[0].WebAccess, '1');
}

TEST(ParseParentalRules, EntryWithoutAddressIsBoundToNoRow) {
    ParentalRules rules{};
    // The middle entry's address is 0.0.0.0. It fills slot 1 but gets no row, and rows are counted
    // over the other entries only, so slot 2 gets row 1 and SlotsInRowOrder lists slots 0 and 2.
    ParseParentalRules("0|10.0.0.1|1:00AM-2:00AM|0 0|0.0.0.0|1:00AM-2:00AM|0 0|10.0.0.3|1:00AM-2:00AM|0",
                       rules);
    EXPECT_EQ(rules[0].RowIndex, 0);
    EXPECT_EQ(rules[1].RowIndex, NoRow);
    EXPECT_EQ(rules[2].RowIndex, 1);
    EXPECT_THAT(SlotsInRowOrder(rules), ElementsAre(0u, 2u));
}

// ---- ReservedMACList / ReservedIPList ----

TEST(ParseReservedAddressLists, InUseOnlyUpToTheShorterList) {
    struct Case {
        const char* macs;
        const char* ips;
        std::vector<int> inUse; // of entries 0..3
    };
    // Only the first min(MAC count, address count) entries are in use. Every slot starts with
    // InUse at 1, so the parser must clear the rest, including the one-sided cases where one list
    // is empty.
    const Case cases[] = {
        {"aa:aa:aa:aa:aa:aa bb:bb:bb:bb:bb:bb cc:cc:cc:cc:cc:cc", "10.0.0.1 10.0.0.2", {1, 1, 0, 0}},
        {"aa:aa:aa:aa:aa:aa bb:bb:bb:bb:bb:bb", "10.0.0.1 10.0.0.2 10.0.0.3", {1, 1, 0, 0}},
        {"aa:aa:aa:aa:aa:aa", "", {0, 0, 0, 0}},
        {"", "10.0.0.1", {0, 0, 0, 0}},
        {"", "", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ReservedAddressTable table{};
        for (auto& entry : table)
            entry.InUse = 1;
        ParseReservedAddressLists(c.macs, c.ips, table);
        for (std::size_t i = 0; i < c.inUse.size(); ++i)
            EXPECT_EQ(table[i].InUse, c.inUse[i]) << c.macs << " / " << c.ips << " entry " << i;
    }
}

TEST(ParseReservedAddressLists, StoresMACsUpperCaseAndAddressesAsGiven) {
    ReservedAddressTable table{};
    // MACs are upper-cased; addresses are kept as the text gave them.
    ParseReservedAddressLists("aa:bb:cc:dd:ee:ff 00:11:22:33:44:5a", "192.168.2.20 192.168.2.21", table);
    EXPECT_EQ(table[0].MAC, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(table[1].MAC, "00:11:22:33:44:5A");
    EXPECT_EQ(table[1].IP, "192.168.2.21");
}

// ---- ClientList ----

TEST(ParseClientTable, FillsRecordsAndEmptiesTheRest) {
    ClientTable clients{};
    for (auto& client : clients) {
        // Every slot starts filled with stale data, Media included, so the test shows which fields
        // the parser clears.
        client = {"old", {10, 0, 0, 9}, "OLD", MediaWireless, '1'};
    }
    EXPECT_EQ(
        ParseClientTable("alpha,00:1a:2b:3c:4d:5e,192.168.2.100,1 beta,aa:bb:cc:dd:ee:ff99,192.168.2.101,2",
                         clients),
        2);
    EXPECT_EQ(clients[0], (ClientRecord{"alpha", {192, 168, 2, 100}, "00:1A:2B:3C:4D:5E", MediaWired, '1'}));
    EXPECT_EQ(clients[1].MAC, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(clients[1].Media, MediaWireless);
    for (std::size_t i = 2; i < 20; ++i) {
        EXPECT_EQ(clients[i].IP[0], 0);
        EXPECT_TRUE(clients[i].MAC.empty());
        EXPECT_TRUE(clients[i].HostName.empty());
        EXPECT_EQ(clients[i].Media, MediaWireless); // not touched
    }
}

TEST(ParseClientTable, EmptyNameKeepsTheOtherFieldsInPlace) {
    ClientTable clients{};
    // An empty name before the first comma does not shift the MAC and address into the wrong
    // fields.
    EXPECT_EQ(ParseClientTable(",aa:bb:cc:dd:ee:ff,192.168.2.7,2", clients), 1);
    EXPECT_TRUE(clients[0].HostName.empty());
    EXPECT_EQ(clients[0].MAC, "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(clients[0].IP, (AddressNumbers{192, 168, 2, 7}));
}

// ---- Builders ----

TEST(BuildLists, SendRulesInRowOrder) {
    PortForwardingRules ports{};
    FreeAllSlots(ports);
    // The rules sit in slots 3 and 7 with rows 1 and 0. The builder goes by row, so slot 7's "A"
    // comes first, and the states RuleOn and RuleOff are written as 1 and 0.
    ports[3] = PortRule("B", RuleOff, "2-3", "10.0.0.2", "4-5", "UDP", 1);
    ports[7] = PortRule("A", RuleOn, "1-1", "10.0.0.1", "1-1", "TCP", 0);
    EXPECT_EQ(BuildPortForwardingList(ports), "A:1:1-1:10.0.0.1:1-1:TCP B:0:2-3:10.0.0.2:4-5:UDP");

    MACAccessRules macs{};
    FreeAllSlots(macs);
    macs[5] = {"", "11:11:11:11:11:11", MACRuleGrant, RuleOn, 1};
    macs[9] = {"", "22:22:22:22:22:22", MACRuleGrant, RuleOn, 0};
    EXPECT_EQ(BuildMACList(macs), "22:22:22:22:22:22 11:11:11:11:11:11");

    ParentalRules parental{};
    FreeAllSlots(parental);
    parental[3] = {"", '0', {192, 168, 2, 3}, "", 12, 0, "AM", 12, 0, "AM", '0', 1};
    parental[7] = {"", '1', {192, 168, 2, 7}, "", 9, 30, "PM", 6, 0, "AM", '1', 0};
    // Hours are written without padding and minutes with two digits, each followed by the period,
    // and the entries are again in row order.
    EXPECT_EQ(BuildScheduleList(parental), "1|192.168.2.7|9:30PM-6:00AM|1 0|192.168.2.3|12:00AM-12:00AM|0");

    PortForwardingRules none{};
    FreeAllSlots(none);
    // No rules in use give an empty text, not nullopt.
    EXPECT_EQ(BuildPortForwardingList(none), "");
}

TEST(BuildLists, ReservationsInTableOrderAndAlwaysPaired) {
    ReservedAddressTable table{};
    // Reservations are listed in table order. Entries with InUse 0, an empty MAC, or the default
    // value (slot 3) are left out of both lists, so each MAC keeps the address at the same
    // position.
    table[0] = {"AA:AA:AA:AA:AA:AA", "10.0.0.1", 1};
    table[1] = {"BB:BB:BB:BB:BB:BB", "10.0.0.2", 0};
    table[2] = {"", "10.0.0.3", 1}; // cannot be listed
    table[4] = {"CC:CC:CC:CC:CC:CC", "10.0.0.4", 1};
    const auto lists = BuildReservedAddressLists(table);
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->macs, "AA:AA:AA:AA:AA:AA CC:CC:CC:CC:CC:CC");
    EXPECT_EQ(lists->ips, "10.0.0.1 10.0.0.4");

    // An all-default table gives two empty texts.
    const auto empty = BuildReservedAddressLists(ReservedAddressTable{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->macs, "");
    EXPECT_EQ(empty->ips, "");
}

TEST(BuildLists, ATextBeyondTheListWidthIsRefusedNotCut) {
    PortForwardingRules rules{};
    // Each of these entries is 78 characters (31 + 1 + 11 + 15 + 11 + 4 plus five colons). Twenty
    // entries and 19 blanks make 1579 characters, more than the list can hold, so the builder
    // returns nullopt instead of a cut text.
    const std::string description(31, 'D');
    for (std::size_t slot = 0; slot < 20; ++slot)
        rules[slot] = PortRule(description.c_str(), RuleOn, "65535-65535", "255.255.255.255", "65535-65535",
                               "Both", static_cast<std::uint8_t>(slot));
    EXPECT_EQ(BuildPortForwardingList(rules), std::nullopt);
}

// ---- Round trips with the largest values ----

TEST(RoundTrip, PortForwardingRulesWithLargestValues) {
    PortForwardingRules rules{};
    FreeAllSlots(rules);
    const std::string description(31, 'D');
    // With every field at its largest, an entry is 78 characters: twelve entries and eleven blanks
    // take 947, thirteen would take 1026. The outgoing range used here is shorter, so the text
    // stays under the limit.
    const std::size_t count = 12; // as many of the longest rules as fit 1023 characters
    for (std::size_t slot = 0; slot < count; ++slot)
        rules[slot] =
            PortRule(description.c_str(), slot % 2 ? RuleOn : RuleOff, "65535-65535", "255.255.255.255",
                     "1-65535", slot % 3 ? "Both" : "UDP", static_cast<std::uint8_t>(slot));
    const auto text = BuildPortForwardingList(rules);
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), ListTextMaxLength);

    PortForwardingRules parsed{};
    ParsePortForwardingRules(*text, parsed);
    BindRowsInSlotOrder(parsed); // as the listing does
    EXPECT_EQ(parsed, rules);
}

TEST(RoundTrip, MACAndParentalRulesAllTwentySlots) {
    MACAccessRules macs{};
    ParentalRules parental{};
    // All 20 slots are used, with the row equal to the slot, so build order matches slot order and
    // parsing reassigns the same rows. The last octet of the MAC and of the address differ by
    // slot, so misplaced entries show.
    for (std::uint8_t slot = 0; slot < 20; ++slot) {
        char mac[18];
        // Seventeen MAC characters plus the terminator fill the 18 bytes.
        std::snprintf(mac, sizeof mac, "FF:EE:DD:CC:BB:%02X", slot);
        macs[slot] = {"", mac, 0, RuleOn, slot};
        // 12:30PM to 11:30AM checks that a range past noon and back, with both periods, survives
        // the trip.
        parental[slot] = {"",
                          slot % 2 ? '1' : '0',
                          {255, 255, 255, slot},
                          "",
                          12,
                          30,
                          "PM",
                          11,
                          30,
                          "AM",
                          slot % 3 ? '1' : '0',
                          slot};
    }
    const auto macText = BuildMACList(macs);
    const auto scheduleText = BuildScheduleList(parental);
    ASSERT_TRUE(macText && scheduleText);

    MACAccessRules parsedMacs{};
    ParentalRules parsedParental{};
    ParseMACAccessRules(*macText, parsedMacs);
    ParseParentalRules(*scheduleText, parsedParental);
    EXPECT_EQ(parsedMacs, macs);
    EXPECT_EQ(parsedParental, parental);
}

TEST(RoundTrip, ReservationsTwentyEntries) {
    ReservedAddressTable table{};
    for (std::size_t i = 0; i < 20; ++i)
        table[i] = {"AA:BB:CC:DD:EE:FF", "255.255.255.255", 1};
    const auto lists = BuildReservedAddressLists(table);
    ASSERT_TRUE(lists);
    ReservedAddressTable parsed{};
    ParseReservedAddressLists(lists->macs, lists->ips, parsed);
    EXPECT_EQ(parsed, table);
}

// ---- URLList and the profile form ----

TEST(URLList, JoinsAndSplitsTheAddresses) {
    // Empty addresses are skipped and the rest are joined with ';'. All empty gives "". A single
    // 1024-character address is too long and gives nullopt.
    EXPECT_EQ(BuildURLList({"a.com", "", "b.org", "", ""}), "a.com;b.org");
    EXPECT_EQ(BuildURLList({"", "", "", "", ""}), "");
    EXPECT_EQ(BuildURLList({std::string(1024, 'u')}), std::nullopt);
    // The split is at ';', and an empty text yields no entries at all rather than one empty entry.
    EXPECT_THAT(URLListEntries("a.com;b.org;c.net"), ElementsAre("a.com", "b.org", "c.net"));
    EXPECT_TRUE(URLListEntries("").empty());
}

TEST(ProfileListForm, BlanksBecomeCommasAndBack) {
    // Each blank becomes a comma and each comma a blank, so the texts are the same length.
    EXPECT_EQ(ToProfileListForm("a b c"), "a,b,c");
    EXPECT_EQ(FromProfileListForm("a,b,c"), "a b c");
    EXPECT_EQ(ToProfileListForm(""), "");
    // A comma inside an entry does not survive the way back.
    EXPECT_EQ(FromProfileListForm(ToProfileListForm("x,y z")), "x y z");
}

} // namespace
