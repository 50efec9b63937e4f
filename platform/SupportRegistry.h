#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// The maker's support software registers itself in a read-only file that only the system
// administrator can write; "BrowserApp" in it names what the About page's user guide link opens.
// A file that someone else could have written is not trusted and counts as absent.
class SupportRegistry {
public:
    static constexpr std::string_view kDefaultPath = "/etc/vorp/support/2.0.ini";
    static constexpr std::string_view kBrowserAppKey = "BrowserApp";

    // trustedOwner is root in the program; tests pass their own user.
    SupportRegistry(std::string path = std::string(kDefaultPath), uid_t trustedOwner = 0);

    // The support key exists: a regular file owned by the trusted owner that no one else can write.
    bool KeyPresent() const;
    // The BrowserApp value (trimmed, one pair of outer quotes stripped), empty when the key is absent
    // or the value is missing. The file has no sections: "BrowserApp=..." is a line of its own.
    std::string BrowserApp() const;

private:
    std::string path_;
    uid_t trustedOwner_;
};
