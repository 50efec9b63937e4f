#include "firmware/UpgradeFirmwareUnit.h"

#include "firmware/FirmwareFrames.h"
#include "platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

// The whole image, read before any of it is sent; none when the file cannot be read.
std::optional<std::vector<std::uint8_t>> ReadImage(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0))
        return std::nullopt;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(image.data()), size) ||
        in.peek() != std::ifstream::traits_type::eof())
        return std::nullopt; // shorter or longer than it was a moment ago: not one whole image
    return image;
}

using Clock = std::chrono::steady_clock;

enum class Wait { Ready, TimedOut, Stopped, Failed };

// Waits until the socket takes data (a connection made or failed, room to send), the deadline
// passes or the owner stops the thread. Without a terminate event the wait is cut into slices.
Wait AwaitWritable(int fd, Clock::time_point deadline, const WorkerThread& worker, int terminateEvent) {
    while (!worker.Terminated()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return Wait::TimedOut;
        pollfd waiting[2] = {{fd, POLLOUT, 0}, {terminateEvent, POLLIN, 0}}; // a negative fd is skipped
        const auto slice = terminateEvent >= 0 ? left.count() : std::min<std::int64_t>(left.count(), 100);
        const int ready = poll(waiting, 2, static_cast<int>(std::min<std::int64_t>(slice, 60000)));
        if (ready < 0 && errno != EINTR)
            return Wait::Failed;
        if (ready > 0 && waiting[0].revents != 0)
            return Wait::Ready;
    }
    return Wait::Stopped;
}

// A TCP connection to the router within the time limit; the socket stays non-blocking.
UniqueFd Connect(const UploadSettings& s, const WorkerThread& worker, int terminateEvent) {
    UniqueFd connection(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!connection.Valid())
        return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(s.port);
    address.sin_addr.s_addr = ToNetworkAddress(s.router);
    if (connect(connection.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS)
            return {};
        int error = 0;
        socklen_t length = sizeof error;
        if (AwaitWritable(connection.Get(), Clock::now() + s.connectTimeout, worker, terminateEvent) !=
                Wait::Ready ||
            getsockopt(connection.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return {};
    }
    return connection;
}

// Sends all of `bytes`, however the kernel splits it, within the time limit; a stop of the thread
// ends the wait for room at once. MSG_NOSIGNAL: a router that drops the connection gives an error,
// not SIGPIPE.
Wait SendAll(int fd, std::span<const std::uint8_t> bytes, std::chrono::milliseconds limit,
             const WorkerThread& worker, int terminateEvent) {
    const auto deadline = Clock::now() + limit;
    while (!bytes.empty()) {
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return Wait::Failed;
        if (const Wait wait = AwaitWritable(fd, deadline, worker, terminateEvent); wait != Wait::Ready)
            return wait;
    }
    return Wait::Ready;
}

} // namespace

TUpgradeFirmware::TUpgradeFirmware(UploadSettings settings, Done done)
    : settings_(std::move(settings)), done_(std::move(done)) {}

TUpgradeFirmware::~TUpgradeFirmware() {
    Stop();
}

void TUpgradeFirmware::Execute() {
    const UploadResult result = Upload();
    if (done_)
        done_(result);
}

UploadResult TUpgradeFirmware::Upload() {
    const auto image = ReadImage(settings_.image);
    if (!image)
        return UploadResult::ImageUnreadable;
    if (image->empty())
        return UploadResult::ImageEmpty;
    if (settings_.announcedSize < 0 || image->size() != static_cast<std::size_t>(settings_.announcedSize))
        return UploadResult::SizeMismatch;

    const UniqueFd connection = Connect(settings_, *this, TerminateEvent());
    if (!connection.Valid())
        return Terminated() ? UploadResult::Stopped : UploadResult::ConnectFailed;
    const std::size_t frames = FirmwareFrameCount(image->size());
    for (std::size_t i = 0; i < frames; ++i) {
        if (Terminated())
            return UploadResult::Stopped;
        switch (SendAll(connection.Get(), BuildFirmwareFrame(*image, i), settings_.sendTimeout, *this,
                        TerminateEvent())) {
        case Wait::Ready:
            break;
        case Wait::Stopped:
            return UploadResult::Stopped;
        case Wait::TimedOut:
        case Wait::Failed:
            return UploadResult::SendFailed;
        }
        const bool full = (i + 1) * FirmwareFrameData <= image->size();
        if (full && settings_.framePause.count() > 0 && SleepUnlessTerminated(settings_.framePause))
            return UploadResult::Stopped;
    }
    return UploadResult::Sent;
}
