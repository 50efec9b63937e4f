/*
 * Builds and wires every window of the program around one Session and the main window. Start runs
 * the main window's own start-up first and, only when it reports Running, creates the router
 * connection, the dialogs, the profile actions and the help windows. It hands each page the dialog
 * it opens and connects the main window's signals to the dialogs that answer them. The unique_ptr
 * members own everything but the session and main window. The firmware wiring sits in
 * ConnectFirmwareDialogs, which needs both firmware dialogs and the connection to exist.
 */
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
#include "app/MainPages.h"
#include "app/MainWindowServices.h"
#include "app/RouterConnection.h"
#include "app/WaitUnit.h"
#include "firmware/CheckFirmwareUnit.h"
#include "firmware/UpgradeFirmwareOngoingUnit.h"
#include "help/HelpWindowSet.h"
#include "pages/GameingEditUnit.h"
#include "pages/GamingPage.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// mainFrm_ takes session_ by reference; session_ is declared first, so it is built before the main
// window and destroyed after it.
ProgramWindows::ProgramWindows(TMainFrm::Platform platform) : mainFrm_(session_, std::move(platform)) {}

// The members go in the reverse of their order: the help windows and dialogs, then the router
// connection, then the main window. Their links to each other are connections that end with either
// side, and pointers that clear themselves.
ProgramWindows::~ProgramWindows() = default;

TMainFrm::StartResult ProgramWindows::Start() {
    const TMainFrm::StartResult started = mainFrm_.FormCreate();
    // On SecondCopy or Failed nothing else is made, and every accessor but MainFrm and
    // CurrentSession has no object behind it.
    if (started != TMainFrm::StartResult::Running) {
        return started;
    }
    // The router link and the connection monitor; the first activation starts the start-up check.
    connection_ = std::make_unique<RouterConnection>(mainFrm_);

    // Dialogs, in this order: ParentalControlFrm, MACAccessControlFrm, PasswdFrm, ConfigHistoryFrm,
    // CheckFirmwareFrm, GamingEditFrm, AuthorizationFrm, then WaitFrm, then UpgradeFirmwareOngoingFrm.
    parentalControlFrm_ = std::make_unique<TParentalControlFrm>(&mainFrm_, *mainFrm_.Services);
    // The page gets only a pointer; the dialog stays owned here and lives as long as this object.
    mainFrm_.Pages->Parental().SetEditor(parentalControlFrm_.get());
    // The MAC access dialog is given the page itself as well as being set as its editor.
    macAccessControlFrm_ =
        std::make_unique<TMACAccessControlFrm>(&mainFrm_, *mainFrm_.Services, mainFrm_.Pages->MACAccess());
    mainFrm_.Pages->MACAccess().SetEditor(macAccessControlFrm_.get());
    passwdFrm_ = std::make_unique<TPasswdFrm>(*mainFrm_.Services, &mainFrm_);
    mainFrm_.Pages->Administration().PasswdFrm = passwdFrm_.get();
    configHistoryFrm_ = std::make_unique<TConfigHistoryFrm>(&mainFrm_, *mainFrm_.Services);
    // The same host goes to both firmware dialogs; its callback reaches the Administration page
    // through this, which outlives them.
    const FirmwareDialogHost firmwareHost{
        [this](const QString& version) { mainFrm_.Pages->Administration().ShowFirmwareVersion(version); }};
    checkFirmwareFrm_ = std::make_unique<TCheckFirmwareFrm>(&mainFrm_, *mainFrm_.Services, firmwareHost);
    gamingEditFrm_ = std::make_unique<TGamingEditFrm>(&mainFrm_, *mainFrm_.Services);
    mainFrm_.Pages->Gaming().SetEditor(gamingEditFrm_.get());
    authorizationFrm_ = std::make_unique<TAuthorizationFrm>(&mainFrm_, session_);
    TAuthorizationFrm& gate = *authorizationFrm_;
    // The gate is the context object, so this connection ends when the authorization dialog is
    // destroyed.
    QObject::connect(&mainFrm_, &TMainFrm::PasswordGateAsked, &gate,
                     [&gate] { Dialogs::Instance().ShowModal(gate); });
    // Passing the gate opens the settings; a third miss ends the program through the main window's
    // Exit menu handler.
    QObject::connect(&gate, &TAuthorizationFrm::Passed, &mainFrm_, &TMainFrm::ShowSettingsAfterLogin);
    QObject::connect(&gate, &TAuthorizationFrm::ThirdMiss, &mainFrm_, &TMainFrm::MenuItemExitClick);
    // The main window reaches the wait dialog only through the WaitFrm pointer set next.
    waitFrm_ = std::make_unique<TWaitFrm>(mainFrm_);
    mainFrm_.WaitFrm = waitFrm_.get();
    upgradeFirmwareOngoingFrm_ =
        std::make_unique<TUpgradeFirmwareOngoingFrm>(&mainFrm_, *mainFrm_.Services, firmwareHost);
    // Must follow the creation of both firmware dialogs and connection_, since it dereferences all
    // three.
    ConnectFirmwareDialogs();

    profileActions_ = std::make_unique<ProfileActions>(*mainFrm_.Services);
    TAdministrationPage& administration = mainFrm_.Pages->Administration();
    // The Administration page is the context object; the lambdas reach profileActions_ and
    // configHistoryFrm_ through this.
    QObject::connect(administration.BtnSaveConfig, &QPushButton::clicked, &administration,
                     [this] { profileActions_->BtnSaveConfigClick(); });
    QObject::connect(administration.BtnLoadConfig, &QPushButton::clicked, &administration,
                     [this] { profileActions_->BtnLoadConfigClick(); });
    QObject::connect(administration.BtnLoadConfigHistory, &QPushButton::clicked, &administration,
                     [this] { mainFrm_.Services->UserDialogs().ShowModal(*configHistoryFrm_); });

    // The ten help windows, hidden, after the dialogs.
    helpWindows_ = std::make_unique<HelpWindowSet>(mainFrm_);
    HelpWindowSet& help = *helpWindows_;
    QObject::connect(&mainFrm_, &TMainFrm::HelpWindowAsked, &help,
                     [&help](HelpWindowId id) { help.Show(id); });
    QObject::connect(&mainFrm_, &TMainFrm::HelpWindowsHideAsked, &help, [&help] { help.HideAll(); });
    return started;
}

void ProgramWindows::ConnectFirmwareDialogs() {
    TUpgradeFirmwareOngoingFrm& ongoing = *upgradeFirmwareOngoingFrm_;
    checkFirmwareFrm_->SetUpgradeDialog(&ongoing);
    // A terminate request ends an upload thread only while it is running; a stop request below
    // stops any upload thread that exists.
    QObject::connect(&mainFrm_, &TMainFrm::WorkersTerminateAsked, &ongoing, [&ongoing] {
        if (WorkerThread* upload = ongoing.UploadThread(); upload != nullptr && upload->Running())
            upload->Terminate();
    });
    QObject::connect(&mainFrm_, &TMainFrm::WorkersStopAsked, &ongoing, [&ongoing] {
        if (WorkerThread* upload = ongoing.UploadThread())
            upload->Stop();
    });
    // The sender holds this starter; the QPointer makes it return false once the dialog is
    // destroyed, and otherwise it returns StartUpload's result.
    connection_->Sender().SetFirmwareUploadStarter([dialog = QPointer<TUpgradeFirmwareOngoingFrm>(&ongoing)] {
        return dialog && dialog->StartUpload();
    });
    // A refusal ends the run with a message box: after the reply has been applied, not inside it.
    RouterConnection* connection = connection_.get();
    QObject::connect(connection, &RouterConnection::FirmwareAnnounceRefused, &ongoing,
                     &TUpgradeFirmwareOngoingFrm::AnnounceRefused, Qt::QueuedConnection);
    QObject::connect(connection, &RouterConnection::FirmwareUploadCommandNotSent, &ongoing,
                     &TUpgradeFirmwareOngoingFrm::UploadCommandNotSent, Qt::QueuedConnection);
    // Direct, unlike the two above: the dialog acts on the confirmation while the reply is still
    // being applied.
    QObject::connect(connection, &RouterConnection::FirmwareUploadConfirmed, &ongoing,
                     &TUpgradeFirmwareOngoingFrm::UploadConfirmed);
    // The upgrade button opens the check dialog, which then hands over to the ongoing dialog set
    // on it above.
    QObject::connect(mainFrm_.Pages->Administration().BtnFWUpgrade, &QPushButton::clicked,
                     checkFirmwareFrm_.get(), &TCheckFirmwareFrm::BtnFWUpgradeClick);
}
