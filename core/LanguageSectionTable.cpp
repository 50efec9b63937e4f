/*
 * Maps a Windows language identifier to a catalogue section by scanning a fixed table of rows. The
 * first row listing the identifier gives the section. SectionForLanguage falls back to English
 * where the help variant gives nothing.
 */
#include "core/LanguageSectionTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct SectionRow {
    std::string_view section;
    std::vector<LanguageId> ids;
};

// Every language with a section of its own; all other identifiers are English.
const std::array<SectionRow, 9> kSectionRows{{
    {catalogue_section::kTraditionalChinese, {1028, 3076}},
    {catalogue_section::kGerman, {1031, 2055, 3079, 4103, 5127}},
    {catalogue_section::kSpanish, {1034,  2058,  3082,  4106,  5130,  6154,  7178,  8202,  9226,  10250,
                                   11274, 12298, 13322, 14346, 15370, 16394, 17418, 18442, 19466, 20490}},
    {catalogue_section::kFrench, {1036, 2060, 3084, 4108, 5132, 6156}},
    {catalogue_section::kItalian, {1040, 2064}},
    {catalogue_section::kJapanese, {1041}},
    {catalogue_section::kKorean, {1042}},
    {catalogue_section::kSwedish, {1053, 2077}},
    {catalogue_section::kSimplifiedChinese, {2052, 4100}},
}};

} // namespace

std::optional<std::string_view> HelpSectionForLanguage(LanguageId id) {
    for (const SectionRow& row : kSectionRows) {
        // A linear search: 3079 is found in the German row and gives "Deutsche". 1033 is in no
        // row, so the help lookup returns nullopt and SectionForLanguage returns "English".
        if (std::ranges::find(row.ids, id) != row.ids.end()) {
            return row.section;
        }
    }
    return std::nullopt;
}

std::string_view SectionForLanguage(LanguageId id) {
    return HelpSectionForLanguage(id).value_or(catalogue_section::kEnglish);
}
