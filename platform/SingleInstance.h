#pragma once

#include "platform/UniqueFd.h"

#include <optional>
#include <string>

// One copy of the program per user: an exclusive flock on a lock file in the user's private
// runtime folder. The lock goes with the process, so a crashed copy never blocks the next start.
class SingleInstance {
public:
    enum class Outcome {
        Acquired,       // this is the only copy; the lock is held until this object goes away
        AlreadyRunning, // another copy holds the lock
        Failed,         // the folder or the lock file could not be used (see Error())
    };

    // Folder for the lock file and the close-message socket: $XDG_RUNTIME_DIR when it is set and
    // ours, else /tmp/meshwright-UID (made mode 0700 and checked to be ours, not a link).
    static std::optional<std::string> RuntimeFolder(std::string* error = nullptr);

    // Tries the lock on folder/<name>.lock without waiting.
    Outcome TryAcquire(const std::string& folder);

    const std::string& Error() const { return error_; }
    bool Held() const { return lock_.Valid(); }

private:
    UniqueFd lock_;
    std::string error_;
};
