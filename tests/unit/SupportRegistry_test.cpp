/*
 * Checks SupportRegistry, which reads a BrowserApp value from an ini file at a given path and
 * takes the file only if it belongs to the given uid. A missing file means no key and an empty
 * value. A present file counts even when it has no BrowserApp line or is empty, and the name is
 * matched without regard to case, with blanks, quotes and a CR removed. A file that others can
 * write, or one owned by a different uid, is ignored.
 */
#include "platform/SupportRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SupportRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mw-support-XXXXXX";
        folder_ = mkdtemp(pattern);
        path_ = folder_ + "/2.0.ini";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const std::string& content, mode_t mode = 0644) {
        std::ofstream(path_) << content;
        chmod(path_.c_str(), mode);
    }
    // Passes the test's own effective uid, the owner of every file Write creates.
    SupportRegistry Registry() const { return SupportRegistry(path_, geteuid()); }

    std::string folder_;
    std::string path_;
};

} // namespace

TEST_F(SupportRegistryTest, AbsentFileMeansNoKey) {
    EXPECT_FALSE(Registry().KeyPresent());
    EXPECT_EQ(Registry().BrowserApp(), "");
}

TEST_F(SupportRegistryTest, ReadsBrowserAppWithTheIniRules) {
    const struct {
        const char* content;
        const char* expected;
    } cases[] = {
        {"BrowserApp=/opt/vorp/guide\n", "/opt/vorp/guide"},
        {"browserapp = \"https://guide.vorp.example/net\"\r\n", "https://guide.vorp.example/net"},
        {"; comment\nOther=1\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        Write(c.content);
        EXPECT_TRUE(Registry().KeyPresent()) << c.content;
        EXPECT_EQ(Registry().BrowserApp(), c.expected) << c.content;
    }
}

TEST_F(SupportRegistryTest, FileOthersCanWriteOrAnotherOwnerIsNotTrusted) {
    // Mode 0666 lets others write the file, so it is treated as absent.
    Write("BrowserApp=/tmp/evil\n", 0666);
    EXPECT_FALSE(Registry().KeyPresent());
    EXPECT_EQ(Registry().BrowserApp(), "");

    Write("BrowserApp=/tmp/evil\n", 0644);
    // The mode is fine now, but the expected owner is a different uid, so the file is still
    // treated as absent.
    EXPECT_FALSE(SupportRegistry(path_, geteuid() + 1).KeyPresent());
}
