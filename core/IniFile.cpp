/*
 * Parses INI text into a map of case-folded section names to maps of case-folded keys and values,
 * and answers lookups on it. Each line is split off at '\n', trimmed and made valid UTF-8. It is
 * then read as a comment, a section header or a key line. A header decides which section map later
 * key lines go into. The helpers above do the byte work: UTF-8 checking and repair, truncation by
 * character count, trimming, quote stripping and ASCII case folding.
 */
#include "core/IniFile.h"

#include <fstream>
#include <iterator>

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Length of the valid UTF-8 sequence at text[pos], or 0 when it is invalid (overlong forms,
// surrogates and code points above U+10FFFF included). NUL counts as invalid: no text may hold it.
std::size_t ValidSequenceLength(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead == 0) {
        return 0;
    }
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // The second byte's range is narrowed per lead byte. 0xE0 needs at least 0xA0 and 0xF0 at
    // least 0x90, so overlong forms fail. 0xED stops at 0x9F to keep out surrogates, and 0xF4
    // stops at 0x8F to stay at or below U+10FFFF.
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of text is rejected before any
    // byte past the end is read.
    if (pos + length > text.size() || byte(pos + 1) < low || byte(pos + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// text with every NUL byte and every invalid UTF-8 byte replaced by U+FFFD.
std::string SanitizedUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = ValidSequenceLength(text, pos);
        // Only the one bad byte is replaced and scanning resumes at the next byte. E0 80 80
        // therefore gives three U+FFFD: the lead fails on its second byte, then each 0x80 fails as
        // a lead.
        if (length == 0) {
            result += kReplacementCharacter;
            ++pos;
        } else {
            result.append(text, pos, length);
            pos += length;
        }
    }
    return result;
}

// The first maxCharacters characters of valid UTF-8 text.
std::string_view FirstCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t pos = 0;
    // Counts lead bytes and skips the continuation bytes after each, so no character is split.
    // With maxCharacters 1 and a two-byte character first, pos ends at 2. This needs the text to
    // be valid UTF-8 already.
    for (std::size_t count = 0; count < maxCharacters && pos < text.size(); ++count) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) {
            ++pos;
        }
    }
    return text.substr(0, pos);
}

std::string_view Trimmed(std::string_view text) {
    // '\n' is not listed because lines are already split on it; '\r' is, which drops the CR of
    // CRLF line ends.
    constexpr std::string_view kBlanks = " \t\r\v\f";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string_view WithoutOuterQuotes(std::string_view value) {
    // At least two characters are needed, so a lone quote stays. A value of just two quotes
    // becomes empty, which ReadString treats as absent.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string FoldedCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

} // namespace

IniFile::IniFile(const std::string& path) {
    // Binary mode keeps the bytes as written. A file that does not open leaves sections_ empty, so
    // every lookup gives its default.
    std::ifstream file(path, std::ios::binary);
    if (file) {
        Parse(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    }
}

IniFile IniFile::FromText(std::string_view content) {
    IniFile ini;
    ini.Parse(content);
    return ini;
}

void IniFile::Parse(std::string_view content) {
    if (content.starts_with(kUtf8Bom)) {
        content.remove_prefix(kUtf8Bom.size());
    }
    std::map<std::string, std::string>* section = nullptr; // null: keys here belong nowhere
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        const std::string line = SanitizedUtf8(Trimmed(content.substr(0, end)));
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);

        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // operator[] creates the section on first sight, so repeated headers that differ only
            // in case feed one map. std::map keeps the stored pointer valid as other sections are
            // added. Text after ']' is ignored, and "[]" names the empty section.
            section = close == std::string::npos
                          ? nullptr
                          : &sections_[FoldedCase(Trimmed(std::string_view(line).substr(1, close - 1)))];
            continue;
        }
        const std::size_t equals = line.find('=');
        if (section == nullptr || equals == std::string::npos) {
            continue;
        }
        const std::string_view key = Trimmed(std::string_view(line).substr(0, equals));
        if (key.empty()) {
            continue;
        }
        const std::string_view value = WithoutOuterQuotes(Trimmed(std::string_view(line).substr(equals + 1)));
        // try_emplace leaves an existing key untouched, which is how the first occurrence wins.
        // The cut is made after sanitizing, so the character count is exact.
        section->try_emplace(FoldedCase(key), FirstCharacters(value, kMaxValueCharacters));
    }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const auto foundSection = sections_.find(FoldedCase(section));
    if (foundSection == sections_.end()) {
        return std::string(defaultValue);
    }
    const auto foundKey = foundSection->second.find(FoldedCase(key));
    if (foundKey == foundSection->second.end() || foundKey->second.empty()) {
        return std::string(defaultValue);
    }
    return foundKey->second;
}

bool IniFile::SectionExists(std::string_view section) const {
    return sections_.contains(FoldedCase(section));
}
