#pragma once

#include "firmware/FirmwareDialogHost.h"
#include "firmware/FtpClient.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PageServices;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class TUpgradeFirmwareOngoingFrm;
class UserInputBlock;

// The firmware check dialog: downloads the firmware list from the maker's server, compares its
// release date with the router's, lets the user choose the image's language, downloads the image
// and hands over to the upgrade progress dialog. A one-second bar is its time limit.
//
// The downloads run on the FTP client's own thread; each result comes back tagged with its run, and
// one that no step of this check waits for is dropped. A failed or refused download, a list or
// router date that cannot be read, and an empty image end the check with the failure text and
// never with "up to date".
class TCheckFirmwareFrm : public QDialog {
    Q_OBJECT
public:
    struct Timings {
        int tickMs = 1000;    // the bar's pace until the image is in
        int imageTickMs = 50; // the pace once it is in
        int handOverMs = 500; // between hiding this dialog and showing the progress dialog
    };
    // Starts downloading "network/<serverFile>" into `local`; returns the run id its result carries.
    // The result is handed to VORPFTPResult on this dialog's thread.
    using Download = std::function<std::uint64_t(const std::string& serverFile,
                                                 const std::filesystem::path& local, std::uint64_t maxBytes)>;

    TCheckFirmwareFrm(QWidget* parent, PageServices& services, FirmwareDialogHost host);
    ~TCheckFirmwareFrm() override;

    // The progress dialog the image is handed to; made after this one.
    void SetUpgradeDialog(TUpgradeFirmwareOngoingFrm* ongoing) { ongoing_ = ongoing; }
    void SetTimings(Timings timings) { timings_ = timings; }
    // Replaces the FTP client (tests); `cancel` breaks the running download off.
    void SetDownload(Download download, std::function<void()> cancel);

    // The Administration page's "Upgrade To New Firmware" button: the check starts here.
    void BtnFWUpgradeClick();

    void FormCreate();
    void FormShow();
    void FormActivate();
    void FWTimerTimer();
    void VORPFTPResult(FtpResult result);
    void Button1Click();
    void Button2Click();
    void BtnAbortClick();
    void BtnUpgradeLanguageClick();
    void BtnChooseLanguageCancelClick();
    void BtnChooseLanguageSelectClick();

    // 2 list download, 3 list compared (notice, up-to-date look, language choice or image
    // download), 4 image in: the bar fills at the fast pace and the hand-over follows.
    int CheckStep = 0;
    QString CheckingText;
    QString ImageDownloadText;
    QString UpToDateText;
    QString FailureText; // "_ErrFWUpgradeFail", as the progress dialog ends a failed upgrade

    QFrame* PanelCheck;
    QLabel* LblChecking0;
    QLabel* LblChecking1;
    QLabel* LblChecking2;
    QLabel* LblChecking3;
    QProgressBar* FWProgressBar;
    QPushButton* BtnUpgradeLanguage;
    QPushButton* BtnAbort;
    QFrame* PanelNotify;
    QLabel* LblNotify0;
    QLabel* LblNotify1;
    QLabel* LblCurrentFWTitle;
    QLabel* LblCurrentFWVersion;
    QLabel* LblDetectedFWTitle;
    QLabel* LblDetectedFWVersion;
    QLabel* LblFWUpgradeAsk;
    QPushButton* Button1;
    QPushButton* Button2;
    QFrame* PanelLanguageVersion;
    QLabel* Label1;
    // RBEnglish ... RBCT, in the order of ImageChoices.
    std::array<QRadioButton*, 10> LanguageButtons;
    QPushButton* BtnChooseLanguageSelect;
    QPushButton* BtnChooseLanguageCancel;
    QTimer* FWTimer;

public slots:
    // Esc and the window's close do what the Cancel on screen does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartDownload(std::string_view serverFile, std::string_view local, std::uint64_t maxBytes);
    void ListArrived();
    void ImageArrived();
    void ShowCheckingLook();
    void HideChoiceLabels();
    // The check cannot go on: the failure text, then the exit.
    void Fail();
    // Every exit but the hand-over: no download goes on, the busy flag is cleared, and the poll runs
    // again at the interval it had.
    void Leave();
    void HandOver();

    PageServices& services_;
    FirmwareDialogHost host_;
    TUpgradeFirmwareOngoingFrm* ongoing_ = nullptr;
    Timings timings_;
    Download download_;
    std::function<void()> cancel_;
    std::unique_ptr<FtpClient> ftp_;
    std::uint64_t awaitedRun_ = 0; // 0: no download of this check is awaited
    // The server's version text when this check found it newer than the router's.
    std::optional<QString> newFirmwareVersion_;
    bool handingOver_ = false;                      // from the hand-over until the progress dialog has ended
    std::unique_ptr<UserInputBlock> handOverBlock_; // until the progress dialog is shown
};
