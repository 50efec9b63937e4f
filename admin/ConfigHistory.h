#pragma once

// "History.txt": the profiles saved so far, one full path per line, oldest first, in the working
// directory. A path may be listed more than once. Paths are the file system's bytes, kept as they
// are (a CR or a byte that is no UTF-8 stays part of its path); only an LF ends a line.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view ConfigHistoryFileName = "History.txt";

struct ConfigHistoryList {
    enum class Status {
        Listed,     // paths holds the listed paths (none for an empty file)
        Missing,    // no history yet
        Unreadable, // the file is there but could not be read whole; it must not be replaced
    };
    Status status = Status::Missing;
    std::vector<std::string> paths; // in file order, empty lines skipped
};

ConfigHistoryList ReadConfigHistory(const std::filesystem::path& file);

// Replaces the file with these paths, each followed by an LF (mode 0600, written atomically).
// False when it could not be written, or when a path is empty or holds an LF, which would lose it
// or split it into other lines; the old file is then left as it was.
bool WriteConfigHistory(const std::filesystem::path& file, const std::vector<std::string>& paths);

// Adds one line for the path after every byte the file holds. False, and nothing written, when the
// file is there but cannot be read whole, would grow past what it can be read back at, or the path
// could not stand as a line.
bool AppendConfigHistory(const std::filesystem::path& file, const std::string& path);

// The caption of a history row: the part of the path after its last '/', or the whole path.
std::string_view ConfigHistoryCaption(std::string_view path);
