#include "firmware/FtpClient.h"

#include "firmware/FirmwareList.h"
#include "platform/ReplaceFile.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// What the transfer callbacks share with the worker.
struct TransferState {
    ReplaceFile* file = nullptr;
    std::uint64_t received = 0;
    std::uint64_t maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    const WorkerThread* worker = nullptr;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::size_t bytes = size * count;
    state.received += bytes;
    if (state.received > state.maxBytes) {
        state.tooLarge = true;
        return 0;
    }
    if (!state.file->Write({reinterpret_cast<const std::byte*>(data), bytes})) {
        state.writeFailed = true;
        return 0;
    }
    return bytes;
}

// Called often during every phase, also while nothing moves: the place to notice a cancel.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<TransferState*>(user)->worker->Terminated() ? 1 : 0;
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
    case CURLE_FILESIZE_EXCEEDED:
        return FtpStatus::TooLarge;
    case CURLE_PARTIAL_FILE:
        return FtpStatus::Incomplete;
    case CURLE_ABORTED_BY_CALLBACK:
        return FtpStatus::Cancelled;
    case CURLE_WRITE_ERROR:
        return state.tooLarge ? FtpStatus::TooLarge : FtpStatus::LocalFileFailed;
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
    ReplaceFile file(local_);
    if (!file.Valid())
        return FtpStatus::LocalFileFailed;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return FtpStatus::Failed;
    TransferState state{.file = &file, .maxBytes = maxBytes_, .worker = this};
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
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);

    const FtpStatus status = ToStatus(curl_easy_perform(c), state);
    if (status != FtpStatus::Done)
        return status;
    // The transfer library checks the length only when a size was announced, and takes an early
    // "226" as the end of the file: the size is required here, and compared again.
    curl_off_t announced = -1;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK || announced < 0)
        return FtpStatus::SizeUnknown;
    if (state.received != static_cast<std::uint64_t>(announced))
        return FtpStatus::Incomplete;
    if (state.received == 0)
        return FtpStatus::Empty;
    return file.Commit() ? FtpStatus::Done : FtpStatus::LocalFileFailed;
}
