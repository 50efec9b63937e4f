/*
 * Tests the WEP key conversion: ASCIIKeyToHex writes two upper-case hex digits per byte for at
 * most 13 characters. HexKeyToASCII reads digit pairs in either case, up to 26 digits, and stops
 * at an odd last digit, a pair that is not hex, or a zero byte.
 */
#include "link/KeyCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(ASCIIKeyToHex, GivesTwoUpperCaseDigitsPerCharacter) {
    EXPECT_EQ(ASCIIKeyToHex("abcde"), "6162636465");
    EXPECT_EQ(ASCIIKeyToHex("ABCDEFGHIJKLM"), "4142434445464748494A4B4C4D");
    EXPECT_EQ(ASCIIKeyToHex("\xff\x0a"), "FF0A");
    EXPECT_EQ(ASCIIKeyToHex(""), "");
}

TEST(ASCIIKeyToHex, ConvertsAtMostThirteenCharacters) {
    // 17 characters give 26 digits, because only the first 13 are converted.
    EXPECT_EQ(ASCIIKeyToHex("12345678901234567").size(), 26u);
    EXPECT_EQ(ASCIIKeyToHex("1234567"), "31323334353637");
}

TEST(HexKeyToASCII, DecodesEitherCase) {
    EXPECT_EQ(HexKeyToASCII("6162636465"), "abcde");
    EXPECT_EQ(HexKeyToASCII("4a4B4c"), "JKL");
}

TEST(HexKeyToASCII, EdgeCases) {
    struct Case {
        std::string hex;
        std::string text;
    };
    // The last case starts with a NUL, which is not a hex digit, so decoding ends before the first
    // pair.
    const Case cases[] = {
        {"61626364656", "abcde"}, // last single digit ignored
        {"616200636465", "ab"},   // a zero byte ends the text
        {"6162zz6364", "ab"},     // a pair that is not hex ends it
        {"", ""},
        {"6", ""},
        {"4142434445464748494A4B4C4D4E4F", "ABCDEFGHIJKLM"}, // at most 26 digits
        {"\0"s + "41", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexKeyToASCII(c.hex), c.text) << c.hex;
}

TEST(KeyCodec, RoundTripOfTypedKeys) {
    for (const std::string key : {"abcde", "0123456789abc", "Z!~ #"})
        EXPECT_EQ(HexKeyToASCII(ASCIIKeyToHex(key)), key);
}

} // namespace
