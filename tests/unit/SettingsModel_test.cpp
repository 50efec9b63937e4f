/*
 * Checks the value types under the router settings and the row numbering of the rule tables.
 * FixedText keeps at most Width - 1 bytes and a terminating zero; assign cuts the text and returns
 * false, while assignIfFits refuses it and keeps the old text. Address octets and NetworkAddress
 * convert both ways, with network byte order in memory. LinkState maps reply codes to guard and
 * received-flag slots, and guardOf and receivedFlagOf return pointers into those arrays, or null
 * for a code that has no slot. The typed suite RuleRowsTest runs each row test once for every rule
 * type, and InUseRule gives a rule that counts as in use for that type.
 */
#include "link/RuleRows.h"
#include "link/SettingsModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::ElementsAre;
using namespace std::string_literals;

TEST(FixedText, NeverHoldsMoreThanWidthMinusOne) {
    FixedText<5> text;
    EXPECT_TRUE(text.empty());
    EXPECT_STREQ(text.c_str(), "");

    EXPECT_TRUE(text.assign("abcd"));
    EXPECT_EQ(text, "abcd");

    // Width 5 leaves room for 4 bytes: "abcdefgh" is cut to "abcd" with the zero at index 4.
    EXPECT_FALSE(text.assign("abcdefgh")); // cut, and says so
    EXPECT_EQ(text.view(), "abcd");
    EXPECT_EQ(text.size(), 4u);
    EXPECT_EQ(text.c_str()[4], '\0');

    // Five bytes do not fit in width 5, so the text is refused whole and "abcd" stays.
    EXPECT_FALSE(text.assignIfFits("12345")); // refused: unchanged
    EXPECT_EQ(text, "abcd");
    EXPECT_TRUE(text.assignIfFits("12"));
    EXPECT_EQ(text.str(), "12");

    text.clear();
    EXPECT_TRUE(text.empty());
}

TEST(FixedText, ZeroByteEndsTheTextAndSelfAssignmentKeepsIt) {
    // The std::string literal holds all 5 bytes, including the zero; FixedText stops at the zero
    // and keeps "ab".
    FixedText<8> text("ab\0cd"s);
    EXPECT_EQ(text, "ab");
    // The source view points into the text's own buffer; the result "b" shows that an overlapping
    // copy keeps the right bytes.
    text = text.view().substr(1);
    EXPECT_EQ(text, "b");
    FixedText<8> same("b");
    EXPECT_TRUE(text == same);
}

TEST(SettingsModel, StartsZeroAndKeepsFlagEncodingsApart) {
    RouterModel model;
    EXPECT_EQ(model.settings.RemoteAccess, 0);
    EXPECT_TRUE(model.settings.SSID.empty());
    EXPECT_EQ(model.link.HostIP, 0u);
    // A cleared RemoteAccess is neither on nor off.
    EXPECT_NE(model.settings.RemoteAccess, OnFlag);
    EXPECT_NE(model.settings.RemoteAccess, OffFlag);
    EXPECT_NE(OnFlag, OffFlag);
}

TEST(SettingsModel, AddressFormsAgree) {
    const AddressOctets octets{192, 168, 2, 1};
    const NetworkAddress address = ToNetworkAddress(octets);
    // Read as raw bytes, the address starts with 192 and ends with 1 whatever the host's byte
    // order, and converting it back gives the same four octets.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address);
    EXPECT_EQ(bytes[0], 192);
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(ToAddressOctets(address), octets);
}

TEST(LinkState, GuardsAndFlagsFollowTheirCodeOrder) {
    EXPECT_EQ(GuardIndex(ReplyClients), 0u);
    EXPECT_EQ(GuardIndex(ReplyParentalURLs), 7u);
    EXPECT_EQ(GuardIndex(ReplyInternet), 8u);
    // ReplyFirmwareAnnounce has no guard slot, so its reply is never matched against a query.
    EXPECT_EQ(GuardIndex(ReplyFirmwareAnnounce), std::nullopt);
    EXPECT_EQ(FlagIndex(ReplyStatus), 0u);
    EXPECT_EQ(FlagIndex(ReplyReservedAddresses), 9u);
    // FlagIndex runs from ReplyStatus at 0 to ReplyReservedAddresses at 9; code 35 has no flag.
    EXPECT_EQ(FlagIndex(35), std::nullopt);

    LinkState link;
    EXPECT_EQ(link.ReplyGuard, DisarmedGuards()) << "no reply counts before its query";
    *link.guardOf(ReplyStatus) = GuardArmed;
    EXPECT_EQ(link.ReplyGuard[2], GuardArmed);
    *link.receivedFlagOf(ReplyInternet) = 1;
    EXPECT_EQ(link.ReplyReceivedFlag[8], 1);
    // ReplyReservedAddresses has a received flag but no guard, so guardOf returns null.
    EXPECT_EQ(link.guardOf(ReplyReservedAddresses), nullptr);
}

// Row binding, the same for all three tables: checked on each.
template <typename Rule> class RuleRowsTest : public ::testing::Test {
protected:
    static Rule InUseRule();

    RuleTable<Rule> freshTable() {
        RuleTable<Rule> table{};
        // FreeAllSlots sets every slot free with NoRow, a state the test does not expect from the
        // zeroed table alone.
        FreeAllSlots(table);
        return table;
    }

    // Rows of the slots in slot order; NoRow for free slots.
    static std::vector<int> rows(const RuleTable<Rule>& table) {
        std::vector<int> result;
        for (const Rule& rule : table)
            result.push_back(rule.RowIndex);
        return result;
    }
};

// Port forwarding and MAC access rules count as in use through State set to RuleOn.
template <> PortForwardingRule RuleRowsTest<PortForwardingRule>::InUseRule() {
    PortForwardingRule rule;
    rule.State = RuleOn;
    return rule;
}
template <> MACAccessRule RuleRowsTest<MACAccessRule>::InUseRule() {
    MACAccessRule rule;
    rule.State = RuleOn;
    return rule;
}
// A parental rule has no State set here; it is given an address instead.
template <> ParentalRule RuleRowsTest<ParentalRule>::InUseRule() {
    ParentalRule rule;
    rule.IP = {192, 168, 2, 9};
    return rule;
}

using RuleTypes = ::testing::Types<PortForwardingRule, MACAccessRule, ParentalRule>;
TYPED_TEST_SUITE(RuleRowsTest, RuleTypes);

TYPED_TEST(RuleRowsTest, EmptyTableHasNoRowAnywhere) {
    auto table = this->freshTable();
    EXPECT_EQ(CountInUse(table), 0u);
    for (const auto& rule : table)
        EXPECT_EQ(rule.RowIndex, NoRow);
    // No row number, including -1 and values around 255, finds a slot in an empty table.
    for (int row : {0, 19, 254, 255, 256, -1})
        EXPECT_EQ(SlotOfRow(table, row), std::nullopt) << row;
    EXPECT_EQ(DeleteRow(table, 0), std::nullopt);
    EXPECT_TRUE(SlotsInRowOrder(table).empty());
}

TYPED_TEST(RuleRowsTest, TwentyAddsFillEverySlotAndTheTwentyFirstIsRefused) {
    auto table = this->freshTable();
    for (std::size_t i = 0; i < TableSlotCount; ++i)
        EXPECT_EQ(AddRule(table, this->InUseRule()), i);
    EXPECT_EQ(AddRule(table, this->InUseRule()), std::nullopt);
    for (int row = 0; row < 20; ++row)
        EXPECT_EQ(SlotOfRow(table, row), static_cast<std::size_t>(row));
    EXPECT_EQ(SlotOfRow(table, 20), std::nullopt);
    EXPECT_EQ(CountInUse(table), 20u);
}

TYPED_TEST(RuleRowsTest, AddRefusesARuleThatIsNotInUse) {
    auto table = this->freshTable();
    TypeParam rule = this->InUseRule();
    MarkFree(rule);
    EXPECT_EQ(AddRule(table, rule), std::nullopt);
}

// Slots 2, 5 and 9 hold rows 1, 0 and 2. Deleting row 0 frees slot 5, and the rows above it move
// down by one: slot 2 becomes row 0 and slot 9 becomes row 1.
TYPED_TEST(RuleRowsTest, DeletingRowZeroOfThreeRenumbersWhateverTheirSlots) {
    auto table = this->freshTable();
    // Rules in slots 2, 5, 9 at rows 1, 0, 2.
    table[2] = this->InUseRule();
    table[2].RowIndex = 1;
    table[5] = this->InUseRule();
    table[5].RowIndex = 0;
    table[9] = this->InUseRule();
    table[9].RowIndex = 2;

    EXPECT_EQ(DeleteRow(table, 0), 5u);
    EXPECT_FALSE(IsInUse(table[5]));
    EXPECT_EQ(table[5].RowIndex, NoRow);
    EXPECT_EQ(SlotOfRow(table, 0), 2u);
    EXPECT_EQ(SlotOfRow(table, 1), 9u);
    EXPECT_EQ(SlotOfRow(table, 2), std::nullopt);
    EXPECT_THAT(SlotsInRowOrder(table), ElementsAre(2u, 9u));

    // The freed slot is the first one an add takes; it becomes the new last row.
    EXPECT_EQ(AddRule(table, this->InUseRule()), 0u);
    EXPECT_EQ(table[0].RowIndex, 2);
}

TYPED_TEST(RuleRowsTest, DeletingTheLastRowLeavesTheOthers) {
    auto table = this->freshTable();
    for (int i = 0; i < 3; ++i)
        AddRule(table, this->InUseRule());
    EXPECT_EQ(DeleteRow(table, 2), 2u);
    // Only rows 0 and 1 are left, so a second delete of row 2 finds nothing.
    EXPECT_EQ(DeleteRow(table, 2), std::nullopt);
    EXPECT_EQ(SlotOfRow(table, 0), 0u);
    EXPECT_EQ(SlotOfRow(table, 1), 1u);
}

TYPED_TEST(RuleRowsTest, BindingInSlotOrderSkipsFreeSlots) {
    auto table = this->freshTable();
    table[1] = this->InUseRule();
    table[4] = this->InUseRule();
    // Rules in use are numbered from 0 in slot order: slot 1 gets row 0 and slot 4 gets row 1,
    // while free slots keep NoRow.
    BindRowsInSlotOrder(table);
    auto expected = std::vector<int>(TableSlotCount, NoRow);
    expected[1] = 0;
    expected[4] = 1;
    EXPECT_EQ(this->rows(table), expected);
}

TYPED_TEST(RuleRowsTest, RowOrderNeverLeavesOutARuleInUse) {
    auto table = this->freshTable();
    table[3] = this->InUseRule();
    table[3].RowIndex = 1;
    table[7] = this->InUseRule();
    table[7].RowIndex = 0;
    table[8] = this->InUseRule();
    table[8].RowIndex = NoRow; // in use, not yet listed
    // Rules with rows come first, in row order (slot 7 at row 0, then slot 3 at row 1); an in-use
    // rule with NoRow follows them.
    EXPECT_THAT(SlotsInRowOrder(table), ElementsAre(7u, 3u, 8u));
}

} // namespace
