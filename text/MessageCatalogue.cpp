/*
 * Pairs each MessageCatalogue member with the key its text is read under, in one fixed list built
 * on first use, and finds a key from a member pointer. The macro makes both halves of each pair
 * from a single name. The entries follow the member order the header numbers, and KeyOf searches
 * them linearly for the first entry holding the given member.
 */
#include "text/MessageCatalogue.h"

// A slot's key is its member's name behind an underscore; writing it once keeps the two in step.
#define MW_MESSAGE_SLOT(name)                                                                                \
    { "_" #name, &MessageCatalogue::name }

// Built once, on the first call, and the same array is returned afterwards. For example,
// MW_MESSAGE_SLOT(Warning) gives the key "_Warning" paired with &MessageCatalogue::Warning.
const std::array<MessageCatalogue::Slot, MessageCatalogue::kSlotCount>& MessageCatalogue::Slots() {
    // The double braces initialise std::array's inner array. An entry added or moved here has to
    // match its member's position and kSlotCount in the header.
    static const std::array<Slot, kSlotCount> all = {{
        MW_MESSAGE_SLOT(MSGWirelessApplyConfirm),
        MW_MESSAGE_SLOT(ParentalControlFrmAddCaption),
        MW_MESSAGE_SLOT(ParentalControlFrmEditCaption),
        MW_MESSAGE_SLOT(MACAccessControlFrmAddCaption),
        MW_MESSAGE_SLOT(MACAccessControlFrmEditCaption),
        MW_MESSAGE_SLOT(MSGParentalControlSettingsApplyConfirm),
        MW_MESSAGE_SLOT(MSGMACAccessRuleApplyConfirm),
        MW_MESSAGE_SLOT(Warning),
        MW_MESSAGE_SLOT(GamingEditFrmAddCaption),
        MW_MESSAGE_SLOT(GamingEditFrmEditCaption),
        MW_MESSAGE_SLOT(MSGGamingApplyConfirm),
        MW_MESSAGE_SLOT(MSGRemoteAccessApplyConfirm),
        MW_MESSAGE_SLOT(MSGDeleteConfirm),
        MW_MESSAGE_SLOT(MSGDeleteAllConfirm),
        MW_MESSAGE_SLOT(ProgramHasRun),
        MW_MESSAGE_SLOT(ErrExcessRecords),
        MW_MESSAGE_SLOT(ErrInvalidDMZAddr),
        MW_MESSAGE_SLOT(ErrInvalidIPAddr),
        MW_MESSAGE_SLOT(ErrInvalidPortNo),
        MW_MESSAGE_SLOT(ErrInvalidNetworkName),
        MW_MESSAGE_SLOT(ErrInvalidWEPKeyLength0),
        MW_MESSAGE_SLOT(ErrInvalidWEPKeyLength1),
        MW_MESSAGE_SLOT(ErrInvalidWEPKeyLength2),
        MW_MESSAGE_SLOT(ErrInvalidWEPKeyLength3),
        MW_MESSAGE_SLOT(ErrInvalidDefaultWEPKey),
        MW_MESSAGE_SLOT(ErrUndefinedWEPKey),
        MW_MESSAGE_SLOT(ErrInvalidWPAKeyLength0),
        MW_MESSAGE_SLOT(ErrInvalidWPAKeyLength1),
        MW_MESSAGE_SLOT(ErrInvalidWPAKeyLength2),
        MW_MESSAGE_SLOT(ErrInvalidWPARekeyInterval0),
        MW_MESSAGE_SLOT(ErrInvalidWPARekeyInterval1),
        MW_MESSAGE_SLOT(ErrInvalidMAC),
        MW_MESSAGE_SLOT(ErrInvalidOperatingType),
        MW_MESSAGE_SLOT(ErrDuplicateMACRecord),
        MW_MESSAGE_SLOT(MSGUntitled),
        MW_MESSAGE_SLOT(MSGGrant),
        MW_MESSAGE_SLOT(MSGDeny),
        MW_MESSAGE_SLOT(MSGEnabled),
        MW_MESSAGE_SLOT(MSGDisabled),
        MW_MESSAGE_SLOT(MSGAllowed),
        MW_MESSAGE_SLOT(MSGDenied),
        MW_MESSAGE_SLOT(MSGNone),
        MW_MESSAGE_SLOT(MSGBoth),
        MW_MESSAGE_SLOT(MSGPermanent),
        MW_MESSAGE_SLOT(ErrInvalidInternetAccessPolicy),
        MW_MESSAGE_SLOT(ErrInvalidInternetAccessInterval),
        MW_MESSAGE_SLOT(ErrDuplicateParentalControlRecord),
        MW_MESSAGE_SLOT(ErrInvalidGameDescription),
        MW_MESSAGE_SLOT(ErrInvalidProtocol),
        MW_MESSAGE_SLOT(ErrInvalidIncomingPortNo),
        MW_MESSAGE_SLOT(ErrInvalidOutgoingPortNo),
        MW_MESSAGE_SLOT(ErrInvalidState),
        MW_MESSAGE_SLOT(ErrWEPKey1Empty),
        MW_MESSAGE_SLOT(ErrRefreshFail),
        MW_MESSAGE_SLOT(LblInternetFail0Caption),
        MW_MESSAGE_SLOT(MSGConfigApplied),
        MW_MESSAGE_SLOT(MSGResetDone),
        MW_MESSAGE_SLOT(MSGResetConfirm),
        MW_MESSAGE_SLOT(Error),
        MW_MESSAGE_SLOT(TrayIconCaption),
        MW_MESSAGE_SLOT(StaticIP),
        MW_MESSAGE_SLOT(NotSet),
        MW_MESSAGE_SLOT(GatewayMode),
        MW_MESSAGE_SLOT(APMode),
        MW_MESSAGE_SLOT(Wired),
        MW_MESSAGE_SLOT(Wireless),
        MW_MESSAGE_SLOT(IPAccessDenied),
        MW_MESSAGE_SLOT(MACAccessDenied),
        MW_MESSAGE_SLOT(NotActive),
        MW_MESSAGE_SLOT(ErrConfigSaveFail),
        MW_MESSAGE_SLOT(ErrConfigLoadFail),
        MW_MESSAGE_SLOT(ErrListTooLong),
        MW_MESSAGE_SLOT(ErrInvalidURL),
    }};
    return all;
}

#undef MW_MESSAGE_SLOT

// Compares member pointers, not texts, so two members holding the same words still have different
// keys. For example, &MessageCatalogue::LblInternetFail0Caption gives "_LblInternetFail0Caption".
std::string_view MessageCatalogue::KeyOf(QString MessageCatalogue::*text) {
    for (const Slot& slot : Slots()) {
        if (slot.text == text) {
            // The view points at a literal made by the macro, so it stays valid for the whole
            // program.
            return slot.key;
        }
    }
    // An empty view is returned for a pointer held by no entry, including a null one.
    return {};
}
