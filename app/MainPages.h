#pragma once

#include <memory>

class ControlDirectory;
class QWidget;
class TNetworkOverviewPage;
class TWirelessPage;
class TParentalPage;
class TMACAccessPage;
class TGamingPage;
class TRemoteAccessPage;
class TAdministrationPage;
class TAdvancedSettingsPage;
class PageServices;

// The settings pages of the main window, built on the page control's tab sheets. Each page shows
// the sections of the model it subscribes to on the session; the Clear operations empty a section
// of the model and its page before each check.
class MainPages {
public:
    // The tab sheets the pages are built on; the Diagnostics and About sheets are not ours.
    struct Sheets {
        QWidget* networkOverview;
        QWidget* wireless;
        QWidget* networkAccessControl;
        QWidget* gaming;
        QWidget* remoteAccess;
        QWidget* administration;
        QWidget* advancedSettings;
    };

    // services (and the model and texts it holds) must outlive the pages.
    MainPages(const Sheets& sheets, PageServices& services);
    ~MainPages();
    MainPages(const MainPages&) = delete;
    MainPages& operator=(const MainPages&) = delete;

    // The pages after a factory reset, matching ResetToFactoryDefaults: the wireless defaults, the
    // three rule lists empty with no selection and their row buttons in line, parental control,
    // MAC access control, DMZ, remote access, remote pings and UPnP unticked, the remote host
    // emptied. Each page resets itself.
    void ShowFactoryDefaults();

    // Runs the rule lists' click handlers: after the administrator rule has switched the buttons,
    // Edit and Delete stay usable only with a rule selected.
    void RefreshRuleButtons();

    void ClearRouterStatus();
    void ClearWirelessSettings();
    void ClearAccessControl();
    void ClearPortForwarding();
    void ClearRemoteAccess();

    // Adds the named controls of every settings page, sheet by sheet.
    void ListControls(ControlDirectory& controls) const;
    // Controls that also restore the image buttons of their page: the overview's network tree and
    // the Administration page's panel.
    QWidget* NetworkTreeControl() const;
    QWidget* AdministrationPanel() const;

    TNetworkOverviewPage& NetworkOverview() { return *overview_; }
    TWirelessPage& Wireless() { return *wireless_; }
    TParentalPage& Parental() { return *parental_; }
    TMACAccessPage& MACAccess() { return *macAccess_; }
    TGamingPage& Gaming() { return *gaming_; }
    TRemoteAccessPage& RemoteAccess() { return *remoteAccess_; }
    TAdministrationPage& Administration() { return *administration_; }
    TAdvancedSettingsPage& AdvancedSettings() { return *advanced_; }

private:
    Sheets sheets_;
    std::unique_ptr<TNetworkOverviewPage> overview_;
    std::unique_ptr<TWirelessPage> wireless_;
    std::unique_ptr<TParentalPage> parental_;
    std::unique_ptr<TMACAccessPage> macAccess_;
    std::unique_ptr<TGamingPage> gaming_;
    std::unique_ptr<TRemoteAccessPage> remoteAccess_;
    std::unique_ptr<TAdministrationPage> administration_;
    std::unique_ptr<TAdvancedSettingsPage> advanced_;
};
