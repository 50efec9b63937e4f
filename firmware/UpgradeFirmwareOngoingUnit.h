#pragma once

#include "firmware/FirmwareDialogHost.h"
#include "firmware/UpgradeFirmwareUnit.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>

class PageServices;
class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

// The upgrade progress dialog: announces the downloaded image to the router, has it uploaded
// once the router accepts, and shows a timed bar that runs fast once the router confirms. When the
// bar is full it tells the user whether the upgrade succeeded.
//
// Unlike a bar that always runs its full course, a refused announce, a failed send of the announce
// or the upload command, and a failed upload end the run at once with the failure text; the end
// waits while the upload thread still sends; and the hand-shake is cancelled at every end, so a
// late reply of the router acts on nothing.
class TUpgradeFirmwareOngoingFrm : public QDialog {
    Q_OBJECT
public:
    struct Timings {
        int tickMs = 2500;         // until the router confirms
        int confirmedTickMs = 100; // after the confirmation
        int pollAfterMs = 5000;    // the status poll's interval after the run
    };

    TUpgradeFirmwareOngoingFrm(QWidget* parent, PageServices& services, FirmwareDialogHost host);
    ~TUpgradeFirmwareOngoingFrm() override;

    void SetTimings(Timings timings) { timings_ = timings; }
    // The version text this check found newer than the router's, shown in LblFirmwareVersion once
    // the router confirms; none when the image was chosen without a newer version found.
    void SetNewFirmwareVersion(std::optional<QString> version) { newVersion_ = std::move(version); }

    void FormCreate();
    void FormShow();
    void Timer1Timer();

    // The hand-shake's events, from the router connection and the command sender.
    // Starts the upload thread just before CmdFirmwareUpload goes out; false when no run waits.
    bool StartUpload();
    void AnnounceRefused();      // ReplyFirmwareAnnounce carried '0'
    void UploadCommandNotSent(); // CmdFirmwareUpload could not be sent
    void UploadConfirmed();      // ReplyFirmwareUpload carried '1' (UpgradeDone := 1)
    void UploadFinished(UploadResult result);

    bool Running() const { return running_; }
    // The upload thread while an upload is on its way; the end of the session stops and joins it.
    WorkerThread* UploadThread() const { return upload_.get(); }
    char UpgradeDone = 0;

    QFrame* Panel1;
    QLabel* LblDownloaded;
    QLabel* LblWait;
    QLabel* LblPercentage;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    QString FailureText;
    QString SuccessText;

public slots:
    // Esc or the window's close: the run goes on; it ends by itself.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Ends the run at once, or as soon as the upload thread has stopped sending.
    void EndRun();
    void FinishRun();

    PageServices& services_;
    FirmwareDialogHost host_;
    Timings timings_;
    std::optional<QString> newVersion_;
    std::unique_ptr<TUpgradeFirmware> upload_;
    std::uint64_t uploadRun_ = 0; // a late result of an earlier upload is dropped
    bool running_ = false;
    bool ending_ = false;
    bool failed_ = false; // a step of the hand-shake failed: the run ends as a failure
};
