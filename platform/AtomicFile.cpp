/*
 * Whole-file write and read. WriteFileAtomically creates a uniquely named hidden temporary beside
 * the target, restricts it to its owner, writes and fsyncs it, closes it, renames it over the
 * target and then syncs the folder. ReadWholeFile reads a regular file in 4096-byte chunks and
 * gives up once the total would pass the cap.
 */
#include "platform/AtomicFile.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t OwnerOnly = 0600;

// write may take fewer bytes than asked, so the view advances past what was written; EINTR
// retries, and a return of 0 counts as failure so the loop cannot spin.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Syncs the folder so that the rename itself survives a crash.
void SyncFolder(const std::filesystem::path& folder) {
    const UniqueFd fd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid())
        fsync(fd.Get());
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path folder = path.parent_path();
    // For "/home/u/profile.ini" this gives "/home/u/.profile.ini.XXXXXX"; staying in the same
    // folder keeps the rename on one filesystem.
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp creates the file 0600 with a name no other file holds.
    UniqueFd fd(mkstemp(temporary.data()));
    if (!fd.Valid())
        return false;
    const bool written =
        fchmod(fd.Get(), OwnerOnly) == 0 && WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0;
    // Release hands the descriptor over so the result of close itself can be checked, since close
    // can report a write error too.
    const bool closed = close(fd.Release()) == 0;
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
        // Any failed step removes the temporary, so the target keeps its old content.
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // A FIFO, device or directory fails S_ISREG and gives nullopt.
    if (!fd.Valid() || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    while (true) {
        const ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        // Checked before appending: with maxBytes 4096, a file of exactly 4096 bytes is returned,
        // one of 4097 is not.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes)
            return std::nullopt;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}
