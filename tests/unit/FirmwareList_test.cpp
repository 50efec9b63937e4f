/*
 * Tests the firmware list helpers. IsServerFirmwareNewer compares the router's "version
 * (MM/DD/YYYY)" text with a server list word by date alone and rebuilds the server's version text
 * in the router's form. FirstListWord and ReadListToken take the first whitespace-separated token
 * of the list, and ChooseImage maps the first of ten checked buttons to an image file name.
 */
#include "firmware/FirmwareList.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// The month and day may have one or two digits, but the year must have four, as the cases below
// require.
constexpr const char* Router = "2.0.0.5 (05/27/2003)";

// A list word: six unused characters, the version, a separator and the date as YYYYMMDD.
std::string Word(const std::string& date, const std::string& version = "2.0.0.6") {
    // Word("20030528") has 27 characters; the tests add 40 more to exceed the 51-character limit.
    return "SL4700" + version + "_" + date + "_tail";
}

TEST(FirmwareList, DatesCompareAsNumbers) {
    struct Case {
        const char* name;
        std::string router;
        std::string word;
        bool newer;
    };
    // Only dates decide: an equal date with a higher version is not newer. The date compares as
    // one number, so 20040101 is newer than 20031231.
    const Case cases[] = {
        {"server a day later", Router, Word("20030528"), true},
        {"equal dates, higher version", Router, Word("20030527", "9.9.9.9"), false},
        {"router later", Router, Word("20030526"), false},
        {"12/31 is older than 01/01 of the next year", "2.0.0.5 (12/31/2003)", Word("20040101"), true},
        {"01/01 is newer than 12/31 of the year before", "2.0.0.5 (01/01/2004)", Word("20031231"), false},
        {"one-digit month and day on the router", "2.0.0.5 (5/7/2003)", Word("20030508"), true},
        {"prefix and separator are not read", Router, "######2.0.0.6?20030528", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = IsServerFirmwareNewer(c.router, c.word);
        // ASSERT ends this case when nothing could be read, before result is dereferenced.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->newer, c.newer);
    }
}

TEST(FirmwareList, UnreadableWordsAndDatesGiveNoResult) {
    struct Case {
        const char* name;
        std::string router;
        std::string word;
    };
    const Case cases[] = {
        {"short word", Router, "SL47002.0.0.6_2003052"},
        {"word longer than 51", Router, Word("20030528") + std::string(40, 'x')},
        {"non-digit in the year", Router, Word("2O030528")},
        {"non-digit in the day", Router, Word("2003052x")},
        {"month 13", Router, Word("20031301")},
        {"month 0", Router, Word("20030001")},
        {"day 32", Router, Word("20030532")},
        {"day 0", Router, Word("20030500")},
        {"unprintable version", Router,
         "SL4700" +
             std::string("2.0\x01"
                         "0.6") +
             "_20030528"},
        {"router text short", "2.0.0.5", Word("20030528")},
        {"router text empty", "", Word("20030528")},
        {"router date not digits", "2.0.0.5 (ab/27/2003)", Word("20030528")},
        {"router month 13", "2.0.0.5 (13/27/2003)", Word("20030528")},
        {"router year short", "2.0.0.5 (05/27/03)", Word("20030528")},
        {"router trailing junk", "2.0.0.5 (05/27/2003x", Word("20030528")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IsServerFirmwareNewer(c.router, c.word).has_value());
    }
}

TEST(FirmwareList, ServerVersionTextHasTheRoutersForm) {
    // The server's YYYYMMDD is written after the word's version as MM/DD/YYYY, with two-digit
    // month and day.
    EXPECT_EQ(IsServerFirmwareNewer(Router, Word("20030908"))->serverVersionText, "2.0.0.6 (09/08/2003)");
    EXPECT_EQ(IsServerFirmwareNewer(Router, Word("20031225"))->serverVersionText, "2.0.0.6 (12/25/2003)");
}

TEST(FirmwareList, OnlyTheFirstWordIsRead) {
    EXPECT_EQ(FirstListWord("  \r\n\tfirst second\nthird"), "first");
    EXPECT_EQ(FirstListWord("only"), "only");
    // A token of MaxListToken characters is the longest accepted; one more gives no value rather
    // than a cut token.
    EXPECT_EQ(FirstListWord(std::string(MaxListToken, 'w')), std::string(MaxListToken, 'w'));
    EXPECT_FALSE(FirstListWord(std::string(MaxListToken + 1, 'w')).has_value());
    EXPECT_FALSE(FirstListWord(" \n\t ").has_value());
    EXPECT_FALSE(FirstListWord("").has_value());

    const auto file = std::filesystem::temp_directory_path() / ("mw-list-" + std::to_string(getpid()));
    // The file starts with a newline, so ReadListToken must skip leading whitespace; once the file
    // is removed it gives no value.
    std::ofstream(file) << "\n" << Word("20030528") << " more words\nand lines\n";
    EXPECT_EQ(ReadListToken(file), Word("20030528"));
    std::filesystem::remove(file);
    EXPECT_FALSE(ReadListToken(file).has_value());
}

TEST(FirmwareList, TheFirstCheckedButtonNamesTheImage) {
    // With no button checked there is no image.
    std::array<bool, 10> checked{};
    EXPECT_FALSE(ChooseImage(checked).has_value());
    checked[0] = true;
    EXPECT_EQ(ChooseImage(checked), "linux_en.bin");
    checked = {};
    checked[9] = true;
    EXPECT_EQ(ChooseImage(checked), "linux_ct.bin");
    checked[6] = true; // the first in the buttons' order wins
    EXPECT_EQ(ChooseImage(checked), "linux_cs.bin");
}

} // namespace
