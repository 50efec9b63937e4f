#pragma once

#include "admin/PasswdUnit.h"

#include <QObject>
#include <QPointer>

class PageServices;
class TPasswdFrm;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QString;
class QWidget;

// Administration: the router password, profiles, the factory reset and the firmware upgrade.
class TAdministrationPage : public QObject {
    Q_OBJECT
public:
    TAdministrationPage(QWidget* sheet, PageServices& services);

    // Opens the password dialog.
    void BtnChangePasswdClick();
    // After a confirmation, tells the router to return to its factory settings; once that is
    // sent, the model takes the defaults and FactoryResetSent asks the pages to show them.
    void BtnFactoryDefaultClick();
    // No router answers: there is no firmware to upgrade.
    void HideFirmwareButton();
    // The firmware version the firmware check found, until the router reports its own again.
    void ShowFirmwareVersion(const QString& version);

    // Made at start-up with the other dialogs; nothing opens while it is unset.
    QPointer<TPasswdFrm> PasswdFrm;

    QFrame* Panel12;
    QLabel* LblChangePasswd;
    QPushButton* BtnChangePasswd;
    QLabel* LblFWVerTitle;
    QLabel* LblFirmwareVersion;
    QPushButton* BtnFWUpgrade;
    QGroupBox* GBSystemRescue;
    QLabel* LblSystemRescue;
    QPushButton* BtnFactoryDefault;
    QPushButton* BtnSaveConfig;
    QPushButton* BtnLoadConfig;
    QPushButton* BtnLoadConfigHistory;

signals:
    // The factory reset went out and the model holds the defaults.
    void FactoryResetSent();

private:
    void ShowRouterFirmware();
    // The upgrade button shows only to a host wired to the router.
    void ShowFirmwareButton();

    PageServices& services_;
};
