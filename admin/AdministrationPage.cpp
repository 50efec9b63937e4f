/*
 * Builds the Administration sheet: a frameless panel with the password and firmware rows, and a
 * System Rescue group of four centred buttons. The constructor connects only the password and
 * factory reset buttons. Entering the RouterStatus section puts the model's firmware text in the
 * version label; entering NetworkTree decides the upgrade button again. The factory reset runs as
 * a RouterChange through RunChange, and only once sent does it reset the model and emit
 * FactoryResetSent.
 */
#include "admin/AdministrationPage.h"

#include "admin/FactoryReset.h"
#include "admin/PasswdUnit.h"
#include "link/SettingsModel.h"
#include "pages/DisplayText.h"
#include "pages/PageControls.h"
#include "platform/Dialogs.h"
#include "text/MessageCatalogue.h"
#include "ui/ChangeSequence.h"
#include "ui/PageServices.h"
#include "ui/Session.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

TAdministrationPage::TAdministrationPage(QWidget* sheet, PageServices& services) : services_(services) {
    // The router password and firmware rows sit on a borderless panel: the mouse crossing it on its
    // way from the help button restores that button. Captions on the left, buttons on the right,
    // wide enough for the longest translation.
    constexpr int buttonLeft = 339;
    constexpr int buttonWidth = 230;
    Panel12 = new QFrame(sheet);
    Panel12->setObjectName(QStringLiteral("Panel12"));
    Panel12->setFrameShape(QFrame::NoFrame);
    Panel12->setGeometry(8, 42, 569, 80);
    LblChangePasswd = page::Label(
        Panel12, "LblChangePasswd",
        QStringLiteral("Click the button on the right to change the router password."), {8, 2, 319, 36});
    LblChangePasswd->setWordWrap(true);
    BtnChangePasswd = page::Button(Panel12, "BtnChangePasswd", QStringLiteral("Change The Router Password"),
                                   {buttonLeft, 8, buttonWidth, 25});
    LblFWVerTitle =
        page::Label(Panel12, "LblFWVerTitle", QStringLiteral("Firmware Version: "), {8, 50, 156, 17});
    // Empty until ShowRouterFirmware or ShowFirmwareVersion fills it.
    LblFirmwareVersion = page::Label(Panel12, "LblFirmwareVersion", QString(), {168, 50, 160, 17});
    BtnFWUpgrade = page::Button(Panel12, "BtnFWUpgrade", QStringLiteral("Upgrade To New Firmware"),
                                {buttonLeft, 46, buttonWidth, 25});

    constexpr int groupWidth = 569;
    GBSystemRescue =
        page::Group(sheet, "GBSystemRescue", QStringLiteral("  System Rescue  "), {8, 128, groupWidth, 205});
    // Two lines: the longer translations do not fit on one.
    LblSystemRescue = page::Label(
        GBSystemRescue, "LblSystemRescue",
        QStringLiteral("Reset the router, or save its configuration and load it again:"), {16, 18, 537, 36});
    LblSystemRescue->setWordWrap(true);
    constexpr int width = 310;
    // Centres the 310-wide buttons in the 569-wide group: (569 - 310) / 2 = 129 with integer
    // division.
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

    // The version refreshes on RouterStatus and the upgrade button on NetworkTree; other sections
    // leave both as they are.
    connect(&services.CurrentSession(), &Session::SectionChanged, this, [this](Section section) {
        if (section == Section::RouterStatus)
            ShowRouterFirmware();
        else if (section == Section::NetworkTree)
            ShowFirmwareButton();
    });
    connect(BtnChangePasswd, &QPushButton::clicked, this, [this] { BtnChangePasswdClick(); });
    connect(BtnFactoryDefault, &QPushButton::clicked, this, [this] { BtnFactoryDefaultClick(); });
}

void TAdministrationPage::BtnChangePasswdClick() {
    // PasswdFrm is a QPointer, so a deleted dialog reads as null and the click does nothing.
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
        emit FactoryResetSent();
    };
    change.doneMessage = services_.Texts().MSGResetDone;
    RunChange(services_, change);
}

void TAdministrationPage::HideFirmwareButton() {
    BtnFWUpgrade->hide();
}

void TAdministrationPage::ShowFirmwareVersion(const QString& version) {
    LblFirmwareVersion->setText(version);
}

void TAdministrationPage::ShowRouterFirmware() {
    ShowFirmwareVersion(display::FromRouterText(services_.Model().settings.FirmwareVersion));
}

void TAdministrationPage::ShowFirmwareButton() {
    const RouterModel& model = services_.Model();
    // Hidden first: with no client matching the host address it stays hidden.
    BtnFWUpgrade->hide();
    const AddressOctets host = ToAddressOctets(model.link.HostIP);
    for (const auto& client : model.clients) {
        // Compares the host's octets with the start of each client's IP; the first match alone
        // decides, showing the button only for MediaWired.
        if (std::equal(host.begin(), host.end(), client.IP.begin())) {
            BtnFWUpgrade->setVisible(client.Media == MediaWired);
            break;
        }
    }
}
