#include "app/ProgramWindows.h"

#include "admin/AdministrationPage.h"
#include "admin/AuthorizationUnit.h"
#include "admin/PasswdUnit.h"
#include "app/MainWindowServices.h"
#include "app/WaitUnit.h"
#include "help/HelpWindowSet.h"
#include "monitor/RouterConnection.h"
#include "pages/GameingEditUnit.h"
#include "pages/GamingPage.h"
#include "pages/MainPages.h"
#include "platform/Dialogs.h"

ProgramWindows::ProgramWindows(TMainFrm::Platform platform) : mainFrm_(std::move(platform)) {}

ProgramWindows::~ProgramWindows() {
    mainFrm_.links.ShowHelpWindow = nullptr;
    mainFrm_.links.HideAllHelpWindows = nullptr;
    mainFrm_.links.ShowPasswordGate = nullptr;
    mainFrm_.WaitFrm = nullptr;
    if (mainFrm_.Pages) {
        mainFrm_.Pages->Administration().PasswdFrm = nullptr;
    }
    // Help windows and dialogs before the connection, the connection before the main window.
    helpWindows_.reset();
    waitFrm_.reset();
    if (mainFrm_.Pages) {
        mainFrm_.Pages->Gaming().SetEditor(nullptr);
    }
    gamingEditFrm_.reset();
    authorizationFrm_.reset();
    passwdFrm_.reset();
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
    passwdFrm_ = std::make_unique<TPasswdFrm>(*mainFrm_.Services, &mainFrm_);
    mainFrm_.Pages->Administration().PasswdFrm = passwdFrm_.get();
    gamingEditFrm_ = std::make_unique<TGamingEditFrm>(&mainFrm_, *mainFrm_.Services);
    mainFrm_.Pages->Gaming().SetEditor(gamingEditFrm_.get());
    authorizationFrm_ = std::make_unique<TAuthorizationFrm>(mainFrm_);
    mainFrm_.links.ShowPasswordGate = [this] { Dialogs::Instance().ShowModal(*authorizationFrm_); };
    waitFrm_ = std::make_unique<TWaitFrm>(mainFrm_);
    mainFrm_.WaitFrm = waitFrm_.get();

    // The ten help windows, hidden, after the dialogs.
    helpWindows_ = std::make_unique<HelpWindowSet>(mainFrm_);
    mainFrm_.links.ShowHelpWindow = [this](HelpWindowId id) { helpWindows_->Show(id); };
    mainFrm_.links.HideAllHelpWindows = [this] { helpWindows_->HideAll(); };
    return started;
}
