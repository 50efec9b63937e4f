#pragma once

// Whole-file reads and writes for the files the program keeps (profiles, History.txt). A write
// never leaves a half-written file behind: the new content goes to a temporary file in the same
// folder, is synced and then renamed over the old one, so a reader sees either the old or the new
// file. Files are created readable by their owner only, since a profile holds the router password.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Replaces the file at `path` with `bytes` (mode 0600). False when any step fails; the old file is
// then left as it was and no temporary file remains.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The file's bytes; none when it cannot be opened or read, or holds more than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);
