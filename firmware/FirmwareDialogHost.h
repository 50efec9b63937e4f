#pragma once

// What the two firmware dialogs need of the main window beyond the page services: the busy flag
// that keeps the main window's own checks quiet while they are up, and the firmware version label
// of the Administration page.

#include <QString>

#include <functional>

struct FirmwareDialogHost {
    char& ModalBusyFlag;
    std::function<void(const QString&)> ShowFirmwareVersion; // LblFirmwareVersion
};
