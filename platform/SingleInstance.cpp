/*
 * Picks a folder only this user can write to and takes a non-blocking exclusive flock on a lock
 * file there; the locked descriptor is kept in lock_, so the lock lasts as long as the object.
 * Either folder is checked before use.
 */
#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name the single-instance lock is known by.
constexpr const char* kLockName = "VorpSkylantern4700Meshwright";

std::string Describe(const std::string& what, const std::string& path) {
    // Must be called right after the failing system call, before anything else can change errno.
    return what + " " + path + ": " + std::strerror(errno);
}

// A folder only this user can write to, so nobody else can plant the lock file or the socket.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    // lstat, not stat, so a symbolic link to some other folder is refused.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::optional<std::string> SingleInstance::RuntimeFolder(std::string* error) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        if (IsPrivateFolder(runtime)) {
            return std::string(runtime);
        }
    }
    const std::string fallback = "/tmp/meshwright-" + std::to_string(geteuid());
    // An existing folder is accepted here; the ownership and mode check below decides whether it
    // can be used.
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error != nullptr) {
            *error = Describe("cannot create", fallback);
        }
        return std::nullopt;
    }
    if (!IsPrivateFolder(fallback)) {
        if (error != nullptr) {
            *error = fallback + " is not a private folder of this user";
        }
        return std::nullopt;
    }
    return fallback;
}

SingleInstance::Outcome SingleInstance::TryAcquire(const std::string& folder) {
    const std::string path = folder + "/" + kLockName + ".lock";
    // O_NOFOLLOW refuses a symbolic link planted as the lock file.
    UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.Valid()) {
        error_ = Describe("cannot open", path);
        return Outcome::Failed;
    }
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        // Another descriptor holds the lock; no error text is set for this case.
        if (errno == EWOULDBLOCK) {
            return Outcome::AlreadyRunning;
        }
        error_ = Describe("cannot lock", path);
        return Outcome::Failed;
    }
    lock_ = std::move(fd);
    return Outcome::Acquired;
}
