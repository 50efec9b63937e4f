// The firmware frames, and the upload thread against a receiver on 127.0.0.1.
#include "firmware/FirmwareFrames.h"
#include "firmware/UpgradeFirmwareUnit.h"
#include "platform/UniqueFd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

std::vector<std::uint8_t> Image(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3 + i / 251);
    return image;
}

// The frames of an image back to back, as the router receives them.
std::vector<std::uint8_t> Stream(const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> stream;
    for (std::size_t i = 0; i < FirmwareFrameCount(image.size()); ++i) {
        const FirmwareFrame frame = BuildFirmwareFrame(image, i);
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

// What a router would take out of a stream: the frames' data, checked frame by frame.
std::vector<std::uint8_t> Unframe(const std::vector<std::uint8_t>& stream, std::size_t size) {
    EXPECT_EQ(stream.size() % FirmwareFrameSize, 0u);
    std::vector<std::uint8_t> image;
    for (std::size_t at = 0; at + FirmwareFrameSize <= stream.size(); at += FirmwareFrameSize) {
        EXPECT_EQ(std::string(stream.begin() + at, stream.begin() + at + 4), "Data");
        EXPECT_EQ(stream[at + FirmwareFrameSize - 1], 0);
        const std::size_t wanted = std::min(FirmwareFrameData, size - image.size());
        image.insert(image.end(), stream.begin() + at + 4, stream.begin() + at + 4 + wanted);
        for (std::size_t i = 4 + wanted; i < 4 + FirmwareFrameData; ++i)
            EXPECT_EQ(stream[at + i], 0) << "padding at " << at + i;
    }
    return image;
}

TEST(FirmwareFrames, ImagesTravelInOneFramePerStarted1024Bytes) {
    for (const std::size_t size : {1u, 1023u, 1024u, 1025u, 3u * 1024, 5u * 1024 + 17}) {
        SCOPED_TRACE(size);
        const auto image = Image(size);
        const auto stream = Stream(image);
        EXPECT_EQ(FirmwareFrameCount(size), (size + 1023) / 1024);
        EXPECT_EQ(stream.size(), FirmwareFrameCount(size) * 1029);
        EXPECT_EQ(Unframe(stream, size), image);
    }
    EXPECT_EQ(FirmwareFrameCount(0), 0u);
}

class Upload : public ::testing::Test {
protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() / ("mw-upload-" + std::to_string(getpid()));
    }
    void TearDown() override { std::filesystem::remove(path); }

    void Write(const std::vector<std::uint8_t>& image) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }

    // A listener on 127.0.0.1 with a port of its own.
    UniqueFd Listen() {
        UniqueFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd.Get(), reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd.Get(), 1) != 0 ||
            getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no listener";
        port = ntohs(address.sin_port);
        return fd;
    }

    // An upload of the image file to the listener.
    UploadSettings Settings(std::int32_t announced) const {
        return {.image = path,
                .announcedSize = announced,
                .router = {127, 0, 0, 1},
                .port = port,
                .connectTimeout = 2000ms,
                .sendTimeout = 2000ms};
    }

    UploadResult Run(std::int32_t announced, std::chrono::milliseconds pause = 1ms) {
        UploadSettings settings = Settings(announced);
        settings.framePause = pause;
        std::promise<UploadResult> result;
        TUpgradeFirmware upload(settings, [&](UploadResult r) { result.set_value(r); });
        upload.Start();
        auto future = result.get_future();
        if (future.wait_for(30s) != std::future_status::ready)
            return UploadResult::Stopped;
        return future.get();
    }

    std::filesystem::path path;
    std::uint16_t port = 1;
};

TEST_F(Upload, TheRouterGetsTheImageByteForByte) {
    for (const std::size_t size : {1u, 1025u, 4u * 1024}) {
        SCOPED_TRACE(size);
        const auto image = Image(size);
        Write(image);
        const UniqueFd listener = Listen();
        std::vector<std::uint8_t> received;
        std::thread router([&] {
            const UniqueFd connection(accept(listener.Get(), nullptr, nullptr));
            std::uint8_t buffer[4096];
            ssize_t n;
            while ((n = recv(connection.Get(), buffer, sizeof buffer, 0)) > 0)
                received.insert(received.end(), buffer, buffer + n);
        });
        EXPECT_EQ(Run(static_cast<std::int32_t>(size)), UploadResult::Sent);
        router.join(); // ends when the upload has closed its socket
        EXPECT_EQ(received, Stream(image));
    }
}

TEST_F(Upload, RefusalsComeBeforeAnyConnection) {
    const UniqueFd listener = Listen(); // never accepted: a connection would not be noticed anyway
    EXPECT_EQ(Run(10), UploadResult::ImageUnreadable);
    Write({});
    EXPECT_EQ(Run(0), UploadResult::ImageEmpty);
    Write(Image(2000));
    EXPECT_EQ(Run(1999), UploadResult::SizeMismatch);
    EXPECT_EQ(Run(2001), UploadResult::SizeMismatch);
}

TEST_F(Upload, AClosedPortFailsAtOnce) {
    Write(Image(3000));
    { const UniqueFd gone = Listen(); } // the port is free again, nobody listens there
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(3000), UploadResult::ConnectFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

TEST_F(Upload, ARouterThatStopsReadingEndsTheUploadAtTheSendTimeOut) {
    constexpr std::int32_t size = 16 * 1024 * 1024; // more than the socket buffers hold
    Write(Image(size));
    const UniqueFd listener = Listen(); // the connection is queued but never read
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(size, 0ms), UploadResult::SendFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
}

// The end of the session stops an upload that waits for a router which does not read: the stop
// ends the wait, long before the send's own time limit would.
TEST_F(Upload, AStopEndsAnUploadThatWaitsForTheRouter) {
    constexpr std::int32_t size = 16 * 1024 * 1024;
    Write(Image(size));
    const UniqueFd listener = Listen();
    UploadSettings settings = Settings(size);
    settings.sendTimeout = 120s;
    settings.framePause = 0ms;
    std::promise<UploadResult> result;
    TUpgradeFirmware upload(settings, [&](UploadResult r) { result.set_value(r); });
    upload.Start();
    // Once the first frame has arrived the sender has filled the socket buffers in no time.
    const UniqueFd connection(accept(listener.Get(), nullptr, nullptr));
    std::uint8_t first[FirmwareFrameSize];
    ASSERT_EQ(recv(connection.Get(), first, sizeof first, MSG_WAITALL), static_cast<ssize_t>(sizeof first));
    upload.Stop();
    auto outcome = result.get_future();
    ASSERT_EQ(outcome.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(outcome.get(), UploadResult::Stopped);
}

} // namespace
