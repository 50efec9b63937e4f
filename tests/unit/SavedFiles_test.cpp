/*
 * Exercises the file layer inside a fresh temporary folder for each test: whole-file reads with a
 * byte limit, atomic replacement, saving and loading a profile, and the config history list of
 * profile paths. SetUp makes the folder with mkdtemp and TearDown removes it with everything
 * inside. Put writes raw bytes, Content reads them back through the code under test, Mode reports
 * permission bits, and Names lists the folder so that a stray temporary file fails the test. Each
 * failure case checks both the returned result and that the file on disk keeps its old bytes or
 * size.
 */
#include "admin/ConfigHistory.h"
#include "admin/ProfileFile.h"
#include "platform/ReplaceFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so it is given the string's own buffer
        // through data(); on failure it returns null and the assert stops the test before folder_
        // is set.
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
        // The result of stat is not checked: if it fails, the zeroed struct gives a mode of 0.
        struct stat info {};
        stat(file.c_str(), &info);
        // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits.
        return info.st_mode & 07777;
    }
    // Names in the folder, so that a temporary file left behind shows.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // directory_iterator order is unspecified, so sorting gives ElementsAre a fixed order to
        // match.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(FileTest, AtomicWriteReplacesTheFileOwnerOnly) {
    const fs::path file = folder_ / "Skylantern.pro";
    Put(file, "old content that is longer");
    // The old file is 0644 and longer than "new": the 0600 check shows the replacement does not
    // take the old mode, and the exact content check shows no tail of the old bytes survives.
    chmod(file.c_str(), 0644);
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(Content(file), "new");
    EXPECT_EQ(Mode(file), 0600u);
    // Only the target name is left, so the temporary file used for the write is gone.
    EXPECT_THAT(Names(), ElementsAre("Skylantern.pro"));
}

TEST_F(FileTest, FailedAtomicWriteLeavesNothingBehind) {
    EXPECT_FALSE(WriteFileAtomically(folder_ / "missing folder" / "a.pro", "x"));
    // A folder in the file's place: the rename fails after the temporary file was written.
    fs::create_directories(folder_ / "taken" / "inside");
    // The target name is a non-empty folder, so the final rename cannot replace it.
    EXPECT_FALSE(WriteFileAtomically(folder_ / "taken", "x"));
    // Only "taken" remains: the temporary file written beside it was removed after the failed
    // rename.
    EXPECT_THAT(Names(), ElementsAre("taken"));
}

TEST_F(FileTest, ReadWholeFileRefusesMissingFilesFoldersAndOversizedOnes) {
    Put(folder_ / "f", "12345");
    // The limit includes its own size: a 5-byte file reads with a limit of 5 and fails with a
    // limit of 4.
    EXPECT_EQ(ReadWholeFile(folder_ / "f", 5), "12345");
    EXPECT_FALSE(ReadWholeFile(folder_ / "f", 4));
    EXPECT_FALSE(ReadWholeFile(folder_ / "none", 5));
    // A folder is refused, not read as an empty file.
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
    // The saved bytes do not contain the password text, yet reading back still gives "secret".
    EXPECT_EQ(Content(file).find("secret"), std::string::npos) << "the password is not written in the clear";

    // A save that cannot be read back writes nothing and keeps the old file.
    const std::string saved = Content(file);
    // The save refuses this SSID value; the checks below show that the refusal leaves the previous
    // file's bytes and adds no other name to the folder.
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
    // Half of a valid profile is refused; so is a whole profile followed by 100,000 newlines,
    // because the reader also bounds the size.
    Put(file, saved.substr(0, saved.size() / 2));
    EXPECT_FALSE(ReadProfileFile(file)) << "cut";
    Put(file, saved + std::string(100000, '\n'));
    EXPECT_FALSE(ReadProfileFile(file)) << "far larger than any profile";
}

TEST_F(FileTest, ReadWholeFileNeverWaitsOnAFifo) {
    const fs::path fifo = folder_ / "fifo.pro";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A blocking open would wait here for a writer that never comes.
    EXPECT_EQ(ReadRegularFile(fifo, 1 << 20).status, WholeFile::Status::Unreadable);
    EXPECT_FALSE(ReadProfileFile(fifo));
    EXPECT_EQ(ReadConfigHistory(fifo).status, ConfigHistoryList::Status::Unreadable);
    EXPECT_FALSE(AppendConfigHistory(fifo, "/p/a.pro"));
    EXPECT_EQ(ReadRegularFile(folder_ / "none", 5).status, WholeFile::Status::Missing);
    // A missing parent folder also counts as Missing, not as Unreadable.
    EXPECT_EQ(ReadRegularFile(folder_ / "none" / "deeper", 5).status, WholeFile::Status::Missing);
    EXPECT_EQ(ReadRegularFile(folder_, 5).status, WholeFile::Status::Unreadable);
    Put(folder_ / "a", "x");
    // Passed as a C string, this path would stop at the zero byte and name folder_/a, which
    // exists; Unreadable shows the whole string is taken into account.
    EXPECT_EQ(ReadRegularFile((folder_ / "a").string() + std::string(1, '\0') + "b", 5).status,
              WholeFile::Status::Unreadable)
        << "a zero byte would open the file before it";
}

TEST_F(FileTest, HistoryKeepsEveryPathByteForByte) {
    const fs::path history = folder_ / ConfigHistoryFileName;
    EXPECT_EQ(ReadConfigHistory(history).status, ConfigHistoryList::Status::Missing);
    // A CR, a Latin-1 byte and blanks are part of their paths; only LF ends a line.
    const std::string bytes = "/home/u/a.pro\r\n\n/home/u/M\xFCller b.pro\n/home/u/a.pro";
    Put(history, bytes);
    const ConfigHistoryList list = ReadConfigHistory(history);
    EXPECT_EQ(list.status, ConfigHistoryList::Status::Listed);
    // Three paths: the empty line is dropped, while the CR stays at the end of the first path.
    EXPECT_THAT(list.paths, ElementsAre("/home/u/a.pro\r", "/home/u/M\xFCller b.pro", "/home/u/a.pro"));

    // Appending keeps every byte there and ends the last line first.
    ASSERT_TRUE(AppendConfigHistory(history, "/p/\xFC.pro"));
    // The file did not end in LF, so the append writes one LF first, then the new path and its own
    // LF.
    EXPECT_EQ(Content(history), bytes + "\n/p/\xFC.pro\n");
    // Put created the file with the default mode; after the append it is owner-only.
    EXPECT_EQ(Mode(history), 0600u);

    // Rewritten: each path as it is, the empty line gone.
    ASSERT_TRUE(WriteConfigHistory(history, ReadConfigHistory(history).paths));
    // Rewriting writes each path followed by one LF, so the CR stays and the empty line is gone.
    EXPECT_EQ(Content(history), "/home/u/a.pro\r\n/home/u/M\xFCller b.pro\n/home/u/a.pro\n/p/\xFC.pro\n");
    ASSERT_TRUE(WriteConfigHistory(history, {}));
    EXPECT_EQ(Content(history), "");
    // An empty history file still reads as Listed, not as Missing.
    EXPECT_EQ(ReadConfigHistory(history).status, ConfigHistoryList::Status::Listed);
    // Appending to a file that does not exist creates it with just that line.
    ASSERT_TRUE(AppendConfigHistory(folder_ / "new.txt", "/p/one.pro"));
    EXPECT_EQ(Content(folder_ / "new.txt"), "/p/one.pro\n");
}

TEST_F(FileTest, HistoryThatCannotBeReadWholeIsNeverReplaced) {
    const fs::path history = folder_ / ConfigHistoryFileName;
    // Over the size the reader takes.
    const std::string large(5'300'000, 'x');
    Put(history, large);
    // 5,300,000 bytes is over the reader's limit, so the read is Unreadable and the append below
    // is refused with the size unchanged.
    EXPECT_EQ(ReadConfigHistory(history).status, ConfigHistoryList::Status::Unreadable);
    EXPECT_FALSE(AppendConfigHistory(history, "/p/one.pro"));
    EXPECT_EQ(fs::file_size(history), large.size());

    // A folder in its place.
    const fs::path folder = folder_ / "dir-history";
    fs::create_directory(folder);
    EXPECT_EQ(ReadConfigHistory(folder).status, ConfigHistoryList::Status::Unreadable);
    EXPECT_FALSE(AppendConfigHistory(folder, "/p/one.pro"));
    EXPECT_TRUE(fs::is_directory(folder));

    // Just under the limit: a line that would take it over is refused, not written.
    const std::string nearlyFull(4 * 1024 * 1024 - 4, 'y');
    Put(history, nearlyFull);
    EXPECT_EQ(ReadConfigHistory(history).status, ConfigHistoryList::Status::Listed);
    EXPECT_FALSE(AppendConfigHistory(history, "/p/one.pro"));
    EXPECT_EQ(fs::file_size(history), nearlyFull.size());
}

TEST_F(FileTest, HistoryRefusesWhatWouldSplitOrLoseLines) {
    const fs::path history = folder_ / ConfigHistoryFileName;
    Put(history, "/p/one.pro\n");
    // A path holding an LF would read back as two lines, and an empty path would vanish on
    // reading, so both are refused.
    EXPECT_FALSE(AppendConfigHistory(history, "/p/two\n/p/three.pro"));
    EXPECT_FALSE(AppendConfigHistory(history, ""));
    EXPECT_FALSE(WriteConfigHistory(history, {"/p/a.pro", ""}));
    EXPECT_FALSE(WriteConfigHistory(history, {"/p/a\n.pro"}));
    // None of the four refused calls changed the file.
    EXPECT_EQ(Content(history), "/p/one.pro\n");
}

TEST(ConfigHistoryCaption, IsTheNameAfterTheLastSlash) {
    EXPECT_EQ(ConfigHistoryCaption("/home/u/Configuration Files/Skylantern.pro"), "Skylantern.pro");
    EXPECT_EQ(ConfigHistoryCaption("Skylantern.pro"), "Skylantern.pro");
    // Only '/' separates names, so a path written with backslashes comes back whole.
    EXPECT_EQ(ConfigHistoryCaption("C:\\Profiles\\a.pro"), "C:\\Profiles\\a.pro");
    // A path ending in a slash gives an empty caption.
    EXPECT_EQ(ConfigHistoryCaption("/home/u/"), "");
}

} // namespace
