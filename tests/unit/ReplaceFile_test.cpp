/*
 * Tests a file writer that leaves the target's old content in place until Commit, then swaps in
 * the written bytes with the requested permissions. Files() confirms no extra file is left in the
 * folder after a commit or an abandoned write, and a target in a missing folder gives an invalid
 * writer whose Commit fails.
 */
#include "platform/ReplaceFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A per-process folder keeps concurrent test processes apart, and the removal clears
        // anything an earlier crashed run left behind.
        dir = fs::temp_directory_path() / ("mw-replace-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "target") << "old";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Target() const {
        std::ifstream in(dir / "target");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Counting the folder's entries shows whether any extra file was left beside the target.
    std::size_t Files() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }

    static std::span<const std::byte> Bytes(std::string_view text) {
        // The span only views the string's characters, so the text must outlive its use; literals
        // always do.
        return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
    }

    fs::path dir;
};

TEST_F(ReplaceFileTest, TheTargetChangesOnlyOnCommit) {
    {
        ReplaceFile file(dir / "target", 0600);
        ASSERT_TRUE(file.Valid());
        ASSERT_TRUE(file.Write(Bytes("new ")));
        ASSERT_TRUE(file.Write(Bytes("content")));
        EXPECT_EQ(Target(), "old"); // readers still see the whole old file
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(Target(), "new content");
    EXPECT_EQ(Files(), 1u);
    struct stat info {};
    ASSERT_EQ(stat((dir / "target").c_str(), &info), 0);
    // Masking with 0777 compares only the permission bits against the mode passed to the
    // constructor.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ReplaceFileTest, AnUncommittedFileLeavesNothingBehind) {
    {
        ReplaceFile file(dir / "target");
        // The writer is destroyed without Commit, which must leave the old content and no extra
        // file.
        ASSERT_TRUE(file.Write(Bytes("half")));
    }
    EXPECT_EQ(Target(), "old");
    EXPECT_EQ(Files(), 1u);

    ReplaceFile nowhere(dir / "missing-folder" / "target");
    EXPECT_FALSE(nowhere.Valid());
    EXPECT_FALSE(nowhere.Commit());
}

} // namespace
