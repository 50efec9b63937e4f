/*
 * Runs the firmware check dialog. It downloads a version list and compares it with the router's
 * firmware. It then either offers the newer version or reports the firmware as up to date, with a
 * choice to upgrade to another language image. Choosing an image downloads it, and the dialog
 * hides and hands over to the upgrade progress dialog. A QTimer fills the progress bar and acts as
 * each download's deadline. CheckStep records the stage (2 list, 3 image, 4 image ready), and
 * awaitedRun_ names the one download whose result is still wanted.
 */
#include "firmware/CheckFirmwareUnit.h"

#include "firmware/FirmwareList.h"
#include "firmware/FirmwareServer.h"
#include "firmware/UpgradeFirmwareOngoingUnit.h"
#include "link/Protocol.h"
#include "link/SettingsModel.h"
#include "platform/Dialogs.h"
#include "text/MessageCatalogue.h"
#include "ui/DesktopPlacement.h"
#include "ui/DialogTitleBar.h"
#include "ui/FontRule.h"
#include "ui/OuterSize.h"
#include "ui/PageServices.h"
#include "ui/Session.h"
#include "ui/TextLoader.h"
#include "ui/UserInputBlock.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace {

// The window's outer sizes at 96 dots per inch: the checking and image download looks, and the
// newer-version notice and the language choice.
constexpr int LookWidth = 376;
constexpr int ShortHeight = 170;
constexpr int TallHeight = 250;

// No width: the window keeps the width it has.
void SizeWindow(QWidget& window, std::optional<int> width, int height) {
    SetOuterSize(window,
                 {width ? ScaledToScreen(*width) : OuterSize(window).width(), ScaledToScreen(height)});
}

QFrame* Panel(QWidget* parent, const char* name, QRect place) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(place);
    return panel;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps catalogue texts from being read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    return button;
}

// The language buttons in the order of ImageChoices, with their keys and built-in captions.
struct LanguageButton {
    const char* key;
    const char* caption;
};
// Entry i must match ImageChoices[i]. The constructor names radio button i from ImageChoices,
// FormCreate captions it from this table, and BtnChooseLanguageSelectClick passes the checked
// flags to ChooseImage in the same order.
constexpr std::array<LanguageButton, ImageChoices.size()> LanguageCaptions{{
    {"_English", "English"},
    {"_French", "French"},
    {"_Deutsche", "German"},
    {"_Italian", "Italian"},
    {"_Japanese", "Japanese"},
    {"_Korean", "Korean"},
    {"_CS", "Simplified Chinese"},
    {"_Spanish", "Spanish"},
    {"_Swedish", "Swedish"},
    {"_CT", "Traditional Chinese"},
}};

// The language buttons in rows of three, from the panel's left margin to its right one. The columns
// keep their given widths where the captions fit them; otherwise each column takes what its widest
// caption needs and an even share of the room left, so that no language name is cut.
void PlaceLanguageButtons(const std::array<QRadioButton*, ImageChoices.size()>& buttons, int room) {
    constexpr std::size_t kColumns = 3;
    constexpr std::array<int, kColumns> kGivenWidths = {112, 112, 105};
    std::array<int, kColumns> needed{};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Takes the widest size hint in each column; buttons 0, 3, 6 and 9 form the first column.
        needed[i % kColumns] = std::max(needed[i % kColumns], buttons[i]->sizeHint().width());
    }
    std::array<int, kColumns> widths = kGivenWidths;
    // The given widths are kept only when each column's need is at most its given width. Example:
    // with room 329 and needs {120, 100, 90}, spare is 19 and each column gets 6 more, giving
    // {126, 106, 96}. Integer division drops the last pixel.
    if (!std::ranges::equal(needed, kGivenWidths, std::ranges::less_equal{})) {
        // std::max keeps spare at zero when the captions need more than the room, so each column
        // then gets exactly its needed width.
        const int spare = std::max(0, room - (needed[0] + needed[1] + needed[2]));
        for (std::size_t c = 0; c < kColumns; ++c) {
            widths[c] = needed[c] + spare / static_cast<int>(kColumns);
        }
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::size_t column = i % kColumns;
        // Each column starts at 16 plus the widths before it. With the widths above that is 16,
        // 142 and 248. Rows are 24 apart from y 48, so the tenth button sits alone at y 120.
        int left = 16;
        for (std::size_t c = 0; c < column; ++c) {
            left += widths[c];
        }
        buttons[i]->setGeometry(left, 48 + 24 * static_cast<int>(i / kColumns), widths[column], 17);
    }
}

} // namespace

TCheckFirmwareFrm::TCheckFirmwareFrm(QWidget* parent, PageServices& services, FirmwareDialogHost host)
    : QDialog(parent, TitleOnlyDialog()), services_(services), host_(std::move(host)) {
    setObjectName(QStringLiteral("CheckFirmwareFrm"));
    setModal(true);
    SizeWindow(*this, LookWidth, ShortHeight);

    // The three panels overlap at the same origin. The constructor leaves only PanelCheck's
    // checking labels and bar showing, and later steps switch between the panels.
    PanelCheck = Panel(this, "PanelCheck", {8, 8, 353, 121});
    LblChecking0 = Label(PanelCheck, "LblChecking0", QString(), {8, 16, 337, 13});
    LblChecking1 = Label(PanelCheck, "LblChecking1", QStringLiteral("Please wait..."), {16, 40, 320, 13});
    LblChecking2 =
        Label(PanelCheck, "LblChecking2",
              QStringLiteral("If you want to upgrade the firmware to a different language, Please"),
              {8, 40, 337, 13});
    LblChecking3 =
        Label(PanelCheck, "LblChecking3", QStringLiteral("click Upgrade. Click Cancel to close the window."),
              {8, 56, 337, 13});
    FWProgressBar = new QProgressBar(PanelCheck);
    FWProgressBar->setObjectName(QStringLiteral("FWProgressBar"));
    FWProgressBar->setGeometry(24, 96, 289, 9);
    FWProgressBar->setRange(0, 100);
    FWProgressBar->setValue(0);
    FWProgressBar->setTextVisible(false);
    BtnUpgradeLanguage =
        Button(PanelCheck, "BtnUpgradeLanguage", QStringLiteral("Upgrade"), {96, 88, 115, 25});
    BtnAbort = Button(PanelCheck, "BtnAbort", QStringLiteral("Cancel"), {224, 88, 115, 25});

    PanelNotify = Panel(this, "PanelNotify", {8, 8, 353, 201});
    LblNotify0 = Label(PanelNotify, "LblNotify0",
                       QStringLiteral("Vorp Skylantern 4700 Meshwright has detected a newer firmware"),
                       {16, 16, 325, 13});
    LblNotify1 = Label(PanelNotify, "LblNotify1", QStringLiteral("version."), {16, 32, 325, 13});
    LblCurrentFWTitle = Label(PanelNotify, "LblCurrentFWTitle",
                              QStringLiteral("The current firmware version is"), {16, 64, 200, 13});
    // The version texts ("2.0.0.5 (05/27/2003)") take the panel's room to their right.
    LblCurrentFWVersion = Label(PanelNotify, "LblCurrentFWVersion", QString(), {227, 64, 118, 13});
    LblDetectedFWTitle = Label(PanelNotify, "LblDetectedFWTitle",
                               QStringLiteral("The detected firmware version is"), {16, 88, 200, 13});
    LblDetectedFWVersion = Label(PanelNotify, "LblDetectedFWVersion", QString(), {227, 88, 118, 13});
    LblFWUpgradeAsk = Label(PanelNotify, "LblFWUpgradeAsk",
                            QStringLiteral("Do you want to upgrade your firmware?"), {16, 120, 325, 13});
    Button1 = Button(PanelNotify, "Button1", QStringLiteral("Yes"), {56, 160, 113, 25});
    Button2 = Button(PanelNotify, "Button2", QStringLiteral("No"), {184, 160, 113, 25});

    PanelLanguageVersion = Panel(this, "PanelLanguageVersion", {8, 8, 353, 201});
    // Two lines above the language buttons, for translations longer than one.
    Label1 = Label(PanelLanguageVersion, "Label1",
                   QStringLiteral("Please choose a language version you would like to upgrade."),
                   {16, 16, 329, 28});
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // These are the first places, in rows of three; FormCreate moves the buttons again once their
    // captions are loaded.
    for (std::size_t i = 0; i < LanguageButtons.size(); ++i) {
        const int row = static_cast<int>(i) / 3;
        const int column = static_cast<int>(i) % 3;
        auto* button = new QRadioButton(QLatin1String(LanguageCaptions[i].caption), PanelLanguageVersion);
        button->setObjectName(
            QLatin1String(ImageChoices[i].radioButton.data(), ImageChoices[i].radioButton.size()));
        button->setGeometry(16 + 112 * column, 48 + 24 * row, column == 2 ? 105 : 113, 17);
        LanguageButtons[i] = button;
    }
    // QRadioButtons sharing a parent are auto-exclusive, so checking the first one leaves exactly
    // one language chosen.
    LanguageButtons[0]->setChecked(true);
    BtnChooseLanguageSelect =
        Button(PanelLanguageVersion, "BtnChooseLanguageSelect", QStringLiteral("Select"), {96, 160, 115, 25});
    BtnChooseLanguageCancel = Button(PanelLanguageVersion, "BtnChooseLanguageCancel",
                                     QStringLiteral("Cancel"), {224, 160, 113, 25});
    LblChecking2->hide();
    LblChecking3->hide();
    BtnUpgradeLanguage->hide();
    BtnAbort->hide();
    PanelNotify->hide();
    PanelLanguageVersion->hide();

    FWTimer = new QTimer(this);
    FWTimer->setObjectName(QStringLiteral("FWTimer"));
    FWTimer->setInterval(timings_.tickMs);
    connect(FWTimer, &QTimer::timeout, this, &TCheckFirmwareFrm::FWTimerTimer);
    connect(Button1, &QPushButton::clicked, this, &TCheckFirmwareFrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCheckFirmwareFrm::Button2Click);
    connect(BtnAbort, &QPushButton::clicked, this, &TCheckFirmwareFrm::BtnAbortClick);
    connect(BtnUpgradeLanguage, &QPushButton::clicked, this, &TCheckFirmwareFrm::BtnUpgradeLanguageClick);
    connect(BtnChooseLanguageCancel, &QPushButton::clicked, this,
            &TCheckFirmwareFrm::BtnChooseLanguageCancelClick);
    connect(BtnChooseLanguageSelect, &QPushButton::clicked, this,
            &TCheckFirmwareFrm::BtnChooseLanguageSelectClick);

    // Texts are loaded last, once every widget they caption exists.
    FormCreate();
}

TCheckFirmwareFrm::~TCheckFirmwareFrm() {
    // The client's thread posts into this dialog: it ends first.
    ftp_.reset();
}

void TCheckFirmwareFrm::SetDownload(Download download, std::function<void()> cancel) {
    // An injected download replaces the FTP client: StartDownload then never creates ftp_, and
    // Leave calls cancel_ instead of ftp_->Cancel.
    download_ = std::move(download);
    cancel_ = std::move(cancel);
}

void TCheckFirmwareFrm::FormCreate() {
    // The callback gets the chosen section's name and returns the table of keys to read. The Into
    // keys fill the QString members used later for the checking, image download, up-to-date and
    // failure texts.
    LoadWindowTexts(*this, [this](std::string_view section) {
        TextTable table;
        table.Caption("_CheckFirmwareFrmCaption", this)
            .Into("_LblChecking0", &CheckingText)
            .Into("_LblChecking2", &ImageDownloadText)
            .Into("_FWUpToDate", &UpToDateText)
            .Into("_ErrFWUpgradeFail", &FailureText);
        // English keeps the built-in captions; every other language reads them all.
        if (section != "English") {
            table.Caption("_LblChecking1", LblChecking1)
                .Caption("_FWSelection0", LblChecking2)
                .Caption("_FWSelection1", LblChecking3)
                .Caption("_LblNotify0Caption", LblNotify0)
                .Caption("_LblNotify1Caption", LblNotify1)
                .Caption("_LblCurrentFWTitleCaption", LblCurrentFWTitle)
                .Caption("_LblDetectedFWTitleCaption", LblDetectedFWTitle)
                .Caption("_LblFWUpgradeAskCaption", LblFWUpgradeAsk)
                .Caption("_BtnCancelCaption", BtnAbort)
                .Caption("_BtnUpgradeLanguageCaption", BtnUpgradeLanguage)
                .Caption("_BtnYesCaption", Button1)
                .Caption("_BtnNoCaption", Button2)
                .Caption("_FWSelection2", Label1);
            for (std::size_t i = 0; i < LanguageButtons.size(); ++i)
                table.Caption(LanguageCaptions[i].key, LanguageButtons[i]);
            table.Caption("_BtnOKCaption", BtnChooseLanguageSelect)
                .Caption("_BtnCancelCaption", BtnChooseLanguageCancel);
        }
        return table;
    });
    LblChecking0->setText(CheckingText);
    // This runs after the captions are set because column widths come from the buttons' size
    // hints. The room is the panel width less the 16-pixel left and 8-pixel right margins, 329 at
    // the built-in size.
    PlaceLanguageButtons(LanguageButtons, PanelLanguageVersion->width() - 16 - 8);
}

void TCheckFirmwareFrm::BtnFWUpgradeClick() {
    // From the hand-over until the progress dialog has ended no check starts, not even by a click
    // made from code.
    if (handingOver_)
        return;
    // Only InternetUp equal to 1 counts as online. Any other value shows the message and the
    // dialog is not opened.
    if (services_.Model().link.InternetUp != 1) {
        services_.UserDialogs().MessageBox(services_.Texts().LblInternetFail0Caption, services_.Texts().Error,
                                           mb::Ok);
        return;
    }
    services_.StopPoll();
    // Every check starts in the checking look with an empty bar at the slow pace, however the
    // previous one ended.
    ShowCheckingLook();
    HideChoiceLabels();
    PanelNotify->hide();
    PanelLanguageVersion->hide();
    SizeWindow(*this, LookWidth, ShortHeight);
    CheckStep = 0;
    FWProgressBar->setValue(0);
    FWTimer->setInterval(timings_.tickMs);
    newFirmwareVersion_.reset();
    // Showing the dialog starts the check: showEvent runs FormShow and then FormActivate.
    services_.UserDialogs().ShowModal(*this);
}

void TCheckFirmwareFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows reported by the window system are spontaneous and are skipped, so only the show made
    // by ShowModal starts a check.
    if (!event->spontaneous()) {
        CentreOnDesktop(*this);
        FormShow();
        FormActivate();
    }
}

void TCheckFirmwareFrm::FormShow() {
    // The busy flag and the stopped polling stay in force until Leave clears them.
    services_.CurrentSession().Flags().ModalBusyFlag = 1;
    services_.StopPoll();
    FWTimer->start();
}

void TCheckFirmwareFrm::FormActivate() {
    // Step 2 tells VORPFTPResult that the awaited result is the version list.
    CheckStep = 2;
    StartDownload(FirmwareListServerFile, FirmwareListLocalFile, MaxFirmwareListBytes);
}

void TCheckFirmwareFrm::StartDownload(std::string_view serverFile, std::string_view local,
                                      std::uint64_t maxBytes) {
    // One client for the whole run, so that run ids never repeat. A server address that cannot be
    // read is a failed download, never the maker's server.
    if (!download_ && !ftp_) {
        // Results are posted through a queued call, so VORPFTPResult runs on this dialog's thread
        // and not on the client's.
        if (const std::optional<FtpServer> server = FirmwareServer()) {
            ftp_ = std::make_unique<FtpClient>(*server, [this](FtpResult result) {
                QMetaObject::invokeMethod(
                    this, [this, result] { VORPFTPResult(result); }, Qt::QueuedConnection);
            });
        }
    }
    if (download_) {
        // The returned run id is what VORPFTPResult later compares each result against.
        awaitedRun_ = download_(std::string(serverFile), local, maxBytes);
    } else if (ftp_) {
        awaitedRun_ = ftp_->Download(std::string(serverFile), local, maxBytes);
    } else {
        awaitedRun_ = 0;
        // With no way to download, Fail runs from the event loop after this call has returned, not
        // inside the caller.
        QTimer::singleShot(0, this, [this] { Fail(); });
    }
}

void TCheckFirmwareFrm::VORPFTPResult(FtpResult result) {
    // Zero means nothing is awaited. A result with a different run belongs to a download already
    // given up, such as one Leave cancelled, and is dropped.
    if (awaitedRun_ == 0 || result.run != awaitedRun_)
        return;
    // It is cleared before the step is handled, so FWTimerTimer sees the download as finished and
    // a repeated result is ignored.
    awaitedRun_ = 0;
    if (result.status != FtpStatus::Done) {
        Fail();
        return;
    }
    if (CheckStep == 2)
        ListArrived();
    else if (CheckStep == 3)
        ImageArrived();
}

void TCheckFirmwareFrm::ListArrived() {
    const std::optional<std::string> token = ReadListToken(std::filesystem::path(FirmwareListLocalFile));
    const std::optional<FirmwareComparison> comparison =
        token ? IsServerFirmwareNewer(services_.Model().settings.FirmwareVersion.view(), *token)
              : std::nullopt;
    // A missing token and a failed comparison both count as a failed check.
    if (!comparison) {
        Fail();
        return;
    }
    // From here the next download is the image. The timer stops while the user decides.
    CheckStep = 3;
    FWTimer->stop();
    // The notice panel needs the tall size. The up-to-date case stays in the check panel and swaps
    // the bar for the upgrade-or-cancel text and buttons.
    if (comparison->newer) {
        newFirmwareVersion_ = QString::fromLatin1(comparison->serverVersionText);
        SizeWindow(*this, LookWidth, TallHeight);
        LblCurrentFWVersion->setText(QString::fromLatin1(services_.Model().settings.FirmwareVersion.view()));
        LblDetectedFWVersion->setText(*newFirmwareVersion_);
        PanelNotify->show();
        PanelCheck->hide();
    } else {
        LblChecking0->setText(UpToDateText);
        LblChecking1->hide();
        FWProgressBar->hide();
        LblChecking2->show();
        LblChecking3->show();
        BtnAbort->show();
        BtnUpgradeLanguage->show();
    }
}

void TCheckFirmwareFrm::ImageArrived() {
    // An empty image is never an upgrade.
    std::error_code error;
    // The error_code overload reports a missing file instead of throwing.
    const auto size = std::filesystem::file_size(protocol::FirmwareImageFile, error);
    if (error || size == 0) {
        Fail();
        return;
    }
    CheckStep = 4;
    // From here the bar fills at the image pace, and the hand-over starts once it is full.
    FWTimer->setInterval(timings_.imageTickMs);
}

void TCheckFirmwareFrm::FWTimerTimer() {
    // Example: one step per tick takes the bar from 0 to 100 in 100 ticks, and that span is the
    // time limit for a download.
    if (FWProgressBar->value() < FWProgressBar->maximum()) {
        FWProgressBar->setValue(FWProgressBar->value() + 1);
        return;
    }
    FWTimer->stop();
    // A full bar at step 4 hands over. With nothing awaited and no image ready, the dialog simply
    // closes.
    if (CheckStep == 4) {
        HandOver();
    } else if (awaitedRun_ != 0) {
        // A download still going when the time is up has failed.
        Fail();
    } else {
        Leave();
    }
}

void TCheckFirmwareFrm::HandOver() {
    // With no progress dialog to hand to, the downloaded image is treated as a failure.
    if (ongoing_ == nullptr) {
        Fail();
        return;
    }
    handingOver_ = true;
    // Neither dialog is up while the pause lasts: the main window must not take the user's input.
    handOverBlock_ = std::make_unique<UserInputBlock>();
    hide();
    // After handOverMs the progress dialog gets the detected version. It stays empty when the
    // check came through the language choice on an up-to-date router, because newFirmwareVersion_
    // is set only for a newer version.
    QTimer::singleShot(timings_.handOverMs, this, [this] {
        ongoing_->SetNewFirmwareVersion(newFirmwareVersion_);
        // The progress dialog is modal from the moment it is shown; nothing runs in between.
        handOverBlock_.reset();
        services_.UserDialogs().ShowModal(*ongoing_);
        handingOver_ = false;
        // Only here does the dialog close as Accepted; every other exit goes through Leave and
        // closes as Rejected.
        done(QDialog::Accepted);
    });
}

void TCheckFirmwareFrm::ShowCheckingLook() {
    LblChecking0->setText(CheckingText);
    PanelCheck->show();
    LblChecking1->show();
    FWProgressBar->show();
}

void TCheckFirmwareFrm::HideChoiceLabels() {
    LblChecking2->hide();
    LblChecking3->hide();
    BtnAbort->hide();
    BtnUpgradeLanguage->hide();
}

void TCheckFirmwareFrm::Button1Click() {
    // Yes keeps step 3; the image download starts only once Select is clicked in the language
    // panel.
    FWTimer->start();
    LblChecking0->setText(ImageDownloadText);
    LblChecking1->show();
    HideChoiceLabels();
    SizeWindow(*this, std::nullopt, TallHeight);
    PanelNotify->hide();
    PanelLanguageVersion->show();
}

void TCheckFirmwareFrm::Button2Click() {
    ShowCheckingLook();
    BtnAbort->hide();
    SizeWindow(*this, LookWidth, ShortHeight);
    PanelNotify->hide();
    Leave();
}

void TCheckFirmwareFrm::BtnAbortClick() {
    ShowCheckingLook();
    HideChoiceLabels();
    Leave();
}

// Reached from the up-to-date look, so the check panel gives way to the language panel.
void TCheckFirmwareFrm::BtnUpgradeLanguageClick() {
    SizeWindow(*this, std::nullopt, TallHeight);
    PanelCheck->hide();
    PanelLanguageVersion->show();
}

void TCheckFirmwareFrm::BtnChooseLanguageCancelClick() {
    PanelLanguageVersion->hide();
    BtnAbortClick();
}

void TCheckFirmwareFrm::BtnChooseLanguageSelectClick() {
    FWTimer->start();
    LblChecking0->setText(ImageDownloadText);
    LblChecking1->show();
    HideChoiceLabels();
    SizeWindow(*this, LookWidth, ShortHeight);
    PanelNotify->hide();
    PanelLanguageVersion->hide();
    PanelCheck->show();
    // One flag per ImageChoices entry, in button order. ChooseImage turns the flags into the
    // server file, and with no file no download starts.
    std::array<bool, ImageChoices.size()> checked{};
    for (std::size_t i = 0; i < checked.size(); ++i)
        checked[i] = LanguageButtons[i]->isChecked();
    if (const std::optional<std::string_view> serverFile = ChooseImage(checked))
        StartDownload(*serverFile, protocol::FirmwareImageFile, MaxFirmwareImageBytes);
}

void TCheckFirmwareFrm::reject() {
    // Escape or the close button acts as the visible panel's cancel. At step 4 the image is in and
    // the close is ignored, so the hand-over cannot be interrupted.
    if (!PanelLanguageVersion->isHidden())
        BtnChooseLanguageCancelClick();
    else if (!PanelNotify->isHidden())
        Button2Click();
    else if (CheckStep != 4)
        BtnAbortClick();
}

void TCheckFirmwareFrm::Fail() {
    FWTimer->stop();
    // Every failure, of the list or of the image, ends in this same message and then Leave.
    services_.UserDialogs().MessageBox(FailureText, QString(), mb::Ok);
    Leave();
}

void TCheckFirmwareFrm::Leave() {
    FWTimer->stop();
    FWProgressBar->setValue(0);
    FWTimer->setInterval(timings_.tickMs);
    // awaitedRun_ is cleared before cancelling, so any result still posted for this run is dropped
    // by VORPFTPResult.
    if (awaitedRun_ != 0) {
        awaitedRun_ = 0;
        if (cancel_)
            cancel_();
        else if (ftp_)
            ftp_->Cancel();
    }
    // Undoes FormShow: the busy flag is cleared and polling resumes before the dialog closes.
    services_.CurrentSession().Flags().ModalBusyFlag = 0;
    services_.ResumePoll();
    done(QDialog::Rejected);
}
