/*
 * Maps a POSIX locale name to a Windows language identifier by exact lookup in a fixed table,
 * first as language_TERRITORY and then as the bare language, with 1033 as the last fallback; the
 * system default reads the first non-empty locale variable unless a test has fixed the identifier.
 */
#include "platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

constexpr LanguageId kEnglishUnitedStates = 1033;

struct LocaleId {
    std::string_view locale; // "ll_TT", or "ll" for the language's main identifier
    LanguageId id;
};

// Windows language identifiers of the locales we know. Each language's bare entry is its main
// identifier, used for a locale without territory or with a territory not listed here.
constexpr std::array kLocaleIds = std::to_array<LocaleId>({
    {"en", 1033},     {"en_US", 1033},  {"en_GB", 2057},  {"en_AU", 3081},  {"en_CA", 4105},
    {"en_NZ", 5129},  {"en_IE", 6153},  {"en_ZA", 7177},  {"en_JM", 8201},  {"en_BZ", 10249},
    {"en_TT", 11273}, {"en_ZW", 12297}, {"en_PH", 13321}, {"en_IN", 16393}, {"en_MY", 17417},
    {"en_SG", 18441}, {"de", 1031},     {"de_DE", 1031},  {"de_CH", 2055},  {"de_AT", 3079},
    {"de_LU", 4103},  {"de_LI", 5127},  {"es", 3082},     {"es_ES", 3082},  {"es_MX", 2058},
    {"es_GT", 4106},  {"es_CR", 5130},  {"es_PA", 6154},  {"es_DO", 7178},  {"es_VE", 8202},
    {"es_CO", 9226},  {"es_PE", 10250}, {"es_AR", 11274}, {"es_EC", 12298}, {"es_CL", 13322},
    {"es_UY", 14346}, {"es_PY", 15370}, {"es_BO", 16394}, {"es_SV", 17418}, {"es_HN", 18442},
    {"es_NI", 19466}, {"es_PR", 20490}, {"es_US", 21514}, {"fr", 1036},     {"fr_FR", 1036},
    {"fr_BE", 2060},  {"fr_CA", 3084},  {"fr_CH", 4108},  {"fr_LU", 5132},  {"fr_MC", 6156},
    {"it", 1040},     {"it_IT", 1040},  {"it_CH", 2064},  {"ja", 1041},     {"ja_JP", 1041},
    {"ko", 1042},     {"ko_KR", 1042},  {"sv", 1053},     {"sv_SE", 1053},  {"sv_FI", 2077},
    {"zh", 2052},     {"zh_CN", 2052},  {"zh_SG", 4100},  {"zh_TW", 1028},  {"zh_HK", 3076},
    {"zh_MO", 5124},  {"nl", 1043},     {"nl_NL", 1043},  {"nl_BE", 2067},  {"pt", 1046},
    {"pt_BR", 1046},  {"pt_PT", 2070},  {"da", 1030},     {"da_DK", 1030},  {"fi", 1035},
    {"fi_FI", 1035},  {"nb", 1044},     {"nb_NO", 1044},  {"ru", 1049},     {"ru_RU", 1049},
    {"pl", 1045},     {"pl_PL", 1045},  {"cs", 1029},     {"cs_CZ", 1029},  {"hu", 1038},
    {"hu_HU", 1038},  {"el", 1032},     {"el_GR", 1032},  {"tr", 1055},     {"tr_TR", 1055},
});

// Linear search; the first entry whose locale equals name exactly wins, so the lookup is
// case-sensitive.
std::optional<LanguageId> LookUp(std::string_view name) {
    const auto found = std::ranges::find(kLocaleIds, name, &LocaleId::locale);
    return found == kLocaleIds.end() ? std::nullopt : std::optional(found->id);
}

std::optional<LanguageId>& IdOverride() {
    static std::optional<LanguageId> id;
    return id;
}

// ASCII-only case changes, so the result does not depend on the process's C locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

LanguageId LanguageIdForLocale(std::string_view locale) {
    // "language[_TERRITORY][.codeset][@modifier]"
    locale = locale.substr(0, locale.find_first_of(".@"));
    // A hyphen is accepted as well as an underscore, so "en-gb" splits into "en" and "gb" just as
    // "en_GB" does.
    const std::size_t separator = locale.find_first_of("_-");
    std::string language(locale.substr(0, separator));
    std::ranges::transform(language, language.begin(), Lower);
    if (separator != std::string_view::npos) {
        std::string territory(locale.substr(separator + 1));
        std::ranges::transform(territory, territory.begin(), Upper);
        // Language is lowered and territory raised to the table's form: "en-gb" looks up "en_GB"
        // and gives 2057; "de_AT.UTF-8", cut to "de_AT", gives 3079.
        if (const auto id = LookUp(language + "_" + territory)) {
            return *id;
        }
    }
    // An unlisted territory falls back to the bare language: "fr_XX" gives "fr", 1036. "C" becomes
    // "c", which is not listed, and gives 1033.
    return LookUp(language).value_or(kEnglishUnitedStates);
}

LanguageId SystemDefaultLanguageId() {
    // A value set by SetSystemLanguageIdForTesting wins over the environment.
    if (IdOverride()) {
        return *IdOverride();
    }
    // LC_ALL overrides LC_MESSAGES, which overrides LANG; a variable set to an empty value is
    // skipped as if unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return LanguageIdForLocale(value);
        }
    }
    return kEnglishUnitedStates;
}

void SetSystemLanguageIdForTesting(std::optional<LanguageId> id) {
    IdOverride() = id;
}
