#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class ConfigHistoryRows;
class PageServices;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeView;

// The list of saved profiles from "History.txt": a brief description of the selected one, Load
// (the same load as the Administration page's), Delete (the row only) and Close, which writes the
// list back when a row was deleted. The title bar's close and Esc write nothing. Each row keeps
// its path as the file system's bytes, which is what is opened and written back.
class TConfigHistoryFrm : public QDialog {
public:
    TConfigHistoryFrm(QWidget* parent, PageServices& services);

    void FormCreate();
    void FormShow();
    void LVConfigHistoryClick();
    void BtnCFGLoadClick();
    void BtnCFGDeleteClick();
    void BtnCFGCancelClick();

    QFrame* Panel1;
    QTreeView* LVConfigHistory;
    QPushButton* BtnCFGLoad;
    QPushButton* BtnCFGDelete;
    QPushButton* BtnCFGCancel;
    QGroupBox* GBConfigInfo;
    QGroupBox* GBConfigFileUnavailable;
    QLabel* LblDevMode;
    QLabel* LblDeviceModeValue;
    QLabel* LblConnectionType;
    QLabel* LblConnectionTypeValue;
    QLabel* LblWanIP;
    QLabel* LblWanIPValue;
    QLabel* LblWanNetmask;
    QLabel* LblWanNetmaskValue;
    QLabel* LblWanGateway;
    QLabel* LblWanGatewayValue;
    QLabel* LblWanDNS;
    QLabel* LblWanDNSValue;
    QLabel* LblWanMAC;
    QLabel* LblWanMACValue;
    QLabel* LblSSID;
    QLabel* LblSSIDValue;
    QLabel* LblChannel;
    QLabel* LblChannelValue;
    QLabel* LblNetworkMode;
    QLabel* LblNetworkModeValue;
    QLabel* LblWirelessSecurity;
    QLabel* LblWEPValue;
    QLabel* LblConfigFileUnavailable;
    QLabel* LblConfigFileUnavailable2;
    QLabel* LblPossibleCause0;
    QLabel* LblPossibleCause1;
    QLabel* LblPossibleCause2;
    QLabel* LblPossibleCause3;
    QLabel* LblPossibleCause4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowFileAvailable(bool available);
    // The selected row's path; empty when no row is selected.
    std::string SelectedPath() const;

    PageServices& services_;
    ConfigHistoryRows* rows_; // the list's, owned by this dialog
    std::uint64_t shownEpoch_ = 0;
    bool rowDeleted_ = false; // since the list was read: Close writes it back
    QString loadConfirm_;
    QString deleteConfirm_;
    QString noHistory_;
    QString loadNotSpecified_;
    QString deleteNotSpecified_;
};
