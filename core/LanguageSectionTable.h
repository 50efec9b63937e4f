#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Windows language identifier (primary language and sublanguage, e.g. 3079 = German, Austria).
using LanguageId = std::uint16_t;

// Section names of the UI text catalogue, one per language.
namespace catalogue_section {
inline constexpr std::string_view kEnglish = "English";
inline constexpr std::string_view kGerman = "Deutsche";
inline constexpr std::string_view kFrench = "French";
inline constexpr std::string_view kSpanish = "Spanish";
inline constexpr std::string_view kItalian = "Italian";
inline constexpr std::string_view kSwedish = "Swedish";
inline constexpr std::string_view kJapanese = "Japanese";
inline constexpr std::string_view kKorean = "Korean";
inline constexpr std::string_view kSimplifiedChinese = "Simplified Chinese";
inline constexpr std::string_view kTraditionalChinese = "Traditional Chinese";
// Every section, in the catalogue file's order.
inline constexpr std::array<std::string_view, 10> kAll = {
    kEnglish, kGerman,   kFrench, kSpanish,           kItalian,
    kSwedish, kJapanese, kKorean, kSimplifiedChinese, kTraditionalChinese};
} // namespace catalogue_section

// LanguageSectionTable: the catalogue section for a language identifier. Identifiers that no
// language row lists give "English".
std::string_view SectionForLanguage(LanguageId id);

// The help windows' variant of the table: it has no "English" row, so an identifier that no
// language row lists gives no section (the window keeps its built-in English texts).
std::optional<std::string_view> HelpSectionForLanguage(LanguageId id);
