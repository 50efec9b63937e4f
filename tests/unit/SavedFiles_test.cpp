#include "admin/ConfigHistory.h"
#include "admin/ProfileFile.h"
#include "platform/ReplaceFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mw-history-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    static void Put(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string Content(const fs::path& file) {
        return ReadWholeFile(file, 1 << 20).value_or("<none>");
    }
    static mode_t Mode(const fs::path& file) {
        struct stat info {};
        stat(file.c_str(), &info);
        return info.st_mode & 07777;
    }
    // Names in the folder, so that a temporary file left behind shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(FileTest, AtomicWriteReplacesTheFileOwnerOnly) {
    const fs::path file = folder_ / "Skylantern.pro";
    Put(file, "old content that is longer");
    chmod(file.c_str(), 0644);
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(Content(file), "new");
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_THAT(Names(), ElementsAre("Skylantern.pro"));
}

TEST_F(FileTest, FailedAtomicWriteLeavesNothingBehind) {
    EXPECT_FALSE(WriteFileAtomically(folder_ / "missing folder" / "a.pro", "x"));
    // A folder in the file's place: the rename fails after the temporary file was written.
    fs::create_directories(folder_ / "taken" / "inside");
    EXPECT_FALSE(WriteFileAtomically(folder_ / "taken", "x"));
    EXPECT_THAT(Names(), ElementsAre("taken"));
}

TEST_F(FileTest, ReadWholeFileRefusesMissingFilesFoldersAndOversizedOnes) {
    Put(folder_ / "f", "12345");
    EXPECT_EQ(ReadWholeFile(folder_ / "f", 5), "12345");
    EXPECT_FALSE(ReadWholeFile(folder_ / "f", 4));
    EXPECT_FALSE(ReadWholeFile(folder_ / "none", 5));
    EXPECT_FALSE(ReadWholeFile(folder_, 5));
}

TEST_F(FileTest, ProfileSavedOwnerOnlyReadsBack) {
    const fs::path file = folder_ / "Skylantern.pro";
    RouterModel model{};
    model.settings.Password = "secret";
    model.settings.SSID = "Net";
    ASSERT_TRUE(SaveProfileFile(file, model));
    EXPECT_EQ(Mode(file), 0600u);
    const auto profile = ReadProfileFile(file);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->Password, "secret");
    EXPECT_EQ(Content(file).find("secret"), std::string::npos) << "the password is not written in the clear";

    // A save that cannot be read back writes nothing and keeps the old file.
    const std::string saved = Content(file);
    model.settings.SSID = "NotSet";
    EXPECT_FALSE(SaveProfileFile(file, model));
    EXPECT_EQ(Content(file), saved);
    EXPECT_THAT(Names(), ElementsAre("Skylantern.pro"));
}

TEST_F(FileTest, ProfileThatDoesNotReadWhole) {
    const fs::path file = folder_ / "a.pro";
    EXPECT_FALSE(ReadProfileFile(file)) << "missing";
    RouterModel model{};
    ASSERT_TRUE(SaveProfileFile(file, model));
    const std::string saved = Content(file);
    Put(file, saved.substr(0, saved.size() / 2));
    EXPECT_FALSE(ReadProfileFile(file)) << "cut";
    Put(file, saved + std::string(100000, '\n'));
    EXPECT_FALSE(ReadProfileFile(file)) << "far larger than any profile";
}

TEST_F(FileTest, HistoryReadsOnePathPerLine) {
    const fs::path history = folder_ / ConfigHistoryFileName;
    EXPECT_THAT(ReadConfigHistory(history), IsEmpty()) << "a missing file is an empty history";
    Put(history, "/home/u/a.pro\r\n\n/home/u/b b.pro\n/home/u/a.pro");
    EXPECT_THAT(ReadConfigHistory(history), ElementsAre("/home/u/a.pro", "/home/u/b b.pro", "/home/u/a.pro"));
}

TEST_F(FileTest, HistoryAppendsAndRewrites) {
    const fs::path history = folder_ / ConfigHistoryFileName;
    ASSERT_TRUE(AppendConfigHistory(history, "/p/one.pro"));
    ASSERT_TRUE(AppendConfigHistory(history, "/p/one.pro"));
    EXPECT_EQ(Content(history), "/p/one.pro\n/p/one.pro\n");
    EXPECT_EQ(Mode(history), 0600u);

    ASSERT_TRUE(WriteConfigHistory(history, {"/p/two.pro"}));
    EXPECT_EQ(Content(history), "/p/two.pro\n");
    ASSERT_TRUE(WriteConfigHistory(history, {}));
    EXPECT_EQ(Content(history), "");
}

TEST_F(FileTest, HistoryRefusesWhatWouldSplitOrLoseLines) {
    const fs::path history = folder_ / ConfigHistoryFileName;
    Put(history, "/p/one.pro\n");
    EXPECT_FALSE(AppendConfigHistory(history, "/p/two\n/p/three.pro"));
    EXPECT_FALSE(WriteConfigHistory(history, {"/p/a.pro", ""}));
    EXPECT_EQ(Content(history), "/p/one.pro\n");

    // A history that is there but cannot be read is not replaced by one line.
    const fs::path unreadable = folder_ / "dir-history";
    fs::create_directory(unreadable);
    EXPECT_FALSE(AppendConfigHistory(unreadable, "/p/one.pro"));
    EXPECT_TRUE(fs::is_directory(unreadable));
}

TEST(ConfigHistoryCaption, IsTheNameAfterTheLastSlash) {
    EXPECT_EQ(ConfigHistoryCaption("/home/u/Configuration Files/Skylantern.pro"), "Skylantern.pro");
    EXPECT_EQ(ConfigHistoryCaption("Skylantern.pro"), "Skylantern.pro");
    EXPECT_EQ(ConfigHistoryCaption("C:\\Profiles\\a.pro"), "C:\\Profiles\\a.pro");
    EXPECT_EQ(ConfigHistoryCaption("/home/u/"), "");
}

} // namespace
