#pragma once

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class PageServices;
struct RouterModel;
struct MessageCatalogue;

// Remote Access: remote administration from one host and port, and the answer to WAN pings.
class TRemoteAccessPage : public QObject {
public:
    TRemoteAccessPage(QWidget* sheet, PageServices& services);

    void ShowRemoteAccess(); // Section::RemoteAccess
    // After a factory reset: the page as the router's defaults leave it, each ticked box that
    // changes running its own handler, as a click would.
    void ShowFactoryDefaults();
    void ClearRemoteAccess();

    void CBAllowRemoteClick();
    void BtnRemoteAccessApplyClick();
    void BtnRemoreAccessRestoreClick();

    QGroupBox* GroupBox3;
    QCheckBox* CBAllowRemote;
    QLabel* LblRemoteIP;
    QLineEdit* EditRemoteIP0;
    QLineEdit* EditRemoteIP1;
    QLineEdit* EditRemoteIP2;
    QLineEdit* EditRemoteIP3;
    QLabel* LblIPDot1;
    QLabel* LblIPDot2;
    QLabel* LblIPDot3;
    QLabel* LblRemotePortNo;
    QLineEdit* EditRemoteAccessPort;
    QCheckBox* CBAllowRemotePing;
    QCheckBox* CBEnableUPnP;
    QPushButton* BtnRemoteAccessApply;
    QPushButton* BtnRemoreAccessRestore;

private:
    // The remote host's address and port controls, shown exactly while remote access is ticked.
    void SetAddressControlsVisible(bool visible);

    PageServices& services_;
    RouterModel& model_;
};
