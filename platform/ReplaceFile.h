#pragma once

#include "platform/UniqueFd.h"

#include <cstddef>
#include <filesystem>
#include <span>

#include <sys/types.h>

// Writes a file so that its readers see either the old file or the whole new one, never a part:
// the bytes go to a temporary file beside the target, which Commit() syncs and renames into place.
// A ReplaceFile that goes away uncommitted removes its temporary file.
class ReplaceFile {
public:
    explicit ReplaceFile(std::filesystem::path target, mode_t mode = 0644);
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    // False when the temporary file could not be made.
    bool Valid() const { return file_.Valid(); }
    bool Write(std::span<const std::byte> bytes);
    // Syncs, closes and renames the temporary file over the target. False (and nothing replaced)
    // on any failure.
    bool Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    UniqueFd file_;
};
