/*
 * Runs a modal dialog that changes the router password and its hint in the model. EntriesPass
 * checks the fields in a fixed order against the password the model holds. The new password and
 * hint are then turned into router field text and confirmed. RunChange applies them to a copy of
 * the model and sends CmdSetPassword. Cancel, Esc and the title bar's close all end as rejected
 * without touching the model.
 */
#include "admin/PasswdUnit.h"

#include "admin/PasswordRules.h"
#include "link/SettingsModel.h"
#include "pages/DisplayText.h"
#include "pages/EditValues.h"
#include "pages/FieldChecks.h"
#include "pages/PageControls.h"
#include "text/MessageCatalogue.h"
#include "ui/ChangeSequence.h"
#include "ui/DesktopPlacement.h"
#include "ui/DialogTitleBar.h"
#include "ui/PageServices.h"
#include "ui/TextLoader.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include <optional>
#include <string>

namespace {

QLineEdit* MaskedEdit(QWidget* parent, const char* name, QRect place) {
    // The length limit counts characters. Typing in the new password and confirmation edits is
    // held to printable ASCII, so there it matches the byte limit; the original password edit has
    // no such filter.
    QLineEdit* edit = page::Edit(parent, name, place, static_cast<int>(password::MaxPasswordBytes));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Typing takes printable ASCII only, so every character is one byte of the router's field.
void TakePrintableAscii(QLineEdit* edit) {
    // The pattern takes the space through '~'. The edit owns the validator and deletes it with
    // itself.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ -~]*")), edit));
}

} // namespace

TPasswdFrm::TPasswdFrm(PageServices& services, QWidget* parent)
    : QDialog(parent, TitleOnlyDialog()), services_(services) {
    setObjectName(QStringLiteral("PasswdFrm"));
    setWindowTitle(QStringLiteral("Password Settings"));
    setModal(true);
    // Wider than the first layout, so the hint notes fit in every language.
    setFixedSize(345, 361);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(8, 8, 329, 345);
    LblOriginalPassword =
        page::Label(Panel1, "LblOriginalPassword", QStringLiteral("Original Password:"), {4, 24, 170, 17});
    EditOriginalPasswd = MaskedEdit(Panel1, "EditOriginalPasswd", {176, 21, 120, 21});
    LblNewPassword = page::Label(Panel1, "LblNewPassword", QStringLiteral("New Password:"), {4, 56, 170, 17});
    EditNewPasswd = MaskedEdit(Panel1, "EditNewPasswd", {176, 53, 120, 21});
    LblConfirmPassword =
        page::Label(Panel1, "LblConfirmPassword", QStringLiteral("Confirm Password:"), {4, 88, 170, 17});
    EditConfirmPasswd = MaskedEdit(Panel1, "EditConfirmPasswd", {176, 85, 120, 21});
    LblPasswordFormatTitle =
        page::Label(Panel1, "LblPasswordFormatTitle", QStringLiteral("Password Format:"), {4, 120, 170, 17});
    LblPasswordFormat0 =
        page::Label(Panel1, "LblPasswordFormat0", QStringLiteral("Any combination of up to 16"),
                    {8, 144, 313, 17}, Qt::AlignCenter);
    LblPasswordFormat1 =
        page::Label(Panel1, "LblPasswordFormat1", QStringLiteral("ASCII characters is allowed."),
                    {8, 160, 313, 17}, Qt::AlignCenter);
    LblPasswordHint =
        page::Label(Panel1, "LblPasswordHint", QStringLiteral("Password Hint Message:"), {8, 200, 313, 17});
    EditPasswdHint =
        page::Edit(Panel1, "EditPasswdHint", {8, 224, 313, 21}, static_cast<int>(password::MaxHintBytes));
    LblHint0 =
        page::Label(Panel1, "LblHint0", QStringLiteral("You can write down a hint message to help remind"),
                    {8, 256, 313, 17});
    LblHint1 = page::Label(Panel1, "LblHint1", QStringLiteral("you of the password. 40 characters maximum."),
                           {8, 272, 313, 17});
    BtnPasswdSubmit = page::Button(Panel1, "BtnPasswdSubmit", QStringLiteral("Submit"), {60, 304, 99, 25});
    BtnPasswdCancel = page::Button(Panel1, "BtnPasswdCancel", QStringLiteral("Cancel"), {180, 304, 97, 25});
    // The current password is compared with whatever the router holds; the new one and the hint
    // are what the router's fields can carry.
    for (QLineEdit* edit : {EditNewPasswd, EditConfirmPasswd, EditPasswdHint})
        TakePrintableAscii(edit);
    // With no button auto-default, Enter in a field presses neither button, so Submit needs a
    // deliberate click.
    for (QPushButton* button : {BtnPasswdSubmit, BtnPasswdCancel})
        button->setAutoDefault(false);
    // The hint comes last in tab order, after both buttons.
    page::SetTabOrder({EditOriginalPasswd, EditNewPasswd, EditConfirmPasswd, BtnPasswdSubmit, BtnPasswdCancel,
                       EditPasswdHint});

    connect(BtnPasswdSubmit, &QPushButton::clicked, this, [this] { BtnPasswdSubmitClick(); });
    connect(BtnPasswdCancel, &QPushButton::clicked, this, [this] { BtnPasswdCancelClick(); });

    // FormCreate runs after every widget exists, because it sets their texts.
    FormCreate();
}

void TPasswdFrm::FormCreate() {
    TextTable table;
    table.Caption("_PasswdFrmCaption", this)
        .Caption("_LblOriginalPasswordCaption", LblOriginalPassword)
        .Caption("_LblNewPasswordCaption", LblNewPassword)
        .Caption("_LblConfirmPasswordCaption", LblConfirmPassword)
        .Caption("_LblPasswordFormatTitleCaption", LblPasswordFormatTitle)
        .Caption("_LblPasswordFormat0Caption", LblPasswordFormat0)
        .Caption("_LblPasswordFormat1Caption", LblPasswordFormat1)
        .Caption("_LblPasswordHintCaption", LblPasswordHint)
        .Caption("_LblHint0Caption", LblHint0)
        .Caption("_LblHint1Caption", LblHint1)
        .Caption("_BtnSubmitCaption", BtnPasswdSubmit)
        .Caption("_BtnCancelCaption", BtnPasswdCancel)
        .Into("_ErrOriginalPasswdNotEntered", &messages_.errOriginalPasswdNotEntered)
        .Into("_ErrNewPasswdNotEntered", &messages_.errNewPasswdNotEntered)
        .Into("_ErrConfirmPasswdNotEntered", &messages_.errConfirmPasswdNotEntered)
        .Into("_ErrInvalidOriginalPasswd", &messages_.errInvalidOriginalPasswd)
        .Into("_ErrPasswdConfirmFail", &messages_.errPasswdConfirmFail)
        .Into("_MSGChangePasswdConfirm", &messages_.msgChangePasswdConfirm)
        .Into("_MSGPasswdChanged", &messages_.msgPasswdChanged);
    LoadWindowTexts(*this, table);
}

void TPasswdFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        CentreOnDesktop(*this);
        FormShow();
    }
}

void TPasswdFrm::FormShow() {
    // The password fields are emptied at each show, so no earlier entry lingers.
    for (QLineEdit* edit : {EditOriginalPasswd, EditNewPasswd, EditConfirmPasswd})
        edit->clear();
    // shownHint_ records the hint as shown, so Submit can tell whether the user changed it.
    shownHint_ = display::FromRouterText(services_.Model().settings.PasswordHint);
    EditPasswdHint->setText(shownHint_);
}

bool TPasswdFrm::EntriesPass() {
    const Messages& m = messages_;
    // When the typed original cannot be router text, original is empty and the check below reports
    // it as a wrong original password.
    const std::optional<std::string> original = edit::RouterText(EditOriginalPasswd->text().toStdString());
    const bool originalMatches =
        original && password::Matches(*original, services_.Model().settings.Password.view());
    // The checks are listed in order: the three empty fields first, then the original password,
    // then whether the new password and its confirmation agree.
    const std::vector<check::FieldCheck> checks{
        {EditOriginalPasswd->text().isEmpty(), m.errOriginalPasswdNotEntered, EditOriginalPasswd},
        {EditNewPasswd->text().isEmpty(), m.errNewPasswdNotEntered, EditNewPasswd},
        {EditConfirmPasswd->text().isEmpty(), m.errConfirmPasswdNotEntered, EditConfirmPasswd},
        {!originalMatches, m.errInvalidOriginalPasswd, EditOriginalPasswd},
        {EditNewPasswd->text() != EditConfirmPasswd->text(), m.errPasswdConfirmFail, EditConfirmPasswd},
    };
    return check::Passes(services_, checks);
}

void TPasswdFrm::BtnPasswdSubmitClick() {
    if (!EntriesPass())
        return;
    RouterModel& model = services_.Model();
    const std::optional<std::string> newPassword =
        password::FieldText(EditNewPasswd->text().toStdString(), password::MaxPasswordBytes);
    if (!newPassword) {
        check::Refuse(services_, LblPasswordFormat0->text() + QLatin1Char(' ') + LblPasswordFormat1->text(),
                      EditNewPasswd);
        return;
    }
    // An untouched hint goes back as the router's own bytes, whatever they are.
    const std::optional<std::string> hint =
        EditPasswdHint->text() == shownHint_
            ? std::optional<std::string>(model.settings.PasswordHint.str())
            : password::FieldText(EditPasswdHint->text().toStdString(), password::MaxHintBytes);
    if (!hint) {
        check::Refuse(services_, LblHint0->text() + QLatin1Char(' ') + LblHint1->text(), EditPasswdHint);
        return;
    }
    // The confirmation comes after every check, so the user is only asked about a change that can
    // be made.
    if (!ConfirmChange(services_, messages_.msgChangePasswdConfirm))
        return;

    RouterChange change;
    change.update = [&](RouterModel& next) {
        next.settings.Password = *newPassword;
        next.settings.PasswordHint = *hint;
        return true; // both were checked against their fields above
    };
    // The single command sent is CmdSetPassword.
    change.commands = {[](CommandSender& sender) { return sender.SendRouterCommand(CmdSetPassword); }};
    change.doneMessage = messages_.msgPasswdChanged;
    // The dialog is hidden before the change runs and is ended as accepted after it.
    hide();
    RunChange(services_, change);
    done(QDialog::Accepted);
}

void TPasswdFrm::BtnPasswdCancelClick() {
    done(QDialog::Rejected);
}

// Esc and the title bar's close go through Cancel, so every way out without Submit ends the same
// way.
void TPasswdFrm::reject() {
    BtnPasswdCancelClick();
}
