/*
 * Builds the Remote Access page inside one group box and keeps it in step with the model's
 * settings. ShowRemoteAccess copies the settings into the controls whenever the session reports
 * that the RemoteAccess section changed, and Restore does the same on demand. Apply checks the
 * address and port only while remote access is ticked, gathers every control into a
 * RemoteAccessSettings value and hands it to RunChange with a confirmation and one command.
 * Ticking or unticking remote access shows or hides the address and port controls through
 * CBAllowRemoteClick.
 */
#include "pages/RemoteAccessPage.h"

#include "ui/PageServices.h"
#include "ui/Session.h"

#include "link/Protocol.h"
#include "link/SettingsModel.h"
#include "pages/EditValues.h"
#include "pages/FieldChecks.h"
#include "pages/PageControls.h"
#include "text/MessageCatalogue.h"
#include "ui/ChangeSequence.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <string>

TRemoteAccessPage::TRemoteAccessPage(QWidget* sheet, PageServices& services)
    : services_(services), model_(services.Model()) {
    // Refreshes only for this page's section; other section changes leave the controls as they
    // are.
    connect(&services.CurrentSession(), &Session::SectionChanged, this, [this](Section section) {
        if (section == Section::RemoteAccess)
            ShowRemoteAccess();
    });
    GroupBox3 = page::Group(sheet, "GroupBox3", QString(), {8, 8, 569, 313});
    CBAllowRemote =
        page::CheckBox(GroupBox3, "CBAllowRemote",
                       QStringLiteral("Allow remote user to configure the device."), {56, 32, 497, 17});
    // The captions end where the address and port edits begin.
    constexpr int captionRight = 311;
    constexpr int editLeft = 320;
    LblRemoteIP =
        page::Label(GroupBox3, "LblRemoteIP", QStringLiteral("Remote administration host's IP address:"),
                    {8, 64, captionRight - 8, 17}, Qt::AlignRight | Qt::AlignVCenter);
    EditRemoteIP0 = page::Edit(GroupBox3, "EditRemoteIP0", {editLeft, 61, 33, 24}, 3);
    EditRemoteIP1 = page::Edit(GroupBox3, "EditRemoteIP1", {editLeft + 48, 61, 33, 24}, 3);
    EditRemoteIP2 = page::Edit(GroupBox3, "EditRemoteIP2", {editLeft + 96, 61, 33, 24}, 3);
    EditRemoteIP3 = page::Edit(GroupBox3, "EditRemoteIP3", {editLeft + 144, 61, 33, 24}, 3);
    QFont dotFont(QStringLiteral("MS Gothic"));
    dotFont.setPixelSize(16);
    // Each octet edit is 33 wide and starts 48 after the previous one, so the first spans 320 to
    // 353 and the next starts at 368; the dots sit at editLeft plus 37, 85 and 133, so the first
    // dot spans 357 to 366 inside that 15-pixel gap.
    LblIPDot1 = page::Label(GroupBox3, "LblIPDot1", QStringLiteral("."), {editLeft + 37, 61, 9, 24});
    LblIPDot2 = page::Label(GroupBox3, "LblIPDot2", QStringLiteral("."), {editLeft + 85, 61, 9, 24});
    LblIPDot3 = page::Label(GroupBox3, "LblIPDot3", QStringLiteral("."), {editLeft + 133, 61, 9, 24});
    for (auto* dot : {LblIPDot1, LblIPDot2, LblIPDot3}) {
        dot->setFont(dotFont);
    }
    LblRemotePortNo = page::Label(GroupBox3, "LblRemotePortNo", QStringLiteral("HTTP port number:"),
                                  {96, 96, captionRight - 96, 17}, Qt::AlignRight | Qt::AlignVCenter);
    EditRemoteAccessPort = page::Edit(GroupBox3, "EditRemoteAccessPort", {editLeft, 93, 57, 24});
    CBAllowRemotePing =
        page::CheckBox(GroupBox3, "CBAllowRemotePing",
                       QStringLiteral("Allow remote user to ping the device."), {56, 128, 505, 17});
    // Carries the router's UPnP setting through unchanged; never shown.
    CBEnableUPnP = page::CheckBox(GroupBox3, "CBEnableUPnP", QStringLiteral("Enable UPnP function."),
                                  {56, 168, 505, 17});
    CBEnableUPnP->hide();
    // Restore ends at 553, 16 short of the group box's 569 width: 553 − 116 puts it at 437, and
    // Apply ends 12 pixels before that, spanning 325 to 425.
    constexpr int restoreLeft = 553 - page::RestoreButtonWidth;
    BtnRemoteAccessApply = page::Button(
        GroupBox3, "BtnRemoteAccessApply", QStringLiteral("Apply"),
        {restoreLeft - 12 - page::ApplyButtonWidth, 272, page::ApplyButtonWidth, page::ButtonHeight});
    BtnRemoreAccessRestore = page::Button(GroupBox3, "BtnRemoreAccessRestore", QStringLiteral("Restore"),
                                          {restoreLeft, 272, page::RestoreButtonWidth, page::ButtonHeight});
    // The hidden UPnP box stays in the chain; a hidden widget takes no focus, so Tab passes over
    // it.
    page::SetTabOrder({CBAllowRemote, EditRemoteIP0, EditRemoteIP1, EditRemoteIP2, EditRemoteIP3,
                       EditRemoteAccessPort, CBAllowRemotePing, CBEnableUPnP, BtnRemoteAccessApply,
                       BtnRemoreAccessRestore});

    // toggled fires only when the tick actually changes, so code that sets the box itself also
    // calls CBAllowRemoteClick or SetAddressControlsVisible.
    connect(CBAllowRemote, &QCheckBox::toggled, this, [this] { CBAllowRemoteClick(); });
    connect(BtnRemoteAccessApply, &QPushButton::clicked, this, [this] { BtnRemoteAccessApplyClick(); });
    connect(BtnRemoreAccessRestore, &QPushButton::clicked, this, [this] { BtnRemoreAccessRestoreClick(); });
}

void TRemoteAccessPage::BtnRemoteAccessApplyClick() {
    const MessageCatalogue& texts = services_.Texts();
    QLineEdit* octets[] = {EditRemoteIP0, EditRemoteIP1, EditRemoteIP2, EditRemoteIP3};
    if (CBAllowRemote->isChecked()) {
        std::array<std::string, 4> typed;
        for (std::size_t i = 0; i < typed.size(); ++i) {
            typed[i] = octets[i]->text().toStdString();
        }
        // FirstBadOctet gives the index of the first octet that fails the host-address rule; the
        // refusal points at that octet's own edit and nothing is sent.
        if (const auto bad = edit::FirstBadOctet(typed, edit::HostAddressOctets)) {
            check::Refuse(services_, texts.ErrInvalidIPAddr, octets[*bad]);
            return;
        }
        if (!edit::IsPortNumber(check::NumberOf(EditRemoteAccessPort))) {
            check::Refuse(services_, texts.ErrInvalidPortNo, EditRemoteAccessPort);
            return;
        }
    }
    // With remote access off the hidden edits are sent as they read, each octet as its low 8 bits.
    RemoteAccessSettings values;
    values.allowRemote = CBAllowRemote->isChecked();
    for (std::size_t i = 0; i < values.remoteIP.size(); ++i) {
        // For example, a hidden edit reading 300 goes out as 300 & 0xFF = 44.
        values.remoteIP[i] = static_cast<std::uint8_t>(check::NumberOf(octets[i]) & 0xFF);
    }
    values.remotePort = check::NumberOf(EditRemoteAccessPort);
    values.answerPing = CBAllowRemotePing->isChecked();
    values.upnp = CBEnableUPnP->isChecked();

    RouterChange change;
    change.confirmation = texts.MSGRemoteAccessApplyConfirm;
    change.update = UpdateWith(values);
    change.commands = {SendCommand(CmdSetRemoteAccess)};
    // The RemoteAccess section is named among those to show again should the change fail.
    change.sectionsToShowOnFailure = {Section::RemoteAccess};
    RunChange(services_, change);
}

void TRemoteAccessPage::BtnRemoreAccessRestoreClick() {
    // Discards anything typed by copying the model's stored settings back into every control.
    ShowRemoteAccess();
}

void TRemoteAccessPage::SetAddressControlsVisible(bool visible) {
    page::SetVisible({LblRemoteIP, EditRemoteIP0, EditRemoteIP1, EditRemoteIP2, EditRemoteIP3, LblIPDot1,
                      LblIPDot2, LblIPDot3, LblRemotePortNo, EditRemoteAccessPort},
                     visible);
}

void TRemoteAccessPage::CBAllowRemoteClick() {
    SetAddressControlsVisible(CBAllowRemote->isChecked());
}

void TRemoteAccessPage::ShowRemoteAccess() {
    const auto& s = model_.settings;
    CBAllowRemote->setChecked(s.RemoteAccess == OnFlag);
    EditRemoteIP3->setText(QString::number(s.RemoteIP[3]));
    EditRemoteIP2->setText(QString::number(s.RemoteIP[2]));
    EditRemoteIP1->setText(QString::number(s.RemoteIP[1]));
    EditRemoteIP0->setText(QString::number(s.RemoteIP[0]));
    EditRemoteAccessPort->setText(QString::number(s.RemotePort));
    CBAllowRemotePing->setChecked(s.RemotePing != OnFlag);
    CBEnableUPnP->setChecked(s.UPnP == OnFlag);
    // Setting the box above fires toggled only when the tick changed, so the visibility is set
    // again here for the case where it stayed the same.
    SetAddressControlsVisible(CBAllowRemote->isChecked());
}

void TRemoteAccessPage::ClearRemoteAccess() {
    auto& s = model_.settings;
    s.RemoteAccess = 0;
    s.RemoteIP[0] = 0;
    s.RemotePort = 0;
    s.RemotePing = 0;
    s.UPnP = 0;

    for (auto* box : {CBAllowRemote, CBAllowRemotePing, CBEnableUPnP}) {
        box->setChecked(false);
    }
    for (auto* edit : {EditRemoteIP0, EditRemoteIP1, EditRemoteIP2, EditRemoteIP3, EditRemoteAccessPort}) {
        edit->clear();
    }
    // Hidden outright, since unticking an already unticked box emits no toggled.
    SetAddressControlsVisible(false);
}

void TRemoteAccessPage::ShowFactoryDefaults() {
    for (QCheckBox* box : {CBAllowRemote, CBAllowRemotePing, CBEnableUPnP})
        box->setChecked(false);
    for (QLineEdit* edit : {EditRemoteIP0, EditRemoteIP1, EditRemoteIP2, EditRemoteIP3, EditRemoteAccessPort})
        edit->clear();
    // Called directly because unticking a box that was already unticked emits no toggled, yet the
    // address controls must still follow the box.
    CBAllowRemoteClick();
}
