#pragma once

#include <map>
#include <string>
#include <string_view>

// Read-only INI reader with the rules the catalogue and settings files are written for:
// - section and key names match regardless of ASCII letter case;
// - a missing file, section or key, and an empty value, give the caller's default;
// - values are trimmed of blanks and tabs, and one pair of matching outer quotes ("..." or '...')
//   is stripped; commas, semicolons, backslashes and % inside a value are kept as written;
// - a line starting with ';' is a comment; a line without '=' is skipped;
// - UTF-8 with or without BOM, LF or CRLF line ends. NUL bytes and invalid UTF-8 are replaced
//   by U+FFFD, so a damaged line never stops the rest of the file from reading;
// - a section header without its closing ']' is broken: the keys after it belong to no section
//   until the next good header, so they cannot be taken for another section's texts;
// - the first occurrence of a key wins; a value is cut to its first 2047 characters.
// All text is returned as UTF-8.
class IniFile {
public:
    // Longest value returned, in characters.
    static constexpr std::size_t kMaxValueCharacters = 2047;

    // Reads the file at path; a missing or unreadable file reads as empty.
    explicit IniFile(const std::string& path);
    // Reads from text already in memory.
    static IniFile FromText(std::string_view content);

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue = {}) const;
    bool SectionExists(std::string_view section) const;

private:
    IniFile() = default;
    void Parse(std::string_view content);

    // Lower-cased section -> lower-cased key -> value.
    std::map<std::string, std::map<std::string, std::string>, std::less<>> sections_;
};
