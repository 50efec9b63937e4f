#include "platform/ReplaceFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

ReplaceFile::ReplaceFile(std::filesystem::path target, mode_t mode) : target_(std::move(target)) {
    std::string name = target_.string() + ".XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    UniqueFd file(mkostemp(buffer.data(), O_CLOEXEC));
    if (!file.Valid())
        return;
    temporary_ = buffer.data();
    if (fchmod(file.Get(), mode) != 0) {
        unlink(temporary_.c_str());
        return;
    }
    file_ = std::move(file);
}

ReplaceFile::~ReplaceFile() {
    if (file_.Valid()) {
        file_.Reset();
        unlink(temporary_.c_str());
    }
}

bool ReplaceFile::Write(std::span<const std::byte> bytes) {
    while (file_.Valid() && !bytes.empty()) {
        const ssize_t written = write(file_.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return file_.Valid();
}

namespace {

// Syncs the folder so that the rename itself survives a crash.
void SyncFolder(const std::filesystem::path& folder) {
    const UniqueFd fd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid())
        fsync(fd.Get());
}

} // namespace

bool ReplaceFile::Commit() {
    if (!file_.Valid())
        return false;
    const bool synced = fsync(file_.Get()) == 0;
    const bool closed = close(file_.Release()) == 0;
    if (!synced || !closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        unlink(temporary_.c_str());
        return false;
    }
    SyncFolder(target_.parent_path());
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    ReplaceFile file(path, 0600);
    return file.Write(std::as_bytes(std::span(bytes.data(), bytes.size()))) && file.Commit();
}

WholeFile ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    using Status = WholeFile::Status;
    // A zero byte would end the name early and open another file.
    if (path.native().find('\0') != std::string::npos)
        return {Status::Unreadable, {}};
    const auto sane = [maxBytes](const struct stat& info) {
        return S_ISREG(info.st_mode) && info.st_size >= 0 &&
               static_cast<std::uintmax_t>(info.st_size) <= maxBytes;
    };
    // Only a regular file is opened: opening a device or a FIFO, even without blocking, can act
    // (a new terminal, a rewound tape) or wait in the driver. What was opened is checked again, for
    // a path replaced in between.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable, {}};
    if (!sane(info))
        return {Status::Unreadable, {}};
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.Valid())
        return {errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable, {}};
    if (fstat(fd.Get(), &info) != 0 || !sane(info))
        return {Status::Unreadable, {}};
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[4096];
    while (true) {
        const ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {Status::Unreadable, {}};
        if (got == 0)
            return {Status::Read, std::move(bytes)};
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes)
            return {Status::Unreadable, {}};
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    WholeFile file = ReadRegularFile(path, maxBytes);
    if (file.status != WholeFile::Status::Read)
        return std::nullopt;
    return std::move(file.bytes);
}
