#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <string_view>

// The main window's message and word texts: message box texts and titles, the rule editors'
// titles, words for labels, list cells and combo items, and the tray tip. Each member is named
// after its catalogue key without the leading underscore. The main window's text pass reads them
// once when the window is built; nothing writes them afterwards.
struct MessageCatalogue {
    static constexpr std::size_t kSlotCount = 73;

    QString MSGWirelessApplyConfirm;                // 0
    QString ParentalControlFrmAddCaption;           // 1: compared with the editor's title on OK
    QString ParentalControlFrmEditCaption;          // 2
    QString MACAccessControlFrmAddCaption;          // 3: compared with the editor's title on OK
    QString MACAccessControlFrmEditCaption;         // 4
    QString MSGParentalControlSettingsApplyConfirm; // 5
    QString MSGMACAccessRuleApplyConfirm;           // 6
    QString Warning;                                // 7: title of every confirmation
    QString GamingEditFrmAddCaption;                // 8
    QString GamingEditFrmEditCaption;               // 9
    QString MSGGamingApplyConfirm;                  // 10
    QString MSGRemoteAccessApplyConfirm;            // 11
    QString MSGDeleteConfirm;                       // 12
    QString MSGDeleteAllConfirm;                    // 13
    QString ProgramHasRun;                          // 14
    QString ErrExcessRecords;                       // 15
    QString ErrInvalidDMZAddr;                      // 16
    QString ErrInvalidIPAddr;                       // 17
    QString ErrInvalidPortNo;                       // 18
    QString ErrInvalidNetworkName;                  // 19
    QString ErrInvalidWEPKeyLength0;                // 20: the WEP key length error is put
    QString ErrInvalidWEPKeyLength1;                // 21  together from 20 to 23 and numbers
    QString ErrInvalidWEPKeyLength2;                // 22
    QString ErrInvalidWEPKeyLength3;                // 23
    QString ErrInvalidDefaultWEPKey;                // 24
    QString ErrUndefinedWEPKey;                     // 25
    QString ErrInvalidWPAKeyLength0;                // 26
    QString ErrInvalidWPAKeyLength1;                // 27: with 28, around the typed length
    QString ErrInvalidWPAKeyLength2;                // 28
    QString ErrInvalidWPARekeyInterval0;            // 29
    QString ErrInvalidWPARekeyInterval1;            // 30
    QString ErrInvalidMAC;                          // 31
    QString ErrInvalidOperatingType;                // 32
    QString ErrDuplicateMACRecord;                  // 33
    QString MSGUntitled;                            // 34
    QString MSGGrant;                               // 35
    QString MSGDeny;                                // 36
    QString MSGEnabled;                             // 37
    QString MSGDisabled;                            // 38
    QString MSGAllowed;                             // 39
    QString MSGDenied;                              // 40
    QString MSGNone;                                // 41
    QString MSGBoth;                                // 42
    QString MSGPermanent;                           // 43
    QString ErrInvalidInternetAccessPolicy;         // 44
    QString ErrInvalidInternetAccessInterval;       // 45
    QString ErrDuplicateParentalControlRecord;      // 46
    QString ErrInvalidGameDescription;              // 47
    QString ErrInvalidProtocol;                     // 48
    QString ErrInvalidIncomingPortNo;               // 49
    QString ErrInvalidOutgoingPortNo;               // 50
    QString ErrInvalidState;                        // 51
    QString ErrWEPKey1Empty;                        // 52
    QString ErrRefreshFail;                         // 53
    // 54: the Internet failure panel's two lines joined, "_LblInternetFail0Caption" directly
    // followed by "_LblInternetFail1Caption".
    QString LblInternetFail0Caption;
    QString MSGConfigApplied; // 55
    QString MSGResetDone;     // 56
    QString MSGResetConfirm;  // 57
    QString Error;            // 58
    QString TrayIconCaption;  // 59
    QString StaticIP;         // 60
    QString NotSet;           // 61
    QString GatewayMode;      // 62
    QString APMode;           // 63
    QString Wired;            // 64
    QString Wireless;         // 65
    QString IPAccessDenied;   // 66
    QString MACAccessDenied;  // 67
    QString NotActive;        // 68
    // The profile dialogs' failures: a save that wrote nothing, a file that did not read.
    QString ErrConfigSaveFail; // 69
    QString ErrConfigLoadFail; // 70
    QString ErrListTooLong;   // 71: a rule list longer than the router takes
    QString ErrInvalidURL;    // 72: a web site address the router's URL list cannot carry

    // A slot: its catalogue key and its member.
    struct Slot {
        std::string_view key;
        QString MessageCatalogue::*text;
    };
    // The slots in slot order.
    static const std::array<Slot, kSlotCount>& Slots();
    // The key a member is read from; empty for a pointer that is no slot.
    static std::string_view KeyOf(QString MessageCatalogue::*text);
};
