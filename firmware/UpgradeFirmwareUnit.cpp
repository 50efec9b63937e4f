#include "firmware/UpgradeFirmwareUnit.h"

#include "firmware/FirmwareFrames.h"
#include "platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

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

bool SetBlocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// Waits until the connection is made or has failed, the time limit has passed or the owner stops
// the thread; true when the socket became writable.
bool AwaitConnection(int fd, std::chrono::milliseconds limit, const WorkerThread& worker) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!worker.Terminated()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 100)));
        if (ready == 1)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

// A TCP connection to the router within the time limit, left blocking with a send time-out.
UniqueFd Connect(const UploadSettings& s, const WorkerThread& worker) {
    UniqueFd connection(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!connection.Valid() || !SetBlocking(connection.Get(), false))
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
        if (!AwaitConnection(connection.Get(), s.connectTimeout, worker) ||
            getsockopt(connection.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return {};
    }
    const timeval sendTimeout{static_cast<time_t>(s.sendTimeout.count() / 1000),
                              static_cast<suseconds_t>(s.sendTimeout.count() % 1000 * 1000)};
    if (!SetBlocking(connection.Get(), true) ||
        setsockopt(connection.Get(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout) != 0)
        return {};
    return connection;
}

// Sends all of `bytes`, however the kernel splits it; false on an error or the send time-out.
// MSG_NOSIGNAL: a router that drops the connection gives an error, not SIGPIPE.
bool SendAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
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

    const UniqueFd connection = Connect(settings_, *this);
    if (!connection.Valid())
        return Terminated() ? UploadResult::Stopped : UploadResult::ConnectFailed;
    const std::size_t frames = FirmwareFrameCount(image->size());
    for (std::size_t i = 0; i < frames; ++i) {
        if (Terminated())
            return UploadResult::Stopped;
        if (!SendAll(connection.Get(), BuildFirmwareFrame(*image, i)))
            return UploadResult::SendFailed;
        const bool full = (i + 1) * FirmwareFrameData <= image->size();
        if (full && settings_.framePause.count() > 0)
            std::this_thread::sleep_for(settings_.framePause);
    }
    return UploadResult::Sent;
}
