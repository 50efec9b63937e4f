#pragma once

#include "link/CommandEncoder.h"

#include <QObject>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class PageServices;
struct RouterModel;
struct MessageCatalogue;

// Wireless Settings: network name, channel and the WEP or WPA security of the router's radio.
class TWirelessPage : public QObject {
public:
    TWirelessPage(QWidget* sheet, PageServices& services);

    void ShowWirelessSettings(); // section 12
    void ClearWirelessSettings();

    // Handlers; the box handlers also run when code changes the box, as a click would.
    void CBEnableWirelessNetworkingClick();
    void CBEnableWEPClick();
    void CBEnableWirelessSecurityClick();
    void CBEncryptionPolicyChange();
    void CBKeyFormatChange();
    void EditWPAKeyChange();
    // Key 1 edited by the user: the format and length lists follow what was typed or pasted.
    void EditKey1Change();
    // Keys 2 to 4 take nothing while key 1 is empty: every key that types or deletes is refused
    // (true) with a message, and so is any other change of their text (a paste, a cut, an undo).
    bool EditKeyKeyPress(const QKeyEvent& key);
    void EditKeyChange(int keyIndex);

    void BtnWirelessApplyClick();
    void BtnWirelessRestoreClick();
    void BtnWirelessDefaultClick();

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

protected:
    // Key presses in keys 2 to 4 go to EditKeyKeyPress before the edit sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefuseKeyWhileKey1Empty();
    // The checks of Apply in order; true when the page may be sent.
    bool WirelessSettingsPass();
    // The page as the sender takes it.
    WirelessPageValues PageValues() const;
    void SendWirelessSettings();

    // Sets the WEP key format and shows its key length list at lengthIndex, hiding the other list.
    void SelectKeyFormat(bool hexadecimal, int lengthIndex);

    PageServices& services_;
    RouterModel& model_;
    const MessageCatalogue& texts_;
    // Each key's text before its latest change, to tell typing from deleting.
    std::array<QString, 4> keysBefore_;
};
