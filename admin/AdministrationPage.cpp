#include "admin/AdministrationPage.h"

#include "pages/PageControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TAdministrationPage::TAdministrationPage(QWidget* sheet) {
    LblChangePasswd = page::Label(
        sheet, "LblChangePasswd",
        QStringLiteral("Click the button on the right to change the router password."), {16, 48, 340, 30});
    LblChangePasswd->setWordWrap(true);
    BtnChangePasswd = page::Button(sheet, "BtnChangePasswd", QStringLiteral("Change The Router Password"),
                                   {368, 50, 193, 25});
    LblFWVerTitle =
        page::Label(sheet, "LblFWVerTitle", QStringLiteral("Firmware Version: "), {16, 92, 120, 17});
    LblFirmwareVersion = page::Label(sheet, "LblFirmwareVersion", QString(), {140, 92, 216, 17});
    BtnFWUpgrade =
        page::Button(sheet, "BtnFWUpgrade", QStringLiteral("Upgrade To New Firmware"), {368, 88, 193, 25});

    GBSystemRescue =
        page::Group(sheet, "GBSystemRescue", QStringLiteral("  System Rescue  "), {8, 128, 569, 205});
    LblSystemRescue = page::Label(
        GBSystemRescue, "LblSystemRescue",
        QStringLiteral("Reset the router, or save its configuration and load it again:"), {16, 24, 537, 17});
    constexpr int left = 144;
    constexpr int width = 281;
    BtnFactoryDefault =
        page::Button(GBSystemRescue, "BtnFactoryDefault", QStringLiteral("Reset To Factory Default Settings"),
                     {left, 52, width, 25});
    BtnSaveConfig =
        page::Button(GBSystemRescue, "BtnSaveConfig",
                     QStringLiteral("Save Current System Configuration To File"), {left, 88, width, 25});
    BtnLoadConfig =
        page::Button(GBSystemRescue, "BtnLoadConfig", QStringLiteral("Load System Configuration Manually"),
                     {left, 124, width, 25});
    BtnLoadConfigHistory =
        page::Button(GBSystemRescue, "BtnLoadConfigHistory",
                     QStringLiteral("Choose From The Configuration File List"), {left, 160, width, 25});
}
