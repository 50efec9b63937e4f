#include "app/ProgramWindows.h"

#include "access/MACAccessControlUnit.h"
#include "access/MACAccessPage.h"
#include "access/ParentalControlUnit.h"
#include "access/ParentalPage.h"
#include "admin/AdministrationPage.h"
#include "admin/AuthorizationUnit.h"
#include "admin/ConfigHistoryUnit.h"
#include "admin/PasswdUnit.h"
#include "admin/ProfileActions.h"
#include "app/MainWindowServices.h"
#include "app/WaitUnit.h"
#include "firmware/CheckFirmwareUnit.h"
#include "firmware/UpgradeFirmwareOngoingUnit.h"
#include "help/HelpWindowSet.h"
#include "monitor/RouterConnection.h"
#include "pages/GameingEditUnit.h"
#include "pages/GamingPage.h"
#include "pages/MainPages.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QPushButton>

ProgramWindows::ProgramWindows(TMainFrm::Platform platform) : mainFrm_(std::move(platform)) {}

ProgramWindows::~ProgramWindows() {
    mainFrm_.links.ShowHelpWindow = nullptr;
    mainFrm_.links.HideAllHelpWindows = nullptr;
    mainFrm_.links.RunningUpload = nullptr;
    mainFrm_.links.ShowPasswordGate = nullptr;
    mainFrm_.WaitFrm = nullptr;
    if (mainFrm_.Pages) {
        mainFrm_.Pages->Administration().PasswdFrm = nullptr;
    }
    // Help windows and dialogs before the connection, the connection before the main window.
    helpWindows_.reset();
    profileActions_.reset();
    if (connection_) {
        connection_->SetFirmwareReplies({});
        connection_->Sender().SetFirmwareUploadStarter(nullptr);
    }
    upgradeFirmwareOngoingFrm_.reset();
    waitFrm_.reset();
    if (mainFrm_.Pages) {
        mainFrm_.Pages->Gaming().SetEditor(nullptr);
        mainFrm_.Pages->MACAccess().SetEditor(nullptr);
        mainFrm_.Pages->Parental().SetEditor(nullptr);
    }
    gamingEditFrm_.reset();
    authorizationFrm_.reset();
    passwdFrm_.reset();
    checkFirmwareFrm_.reset();
    configHistoryFrm_.reset();
    macAccessControlFrm_.reset();
    parentalControlFrm_.reset();
    connection_.reset();
}

TMainFrm::StartResult ProgramWindows::Start() {
    const TMainFrm::StartResult started = mainFrm_.FormCreate();
    if (started != TMainFrm::StartResult::Running) {
        return started;
    }
    // The router link and the connection monitor; the first activation starts the start-up check.
    connection_ = std::make_unique<RouterConnection>(mainFrm_);

    // Dialogs, in this order: ParentalControlFrm, MACAccessControlFrm, PasswdFrm, ConfigHistoryFrm,
    // CheckFirmwareFrm, GamingEditFrm, AuthorizationFrm, then WaitFrm, then UpgradeFirmwareOngoingFrm.
    parentalControlFrm_ = std::make_unique<TParentalControlFrm>(&mainFrm_, *mainFrm_.Services);
    mainFrm_.Pages->Parental().SetEditor(parentalControlFrm_.get());
    macAccessControlFrm_ =
        std::make_unique<TMACAccessControlFrm>(&mainFrm_, *mainFrm_.Services, mainFrm_.Pages->MACAccess());
    mainFrm_.Pages->MACAccess().SetEditor(macAccessControlFrm_.get());
    passwdFrm_ = std::make_unique<TPasswdFrm>(*mainFrm_.Services, &mainFrm_);
    mainFrm_.Pages->Administration().PasswdFrm = passwdFrm_.get();
    configHistoryFrm_ = std::make_unique<TConfigHistoryFrm>(mainFrm_, *mainFrm_.Services);
    const FirmwareDialogHost firmwareHost{mainFrm_.ModalBusyFlag, [this](const QString& version) {
                                              mainFrm_.Pages->Administration().LblFirmwareVersion->setText(
                                                  version);
                                          }};
    checkFirmwareFrm_ = std::make_unique<TCheckFirmwareFrm>(&mainFrm_, *mainFrm_.Services, firmwareHost);
    gamingEditFrm_ = std::make_unique<TGamingEditFrm>(&mainFrm_, *mainFrm_.Services);
    mainFrm_.Pages->Gaming().SetEditor(gamingEditFrm_.get());
    authorizationFrm_ = std::make_unique<TAuthorizationFrm>(mainFrm_);
    mainFrm_.links.ShowPasswordGate = [this] { Dialogs::Instance().ShowModal(*authorizationFrm_); };
    waitFrm_ = std::make_unique<TWaitFrm>(mainFrm_);
    mainFrm_.WaitFrm = waitFrm_.get();
    upgradeFirmwareOngoingFrm_ =
        std::make_unique<TUpgradeFirmwareOngoingFrm>(&mainFrm_, *mainFrm_.Services, firmwareHost);
    ConnectFirmwareDialogs();

    profileActions_ = std::make_unique<ProfileActions>(*mainFrm_.Services);
    TAdministrationPage& administration = mainFrm_.Pages->Administration();
    QObject::connect(administration.BtnSaveConfig, &QPushButton::clicked, &administration,
                     [this] { profileActions_->BtnSaveConfigClick(); });
    QObject::connect(administration.BtnLoadConfig, &QPushButton::clicked, &administration,
                     [this] { profileActions_->BtnLoadConfigClick(); });
    QObject::connect(administration.BtnLoadConfigHistory, &QPushButton::clicked, &administration,
                     [this] { mainFrm_.Services->UserDialogs().ShowModal(*configHistoryFrm_); });

    // The ten help windows, hidden, after the dialogs.
    helpWindows_ = std::make_unique<HelpWindowSet>(mainFrm_);
    mainFrm_.links.ShowHelpWindow = [this](HelpWindowId id) { helpWindows_->Show(id); };
    mainFrm_.links.HideAllHelpWindows = [this] { helpWindows_->HideAll(); };
    return started;
}

void ProgramWindows::ConnectFirmwareDialogs() {
    TUpgradeFirmwareOngoingFrm& ongoing = *upgradeFirmwareOngoingFrm_;
    checkFirmwareFrm_->SetUpgradeDialog(&ongoing);
    mainFrm_.links.RunningUpload = [&ongoing] { return ongoing.UploadThread(); };
    connection_->Sender().SetFirmwareUploadStarter([&ongoing] { return ongoing.StartUpload(); });
    // A refusal ends the run with a message box: after the reply has been applied, not inside it.
    const auto later = [&ongoing](void (TUpgradeFirmwareOngoingFrm::*handler)()) {
        return [&ongoing, handler] {
            QMetaObject::invokeMethod(
                &ongoing, [&ongoing, handler] { (ongoing.*handler)(); }, Qt::QueuedConnection);
        };
    };
    connection_->SetFirmwareReplies({
        .announceRefused = later(&TUpgradeFirmwareOngoingFrm::AnnounceRefused),
        .uploadCommandNotSent = later(&TUpgradeFirmwareOngoingFrm::UploadCommandNotSent),
        .uploadConfirmed = [&ongoing] { ongoing.UploadConfirmed(); },
    });
    QObject::connect(mainFrm_.Pages->Administration().BtnFWUpgrade, &QPushButton::clicked,
                     checkFirmwareFrm_.get(), &TCheckFirmwareFrm::BtnFWUpgradeClick);
}
