#include "firmware/FtpClient.h"

#include "firmware/FirmwareList.h"
#include "platform/ReplaceFile.h"

#include <curl/curl.h>

#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

// What the write callback of a download shares with the worker.
struct TransferState {
    ReplaceFile* file = nullptr;
    std::uint64_t received = 0;
    std::uint64_t expected = 0; // the server's SIZE
    bool tooLong = false;
};

// Takes no more than the size the server gave: once more bytes come, the file is wrong whatever
// follows, so the transfer ends there.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::size_t bytes = size * count;
    if (bytes > state.expected - state.received) {
        state.tooLong = true;
        return 0;
    }
    state.received += bytes;
    return state.file->Write({reinterpret_cast<const std::byte*>(data), bytes}) ? bytes : 0;
}

// The size request has no body; the transfer library still hands it header-like lines.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// The reply lines that came for our SIZE command, picked from the control connection's traffic:
// the transfer library reads the number its own lenient way, so it is read again from the raw
// reply here.
struct SizeReply {
    std::string command; // "SIZE <file>" as sent, line end included
    int commandsSent = 0;
    bool replying = false;
    std::size_t lines = 0;
    std::string firstLine{};
};

int WatchSizeReply(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
    auto& reply = *static_cast<SizeReply*>(user);
    const std::string_view text(data, size);
    if (type == CURLINFO_HEADER_OUT) {
        reply.replying = text == reply.command;
        if (reply.replying) {
            ++reply.commandsSent;
            reply.lines = 0;
            reply.firstLine.clear();
        }
    } else if (type == CURLINFO_HEADER_IN && reply.replying) {
        if (reply.lines++ == 0)
            reply.firstLine = text;
    }
    return 0;
}

// The size in a one-line "213 <digits>" reply; none for anything else (an error code, a sign,
// letters, blanks, a number too large for 64 bits).
std::optional<std::uint64_t> ParseSizeReply(std::string_view line) {
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (!line.starts_with("213 "))
        return std::nullopt;
    line.remove_prefix(4);
    if (line.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Called often during every phase, also while nothing moves: the place to notice a cancel.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const WorkerThread*>(user)->Terminated() ? 1 : 0;
}

FtpStatus ToStatus(CURLcode code, const TransferState& state) {
    switch (code) {
    case CURLE_OK:
        return FtpStatus::Done;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return FtpStatus::CannotConnect;
    case CURLE_LOGIN_DENIED:
        return FtpStatus::LoginRefused;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
        return FtpStatus::Refused;
    case CURLE_OPERATION_TIMEDOUT:
        return FtpStatus::TimedOut;
    case CURLE_PARTIAL_FILE:
        return FtpStatus::Incomplete;
    case CURLE_ABORTED_BY_CALLBACK:
        return FtpStatus::Cancelled;
    case CURLE_WRITE_ERROR:
        return state.tooLong ? FtpStatus::Incomplete : FtpStatus::LocalFileFailed;
    default:
        return FtpStatus::Failed;
    }
}

} // namespace

void FtpClient::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FtpClient::FtpClient(FtpServer server, Post post, FtpLimits limits)
    : server_(std::move(server)), post_(std::move(post)), limits_(limits) {
    GlobalInit();
}

FtpClient::~FtpClient() {
    Stop();
}

std::uint64_t FtpClient::Download(std::string serverFile, std::filesystem::path local,
                                  std::uint64_t maxBytes) {
    Stop();
    serverFile_ = std::move(serverFile);
    local_ = std::move(local);
    maxBytes_ = maxBytes;
    ++run_;
    Start();
    return run_;
}

void FtpClient::Execute() {
    const FtpResult result{run_, Transfer()};
    if (post_)
        post_(result);
}

FtpStatus FtpClient::Transfer() {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return FtpStatus::Failed;
    const std::string url = "ftp://" + server_.host + ":" + std::to_string(server_.port) + "/" +
                            std::string(FirmwareServerFolder) + "/" + serverFile_;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, "Anonymous");
    curl_easy_setopt(c, CURLOPT_PASSWORD, "");
    curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr); // passive
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L); // TYPE I
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>((limits_.connectTimeout.count() + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.stallTime.count()));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, static_cast<const WorkerThread*>(this));

    // First the size alone: a request without body sends SIZE and nothing is transferred. The
    // control connection's traffic goes to WatchSizeReply only, never to stderr.
    SizeReply reply{.command = "SIZE " + serverFile_ + "\r\n"};
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, WatchSizeReply);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &reply);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    if (const FtpStatus status = ToStatus(curl_easy_perform(c), {}); status != FtpStatus::Done)
        return status;
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    const std::optional<std::uint64_t> size =
        reply.commandsSent == 1 && reply.lines == 1 ? ParseSizeReply(reply.firstLine) : std::nullopt;
    if (!size)
        return FtpStatus::SizeUnknown;
    if (*size == 0)
        return FtpStatus::Empty;
    if (*size > maxBytes_)
        return FtpStatus::TooLarge;

    // Then the file, on the same connection. Without a length of its own the transfer library
    // reads the data connection to its end (it would otherwise stop at a size it took from the
    // server, also from the "150 ... (N bytes)" line), so a file longer than SIZE is noticed.
    ReplaceFile file(local_);
    if (!file.Valid())
        return FtpStatus::LocalFileFailed;
    TransferState state{.file = &file, .expected = *size};
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    if (const FtpStatus status = ToStatus(curl_easy_perform(c), state); status != FtpStatus::Done)
        return status;
    // An early "226" is the end of the transfer for the library, not a whole file.
    if (state.received != state.expected)
        return FtpStatus::Incomplete;
    return file.Commit() ? FtpStatus::Done : FtpStatus::LocalFileFailed;
}
