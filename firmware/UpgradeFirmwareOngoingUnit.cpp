/*
 * Runs one firmware upgrade as a modal dialog. Showing it resets the run, starts the tick timer
 * and sends the announce. The router side then calls StartUpload, AnnounceRefused,
 * UploadCommandNotSent or UploadConfirmed, and the upload thread's result comes back through
 * UploadFinished on this thread. Each tick adds one percent, and ticks speed up once UpgradeDone
 * is 1. EndRun either finishes at once or, while an upload is still sending without a failure,
 * leaves FinishRun to UploadFinished. running_, ending_ and failed_ gate every event, so calls
 * outside a run do nothing.
 */
#include "firmware/UpgradeFirmwareOngoingUnit.h"

#include "link/CommandSender.h"
#include "platform/Dialogs.h"
#include "ui/DesktopPlacement.h"
#include "ui/DialogTitleBar.h"
#include "ui/FontRule.h"
#include "ui/OuterSize.h"
#include "ui/PageServices.h"
#include "ui/Session.h"
#include "ui/TextLoader.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>

#include <filesystem>
#include <system_error>

namespace {

QLabel* Label(QWidget* parent, const char* name, QRect place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text, so a translated string is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

// An image the router would take as empty, or that is not there, is never announced.
bool ImageHasBytes() {
    std::error_code error;
    // The error_code overload does not throw: a missing or unreadable file sets error, and that
    // case and a zero size both count as no image.
    const auto size = std::filesystem::file_size(protocol::FirmwareImageFile, error);
    return !error && size > 0;
}

} // namespace

TUpgradeFirmwareOngoingFrm::TUpgradeFirmwareOngoingFrm(QWidget* parent, PageServices& services,
                                                       FirmwareDialogHost host)
    : QDialog(parent, TitleOnlyDialog()), services_(services), host_(std::move(host)) {
    setObjectName(QStringLiteral("UpgradeFirmwareOngoingFrm"));
    setModal(true);
    SetOuterSize(*this, {ScaledToScreen(345), ScaledToScreen(179)}, Sizing::Sizeable);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(8, 8, 321, 129);
    LblDownloaded = Label(Panel1, "LblDownloaded", {8, 24, 305, 13});
    // Two lines above the progress bar, for translations longer than one.
    LblWait = Label(Panel1, "LblWait", {8, 56, 305, 30});
    LblWait->setWordWrap(true);
    LblWait->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblPercentage = Label(Panel1, "LblPercentage", {272, 93, 32, 13});
    LblPercentage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblPercentage->setText(QStringLiteral("0 %"));
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 96, 241, 8);
    // A range of 0..100 makes each tick one percent, so the percentage label is simply the bar's
    // value.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // FormShow sets this again, because a run that reached the confirmation left the faster
    // interval behind.
    Timer1->setInterval(timings_.tickMs);
    connect(Timer1, &QTimer::timeout, this, &TUpgradeFirmwareOngoingFrm::Timer1Timer);

    FormCreate();
}

TUpgradeFirmwareOngoingFrm::~TUpgradeFirmwareOngoingFrm() {
    // The thread may still be sending when the dialog goes away; Stop ends its waits before
    // upload_ is destroyed.
    if (upload_)
        upload_->Stop();
}

void TUpgradeFirmwareOngoingFrm::FormCreate() {
    TextTable table;
    table.Caption("_UpgradeFirmwareOngoingFrmCaption", this)
        .Caption("_LblDownloadedCaption", LblDownloaded)
        .Caption("_LblWaitCaption", LblWait)
        .Into("_ErrFWUpgradeFail", &FailureText)
        .Into("_MSGFWUpgradeSuccessful", &SuccessText);
    LoadWindowTexts(*this, table);
}

void TUpgradeFirmwareOngoingFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show caused by the program starts a run, so a spontaneous show from the window system
    // cannot reset a run in progress.
    if (!event->spontaneous()) {
        CentreOnDesktop(*this);
        FormShow();
    }
}

void TUpgradeFirmwareOngoingFrm::FormShow() {
    // Every flag is reset, so a dialog shown again starts a fresh run.
    running_ = true;
    ending_ = false;
    failed_ = false;
    UpgradeDone = 0;
    ProgressBar1->setValue(0);
    LblPercentage->setText(QStringLiteral("0 %"));
    Timer1->setInterval(timings_.tickMs);
    Timer1->start();
    services_.Sender().Handshake().Cancel();
    // With no image the announce is not sent at all; either failure ends the run, and EndRun stops
    // the timer that has already started.
    if (!ImageHasBytes() || services_.Sender().SendRouterCommand(CmdFirmwareAnnounce) != SendStatus::Sent) {
        failed_ = true;
        // Not from inside the show: the modal loop must be running before the run can end it.
        QTimer::singleShot(0, this, [this] { EndRun(); });
    }
}

void TUpgradeFirmwareOngoingFrm::Timer1Timer() {
    // With the default timings the bar needs 100 ticks of 2500 ms, about 250 s, before the
    // confirmation. Once confirmed at 40 %, the remaining 60 ticks take 100 ms each, 6 s in all.
    if (ProgressBar1->value() < ProgressBar1->maximum()) {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        LblPercentage->setText(QString::number(ProgressBar1->value()) + QStringLiteral(" %"));
        if (UpgradeDone == 1) {
            Timer1->setInterval(timings_.confirmedTickMs);
            // Only a version that this check found newer; the next status poll shows the router's.
            if (newVersion_ && host_.ShowFirmwareVersion)
                host_.ShowFirmwareVersion(*newVersion_);
        }
        return;
    }
    // A full bar ends the run, and UpgradeDone and failed_ then choose the text shown.
    EndRun();
}

bool TUpgradeFirmwareOngoingFrm::StartUpload() {
    if (!running_ || ending_)
        return false;
    // A second request replaces the first upload; the counter below makes sure the first upload's
    // result is dropped.
    if (upload_)
        upload_->Stop();
    const RouterModel& model = services_.Model();
    UploadSettings settings;
    settings.announcedSize = model.link.FirmwareImageSize;
    settings.router = model.settings.LanIP;
    // The result comes on the upload thread; it is handled on this one, and only for this upload.
    const std::uint64_t upload = ++uploadRun_;
    upload_ = std::make_unique<TUpgradeFirmware>(settings, [this, upload](UploadResult result) {
        QMetaObject::invokeMethod(
            this,
            [this, upload, result] {
                // Example: the first request takes number 1 and the second number 2; a queued
                // result carrying 1 finds uploadRun_ at 2 and is ignored.
                if (upload == uploadRun_)
                    UploadFinished(result);
            },
            Qt::QueuedConnection);
    });
    upload_->Start();
    return true;
}

void TUpgradeFirmwareOngoingFrm::AnnounceRefused() {
    // Once UpgradeDone is 1, a refusal no longer fails the run.
    if (running_ && UpgradeDone == 0) {
        failed_ = true;
        EndRun();
    }
}

void TUpgradeFirmwareOngoingFrm::UploadCommandNotSent() {
    AnnounceRefused();
}

void TUpgradeFirmwareOngoingFrm::UploadConfirmed() {
    if (running_)
        UpgradeDone = 1;
}

void TUpgradeFirmwareOngoingFrm::UploadFinished(UploadResult result) {
    // A result that arrives after FinishRun has reset upload_ finds nothing to join and is
    // ignored.
    if (!upload_)
        return;
    upload_->WaitFor();
    upload_.reset();
    if (!running_)
        return;
    // A failed upload fails the run only before the router has confirmed; Stopped comes from the
    // owner and is not a failure.
    if (result != UploadResult::Sent && result != UploadResult::Stopped && UpgradeDone == 0)
        failed_ = true;
    // A successful upload in the middle of a run leaves the bar running; only a failure, or an
    // EndRun that was waiting for this thread, ends the run here.
    if (failed_ || ending_)
        FinishRun();
}

void TUpgradeFirmwareOngoingFrm::EndRun() {
    if (!running_)
        return;
    Timer1->stop();
    ending_ = true;
    // An image still on its way is not cut off: the run ends when the thread has sent it.
    if (upload_ && upload_->Running() && !failed_)
        return;
    FinishRun();
}

void TUpgradeFirmwareOngoingFrm::FinishRun() {
    // The flags are cleared first, so any event that arrives while the message box below is open
    // finds no run.
    running_ = false;
    ending_ = false;
    if (upload_) {
        upload_->Stop();
        upload_.reset();
    }
    // Replies that come from now on belong to no run of ours.
    services_.Sender().Handshake().Cancel();
    ProgressBar1->setValue(0);
    Timer1->stop();
    hide();
    // Example: a bar that filled without a confirmation leaves UpgradeDone at 0 and shows
    // FailureText.
    const bool succeeded = UpgradeDone == 1 && !failed_;
    services_.UserDialogs().MessageBox(succeeded ? SuccessText : FailureText, QString(), mb::Ok);
    services_.CurrentSession().Flags().ModalBusyFlag = 0;
    services_.StartPoll(timings_.pollAfterMs);
    // Accepted on every end; the user learns the outcome from the message box, not from the dialog
    // result.
    done(QDialog::Accepted);
}
