#pragma once

#include "platform/UniqueFd.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// Whole-file writes and reads for the files the program keeps (profiles, History.txt); a profile
// holds the router password, so they are created readable by their owner only.
// Replaces the file at `path` with `bytes` (mode 0600). False when any step fails; the old file is
// then left as it was and no temporary file remains.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A file read whole: only a regular file of at most the given size. Nothing else at the path is
// opened (a FIFO or a device is refused by its type), and the open never waits.
struct WholeFile {
    enum class Status {
        Read,       // bytes holds the whole file
        Missing,    // there is no file at the path
        Unreadable, // there is one, but it could not be read whole: no regular file, too large, no
                    // permission, a read error, or a path holding a zero byte
    };
    Status status = Status::Missing;
    std::string bytes;
};
WholeFile ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The file's bytes; none when it is missing or cannot be read whole (as ReadRegularFile).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);
