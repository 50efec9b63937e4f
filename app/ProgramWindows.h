#pragma once

#include "app/MainUnit.h"

#include <memory>

class HelpWindowSet;
class ProfileActions;
class RouterConnection;
class TGamingEditFrm;
class TAuthorizationFrm;
class TPasswdFrm;
class TCheckFirmwareFrm;
class TUpgradeFirmwareOngoingFrm;
class TConfigHistoryFrm;
class TMACAccessControlFrm;
class TParentalControlFrm;
class TWaitFrm;

// Every window of the program, created once in a fixed order and living until the program ends:
// the main window first, its router connection, then the dialogs, then the ten help windows. The
// program entry and the end-to-end page runner build the program through this one class.
class ProgramWindows {
public:
    explicit ProgramWindows(TMainFrm::Platform platform = {});
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The main window's start-up; on Running the connection, dialogs and help windows exist.
    TMainFrm::StartResult Start();

    TMainFrm& MainFrm() { return mainFrm_; }
    Session& CurrentSession() { return session_; }
    RouterConnection& Connection() { return *connection_; }
    TParentalControlFrm& ParentalControlFrm() { return *parentalControlFrm_; }
    TMACAccessControlFrm& MACAccessControlFrm() { return *macAccessControlFrm_; }
    TGamingEditFrm& GamingEditFrm() { return *gamingEditFrm_; }
    TPasswdFrm& PasswdFrm() { return *passwdFrm_; }
    TAuthorizationFrm& AuthorizationFrm() { return *authorizationFrm_; }
    TConfigHistoryFrm& ConfigHistoryFrm() { return *configHistoryFrm_; }
    TWaitFrm& WaitFrm() { return *waitFrm_; }
    TCheckFirmwareFrm& CheckFirmwareFrm() { return *checkFirmwareFrm_; }
    TUpgradeFirmwareOngoingFrm& UpgradeFirmwareOngoingFrm() { return *upgradeFirmwareOngoingFrm_; }
    HelpWindowSet& HelpWindows() { return *helpWindows_; }

private:
    // The firmware dialogs' links to each other, the router connection and the Administration page.
    void ConnectFirmwareDialogs();

    Session session_; // the model and flags every window shares; outlives them all
    TMainFrm mainFrm_;
    std::unique_ptr<RouterConnection> connection_;
    std::unique_ptr<TParentalControlFrm> parentalControlFrm_;
    std::unique_ptr<TMACAccessControlFrm> macAccessControlFrm_;
    std::unique_ptr<TGamingEditFrm> gamingEditFrm_;
    std::unique_ptr<TPasswdFrm> passwdFrm_;
    std::unique_ptr<TAuthorizationFrm> authorizationFrm_;
    std::unique_ptr<TCheckFirmwareFrm> checkFirmwareFrm_;
    std::unique_ptr<TWaitFrm> waitFrm_;
    std::unique_ptr<TUpgradeFirmwareOngoingFrm> upgradeFirmwareOngoingFrm_;
    std::unique_ptr<TConfigHistoryFrm> configHistoryFrm_;
    std::unique_ptr<ProfileActions> profileActions_; // the Administration page's profile buttons
    std::unique_ptr<HelpWindowSet> helpWindows_;
};
