#pragma once

#include "app/MainUnit.h"
#include "core/UITextCatalogue.h"
#include "platform/SystemLanguage.h"
#include "ui/FontRule.h"
#include "ui/support/FakeTray.h"

#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <vector>

// A main window on a private lock folder, an English catalogue of the shell's texts, a fake tray
// and a fake router link that records every command code.
class ShellTestEnvironment {
public:
    ShellTestEnvironment() {
        SetSystemLanguageIdForTesting(1033);
        SetPixelsPerInchForTesting(96);
        std::ofstream(catalogue())
            << "[English]\n"
               "_Warning=Warning\n_Error=Error\n_ProgramHasRun=Meshwright is already running.\n"
               "_ErrRefreshFail=Cannot reach the router.\n_TrayIconCaption=Router and Internet OK\n"
               "_LblStartupCheckingCaption=Checking network connection, please wait...\n"
               "_WaitFrmCaption=Processing..\n_LblMWVersionCaption=Version\n"
               "_MenuItemExit=Exit\n_LblVorpNetworkUserGuideCaption=Vorp | support networking page\n";
        SetUITextCataloguePathForTesting(catalogue());
    }
    ~ShellTestEnvironment() {
        SetUITextCataloguePathForTesting(std::nullopt);
        SetSystemLanguageIdForTesting(std::nullopt);
        SetPixelsPerInchForTesting(std::nullopt);
    }

    // A main window whose tray is returned in tray; supportFile may name a support key file.
    std::unique_ptr<TMainFrm> MakeMainFrm(FakeTray*& tray,
                                          const std::string& supportFile = "/nonexistent/2.0.ini",
                                          bool catchSignals = false) {
        auto fakeTray = std::make_unique<FakeTray>();
        tray = fakeTray.get();
        TMainFrm::Platform platform;
        platform.tray = std::move(fakeTray);
        platform.supportRegistry = SupportRegistry(supportFile, geteuid());
        platform.runtimeFolder = folder.path().toStdString();
        platform.catchSessionEndSignals = catchSignals;
        auto mainFrm = std::make_unique<TMainFrm>(session, std::move(platform));
        QObject::connect(mainFrm.get(), &TMainFrm::RouterCommandAsked,
                         [this](CommandCode code) { sent.push_back(code); });
        return mainFrm;
    }

    int CountSent(CommandCode code) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), code));
    }

    QTemporaryDir folder;
    Session session; // outlives the windows the tests make
    std::vector<CommandCode> sent;

private:
    std::string catalogue() const { return folder.filePath(QStringLiteral("catalogue.ini")).toStdString(); }
};
