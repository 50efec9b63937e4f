#include "platform/ReplaceFile.h"

#include <cerrno>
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

bool ReplaceFile::Commit() {
    if (!file_.Valid())
        return false;
    const bool synced = fsync(file_.Get()) == 0;
    const bool closed = close(file_.Release()) == 0;
    if (!synced || !closed || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        unlink(temporary_.c_str());
        return false;
    }
    return true;
}
