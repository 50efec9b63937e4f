#include "app/ProgramWindows.h"

#include "access/MACAccessControlUnit.h"
#include "access/MACAccessPage.h"
#include "access/ParentalControlUnit.h"
#include "access/ParentalPage.h"
#include "app/MainWindowServices.h"
#include "app/WaitUnit.h"
#include "help/HelpWindowSet.h"
#include "monitor/RouterConnection.h"
#include "pages/GameingEditUnit.h"
#include "pages/GamingPage.h"
#include "pages/MainPages.h"

ProgramWindows::ProgramWindows(TMainFrm::Platform platform) : mainFrm_(std::move(platform)) {}

ProgramWindows::~ProgramWindows() {
    mainFrm_.links.ShowHelpWindow = nullptr;
    mainFrm_.links.HideAllHelpWindows = nullptr;
    mainFrm_.WaitFrm = nullptr;
    // Help windows and dialogs before the connection, the connection before the main window.
    helpWindows_.reset();
    waitFrm_.reset();
    if (mainFrm_.Pages) {
        mainFrm_.Pages->Gaming().SetEditor(nullptr);
        mainFrm_.Pages->MACAccess().SetEditor(nullptr);
        mainFrm_.Pages->Parental().SetEditor(nullptr);
    }
    gamingEditFrm_.reset();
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
    gamingEditFrm_ = std::make_unique<TGamingEditFrm>(&mainFrm_, *mainFrm_.Services);
    mainFrm_.Pages->Gaming().SetEditor(gamingEditFrm_.get());
    waitFrm_ = std::make_unique<TWaitFrm>(mainFrm_);
    mainFrm_.WaitFrm = waitFrm_.get();

    // The ten help windows, hidden, after the dialogs.
    helpWindows_ = std::make_unique<HelpWindowSet>(mainFrm_);
    mainFrm_.links.ShowHelpWindow = [this](HelpWindowId id) { helpWindows_->Show(id); };
    mainFrm_.links.HideAllHelpWindows = [this] { helpWindows_->HideAll(); };
    return started;
}
