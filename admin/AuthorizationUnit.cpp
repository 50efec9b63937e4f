/*
 * Runs a modal password prompt. Each show the program asks for centres the window, zeroes the miss
 * count, clears the box and sets ModalBusyFlag; every way out clears that flag again. A submitted
 * entry is converted to router text and matched against the model's password. A match sets
 * Authorized and emits Passed before accepting, and the third wrong entry in a row rejects and
 * emits ThirdMiss.
 */
#include "admin/AuthorizationUnit.h"

#include "admin/PasswordRules.h"
#include "pages/EditValues.h"
#include "pages/PageControls.h"
#include "platform/Dialogs.h"
#include "ui/DesktopPlacement.h"
#include "ui/DialogTitleBar.h"
#include "ui/FontRule.h"
#include "ui/Session.h"
#include "ui/TextLoader.h"
#include "ui/WrappedLabel.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Wrong entries that still allow a retry: misses at MissCount 0 and 1 show the invalid password
// message, and the one at 2, the third, closes the dialog.
constexpr int kMissesBeforeExit = 2;

} // namespace

TAuthorizationFrm::TAuthorizationFrm(QWidget* parent, Session& session)
    : QDialog(parent, TitleOnlyDialog()), session_(session) {
    setObjectName(QStringLiteral("AuthorizationFrm"));
    setWindowTitle(QStringLiteral("Authorization"));
    setModal(true);
    // Taller than the first layout: the two notes take two lines in several languages.
    setFixedSize(ScaledToScreen(361), ScaledToScreen(185));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(8, 8, 345, 169);
    LblAuthorization =
        page::Label(Panel1, "LblAuthorization",
                    QStringLiteral("Please enter the password to view/modify the detailed settings."),
                    {16, 8, 313, 34}, Qt::AlignCenter);
    LblAuthorization2 =
        page::Label(Panel1, "LblAuthorization2", QString(), {16, 44, 313, 34}, Qt::AlignCenter);
    for (QLabel* note : {LblAuthorization, LblAuthorization2})
        note->setWordWrap(true);
    LblPasswd = page::Label(Panel1, "LblPasswd", QStringLiteral("Password:"), {8, 91, 121, 17},
                            Qt::AlignRight | Qt::AlignVCenter);
    EditPasswd = page::Edit(Panel1, "EditPasswd", {144, 88, 121, 21});
    EditPasswd->setEchoMode(QLineEdit::Password);
    BtnAuthorizationSubmit =
        page::Button(Panel1, "BtnAuthorizationSubmit", QStringLiteral("Submit"), {48, 128, 113, 25});
    BtnAuthorizationSubmitCancel =
        page::Button(Panel1, "BtnAuthorizationSubmitCancel", QStringLiteral("Cancel"), {184, 128, 113, 25});
    // Enter in the password box submits once, through the box alone: no default button.
    for (QPushButton* button : {BtnAuthorizationSubmit, BtnAuthorizationSubmitCancel})
        button->setAutoDefault(false);
    page::SetTabOrder({EditPasswd, BtnAuthorizationSubmit, BtnAuthorizationSubmitCancel});

    connect(EditPasswd, &QLineEdit::returnPressed, this, [this] { BtnAuthorizationSubmitClick(); });
    connect(BtnAuthorizationSubmit, &QPushButton::clicked, this, [this] { BtnAuthorizationSubmitClick(); });
    connect(BtnAuthorizationSubmitCancel, &QPushButton::clicked, this,
            [this] { BtnAuthorizationSubmitCancelClick(); });

    FormCreate();
}

// The error texts load into members for Miss; EvenLines runs after the texts load so it works on
// the translated notes.
void TAuthorizationFrm::FormCreate() {
    TextTable table;
    table.Caption("_AuthorizationFrmCaption", this)
        .Caption("_LblAuthorizationCaption", LblAuthorization)
        .Caption("_LblAuthorizationCaption2", LblAuthorization2)
        .Caption("_LblPasswdCaption", LblPasswd)
        .Caption("_BtnSubmitCaption", BtnAuthorizationSubmit)
        .Caption("_BtnCancelCaption", BtnAuthorizationSubmitCancel)
        .Into("_ErrInvalidPasswd", &errInvalidPasswd_)
        .Into("_ErrFail3Times", &errFail3Times_);
    LoadWindowTexts(*this, table);
    for (QLabel* note : {LblAuthorization, LblAuthorization2})
        EvenLines(note);
}

void TAuthorizationFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimized; only a show
    // the program asked for re-centres and starts over.
    if (!event->spontaneous()) {
        CentreOnDesktop(*this);
        FormShow();
    }
}

void TAuthorizationFrm::FormShow() {
    MissCount = 0;
    EditPasswd->setFocus(Qt::OtherFocusReason);
    EditPasswd->clear();
    session_.Flags().ModalBusyFlag = 1;
}

void TAuthorizationFrm::BtnAuthorizationSubmitClick() {
    // Read at the click: a status reply may have replaced the password meanwhile. A typed
    // character the router's field cannot hold makes the entry wrong.
    const auto typed = edit::RouterText(EditPasswd->text().toStdString());
    // A failed conversion counts as a miss without any comparison.
    if (typed && password::Matches(*typed, session_.Model().settings.Password.view())) {
        LogIn();
    } else {
        Miss();
    }
}

void TAuthorizationFrm::LogIn() {
    MissCount = 0;
    EditPasswd->clear();
    session_.Flags().Authorized = 1;
    emit Passed(); // still busy: nothing else opens while the window comes to the front
    session_.Flags().ModalBusyFlag = 0;
    done(QDialog::Accepted);
}

void TAuthorizationFrm::Miss() {
    EditPasswd->clear();
    if (MissCount < kMissesBeforeExit) {
        Dialogs::Instance().MessageBox(errInvalidPasswd_, QString(), mb::Ok);
        ++MissCount;
        EditPasswd->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The failure message shows while the dialog is still open; busy is cleared before done, so
    // whatever answers ThirdMiss finds the flag down.
    Dialogs::Instance().MessageBox(errFail3Times_, QString(), mb::Ok);
    session_.Flags().ModalBusyFlag = 0;
    done(QDialog::Rejected);
    emit ThirdMiss();
}

// Cancel leaves Authorized as it was and emits nothing.
void TAuthorizationFrm::BtnAuthorizationSubmitCancelClick() {
    session_.Flags().ModalBusyFlag = 0;
    done(QDialog::Rejected);
}

// Escape reaches here through QDialog's reject, so it clears ModalBusyFlag like Cancel.
void TAuthorizationFrm::reject() {
    BtnAuthorizationSubmitCancelClick();
}
