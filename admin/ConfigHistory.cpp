#include "admin/ConfigHistory.h"

#include "admin/FileLines.h"
#include "platform/ReplaceFile.h"

#include <optional>

namespace {

// Far more than any history a user saves; a larger file is no history of ours.
constexpr std::size_t MaxHistoryFileSize = 4 * 1024 * 1024;

// The listed paths; none when the file is there but cannot be read, empty when it is missing.
std::optional<std::vector<std::string>> ReadPaths(const std::filesystem::path& file) {
    std::vector<std::string> paths;
    const auto bytes = ReadWholeFile(file, MaxHistoryFileSize);
    std::error_code error;
    if (!bytes)
        return std::filesystem::exists(file, error) || error ? std::nullopt : std::optional(paths);
    for (const std::string_view line : SplitFileLines(*bytes))
        paths.emplace_back(line);
    return paths;
}

} // namespace

std::vector<std::string> ReadConfigHistory(const std::filesystem::path& file) {
    return ReadPaths(file).value_or(std::vector<std::string>{});
}

bool WriteConfigHistory(const std::filesystem::path& file, const std::vector<std::string>& paths) {
    std::string bytes;
    for (const std::string& path : paths) {
        if (path.empty() || !FitsOneLine(path))
            return false;
        (bytes += path) += FileLineEnd;
    }
    return WriteFileAtomically(file, bytes);
}

bool AppendConfigHistory(const std::filesystem::path& file, const std::string& path) {
    // A history that is there but cannot be read is not replaced by a shorter one.
    auto paths = ReadPaths(file);
    if (!paths)
        return false;
    paths->push_back(path);
    return WriteConfigHistory(file, *paths);
}

std::string_view ConfigHistoryCaption(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
