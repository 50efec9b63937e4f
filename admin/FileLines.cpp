/*
 * Splits file bytes into lines at each LF, dropping empty lines and optionally a trailing CR, and
 * tests whether a value can stand as one line.
 */
#include "admin/FileLines.h"

#include <algorithm>

std::vector<std::string_view> SplitFileLines(std::string_view bytes, CarriageReturn carriageReturn) {
    std::vector<std::string_view> lines;
    // Counted first: a history of hundreds of thousands of lines is not copied over and over.
    lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), FileLineEnd)) + 1);
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(FileLineEnd);
        std::string_view line = bytes.substr(0, end);
        // With no LF left, the rest is the last line and the loop ends. Example: "a\r\n\nb" gives
        // "a" (CR dropped) and "b"; the empty middle line is skipped.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (carriageReturn == CarriageReturn::Dropped && line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

bool FitsOneLine(std::string_view value) {
    // The length of 3 is given because a plain literal would end the view at the zero byte.
    return value.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}
