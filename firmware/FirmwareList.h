#pragma once

// The firmware list on the maker's server, the release-date comparison with the router's own
// firmware, and the choice of the image file by language. Qt-free: the check dialog calls these.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The server folder that holds the list and the images, and the names of both files on either side.
inline constexpr std::string_view FirmwareServerFolder = "network";
inline constexpr std::string_view FirmwareListServerFile = "QRVFWLST.txt";
inline constexpr std::string_view FirmwareListLocalFile = "FileList.txt";

// The first word of the list: at most 51 characters; the fields below sit at fixed places in it.
inline constexpr std::size_t MaxListToken = 51;

struct ReleaseDate {
    int year = 0;
    int month = 0;
    int day = 0;
    // year × 10000 + month × 100 + day, so that dates compare as whole numbers.
    int Number() const { return year * 10000 + month * 100 + day; }
};

struct ServerFirmware {
    std::string version; // seven printable characters, e.g. "2.0.0.5"
    ReleaseDate date;
    // "2.0.0.5 (05/27/2003)": the same form as the router's firmware text.
    std::string VersionText() const;
};

// The first word of the list file's text (leading white space skipped), or none when the text
// holds no word or the first word is longer than MaxListToken.
std::optional<std::string> FirstListWord(std::string_view listText);
// The same, read from the downloaded list file (read whole, at most a small size).
std::optional<std::string> ReadListToken(const std::filesystem::path& listFile);

// The version and release date of the list word, or none when the word is shorter than its fields,
// the version is not printable, or the date is not digits naming a real month (1-12) and day (1-31).
std::optional<ServerFirmware> ParseListToken(std::string_view token);
// The release date in the router's firmware text ("2.0.0.5 (05/27/2003)"), read after its first
// nine characters as month/day/year, or none when it is not of that form.
std::optional<ReleaseDate> ParseRouterFirmwareDate(std::string_view routerText);

struct FirmwareComparison {
    bool newer = false;            // the server's release date is later than the router's
    std::string serverVersionText; // ServerFirmware::VersionText(); kept as NewFirmwareVersion when newer
};
// Compares release dates only (the version texts are not compared). None when either date cannot
// be read: the check then ends with its failure message, never with "up to date".
std::optional<FirmwareComparison> IsServerFirmwareNewer(std::string_view routerText,
                                                        std::string_view listToken);

// The language choice: the radio buttons in their order, each with the image file it names.
struct ImageChoice {
    std::string_view radioButton;
    std::string_view serverFile;
};
inline constexpr std::array<ImageChoice, 10> ImageChoices{{
    {"RBEnglish", "linux_en.bin"},
    {"RBFrench", "linux_fr.bin"},
    {"RBGerman", "linux_de.bin"},
    {"RBItalian", "linux_it.bin"},
    {"RBJapanese", "linux_jp.bin"},
    {"RBKorean", "linux_ko.bin"},
    {"RBCS", "linux_cs.bin"},
    {"RBSpanish", "linux_sp.bin"},
    {"RBSwedish", "linux_sw.bin"},
    {"RBCT", "linux_ct.bin"},
}};

// The server file of the first checked button, in the order of ImageChoices; none when no button
// is checked (then nothing is downloaded).
std::optional<std::string_view> ChooseImage(std::span<const bool, ImageChoices.size()> checked);
