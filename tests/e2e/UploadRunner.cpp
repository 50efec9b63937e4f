// Runs one firmware upload (TUpgradeFirmware) and prints its outcome; started by
// firmware_upload_test.py inside the "pc" namespace of a test LAN.
//   e2e_UploadRunner ROUTER-IP IMAGE ANNOUNCED-SIZE   ->   "<outcome> <milliseconds>"
#include "firmware/UpgradeFirmwareUnit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include <arpa/inet.h>

namespace {

// Maps each UploadResult to the word printed; "?" only for a value outside the listed ones.
const char* Name(UploadResult result) {
    switch (result) {
    case UploadResult::Sent:
        return "Sent";
    case UploadResult::ImageUnreadable:
        return "ImageUnreadable";
    case UploadResult::ImageEmpty:
        return "ImageEmpty";
    case UploadResult::SizeMismatch:
        return "SizeMismatch";
    case UploadResult::ConnectFailed:
        return "ConnectFailed";
    case UploadResult::SendFailed:
        return "SendFailed";
    case UploadResult::Stopped:
        return "Stopped";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    in_addr address{};
    // inet_pton returns 1 only for a valid dotted IPv4 address; anything else exits with status 2.
    if (argc != 4 || inet_pton(AF_INET, argv[1], &address) != 1) {
        std::fprintf(stderr, "usage: e2e_UploadRunner ROUTER-IP IMAGE ANNOUNCED-SIZE\n");
        return 2;
    }
    // atoi yields 0 for a size that is not a number.
    UploadSettings settings{.image = argv[2], .announcedSize = std::atoi(argv[3])};
    settings.router = ToAddressOctets(address.s_addr);
    std::promise<UploadResult> done;
    const auto started = std::chrono::steady_clock::now();
    TUpgradeFirmware upload(settings, [&](UploadResult result) { done.set_value(result); });
    upload.Start();
    // Blocks until the completion callback has set the promise, on whatever thread the upload
    // calls it from.
    const UploadResult result = done.get_future().get();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // Prints, for example, "Sent 1234". The exit status is 0 whatever the outcome; the word
    // carries the result.
    std::printf("%s %lld\n", Name(result), static_cast<long long>(elapsed.count()));
    return 0;
}
