#pragma once

#include "core/LanguageSectionTable.h"

#include <optional>
#include <string_view>

// The system's default language as a Windows language identifier, the key of the catalogue's
// language table. On Linux it comes from the process locale: the first non-empty of LC_ALL,
// LC_MESSAGES and LANG, as the C library resolves the message locale.
LanguageId SystemDefaultLanguageId();

// Maps a locale name ("de_AT.UTF-8", "ja_JP", "fr", "C") to its language identifier. A locale
// with a territory we do not list takes its language's main identifier; an unknown language,
// "C", "POSIX" and the empty name give English (United States), 1033.
LanguageId LanguageIdForLocale(std::string_view locale);

// Tests fix the identifier that SystemDefaultLanguageId() returns; nullopt restores the locale.
void SetSystemLanguageIdForTesting(std::optional<LanguageId> id);
