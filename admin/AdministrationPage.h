#pragma once

#include <QObject>

#include <functional>

class PageServices;
class TPasswdFrm;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// Administration: the router password, profiles, the factory reset and the firmware upgrade.
class TAdministrationPage : public QObject {
public:
    TAdministrationPage(QWidget* sheet, PageServices& services);

    // Opens the password dialog.
    void BtnChangePasswdClick();
    // After a confirmation, tells the router to return to its factory settings; once that is
    // sent, the model and the pages take the defaults.
    void BtnFactoryDefaultClick();
    // No router answers: there is no firmware to upgrade.
    void HideFirmwareButton();

    // Made at start-up with the other dialogs; nothing opens while it is unset.
    TPasswdFrm* PasswdFrm = nullptr;
    // Puts the other pages into their factory default state (set by MainPages).
    std::function<void()> ShowFactoryDefaults;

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

private:
    PageServices& services_;
};
