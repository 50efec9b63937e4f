#include "admin/FileLines.h"

std::vector<std::string_view> SplitFileLines(std::string_view bytes, CarriageReturn carriageReturn) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(FileLineEnd);
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (carriageReturn == CarriageReturn::Dropped && line.ends_with('\r'))
            line.remove_suffix(1);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

bool FitsOneLine(std::string_view value) {
    return value.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}
