/*
 * Reads the first word of the downloaded list, cuts a version and release date from it at fixed
 * places, and compares that date with the one in the router's firmware text as whole numbers.
 * Every field that cannot be read gives none rather than a guess. The language choice maps the
 * first checked button to its image file.
 */
#include "firmware/FirmwareList.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// A list is a few lines; anything much larger is not a firmware list.
constexpr std::uintmax_t MaxListFileSize = 64 * 1024;

// Places of the fields in the list word.
constexpr std::size_t VersionAt = 6;
constexpr std::size_t VersionLength = 7;
constexpr std::size_t YearAt = 14;
constexpr std::size_t MonthAt = 18;
constexpr std::size_t DayAt = 20;
// DayAt plus the day's two digits: a word this long holds every field, so the fixed substr calls
// below never come up short.
constexpr std::size_t ListTokenMinimum = 22;
// The router's text: the date starts after the version, a blank and "(".
constexpr std::size_t RouterDateAt = 9;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A visible ASCII character (no blank, no control, nothing above 126).
bool IsPrintable(char c) {
    // Whether char is signed or not, bytes above 126 fail one of the two bounds.
    return c > ' ' && c < 127;
}

// The digits as a number, or none when any character is not a digit (or there is none).
std::optional<int> Digits(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        // Callers pass at most four characters, so the value stays below 10000.
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<ReleaseDate> Date(std::optional<int> year, std::optional<int> month, std::optional<int> day) {
    // Only the ranges are checked, not the month's length, and any year is taken.
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    return ReleaseDate{*year, *month, *day};
}

// Cuts the next run of up to `most` digits off the front of `text`.
std::string_view TakeDigits(std::string_view& text, std::size_t most) {
    std::size_t n = 0;
    while (n < text.size() && n < most && IsDigit(text[n]))
        ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

std::string ServerFirmware::VersionText() const {
    char text[64];
    std::snprintf(text, sizeof text, "%s (%02d/%02d/%d)", version.c_str(), date.month, date.day, date.year);
    return text;
}

std::optional<std::string> FirstListWord(std::string_view listText) {
    std::size_t begin = 0;
    while (begin < listText.size() && IsSpace(listText[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < listText.size() && !IsSpace(listText[end]))
        ++end;
    // A first word longer than MaxListToken is refused, not cut short.
    if (end == begin || end - begin > MaxListToken)
        return std::nullopt;
    return std::string(listText.substr(begin, end - begin));
}

std::optional<std::string> ReadListToken(const std::filesystem::path& listFile) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(listFile, error);
    if (error || size > MaxListFileSize)
        return std::nullopt;
    std::ifstream in(listFile, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened leaves failbit without eofbit and so gives none.
    if (!in.good() && !in.eof())
        return std::nullopt;
    return FirstListWord(text);
}

std::optional<ServerFirmware> ParseListToken(std::string_view token) {
    if (token.size() < ListTokenMinimum || token.size() > MaxListToken)
        return std::nullopt;
    const std::string_view version = token.substr(VersionAt, VersionLength);
    for (char c : version) {
        if (!IsPrintable(c))
            return std::nullopt;
    }
    const auto date = Date(Digits(token.substr(YearAt, 4)), Digits(token.substr(MonthAt, 2)),
                           Digits(token.substr(DayAt, 2)));
    if (!date)
        return std::nullopt;
    return ServerFirmware{std::string(version), *date};
}

std::optional<ReleaseDate> ParseRouterFirmwareDate(std::string_view routerText) {
    if (routerText.size() <= RouterDateAt)
        return std::nullopt;
    std::string_view rest = routerText.substr(RouterDateAt);
    const std::string_view month = TakeDigits(rest, 2);
    if (!TakeChar(rest, '/'))
        return std::nullopt;
    const std::string_view day = TakeDigits(rest, 2);
    if (!TakeChar(rest, '/'))
        return std::nullopt;
    const std::string_view year = TakeDigits(rest, 4);
    // The year must be four digits and either end the text or stand before a closing parenthesis;
    // an empty month or day fails later in Digits.
    if (year.size() != 4 || !(rest.empty() || rest.front() == ')'))
        return std::nullopt;
    return Date(Digits(year), Digits(month), Digits(day));
}

std::optional<FirmwareComparison> IsServerFirmwareNewer(std::string_view routerText,
                                                        std::string_view listToken) {
    const auto server = ParseListToken(listToken);
    const auto router = ParseRouterFirmwareDate(routerText);
    if (!server || !router)
        return std::nullopt;
    // Equal dates are not newer; with month × 100 + day below 10000, the last day of a year always
    // numbers below the first day of the next.
    return FirmwareComparison{router->Number() < server->date.Number(), server->VersionText()};
}

std::optional<std::string_view> ChooseImage(std::span<const bool, ImageChoices.size()> checked) {
    for (std::size_t i = 0; i < ImageChoices.size(); ++i) {
        // The first checked button wins when several are checked.
        if (checked[i])
            return ImageChoices[i].serverFile;
    }
    return std::nullopt;
}
