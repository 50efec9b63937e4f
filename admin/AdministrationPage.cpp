#include "admin/AdministrationPage.h"

#include "admin/FactoryReset.h"
#include "admin/PasswdUnit.h"
#include "app/ChangeSequence.h"
#include "app/PageServices.h"
#include "pages/PageControls.h"
#include "platform/Dialogs.h"
#include "text/MessageCatalogue.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TAdministrationPage::TAdministrationPage(QWidget* sheet, PageServices& services) : services_(services) {
    // The captions on the left, the buttons on the right, wide enough for the longest translation.
    constexpr int buttonLeft = 347;
    constexpr int buttonWidth = 230;
    LblChangePasswd = page::Label(
        sheet, "LblChangePasswd",
        QStringLiteral("Click the button on the right to change the router password."), {16, 44, 319, 36});
    LblChangePasswd->setWordWrap(true);
    BtnChangePasswd = page::Button(sheet, "BtnChangePasswd", QStringLiteral("Change The Router Password"),
                                   {buttonLeft, 50, buttonWidth, 25});
    LblFWVerTitle =
        page::Label(sheet, "LblFWVerTitle", QStringLiteral("Firmware Version: "), {16, 92, 156, 17});
    LblFirmwareVersion = page::Label(sheet, "LblFirmwareVersion", QString(), {176, 92, 160, 17});
    BtnFWUpgrade = page::Button(sheet, "BtnFWUpgrade", QStringLiteral("Upgrade To New Firmware"),
                                {buttonLeft, 88, buttonWidth, 25});

    constexpr int groupWidth = 569;
    GBSystemRescue =
        page::Group(sheet, "GBSystemRescue", QStringLiteral("  System Rescue  "), {8, 128, groupWidth, 205});
    // Two lines: the longer translations do not fit on one.
    LblSystemRescue = page::Label(
        GBSystemRescue, "LblSystemRescue",
        QStringLiteral("Reset the router, or save its configuration and load it again:"), {16, 18, 537, 36});
    LblSystemRescue->setWordWrap(true);
    constexpr int width = 310;
    constexpr int left = (groupWidth - width) / 2;
    BtnFactoryDefault =
        page::Button(GBSystemRescue, "BtnFactoryDefault", QStringLiteral("Reset To Factory Default Settings"),
                     {left, 62, width, 25});
    BtnSaveConfig =
        page::Button(GBSystemRescue, "BtnSaveConfig",
                     QStringLiteral("Save Current System Configuration To File"), {left, 96, width, 25});
    BtnLoadConfig =
        page::Button(GBSystemRescue, "BtnLoadConfig", QStringLiteral("Load System Configuration Manually"),
                     {left, 130, width, 25});
    BtnLoadConfigHistory =
        page::Button(GBSystemRescue, "BtnLoadConfigHistory",
                     QStringLiteral("Choose From The Configuration File List"), {left, 164, width, 25});

    connect(BtnChangePasswd, &QPushButton::clicked, this, [this] { BtnChangePasswdClick(); });
    connect(BtnFactoryDefault, &QPushButton::clicked, this, [this] { BtnFactoryDefaultClick(); });
}

void TAdministrationPage::BtnChangePasswdClick() {
    if (PasswdFrm != nullptr)
        services_.UserDialogs().ShowModal(*PasswdFrm);
}

void TAdministrationPage::BtnFactoryDefaultClick() {
    RouterChange change;
    change.confirmation = services_.Texts().MSGResetConfirm;
    // The router resets on its own: no commit follows.
    change.commands = {[](CommandSender& sender) { return sender.SendRouterCommand(CmdFactoryReset); }};
    change.commit = false;
    // Only a reset that went out changes what the program shows.
    change.whenSent = [this] {
        ResetToFactoryDefaults(services_.Model());
        if (ShowFactoryDefaults)
            ShowFactoryDefaults();
    };
    change.doneMessage = services_.Texts().MSGResetDone;
    RunChange(services_, change);
}
