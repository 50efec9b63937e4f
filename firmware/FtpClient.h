#pragma once

// FtpClient: fetches one file at a time from the firmware server's folder "network", on a worker
// thread of its own so the dialogs never block. Each download is a run with an id; its result is
// handed to `post` on the worker thread (the user-interface side queues it) tagged with that id,
// and the receiver drops a result whose run is not IsCurrent() (a late answer of a run that was
// given up).
//
// Logs in as "Anonymous" with an empty password, uses passive transfers and always binary type
// (the server's default type would be ASCII, which corrupts an image). Every phase has a time
// limit: the connection and each server answer, and a transfer that stalls is broken off.
//
// A file is kept only when it arrived whole. Its size comes from the server's SIZE reply alone,
// asked before the transfer: a one-line "213 <digits>", at least 1 and at most the limit for the
// file; any other reply ends the run before anything is transferred. The data connection is then
// read to its end and exactly that many bytes must come. They are written to a temporary file that
// replaces the local one only then; on every other end the earlier local file stays as it was and
// no temporary file remains.

#include "firmware/FirmwareServer.h"
#include "platform/WorkerThread.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

enum class FtpStatus {
    Done,            // the file is in place
    CannotConnect,   // no connection to the server (name, route, refused, or time-out)
    LoginRefused,    // the server refused the login
    Refused,         // the server refused the folder or the file (e.g. 550)
    TimedOut,        // the server stopped answering, or the transfer stalled
    TooLarge,        // the size the server gave is larger than allowed for the file
    SizeUnknown,     // the server gave no size that can be read (SIZE refused, or its reply is not a
                     // positive decimal number that fits in 64 bits)
    Incomplete,      // the bytes that came are not the size the server gave: fewer (a transfer cut
                     // short) or more (a wrong size)
    Empty,           // the server gave the size 0
    Cancelled,       // Cancel() or the owner going away
    LocalFileFailed, // the local file could not be written or put in place
    Failed,          // any other transfer failure
};

struct FtpResult {
    std::uint64_t run = 0;
    FtpStatus status = FtpStatus::Failed;
};

struct FtpLimits {
    std::chrono::milliseconds connectTimeout{15000}; // the connection, and each answer of the server
    std::chrono::seconds stallTime{30};              // a transfer slower than 1 byte/s this long ends
};

// Sizes allowed for the two downloads of a check.
inline constexpr std::uint64_t MaxFirmwareListBytes = 64 * 1024;
inline constexpr std::uint64_t MaxFirmwareImageBytes = 64 * 1024 * 1024;

class FtpClient : public WorkerThread {
public:
    using Post = std::function<void(FtpResult)>;

    // Sets up the transfer library for the whole program. Called once at start-up, before any
    // thread is started; the constructor calls it too, and later calls do nothing.
    static void GlobalInit();

    FtpClient(FtpServer server, Post post, FtpLimits limits = {});
    ~FtpClient() override;

    // Starts downloading "network/<serverFile>" into `local`; a run still going is cancelled and
    // joined first. Returns the id the run's result will carry.
    std::uint64_t Download(std::string serverFile, std::filesystem::path local, std::uint64_t maxBytes);
    // Breaks the running download off; its result (Cancelled) still comes.
    void Cancel() { Terminate(); }
    // Whether the result is of the latest run started.
    bool IsCurrent(const FtpResult& result) const { return result.run == run_; }

protected:
    void Execute() override;

private:
    FtpStatus Transfer();

    FtpServer server_;
    Post post_;
    FtpLimits limits_;
    // The run being set up or going on; written by the owner only while no run is going.
    std::uint64_t run_ = 0;
    std::string serverFile_;
    std::filesystem::path local_;
    std::uint64_t maxBytes_ = 0;
};
