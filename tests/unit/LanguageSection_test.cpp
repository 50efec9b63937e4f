/*
 * Covers three lookups. SectionForLanguage maps a numeric language identifier to a section name
 * and falls back to "English". HelpSectionForLanguage returns that name only for listed
 * identifiers and nullopt otherwise. LanguageIdForLocale turns a POSIX locale name into an
 * identifier, and SystemDefaultLanguageId picks the locale from the environment or from a test
 * override. EnvironmentGuard puts back the variables a test changes, so later tests see the
 * process's own environment.
 */
#include "core/LanguageSectionTable.h"
#include "platform/SystemLanguage.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// One row of the mapping: the identifier, the name SectionForLanguage must return, and whether
// HelpSectionForLanguage returns that same name or nullopt.
struct SectionCase {
    LanguageId id;
    const char* section;
    bool helpHasSection;
};

TEST(LanguageSectionTest, MapsIdentifiersToSections) {
    // Unlisted identifiers, including both ends of the 16-bit range (0 and 65535), still get
    // "English" from SectionForLanguage but no help section, so the fallback name exists only on
    // the first lookup.
    const SectionCase cases[] = {
        {3082, "Spanish", true},
        {1034, "Spanish", true},
        {20490, "Spanish", true},
        {21514, "English", false}, // Spanish (United States) is not listed
        {5127, "Deutsche", true},
        {3079, "Deutsche", true},
        {1036, "French", true},
        {6156, "French", true},
        {2064, "Italian", true},
        {2077, "Swedish", true},
        {1041, "Japanese", true},
        {1042, "Korean", true},
        {2052, "Simplified Chinese", true},
        {4100, "Simplified Chinese", true},
        {1028, "Traditional Chinese", true},
        {3076, "Traditional Chinese", true},
        {5124, "English", false}, // Chinese (Macao) is not listed
        {1033, "English", false},
        {2057, "English", false},
        {1043, "English", false},
        {0, "English", false},
        {65535, "English", false},
    };
    for (const SectionCase& c : cases) {
        // Streaming the identifier makes each failure name the row it came from.
        EXPECT_EQ(SectionForLanguage(c.id), c.section) << c.id;
        const auto help = HelpSectionForLanguage(c.id);
        if (c.helpHasSection) {
            EXPECT_EQ(help, std::optional<std::string_view>(c.section)) << c.id;
        } else {
            EXPECT_EQ(help, std::nullopt) << c.id;
        }
    }
}

TEST(LanguageSectionTest, EveryListedIdentifierHasItsLanguageSection) {
    // The Spanish row is 1034 + 1024 k for k = 0 to 19.
    for (int k = 0; k < 20; ++k) {
        // For k = 19 the identifier is 1034 + 19456 = 20490, the same one checked in the table
        // above.
        EXPECT_EQ(SectionForLanguage(static_cast<LanguageId>(1034 + 1024 * k)), "Spanish") << k;
    }
    int listed = 0;
    // Every one of the 65536 values is tried, so the exact count of 41 fails if any identifier is
    // added to or dropped from the listed set.
    for (int id = 0; id <= 0xFFFF; ++id) {
        listed += HelpSectionForLanguage(static_cast<LanguageId>(id)).has_value() ? 1 : 0;
    }
    EXPECT_EQ(listed, 41);
}

TEST(SystemLanguageTest, MapsLocaleNamesToIdentifiers) {
    // The territory picks the identifier, and a codeset after '.' or a modifier after '@' changes
    // nothing ("ja_JP.eucJP" equals "ja_JP"). A language alone, or an unlisted territory of a
    // listed language, gives that language's base value (both "de" and "de_BE" give 1031). A
    // hyphen and lower case are accepted ("de-at"). Unknown languages, "C", "POSIX", the empty
    // name and "_" all give 1033.
    const std::pair<const char*, LanguageId> cases[] = {
        {"de_AT.UTF-8", 3079}, {"de_DE", 1031},       {"de_CH.utf8", 2055},     {"de_LI", 5127},
        {"de", 1031},          {"de_BE.UTF-8", 1031}, {"es_ES.UTF-8", 3082},    {"es_PR", 20490},
        {"es_US", 21514},      {"fr_CA", 3084},       {"it_CH", 2064},          {"sv_FI", 2077},
        {"ja_JP", 1041},       {"ja_JP.eucJP", 1041}, {"ko_KR.UTF-8", 1042},    {"zh_CN.GB18030", 2052},
        {"zh_SG", 4100},       {"zh_TW.UTF-8", 1028}, {"zh_HK", 3076},          {"en_US.UTF-8", 1033},
        {"en_GB", 2057},       {"nl_NL.UTF-8", 1043}, {"ca_ES@valencia", 1033}, {"de-at", 3079},
        {"C", 1033},           {"C.UTF-8", 1033},     {"POSIX", 1033},          {"", 1033},
        {"_", 1033},           {"xx_YY", 1033},
    };
    for (const auto& [locale, id] : cases) {
        EXPECT_EQ(LanguageIdForLocale(locale), id) << locale;
    }
}

// Records a variable's value at construction and puts it back at destruction, or unsets the
// variable if it did not exist. name_ is held as a pointer, so the name must outlive the guard;
// string literals do.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) {
            // The value is copied because later setenv calls can change what getenv's pointer
            // refers to.
            saved_ = value;
        }
    }
    ~EnvironmentGuard() {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SystemLanguageTest, FollowsTheMessageLocaleOrderAndTheTestOverride) {
    // The guards are made before the unsetenv calls, so they capture the values the process had.
    EnvironmentGuard all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    // With none of the three variables set, the result is 1033.
    EXPECT_EQ(SystemDefaultLanguageId(), 1033);
    setenv("LANG", "fr_FR.UTF-8", 1);
    // Each step sets a variable that takes precedence over the ones before it: LANG, then
    // LC_MESSAGES, then LC_ALL.
    EXPECT_EQ(SystemDefaultLanguageId(), 1036);
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(SystemDefaultLanguageId(), 1041);
    setenv("LC_ALL", "", 1); // empty does not count
    EXPECT_EQ(SystemDefaultLanguageId(), 1041);
    setenv("LC_ALL", "de_AT.UTF-8", 1);
    EXPECT_EQ(SystemDefaultLanguageId(), 3079);

    // The override beats every variable; passing nullopt removes it, and the environment decides
    // again.
    SetSystemLanguageIdForTesting(2052);
    EXPECT_EQ(SystemDefaultLanguageId(), 2052);
    SetSystemLanguageIdForTesting(std::nullopt);
    EXPECT_EQ(SystemDefaultLanguageId(), 3079);
}

} // namespace
