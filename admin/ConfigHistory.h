#pragma once

// "History.txt": the profiles saved so far, one full path per line, oldest first, in the working
// directory. A path may be listed more than once.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view ConfigHistoryFileName = "History.txt";

// The listed paths in file order; empty when the file is missing, unreadable or empty. A CR before
// a line's LF is dropped and empty lines are skipped.
std::vector<std::string> ReadConfigHistory(const std::filesystem::path& file);

// Replaces the file with these paths (mode 0600, written atomically). False when it could not be
// written, or when a path holds a line end or a zero byte, which would split it into other lines;
// the old file is then left as it was.
bool WriteConfigHistory(const std::filesystem::path& file, const std::vector<std::string>& paths);

// Adds one path after the listed ones, as WriteConfigHistory does. False too when the file is
// there but cannot be read, so no listed path is lost.
bool AppendConfigHistory(const std::filesystem::path& file, const std::string& path);

// The caption of a history row: the part of the path after its last '/', or the whole path.
std::string_view ConfigHistoryCaption(std::string_view path);
