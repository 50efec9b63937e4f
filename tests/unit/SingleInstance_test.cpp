/*
 * Checks the single-instance lock and the choice of its folder. While one SingleInstance holds the
 * lock in a folder, a second one on that folder gets AlreadyRunning and holds nothing; once the
 * first object is destroyed the second can acquire. A folder that cannot be used gives Failed with
 * an error naming the path, and RuntimeFolder takes XDG_RUNTIME_DIR only when others cannot write
 * to it.
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/mw-single-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

} // namespace

TEST(SingleInstance, SecondLockFailsUntilTheFirstGoesAway) {
    TempFolder folder;
    auto first = std::make_unique<SingleInstance>();
    ASSERT_EQ(first->TryAcquire(folder.path), SingleInstance::Outcome::Acquired);
    EXPECT_TRUE(first->Held());

    SingleInstance second;
    EXPECT_EQ(second.TryAcquire(folder.path), SingleInstance::Outcome::AlreadyRunning);
    EXPECT_FALSE(second.Held());

    // Destroying the first object gives up its lock, so the same second object now acquires.
    first.reset(); // the copy ends: its lock goes with it
    EXPECT_EQ(second.TryAcquire(folder.path), SingleInstance::Outcome::Acquired);
}

TEST(SingleInstance, MissingFolderIsAFailureWithAReason) {
    SingleInstance instance;
    EXPECT_EQ(instance.TryAcquire("/nonexistent/meshwright"), SingleInstance::Outcome::Failed);
    // The error text names the folder that failed.
    EXPECT_NE(instance.Error().find("/nonexistent/meshwright"), std::string::npos);
}

TEST(SingleInstance, RuntimeFolderRefusesAFolderOthersCanWrite) {
    TempFolder shared;
    chmod(shared.path.c_str(), 0777);
    TempFolder own;
    chmod(own.path.c_str(), 0700);

    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // The old value is copied now so that the end of the test can put the environment back for
    // later tests.
    const std::string savedValue = saved != nullptr ? saved : "";

    setenv("XDG_RUNTIME_DIR", own.path.c_str(), 1);
    EXPECT_EQ(SingleInstance::RuntimeFolder(), own.path);

    // A world-writable runtime folder is not used: the private fallback is.
    setenv("XDG_RUNTIME_DIR", shared.path.c_str(), 1);
    const auto fallback = SingleInstance::RuntimeFolder();
    ASSERT_TRUE(fallback.has_value());
    // The fallback is /tmp/meshwright- followed by the effective uid, and it exists with mode
    // 0700.
    EXPECT_EQ(*fallback, "/tmp/meshwright-" + std::to_string(geteuid()));
    struct stat info {};
    ASSERT_EQ(stat(fallback->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The variable is restored if it was set before, and removed if it was not.
    if (saved != nullptr) {
        setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}
