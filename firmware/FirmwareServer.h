#pragma once

// Where the firmware list and images are fetched from: the maker's FTP server, unless the
// environment names another one (tests and the demo point it at their own server).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view FirmwareServerHost = "ftp.vorp.com";
inline constexpr std::uint16_t FirmwareServerPort = 21;
// host[:port], e.g. "127.0.0.1:2121".
inline constexpr const char* FirmwareServerVariable = "MESHWRIGHT_FIRMWARE_SERVER";

struct FtpServer {
    std::string host;
    std::uint16_t port = FirmwareServerPort;
    bool operator==(const FtpServer&) const = default;
};

// "host" or "host:port". The host is a DNS name or an IPv4 address (letters, digits, '.', '-'),
// so nothing but a host name can reach the URL; the port is 1 to 65535.
std::optional<FtpServer> ParseFtpServer(std::string_view hostPort);

// The server to use: the variable's when it is set, else the maker's. None when the variable is
// set but unreadable: a mistyped test set-up never falls back to the real server.
std::optional<FtpServer> FirmwareServer();
