/*
 * Reads a host with an optional port and picks the server: the environment variable's when it is
 * set, else the built-in host on port 21.
 */
#include "firmware/FirmwareServer.h"

#include <charconv>
#include <cstdlib>

namespace {

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

} // namespace

std::optional<FtpServer> ParseFtpServer(std::string_view hostPort) {
    // Without a colon, find gives npos and the whole text is the host; a second colon stays in the
    // port text, so from_chars stops there and it fails.
    const std::size_t colon = hostPort.find(':');
    const std::string_view host = hostPort.substr(0, colon);
    if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.')
        return std::nullopt;
    for (char c : host) {
        if (!IsHostChar(c))
            return std::nullopt;
    }
    FtpServer server{std::string(host), FirmwareServerPort};
    if (colon != std::string_view::npos) {
        const std::string_view port = hostPort.substr(colon + 1);
        unsigned value = 0;
        // E.g. "h:21x" stops at the x and "h:70000" fails the range.
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || error != std::errc{} || end != port.data() + port.size() || value < 1 ||
            value > 65535)
            return std::nullopt;
        server.port = static_cast<std::uint16_t>(value);
    }
    return server;
}

std::optional<FtpServer> FirmwareServer() {
    if (const char* value = std::getenv(FirmwareServerVariable))
        return ParseFtpServer(value);
    return FtpServer{std::string(FirmwareServerHost), FirmwareServerPort};
}
