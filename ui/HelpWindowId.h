#pragma once

#include <cstddef>

// The ten help windows, in their creation order.
enum class HelpWindowId {
    FormHelpNetworkOverview,
    FormHelpWirelessSettings,
    FormHelpNetworkControl,
    FormHelpGaming,
    FormHelpRemoteAccess,
    FormHelpAdministration,
    FormHelpDiagnostics,
    FormHelpParental,
    FormHelpMAC,
    FormHelpPortForwarding,
};

inline constexpr std::size_t HelpWindowCount = 10;
