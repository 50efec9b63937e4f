// FtpClient against the test FTP server (tests/e2e/ftp/testftp.py) on 127.0.0.1: the real libcurl,
// a real server, each failure switch of the server.
#include "firmware/FirmwareList.h"
#include "firmware/FtpClient.h"
#include "support/Spawn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A path that cannot be opened yields an empty string; Port() relies on this while the ready file
// does not exist yet.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content of the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every byte value, line ends among them, so a text-mode transfer would change the image.
std::string Image(std::size_t size) {
    std::string image(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<char>((i * 131 + i / 256) % 256);
    return image;
}

// The test server in a folder of its own; stopped and waited for when the object goes.
class TestFtpServer {
public:
    explicit TestFtpServer(const fs::path& dir, std::vector<std::string> switches = {}) : dir_(dir) {
        // The server serves root; the tests put their files in root/network.
        fs::create_directories(dir_ / "root" / "network");
        std::vector<std::string> command{"/usr/bin/python3", MW_SOURCE_DIR "/tests/e2e/ftp/testftp.py",
                                         "--root",           (dir_ / "root").string(),
                                         "--ready",          (dir_ / "ready").string()};
        command.insert(command.end(), switches.begin(), switches.end());
        // The server's error output goes to server.err, which Port() quotes when the server does
        // not come up.
        pid_ = SpawnQuiet(command, 2, (dir_ / "server.err").string());
    }
    ~TestFtpServer() {
        if (pid_ > 0) {
            // Waiting after SIGTERM reaps the process before TearDown removes its folder.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    fs::path Network() const { return dir_ / "root" / "network"; }

    // The port once the server listens; none when it ended first or did not come up (a hang guard
    // with room for a much slower machine).
    std::optional<std::uint16_t> Port() const {
        // At most 2400 checks 50 ms apart. The loop ends early once the process is known to have
        // exited.
        for (auto waited = 0ms; waited < 120s && pid_ > 0; waited += 50ms) {
            // The server writes its port number into the ready file once it listens.
            if (const std::string ready = ReadFile(dir_ / "ready"); !ready.empty())
                return static_cast<std::uint16_t>(std::stoi(ready));
            // Port() is const, which is why pid_ is mutable; clearing it also keeps the destructor
            // from signalling an exited process.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_)
                pid_ = -1;
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "the test FTP server did not start: " << ReadFile(dir_ / "server.err");
        return std::nullopt;
    }

private:
    fs::path dir_;
    mutable pid_t pid_ = -1;
};

// A port on 127.0.0.1 that nobody listens on.
std::uint16_t FreePort() {
    // Binding port 0 lets the kernel choose a free port; closing the socket right after leaves
    // that port with no listener.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Collects the results the client posts from its thread.
class Results {
public:
    void Post(FtpResult result) {
        std::lock_guard lock(mutex_);
        results_.push_back(result);
        // Notifies while holding the lock so a waiting Next() sees the new result.
        arrived_.notify_all();
    }
    std::optional<FtpResult> Next(std::chrono::seconds within = 20s) {
        std::unique_lock lock(mutex_);
        // Results come in arrival order; nothing arriving within the time gives nullopt, which the
        // tests turn into a failed assertion.
        if (!arrived_.wait_for(lock, within, [&] { return !results_.empty(); }))
            return std::nullopt;
        const FtpResult result = results_.front();
        results_.pop_front();
        return result;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<FtpResult> results_;
};

class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep concurrent runs and different tests in separate
        // folders.
        dir = fs::temp_directory_path() / ("mw-ftp-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything a crashed earlier run left behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "work");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<FtpClient> Client(std::uint16_t port) {
        // Short limits keep the failure cases quick: a stalled transfer ends after 2 s without
        // data.
        return std::make_unique<FtpClient>(
            FtpServer{"127.0.0.1", port}, [this](FtpResult r) { results.Post(r); },
            FtpLimits{.connectTimeout = 3000ms, .stallTime = 2s});
    }

    // Only the files the test put there: no temporary file is left behind.
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "work"))
            names.push_back(entry.path().filename().string());
        // Sorted so it can be compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    Results results;
};

TEST_F(FtpClientTest, DownloadsAreByteExactAndFailuresLeaveNoPartialFile) {
    // One server serves every case; the switches name the files that misbehave.
    TestFtpServer server(dir, {"--missing", "linux_fr.bin", "--stall", "linux_de.bin"});
    // 307,277 bytes, large enough to span many data reads.
    const std::string image = Image(300 * 1024 + 77);
    WriteFile(server.Network() / "QRVFWLST.txt", "SL47002.0.0.6_20040101 rest\n");
    WriteFile(server.Network() / "linux_en.bin", image);
    WriteFile(server.Network() / "linux_fr.bin", image);
    WriteFile(server.Network() / "linux_de.bin", image);
    const auto port = server.Port();
    ASSERT_TRUE(port);
    auto client = Client(*port);
    const fs::path list = dir / "work" / "FileList.txt";
    const fs::path trx = dir / "work" / "linux.trx";

    // The returned run id must match the one carried by the result.
    const auto listRun = client->Download("QRVFWLST.txt", list, MaxFirmwareListBytes);
    auto result = results.Next();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->run, listRun);
    EXPECT_EQ(result->status, FtpStatus::Done);
    EXPECT_EQ(ReadListToken(list), "SL47002.0.0.6_20040101");

    client->Download("linux_en.bin", trx, MaxFirmwareImageBytes);
    result = results.Next();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, FtpStatus::Done);
    EXPECT_TRUE(ReadFile(trx) == image) << "the image arrived changed";

    // A refused file, a stall and a file above its limit keep the earlier image as it was.
    const auto started = std::chrono::steady_clock::now();
    client->Download("linux_fr.bin", trx, MaxFirmwareImageBytes);
    result = results.Next();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, FtpStatus::Refused);
    // A refusal is reported without waiting out a timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

    client->Download("linux_de.bin", trx, MaxFirmwareImageBytes);
    result = results.Next();
    ASSERT_TRUE(result);
    // The stalled transfer ends through the 2 s stall limit set in Client().
    EXPECT_EQ(result->status, FtpStatus::TimedOut);

    // A limit one byte below the image's size must give TooLarge.
    client->Download("linux_en.bin", trx, image.size() - 1);
    result = results.Next();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, FtpStatus::TooLarge);

    // All three failures left the image from the second download as it was.
    EXPECT_TRUE(ReadFile(trx) == image);
    // No temporary file remains next to the two kept files.
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"FileList.txt", "linux.trx"}));
}

// A file is kept only when the server's own SIZE reply is a positive number and exactly that many
// bytes come on the data connection. A SIZE that cannot be read ends the run before RETR, also
// when the "150" line names a size and that many bytes come; a transfer the server ends with "226"
// is not whole because of that.
TEST_F(FtpClientTest, OnlyAFileOfTheSizeTheServerRepliedReplacesTheEarlierOne) {
    struct Case {
        const char* file;
        std::vector<std::string> switches;
        FtpStatus status;
    };
    // Half the file on the data connection, announced in the "150" line.
    const auto half = [](const char* file) {
        // The server cuts the transfer of the file to half and still announces the full size in
        // the 150 line.
        return std::vector<std::string>{"--cut", file, "--announce", file};
    };
    const auto reply = [&](const char* file, const char* sizeReply) {
        std::vector<std::string> switches = half(file);
        // Adds a chosen SIZE reply on top of the cut transfer, so only the SIZE reply decides the
        // result.
        switches.insert(switches.end(), {"--size-reply", file, sizeReply});
        return switches;
    };
    // Each unusable SIZE reply (missing, refused, overflowing, with extra text or a sign) gives
    // SizeUnknown. A reply of 0 gives Empty. A size above the image limit gives TooLarge. Short,
    // empty or surplus data after a good SIZE gives Incomplete.
    const std::vector<Case> cases = {
        {"whole.bin", {"--no-size", "whole.bin"}, FtpStatus::SizeUnknown},
        {"refused.bin", reply("refused.bin", "502 Command not implemented."), FtpStatus::SizeUnknown},
        {"empty-nosize.bin",
         {"--no-size", "empty-nosize.bin", "--empty", "empty-nosize.bin"},
         FtpStatus::SizeUnknown},
        {"zero-reply.bin", reply("zero-reply.bin", "213 0"), FtpStatus::Empty},
        {"overflow.bin", reply("overflow.bin", "213 100000000000000000000000"), FtpStatus::SizeUnknown},
        {"letters.bin", reply("letters.bin", "213 abc20482"), FtpStatus::SizeUnknown},
        {"trailing.bin", reply("trailing.bin", "213 20482 bytes"), FtpStatus::SizeUnknown},
        {"plus.bin", reply("plus.bin", "213 +20482"), FtpStatus::SizeUnknown},
        {"minus.bin", reply("minus.bin", "213 -20482"), FtpStatus::SizeUnknown},
        {"huge.bin", reply("huge.bin", "213 99999999999"), FtpStatus::TooLarge},
        {"cut.bin", {"--cut", "cut.bin"}, FtpStatus::Incomplete},
        {"cut-announced.bin", half("cut-announced.bin"), FtpStatus::Incomplete},
        {"empty.bin", {"--empty", "empty.bin"}, FtpStatus::Incomplete},
        {"size-below.bin", {"--size-below", "size-below.bin"}, FtpStatus::Incomplete},
        {"extra.bin", {"--extra", "extra.bin", "--announce", "extra.bin"}, FtpStatus::Incomplete},
        {"zero.bin", {}, FtpStatus::Empty},
    };
    // Every case's switches go to a single server, whose log of commands is checked at the end.
    std::vector<std::string> switches{"--log", (dir / "log").string()};
    for (const Case& c : cases)
        switches.insert(switches.end(), c.switches.begin(), c.switches.end());
    TestFtpServer server(dir, switches);
    const std::string image = Image(40 * 1024 + 5);
    for (const Case& c : cases)
        WriteFile(server.Network() / c.file, std::string_view(c.file) == "zero.bin" ? std::string() : image);
    // No switch names good.bin, so the server serves it normally.
    WriteFile(server.Network() / "good.bin", image);
    const auto port = server.Port();
    ASSERT_TRUE(port);
    const auto client = Client(*port);
    const fs::path trx = dir / "work" / "linux.trx";
    const std::string earlier = "the image stored before";
    // A known earlier content that no failing case may replace.
    WriteFile(trx, earlier);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        client->Download(c.file, trx, MaxFirmwareImageBytes);
        const auto result = results.Next();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        EXPECT_TRUE(ReadFile(trx) == earlier) << "the earlier image was replaced";
        // No failing case leaves a temporary file behind.
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{"linux.trx"});
    }
    // The same server's whole file does replace it.
    client->Download("good.bin", trx, MaxFirmwareImageBytes);
    // The same client and server fetch a file with no fault, proving the failures came from the
    // switches.
    const auto result = results.Next();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, FtpStatus::Done);
    EXPECT_TRUE(ReadFile(trx) == image) << "the image arrived changed";
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"linux.trx"});

    // The size is asked for before the transfer starts, and a size that fails ends the run there.
    const std::string log = ReadFile(dir / "log");
    const auto size = log.find("SIZE cut.bin");
    ASSERT_NE(size, std::string::npos);
    // SIZE cut.bin appears in the log before RETR cut.bin.
    EXPECT_LT(size, log.find("RETR cut.bin"));
    for (const Case& c : cases) {
        // Only the Incomplete cases reach RETR; every other case ends at the SIZE step, including
        // Empty and TooLarge.
        if (c.status != FtpStatus::Incomplete)
            EXPECT_EQ(log.find("RETR " + std::string(c.file)), std::string::npos) << c.file << " was fetched";
    }
}

TEST_F(FtpClientTest, CancelEndsAStalledRunAndItsLateResultIsNotCurrent) {
    // linux_de.bin stalls while linux_en.bin is served normally.
    TestFtpServer server(dir, {"--stall", "linux_de.bin"});
    WriteFile(server.Network() / "linux_de.bin", Image(5000));
    WriteFile(server.Network() / "linux_en.bin", Image(5000));
    const auto port = server.Port();
    ASSERT_TRUE(port);
    // Built without Client()'s limits, so the first run below is ended by Cancel.
    auto client =
        std::make_unique<FtpClient>(FtpServer{"127.0.0.1", *port}, [this](FtpResult r) { results.Post(r); });
    const fs::path trx = dir / "work" / "linux.trx";

    client->Download("linux_de.bin", trx, MaxFirmwareImageBytes);
    // Gives the run time to reach the stalled transfer before it is cancelled.
    std::this_thread::sleep_for(1s);
    const auto cancelled = std::chrono::steady_clock::now();
    client->Cancel();
    auto result = results.Next();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, FtpStatus::Cancelled);
    // Cancel must end the stalled run within 3 s.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 3s);
    // The cancelled run created no target file.
    EXPECT_FALSE(fs::exists(trx));

    // A run given up for a new one: its result still comes, but is no longer the current run's.
    const auto first = client->Download("linux_de.bin", trx, MaxFirmwareImageBytes);
    // The first run is left stalled when the second Download starts.
    std::this_thread::sleep_for(500ms);
    const auto second = client->Download("linux_en.bin", trx, MaxFirmwareImageBytes);
    result = results.Next();
    ASSERT_TRUE(result);
    // The first run's result arrives first and carries its own id.
    EXPECT_EQ(result->run, first);
    EXPECT_FALSE(client->IsCurrent(*result));
    result = results.Next();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->run, second);
    EXPECT_TRUE(client->IsCurrent(*result));
    EXPECT_EQ(result->status, FtpStatus::Done);
    // Both runs together leave only the one target file.
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"linux.trx"});
}

TEST_F(FtpClientTest, ARefusedLoginAndAMissingServerAreFailures) {
    // The server refuses every login.
    TestFtpServer server(dir, {"--refuse-login"});
    const auto port = server.Port();
    ASSERT_TRUE(port);
    const auto refusing = Client(*port);
    refusing->Download("QRVFWLST.txt", dir / "work" / "FileList.txt", MaxFirmwareListBytes);
    auto result = results.Next();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, FtpStatus::LoginRefused);

    // A port nobody listens on; connecting fails at once or after the 3 s connect timeout.
    const auto nobody = Client(FreePort());
    nobody->Download("QRVFWLST.txt", dir / "work" / "FileList.txt", MaxFirmwareListBytes);
    result = results.Next();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, FtpStatus::CannotConnect);
    // Neither failure left the list file or a temporary file.
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(FtpClientTest, AGarbageListIsUnreadable) {
    // The server sends a garbled list, although the stored file holds a valid line.
    TestFtpServer server(dir, {"--garbage-list"});
    WriteFile(server.Network() / "QRVFWLST.txt", "SL47002.0.0.6_20040101\n");
    const auto port = server.Port();
    ASSERT_TRUE(port);
    const fs::path list = dir / "work" / "FileList.txt";
    const auto client = Client(*port);
    client->Download("QRVFWLST.txt", list, MaxFirmwareListBytes);
    const auto result = results.Next();
    ASSERT_TRUE(result);
    // The transfer itself succeeds; only the list's content is unusable.
    EXPECT_EQ(result->status, FtpStatus::Done);
    const auto word = ReadListToken(list);
    ASSERT_TRUE(word);
    // The token read from the garbled list cannot be compared with the installed version, so no
    // answer is given.
    EXPECT_FALSE(IsServerFirmwareNewer("2.0.0.5 (05/27/2003)", *word).has_value());
}

} // namespace
