#include "app/ProgramWindows.h"

#include "admin/AdministrationPage.h"
#include "admin/ConfigHistoryUnit.h"
#include "admin/ProfileActions.h"
#include "app/MainWindowServices.h"
#include "app/WaitUnit.h"
#include "pages/MainPages.h"
#include "platform/Dialogs.h"

#include "help/HelpWindowSet.h"
#include "monitor/RouterConnection.h"
#include <QPushButton>

ProgramWindows::ProgramWindows(TMainFrm::Platform platform) : mainFrm_(std::move(platform)) {}

ProgramWindows::~ProgramWindows() {
    mainFrm_.links.ShowHelpWindow = nullptr;
    mainFrm_.links.HideAllHelpWindows = nullptr;
    mainFrm_.WaitFrm = nullptr;
    // Help windows and dialogs before the connection, the connection before the main window.
    helpWindows_.reset();
    profileActions_.reset();
    waitFrm_.reset();
    configHistoryFrm_.reset();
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
    configHistoryFrm_ = std::make_unique<TConfigHistoryFrm>(mainFrm_, *mainFrm_.Services);
    waitFrm_ = std::make_unique<TWaitFrm>(mainFrm_);
    mainFrm_.WaitFrm = waitFrm_.get();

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
