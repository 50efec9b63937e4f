#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct RouterModel;
struct MessageCatalogue;

// Wireless Settings: network name, channel and the WEP or WPA security of the router's radio.
class TWirelessPage : public QObject {
public:
    TWirelessPage(QWidget* sheet, RouterModel& model, const MessageCatalogue& texts);

    void ShowWirelessSettings(); // section 12
    void ClearWirelessSettings();

    // Handlers; the box handlers also run when code changes the box, as a click would.
    void CBEnableWirelessNetworkingClick();
    void CBEnableWEPClick();
    void CBEnableWirelessSecurityClick();
    void CBEncryptionPolicyChange();
    void CBKeyFormatChange();
    void EditWPAKeyChange();

    void HideWEPGroup();
    void HideWPAGroup();
    void ShowWEPGroup();
    void ShowWPAGroup();

    QLabel* LblSSID;
    QLineEdit* EditSSID;
    QLabel* LblChannelNo;
    QComboBox* CBChannelNo;
    QLabel* LblNetworkMode;
    QComboBox* CBNetworkMode;
    QCheckBox* CBEnableWirelessNetworking;
    QCheckBox* CBEnableWirelessSecurity;
    QLabel* LblEncryptionPolicy;
    QComboBox* CBEncryptionPolicy;
    QCheckBox* CBEnableWEP;
    QComboBox* CBEncryptionMethod;

    QGroupBox* GBWEPSetting;
    QLineEdit* EditKey1;
    QLineEdit* EditKey2;
    QLineEdit* EditKey3;
    QLineEdit* EditKey4;
    QLabel* LblKeyFormat;
    QComboBox* CBKeyFormat;
    QLabel* LblKeyLength;
    QComboBox* CBKeyLengthHex;
    QComboBox* CBKeyLengthASCII;
    QLabel* LblDefaultKey;
    QComboBox* CBKeyNo;

    QGroupBox* GBWPASetting;
    QLineEdit* EditWPAKey;
    QComboBox* CBWPAKeyFormat;
    QLineEdit* EditWPARekey;
    QComboBox* CBWPAEncryption;

    QPushButton* BtnWirelessDefault;
    QPushButton* BtnWirelessApply;
    QPushButton* BtnWirelessRestore;

    // On the overview's router panel; the wireless section writes them too.
    QLabel* LblRTDeviceNameValue = nullptr;
    QLabel* LblRTWEPValue = nullptr;

private:
    // Sets the WEP key format and shows its key length list at lengthIndex, hiding the other list.
    void SelectKeyFormat(bool hexadecimal, int lengthIndex);

    RouterModel& model_;
    const MessageCatalogue& texts_;
};
