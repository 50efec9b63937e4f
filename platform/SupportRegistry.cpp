/*
 * Reads the BrowserApp value from a section-less INI file, only after checking that it is a
 * regular file owned by the trusted user with no group or other write bit.
 */
#include "platform/SupportRegistry.h"

#include "core/IniFile.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Lets the INI reader see keys written before any section header; the file has no sections.
constexpr std::string_view kWholeFileSection = "support-key";

} // namespace

SupportRegistry::SupportRegistry(std::string path, uid_t trustedOwner)
    : path_(std::move(path)), trustedOwner_(trustedOwner) {}

bool SupportRegistry::KeyPresent() const {
    struct stat info {};
    return stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == trustedOwner_ &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string SupportRegistry::BrowserApp() const {
    if (!KeyPresent()) {
        return {};
    }
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream content;
    // A section header is put in front of the file's text so the reader finds the key under
    // kWholeFileSection.
    content << "[" << kWholeFileSection << "]\n" << file.rdbuf();
    return IniFile::FromText(content.str()).ReadString(kWholeFileSection, kBrowserAppKey);
}
