/*
 * Tests ParseFtpServer, which takes a host with an optional port from 1 to 65535 (21 when absent)
 * and refuses anything else, and FirmwareServer, which prefers the environment variable to the
 * built-in host.
 */
#include "firmware/FirmwareServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

TEST(FirmwareServer, HostAndPortAreReadStrictly) {
    EXPECT_EQ(ParseFtpServer("127.0.0.1:2121"), (FtpServer{"127.0.0.1", 2121}));
    EXPECT_EQ(ParseFtpServer("ftp.example.net"), (FtpServer{"ftp.example.net", 21}));
    for (const char* bad : {"", ":21", "host:", "host:0", "host:65536", "host:21x", "host:+21", "a b",
                            "host/path", "user@host", "-host", "host:21:22", "[::1]:21"}) {
        EXPECT_FALSE(ParseFtpServer(bad).has_value()) << bad;
    }
}

TEST(FirmwareServer, TheVariableOverridesTheMakersServer) {
    // The variable is process-wide, so it is cleared at both ends.
    unsetenv(FirmwareServerVariable);
    EXPECT_EQ(FirmwareServer(), (FtpServer{std::string(FirmwareServerHost), 21}));
    setenv(FirmwareServerVariable, "127.0.0.1:2121", 1);
    EXPECT_EQ(FirmwareServer(), (FtpServer{"127.0.0.1", 2121}));
    setenv(FirmwareServerVariable, "127.0.0.1:x", 1); // never falls back to the real server
    EXPECT_EQ(FirmwareServer(), std::nullopt);
    unsetenv(FirmwareServerVariable);
}

} // namespace
