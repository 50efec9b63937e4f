/*
 * Tests the value checks behind the edit pages: saturating reads of typed numbers, the IPv4 octet,
 * mask and host rules, port ranges, converting text to the router's one-byte characters, and the
 * WEP key format guessed while typing. Most tests run a table of cases through one function and
 * add the input to the failure message, so a failing row can be found.
 */
#include "pages/EditValues.h"
#include "pages/WepKeyFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(EditValues, NumbersAreReadFromTheLeadingDigitsAndSaturate) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // ReadNumber skips leading spaces, takes an optional sign and reads digits up to the first
    // other character. A value outside int32 is clamped to the nearest limit, and text with no
    // digits reads as 0.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"80", 80},
        {" 80", 80},
        {"7x", 7},
        {"-5", -5},
        {"+12", 12},
        {"0080", 80},
        {"65536", 65536},
        {"99999999999999", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999999", std::numeric_limits<std::int32_t>::min()},
        {"4294967297", std::numeric_limits<std::int32_t>::max()}, // would wrap to 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(edit::ReadNumber(c.text), c.value) << '"' << c.text << '"';
    }
    // DecimalText gives the digits of the same reading: the leading space and the trailing junk
    // are dropped.
    EXPECT_EQ(edit::DecimalText(" 80"), "80");
    EXPECT_EQ(edit::DecimalText("7x"), "7");
}

TEST(EditValues, TheFirstOctetOutOfItsRangeIsNamed) {
    struct Case {
        std::array<std::string, 4> octets;
        std::optional<int> bad;
    };
    // The result is the index of the first octet out of its range for a host address, or nullopt.
    // The first and last octets may not be 0, a middle one may. "7x" reads as 7 and passes, while
    // an empty field reads as 0 and fails.
    const Case cases[] = {
        {{"10", "0", "0", "1"}, std::nullopt},
        {{"0", "1", "2", "3"}, 0},
        {{"10", "1", "2", "0"}, 3},
        {{"10", "256", "0", "1"}, 1},
        {{"7x", "0", "0", "1"}, std::nullopt},
        {{"", "1", "1", "1"}, 0},
        {{"10", "-1", "999", "1"}, 1},
        {{"192", "168", "0", "255"}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(edit::FirstBadOctet(c.octets, edit::HostAddressOctets), c.bad)
            << c.octets[0] << "." << c.octets[1];
    }
}

TEST(EditValues, AMaskHasALengthOnlyWhenItsOnesAreContiguous) {
    struct Case {
        AddressOctets mask;
        std::optional<int> length;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0},          {{128, 0, 0, 0}, 1},        {{255, 0, 0, 0}, 8},
        {{255, 255, 255, 128}, 25}, {{255, 255, 255, 252}, 30}, {{255, 255, 255, 255}, 32},
        {{0, 255, 0, 255}, {}},     {{255, 255, 0, 255}, {}},   {{255, 255, 255, 1}, {}},
        {{127, 255, 255, 255}, {}}, {{255, 254, 255, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(edit::MaskLength(c.mask), c.length)
            << int(c.mask[0]) << "." << int(c.mask[1]) << "." << int(c.mask[2]) << "." << int(c.mask[3]);
    EXPECT_FALSE(edit::IsLanMask({254, 0, 0, 0}));
    EXPECT_TRUE(edit::IsLanMask({255, 0, 0, 0}));
    EXPECT_TRUE(edit::IsLanMask({255, 255, 255, 252}));
    EXPECT_FALSE(edit::IsLanMask({255, 255, 255, 254}));
}

TEST(EditValues, AHostAddressIsUnicastAndOnTheLanNeitherTheNetworkNorItsBroadcast) {
    const AddressOctets mask30{255, 255, 255, 252};
    EXPECT_TRUE(edit::IsLanHost({192, 168, 2, 1}, mask30));
    EXPECT_TRUE(edit::IsLanHost({192, 168, 2, 2}, mask30));
    EXPECT_FALSE(edit::IsLanHost({192, 168, 2, 0}, mask30));
    EXPECT_FALSE(edit::IsLanHost({192, 168, 2, 3}, mask30));
    // A mask whose ones are not contiguous makes every address fail.
    EXPECT_FALSE(edit::IsLanHost({192, 168, 2, 1}, {255, 255, 0, 255}));
    EXPECT_TRUE(edit::IsLanHost({10, 0, 0, 255}, {255, 0, 0, 0}));
    EXPECT_TRUE(edit::IsLanHost({223, 255, 255, 1}, {255, 255, 255, 0}));
    // First octets 0, 127, 224 and 255 are refused both as LAN hosts and as WAN addresses.
    for (const AddressOctets address : {AddressOctets{0, 0, 2, 1}, AddressOctets{127, 0, 0, 1},
                                        AddressOctets{224, 0, 0, 1}, AddressOctets{255, 255, 255, 1}}) {
        EXPECT_FALSE(edit::IsLanHost(address, {255, 255, 255, 0})) << int(address[0]);
        EXPECT_FALSE(edit::IsWanAddress(address)) << int(address[0]);
    }
    EXPECT_TRUE(edit::IsWanAddress({0, 0, 0, 0})) << "none yet";
    EXPECT_TRUE(edit::IsWanAddress({1, 0, 0, 0}));
    EXPECT_FALSE(edit::IsWanAddress({255, 255, 255, 255}));

    // Stored text is read strictly: four dotted decimal octets with no leading zeros, spaces or
    // extra dots. No mask is applied, so .255 passes, while a last octet of 0 is refused.
    EXPECT_TRUE(edit::IsStoredHostAddress("192.168.2.255"));
    for (const char* refused : {"192.168.2.0", "0.1.2.3", "192.168.2.07", "192.168.2", "192.168.2.1.",
                                " 192.168.2.1", "192.168.2.256", ""})
        EXPECT_FALSE(edit::IsStoredHostAddress(refused)) << refused;
}

TEST(EditValues, PortsRunFromOneTo65535) {
    EXPECT_FALSE(edit::IsPortNumber(0));
    EXPECT_TRUE(edit::IsPortNumber(1));
    EXPECT_TRUE(edit::IsPortNumber(65535));
    EXPECT_FALSE(edit::IsPortNumber(70000));
}

TEST(EditValues, APortRangeTakesOneEditForASinglePortAndRefusesWhatTheRouterCannotTake) {
    struct Case {
        const char* start;
        const char* end;
        const char* text; // nullptr: refused
    };
    // An empty or zero end gives a single port from the start, and an empty start takes the end,
    // so "" and "81" give 81-81. A start above the end, a port of 0, a negative port or one above
    // 65535 is refused.
    const Case cases[] = {
        {"80", "", "80-80"}, {"", "81", "81-81"},          {"80", "90", "80-90"},  {" 80", "0", "80-80"},
        {"8x", "9", "8-9"},  {"90", "80", nullptr},        {"", "", nullptr},      {"0", "0", nullptr},
        {"-5", "", nullptr}, {"65535", "", "65535-65535"}, {"65536", "", nullptr}, {"1", "65536", nullptr},
    };
    for (const Case& c : cases) {
        const auto range = edit::ReadPortRange(c.start, c.end);
        if (c.text == nullptr)
            EXPECT_FALSE(range) << c.start << "|" << c.end;
        else
            EXPECT_EQ(range ? range->Text() : "<refused>", c.text) << c.start << "|" << c.end;
    }
}

TEST(EditValues, RouterTextTakesLatin1AndRefusesControlsAndWiderCharacters) {
    EXPECT_EQ(edit::RouterText("Home Net 1"), "Home Net 1");
    // Only characters that fit in one byte are accepted; tabs, line breaks, DEL, the other listed
    // controls, wider characters and malformed UTF-8 give no value.
    EXPECT_EQ(edit::RouterText("Caf\xC3\xA9"), "Caf\xE9"); // é as one byte
    EXPECT_EQ(edit::RouterText(""), "");
    for (const char* refused : {"tab\there", "line\nbreak", "del\x7F", "\xC2\x85", "euro \xE2\x82\xAC",
                                "emoji \xF0\x9F\x98\x80", "\xC3", "\xC1\x81", "\xFF"}) {
        EXPECT_FALSE(edit::RouterText(refused).has_value()) << refused;
    }
}

TEST(WepKeyFormat, TypingSwitchesAtTenThirteenAndTwentySixAndDeletingKeepsTheLongerFormat) {
    // The two fields are the hex flag and a size index, 0 for the short key and 1 for the long
    // one, as these four names show.
    const WepKeyFormat ascii5{false, 0}, ascii13{false, 1}, hex10{true, 0}, hex26{true, 1};
    struct Case {
        std::string key;
        bool deleted;
        std::optional<WepKeyFormat> format;
    };
    const std::string digits = "0123456789abcdef0123456789abc";
    // While typing, exactly 10 or 26 hex digits switch to hex and 13 characters switch to ASCII
    // 13; past 26 there is no format. While deleting, the longer format holds until its lower
    // bound is passed: 14 hex digits stay hex 26, 11 stay ASCII 13, and 6 stay hex 10.
    const Case cases[] = {
        {digits.substr(0, 9), false, ascii5},
        {digits.substr(0, 10), false, hex10},
        {digits.substr(0, 12), false, hex10},
        {digits.substr(0, 13), false, ascii13},
        {digits.substr(0, 25), false, ascii13},
        {digits.substr(0, 26), false, hex26},
        {digits.substr(0, 27), false, std::nullopt},
        {"abcdefghijkl", false, ascii5},
        {"abcdefghijklm", false, ascii13},
        {digits.substr(0, 14), true, hex26},
        {digits.substr(0, 13), true, ascii13},
        {digits.substr(0, 11), true, ascii13},
        {digits.substr(0, 10), true, hex10},
        {digits.substr(0, 6), true, hex10},
        {digits.substr(0, 5), true, ascii5},
        {"", true, ascii5},
        {"xyzxyz", true, ascii13},
        {"xyzxy", true, ascii5},
        // A paste is judged on the whole text: 26 hex digits are hex 26, not ASCII 5.
        {"0123456789ABCDEF0123456789", false, hex26},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetectWepKeyFormat(c.key, c.deleted), c.format) << c.key << (c.deleted ? " deleted" : "");
    }
}

} // namespace
