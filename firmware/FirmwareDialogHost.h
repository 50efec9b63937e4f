#pragma once

// What the two firmware dialogs need of the main window beyond the page services: the firmware
// version shown on the Administration page.

#include <QString>

#include <functional>

struct FirmwareDialogHost {
    std::function<void(const QString&)> ShowFirmwareVersion; // LblFirmwareVersion
};
