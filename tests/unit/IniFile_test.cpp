/*
 * Tests IniFile, built from text or from a file path, whose ReadString returns a trimmed, unquoted
 * value or the given default, and whose SectionExists reports a section. The parameterised cases
 * fix the parsing rules one at a time: names ignore letter case, the first occurrence wins,
 * repeated sections merge, and bad bytes are replaced rather than refused.
 */
#include "core/IniFile.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace std::string_literals;

struct ReadCase {
    const char* what;
    std::string content;
    const char* section;
    const char* key;
    std::string expected;
};

// gtest calls PrintTo to show a parameter; printing only the description keeps raw content bytes
// out of test names and failure messages.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsTheValueByTheFileRules) {
    const ReadCase& c = GetParam();
    // The "<default>" marker tells a value that was not found apart from an empty string that was
    // read.
    EXPECT_EQ(IniFile::FromText(c.content).ReadString(c.section, c.key, "<default>"), c.expected) << c.what;
}

// A header without its closing bracket, such as "[T", ends the section before it, so the following
// keys belong to no section until a good header. Each byte of an invalid sequence gets its own
// replacement character: the five bytes of the overlong and surrogate case give five.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"plain", "[Deutsche]\n_Ok=OK-Taste\n", "Deutsche", "_Ok", "OK-Taste"},
        ReadCase{"names ignore letter case", "[DEUTSCHE]\n_BtnOKCaption=Ja\n", "deutsche", "_btnokcaption",
                 "Ja"},
        ReadCase{"value and name trimmed", "[S]\n  \t_K \t=  a b \t\n", "S", "_K", "a b"},
        ReadCase{"outer quotes stripped once", "[S]\n_K=\"\"a, b\"\"\n", "S", "_K", "\"a, b\""},
        ReadCase{"single quotes stripped", "[S]\n_K='x'\n", "S", "_K", "x"},
        ReadCase{"unmatched quote kept", "[S]\n_K=\"x\n", "S", "_K", "\"x"},
        ReadCase{"inner quotes kept", "[S]\n_K=say \"hi\" now\n", "S", "_K", "say \"hi\" now"},
        ReadCase{"commas semicolons backslash percent literal", "[S]\n_K=a,b;c\\n %s %1 ; d\n", "S", "_K",
                 "a,b;c\\n %s %1 ; d"},
        ReadCase{"first '=' splits", "[S]\n_K=a=b\n", "S", "_K", "a=b"},
        ReadCase{"BOM and CRLF", "\xEF\xBB\xBF[S]\r\n_K=v\r\n_L=w\r\n", "S", "_L", "w"},
        ReadCase{"UTF-8 kept", "[Japanese]\n_Font=ＭＳ ゴシック\n", "Japanese", "_Font", "ＭＳ ゴシック"},
        ReadCase{"first occurrence wins", "[S]\n_K=1\n_K=2\n", "S", "_K", "1"},
        ReadCase{"repeated section merges", "[S]\n_A=1\n[T]\n[S]\n_B=2\n", "S", "_B", "2"},
        ReadCase{"missing key", "[S]\n_K=v\n", "S", "_X", "<default>"},
        ReadCase{"missing section", "[S]\n_K=v\n", "T", "_K", "<default>"},
        ReadCase{"empty value gives default", "[S]\n_K=\n", "S", "_K", "<default>"},
        ReadCase{"key of another section not seen", "[English]\n_K=v\n[Deutsche]\n", "Deutsche", "_K",
                 "<default>"},
        ReadCase{"comment line", "[S]\n;_K=v\n", "S", "_K", "<default>"},
        ReadCase{"key before any section", "_K=v\n[S]\n", "S", "_K", "<default>"},
        ReadCase{"line without '=' skipped", "[S]\ngarbage line\n_K=v\n", "S", "_K", "v"},
        ReadCase{"broken header hides its keys", "[S]\n_A=1\n[T\n_K=v\n", "S", "_K", "<default>"},
        ReadCase{"good header after broken one", "[T\n_K=x\n[S]\n_K=v\n", "S", "_K", "v"},
        ReadCase{"NUL replaced, line kept", "[S]\n_K=a\0b\n_L=c\n"s, "S", "_K",
                 "a\xEF\xBF\xBD"
                 "b"},
        ReadCase{"line after NUL still reads", "[S]\n_K=a\0b\n_L=c\n"s, "S", "_L", "c"},
        ReadCase{"invalid UTF-8 replaced", "[S]\n_K=a\xFF\xC3(z\n", "S", "_K", "a\xEF\xBF\xBD\xEF\xBF\xBD(z"},
        ReadCase{"overlong and surrogate replaced", "[S]\n_K=\xC0\xAF\xED\xA0\x80!\n", "S", "_K",
                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},
        ReadCase{"truncated sequence at end of file", "[S]\n_K=ab\xE3\x81", "S", "_K",
                 "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        ReadCase{"no final newline", "[S]\n_K=v", "S", "_K", "v"}));

TEST(IniFileTest, CutsLongValuesAtTheCharacterLimit) {
    // The limit counts characters, not bytes: limit minus one ASCII characters followed by two
    // three-byte characters keep only the first of the two.
    const std::string longValue(IniFile::kMaxValueCharacters - 1, 'x');
    const auto ini = IniFile::FromText("[S]\n_K=" + longValue + "ゴシ\n");
    EXPECT_EQ(ini.ReadString("S", "_K"), longValue + "ゴ");
}

TEST(IniFileTest, ReadsAFileAndTreatsAMissingFileAsEmpty) {
    const std::string path = ::testing::TempDir() + "IniFileTest-" + std::to_string(::getpid()) + ".ini";
    {
        std::ofstream out(path, std::ios::binary);
        // A BOM, CRLF line ends and a quoted value holding a comma, read back below with other
        // letter case.
        out << "\xEF\xBB\xBF[English]\r\n_MainFrmCaption=\"Meshwright, v1\"\r\n";
    }
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("english", "_MAINFRMCAPTION"), "Meshwright, v1");
    EXPECT_TRUE(ini.SectionExists("English"));
    std::remove(path.c_str());

    // A missing file reads as empty: ReadString falls back to its default, "" when none is given.
    const IniFile missing(::testing::TempDir() + "no-such-file.ini");
    EXPECT_EQ(missing.ReadString("English", "_MainFrmCaption"), "");
    EXPECT_EQ(missing.ReadString("English", "_MainFrmCaption", "fallback"), "fallback");
    EXPECT_FALSE(missing.SectionExists("English"));
}

} // namespace
