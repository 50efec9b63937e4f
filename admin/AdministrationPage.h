#pragma once

#include <QObject>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// Administration: the router password, profiles, the factory reset and the firmware upgrade.
class TAdministrationPage : public QObject {
public:
    explicit TAdministrationPage(QWidget* sheet);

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
};
