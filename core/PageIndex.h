#pragma once

#include <array>
#include <string_view>

// The main window's pages, in the page control's order.
enum class PageIndex : int {
    NetworkOverview = 0,
    Wireless = 1,
    NetworkAccessControl = 2,
    Gaming = 3,
    RemoteAccess = 4,
    Administration = 5,
    Diagnostics = 6,
    AdvancedSettings = 7,
    About = 8,
};

inline constexpr int kPageCount = 9;

// Object names of the tab sheets, by page index.
inline constexpr std::array<std::string_view, kPageCount> kTabSheetNames = {
    "TabSheetNetworkOverview", "TabSheetLAN",           "TabSheetNetworkAccessControl",
    "TabSheetGaming",          "TabSheetRemoteAccess",  "TabSheetAdministration",
    "TabSheetDiagnostics",     "TabSheetDocumentation", "TabSheetAbout",
};

constexpr int ToInt(PageIndex page) {
    return static_cast<int>(page);
}
