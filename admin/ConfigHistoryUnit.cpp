/*
 * Runs a modal dialog that lists the paths read from the history file and describes the selected
 * profile beside them. The rows live in ConfigHistoryRows, a table model that holds only the path
 * bytes and turns them into text as cells are drawn. Each selection change parses the selected
 * profile file and either fills the description group or swaps in the "not found" group and
 * disables Load. Load confirms the choice, reads the file again and sends it, but ends the dialog
 * instead if the model epoch moved since it was shown. Delete removes only the model row; Close
 * writes the remaining paths back only after a deletion.
 */
#include "admin/ConfigHistoryUnit.h"
#include "ui/FontRule.h"

#include "admin/ConfigHistory.h"
#include "admin/ProfileActions.h"
#include "pages/DisplayText.h"
#include "pages/PageControls.h"
#include "pages/RuleListView.h"
#include "platform/Dialogs.h"
#include "text/MainWindowTextTable.h"
#include "text/MessageCatalogue.h"
#include "ui/ChangeSequence.h"
#include "ui/DesktopPlacement.h"
#include "ui/FontRule.h"
#include "ui/PageServices.h"
#include "ui/TextLoader.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

namespace {

// Column 0 shows the caption after the last '/', and the other column shows the whole path.
constexpr int kFileNameColumn = 0;
constexpr int kColumnCount = 2;

// A path shown as text; bytes that are no text show as replacement characters. A line longer than
// any path the system opens names no profile; it is shown cut, as laying out megabytes of one line
// would hold the list at every drawing.
QString Shown(std::string_view path) {
    // The cut is counted in UTF-16 units of the decoded text, so one character beyond the Basic
    // Multilingual Plane counts as two.
    constexpr qsizetype kShownChars = PATH_MAX;
    // No character takes more than four bytes.
    path = path.substr(0, 4 * static_cast<std::size_t>(kShownChars));
    // decodeName turns the raw bytes into text through the file name encoding. fromRawData builds
    // a view of path without a copy, so it must not outlive the call.
    QString text =
        QFile::decodeName(QByteArray::fromRawData(path.data(), static_cast<qsizetype>(path.size())));
    if (text.size() > kShownChars) {
        // Keeping a high surrogate as the last unit would leave half a pair before the ellipsis,
        // so in that case one unit fewer is kept.
        text.truncate(text[kShownChars - 1].isHighSurrogate() ? kShownChars - 1 : kShownChars);
        text += QChar(0x2026); // an ellipsis
    }
    return text;
}

} // namespace

// The list's rows: one per history line, in file order, each path kept as the file system's bytes
// that were read; its file name and the whole path are made into text only for the rows drawn.
// Holding no more than the paths, a list of hundreds of thousands of rows opens at once.
class ConfigHistoryRows final : public QAbstractTableModel {
public:
    explicit ConfigHistoryRows(QObject* parent) : QAbstractTableModel(parent) {}

    const std::vector<std::string>& Paths() const { return paths_; }
    // Resetting tells the attached view to drop its rows and selection and read the new count.
    // FormShow relies on this to describe nothing while the list is replaced.
    void Reset(std::vector<std::string> paths) {
        beginResetModel();
        paths_ = std::move(paths);
        endResetModel();
    }
    // row must be a valid index into paths_. The callers take it from the current selection, which
    // only covers listed rows.
    void Remove(int row) {
        beginRemoveRows(QModelIndex(), row, row);
        paths_.erase(paths_.begin() + row);
        endRemoveRows();
    }

    // The table is flat: only the invisible root has children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(paths_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : kColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Only the display role carries data; an index that is out of range or belongs to another
        // model gives an empty QVariant instead of reading past paths_.
        if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        // Shown as text, never as markup.
        const std::string& path = paths_[static_cast<std::size_t>(index.row())];
        // Nothing is cached: each draw derives the caption or the full path from the stored bytes
        // again and passes it through Shown.
        return Shown(index.column() == kFileNameColumn ? ConfigHistoryCaption(path) : path);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Only the two horizontal titles come from titles_; every other section or role falls back
        // to the base class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < kColumnCount)
            return titles_[static_cast<std::size_t>(section)];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Both the display and the edit role are taken, so a title set through either replaces the
    // English default. The emitted signal makes the header redraw with the new text.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override {
        if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) ||
            section < 0 || section >= kColumnCount)
            return false;
        titles_[static_cast<std::size_t>(section)] = value.toString();
        emit headerDataChanged(orientation, section, section);
        return true;
    }

private:
    // The defaults stay in place until a translated title is stored through setHeaderData.
    std::array<QString, kColumnCount> titles_{QStringLiteral("File Name"), QStringLiteral("Full Path")};
    std::vector<std::string> paths_;
};

namespace {

// An absent address shows as the catalogue's "not active" text, not as an empty label.
QString AddressOrNotActive(const std::optional<AddressOctets>& address, const QString& notActive) {
    return address ? display::DottedAddress(*address) : notActive;
}

// An empty router text counts as unset and shows the "not active" text too.
QString TextOrNotActive(const std::string& text, const QString& notActive) {
    return text.empty() ? notActive : display::FromRouterText(text);
}

// The description's captions take the width their texts need, at least their given width, and the
// values the rest of the group: a long translated caption is not cut, nor the value beside it.
void FitDescriptionColumns(const std::vector<std::pair<QLabel*, QLabel*>>& rows) {
    constexpr int kGap = 6;
    // Example: the captions are given 130 px, and one translated caption needs 150 px, so every
    // caption becomes 150 px wide. In a 273 px group, valueRight is 273 - 6 - 1 = 266. A caption
    // at x 16 then puts its value at 16 + 150 + 6 = 172, with width 266 + 1 - 172 = 95.
    int captionWidth = 0;
    int valueRight = 0;
    for (const auto& [caption, value] : rows) {
        captionWidth = std::max(
            {captionWidth, caption->width(), caption->fontMetrics().horizontalAdvance(caption->text())});
        // Every value's parent is GBConfigInfo, so valueRight comes out the same for each row; the
        // max only guards against an empty list.
        valueRight = std::max(valueRight, value->parentWidget()->width() - kGap - 1);
    }
    for (const auto& [caption, value] : rows) {
        caption->resize(captionWidth, caption->height());
        const int valueLeft = caption->x() + captionWidth + kGap;
        value->setGeometry(valueLeft, value->y(), valueRight + 1 - valueLeft, value->height());
    }
}

} // namespace

// The hints give a title bar with a system menu and close button but no minimise or maximise
// button.
TConfigHistoryFrm::TConfigHistoryFrm(QWidget* parent, PageServices& services)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      services_(services) {
    setObjectName(QStringLiteral("ConfigHistoryFrm"));
    setWindowTitle(QStringLiteral("Configuration File List"));
    setModal(true);
    setFixedSize(ScaledToScreen(721), ScaledToScreen(321));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The frame and every child below use fixed pixel geometry inside the dialog's fixed size.
    Panel1->setGeometry(8, 8, 705, 305);
    rows_ = new ConfigHistoryRows(this);
    LVConfigHistory = page::ReportView(Panel1, "LVConfigHistory", {8, 13, 409, 249}, rows_, {150, 255});
    BtnCFGLoad = page::Button(Panel1, "BtnCFGLoad", QStringLiteral("Load"), {88, 272, 99, 25});
    BtnCFGDelete = page::Button(Panel1, "BtnCFGDelete", QStringLiteral("Delete"), {200, 272, 99, 25});
    BtnCFGCancel = page::Button(Panel1, "BtnCFGCancel", QStringLiteral("Close"), {312, 272, 99, 25});
    const QString groupTitle = QStringLiteral("  Configuration File Brief Description  ");
    // Both groups take the same rectangle, and ShowFileAvailable keeps exactly one of them
    // visible.
    GBConfigInfo = page::Group(Panel1, "GBConfigInfo", groupTitle, {424, 8, 273, 289});
    GBConfigFileUnavailable = page::Group(Panel1, "GBConfigFileUnavailable", groupTitle, {424, 8, 273, 289});
    // The "not found" group starts hidden, so a fresh dialog shows the description group.
    GBConfigFileUnavailable->hide();

    // The fields are references to the member pointers, so assigning row.caption and row.value in
    // the loop sets the dialog's own members.
    struct Row {
        QLabel*& caption;
        const char* captionName;
        const char* text;
        QLabel*& value;
        const char* valueName;
    };
    const Row rows[] = {
        {LblDevMode, "LblDevMode", "Operation Mode:", LblDeviceModeValue, "LblDeviceModeValue"},
        {LblConnectionType, "LblConnectionType", "Connection Type:", LblConnectionTypeValue,
         "LblConnectionTypeValue"},
        {LblWanIP, "LblWanIP", "Internet IP Address:", LblWanIPValue, "LblWanIPValue"},
        {LblWanNetmask, "LblWanNetmask", "Internet Netmask:", LblWanNetmaskValue, "LblWanNetmaskValue"},
        {LblWanGateway, "LblWanGateway", "ISP Gateway:", LblWanGatewayValue, "LblWanGatewayValue"},
        {LblWanDNS, "LblWanDNS", "ISP DNS:", LblWanDNSValue, "LblWanDNSValue"},
        {LblWanMAC, "LblWanMAC", "Internet MAC:", LblWanMACValue, "LblWanMACValue"},
        {LblSSID, "LblSSID", "Network Name (SSID):", LblSSIDValue, "LblSSIDValue"},
        {LblChannel, "LblChannel", "Channel:", LblChannelValue, "LblChannelValue"},
        {LblNetworkMode, "LblNetworkMode", "Network Mode:", LblNetworkModeValue, "LblNetworkModeValue"},
        {LblWirelessSecurity, "LblWirelessSecurity", "Wireless Security:", LblWEPValue, "LblWEPValue"},
    };
    // Each description row sits 24 px below the one before, starting at 24.
    int top = 24;
    for (const Row& row : rows) {
        row.caption =
            page::Label(GBConfigInfo, row.captionName, QString::fromLatin1(row.text), {16, top, 130, 13});
        row.value = page::Label(GBConfigInfo, row.valueName, QString(), {152, top, 110, 13});
        top += 24;
    }
    // The "not found" labels are 250 px wide and share one left edge; only their top differs.
    const auto unavailable = [this](const char* name, const char* text, int labelTop) {
        return page::Label(GBConfigFileUnavailable, name, QString::fromLatin1(text), {16, labelTop, 250, 13});
    };
    LblConfigFileUnavailable =
        unavailable("LblConfigFileUnavailable", "This configuration file is not found.", 24);
    LblConfigFileUnavailable2 = unavailable("LblConfigFileUnavailable2", "", 40);
    LblPossibleCause0 =
        unavailable("LblPossibleCause0", "Possible causes may be that you have moved it to ", 56);
    LblPossibleCause1 =
        unavailable("LblPossibleCause1", "another folder, or you have deleted it manually.", 72);
    LblPossibleCause2 = unavailable("LblPossibleCause2", "", 88);
    LblPossibleCause3 = unavailable("LblPossibleCause3", "", 104);
    LblPossibleCause4 = unavailable("LblPossibleCause4", "", 120);
    // Tab order runs from the list through the three buttons, left to right.
    page::SetTabOrder({LVConfigHistory, BtnCFGLoad, BtnCFGDelete, BtnCFGCancel});

    // Described on every change of the selection, by click or by key, so the row described is
    // the one selected now.
    connect(LVConfigHistory->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { LVConfigHistoryClick(); });
    // Each button runs the click handler of the same name, so a handler is all a caller needs to
    // copy a button's action.
    connect(BtnCFGLoad, &QPushButton::clicked, this, [this] { BtnCFGLoadClick(); });
    connect(BtnCFGDelete, &QPushButton::clicked, this, [this] { BtnCFGDeleteClick(); });
    connect(BtnCFGCancel, &QPushButton::clicked, this, [this] { BtnCFGCancelClick(); });

    // FormCreate runs last because it sets texts on widgets that must already exist.
    FormCreate();
}

void TConfigHistoryFrm::FormCreate() {
    // Each key names a translated text; Caption sets it on a widget, ColumnTitle on a list column,
    // and Into into a string member used later in a message.
    TextTable table;
    table.Caption("_ConfigHistoryFrmCaption", this)
        .ColumnTitle("_LVConfigHistoryColumn0", LVConfigHistory, 0)
        .ColumnTitle("_LVConfigHistoryColumn1", LVConfigHistory, 1)
        .Caption("_BtnLoadCaption", BtnCFGLoad)
        .Caption("_BtnDeleteCaption", BtnCFGDelete)
        .Caption("_BtnCloseCaption", BtnCFGCancel)
        .Caption("_GBConfigInfoCaption", GBConfigInfo)
        .Caption("_LblWanNetmaskCaption", LblWanNetmask)
        .Caption("_LblWanGatewayCaption", LblWanGateway)
        .Caption("_LblWanDNSCaption", LblWanDNS)
        .Caption("_LblWanMACCaption", LblWanMAC)
        .Caption("_LblConfigFileUnavailableCaption", LblConfigFileUnavailable)
        .Caption("_LblPossibleCause0Caption", LblPossibleCause0)
        .Caption("_LblPossibleCause1Caption", LblPossibleCause1)
        .Into("_MSGLoadConfigConfirm", &loadConfirm_)
        .Into("_MSGDeleteConfigConfirm", &deleteConfirm_)
        .Into("_ErrNoConfigHistory", &noHistory_)
        .Into("_ErrConfigNotSpecified", &loadNotSpecified_)
        .Into("_ErrConfigDeleteNotSpecified", &deleteNotSpecified_);

    // Captions the main window's router panel and wireless page show too: the same keys.
    const std::pair<std::string_view, QLabel*> shared[] = {
        {"LblRTOperationMode", LblDevMode}, {"LblRTConnectionType", LblConnectionType},
        {"LblRTWanIP", LblWanIP},           {"LblRTDeviceName", LblSSID},
        {"LblChannelNo", LblChannel},       {"LblNetworkMode", LblNetworkMode},
        {"LblRTWEP", LblWirelessSecurity},
    };
    // These labels take the main window's keys, so the dialog shows the same translated wording as
    // the router panel and the wireless page.
    for (const auto& [mainWindowLabel, label] : shared) {
        table.Caption(std::string(MainWindowCaptionKey(mainWindowLabel)), label);
    }
    // The texts are applied only here; until then the widgets keep the English defaults set in the
    // constructor.
    LoadWindowTexts(*this, table);

    // Only GBConfigInfo has a key of its own, so the "not found" group copies its translated title
    // after loading.
    GBConfigFileUnavailable->setTitle(GBConfigInfo->title());
    // This fitting runs after the texts are loaded, because caption widths depend on the
    // translated captions.
    FitDescriptionColumns({{LblDevMode, LblDeviceModeValue},
                           {LblConnectionType, LblConnectionTypeValue},
                           {LblWanIP, LblWanIPValue},
                           {LblWanNetmask, LblWanNetmaskValue},
                           {LblWanGateway, LblWanGatewayValue},
                           {LblWanDNS, LblWanDNSValue},
                           {LblWanMAC, LblWanMACValue},
                           {LblSSID, LblSSIDValue},
                           {LblChannel, LblChannelValue},
                           {LblNetworkMode, LblNetworkModeValue},
                           {LblWirelessSecurity, LblWEPValue}});
}

void TConfigHistoryFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show requested by the program rereads the list. A spontaneous show, such as one sent
    // by the window system when it maps the window, keeps the list as it stands.
    if (!event->spontaneous()) {
        CentreOnDesktop(*this);
        FormShow();
    }
}

void TConfigHistoryFrm::FormShow() {
    // The epoch at show time is what BtnCFGLoadClick compares against before sending.
    shownEpoch_ = services_.ModelEpoch();
    for (QLabel* value :
         {LblDeviceModeValue, LblConnectionTypeValue, LblWanIPValue, LblWanNetmaskValue, LblWanGatewayValue,
          LblWanDNSValue, LblWanMACValue, LblSSIDValue, LblChannelValue, LblNetworkModeValue, LblWEPValue})
        value->clear();
    // A previous "not found" state is undone, so Load is enabled again.
    ShowFileAvailable(true);
    // The list is about to be reread from disk, so earlier deletions no longer need writing back.
    rowDeleted_ = false;
    // With no row selected, nothing is described while the rows change.
    rows_->Reset({});
    // The file name has no directory, so it is taken from the working directory.
    ConfigHistoryList history = ReadConfigHistory(std::filesystem::path(ConfigHistoryFileName));
    if (history.status == ConfigHistoryList::Status::Unreadable) {
        // Listed as empty, it could not be told from a history lost; it stays as it is on disk.
        SayProfileFileFailure(services_, services_.Texts().ErrConfigLoadFail);
        return;
    }
    // A missing file also lands here, since Missing comes with no paths, as does a file holding
    // only empty lines.
    if (history.paths.empty()) {
        services_.UserDialogs().MessageBox(noHistory_, services_.Texts().Warning, mb::Ok);
        return;
    }
    // The selection is cleared after filling, so no row is described until the user picks one.
    rows_->Reset(std::move(history.paths));
    rulelist::ClearSelection(LVConfigHistory);
}

void TConfigHistoryFrm::ShowFileAvailable(bool available) {
    GBConfigInfo->setVisible(available);
    GBConfigFileUnavailable->setVisible(!available);
    // Only Load depends on the file; Delete stays enabled, so a row whose profile is gone can
    // still be removed from the list.
    BtnCFGLoad->setEnabled(available);
}

std::string TConfigHistoryFrm::SelectedPath() const {
    // A negative row means that no row is selected.
    const int row = rulelist::SelectedRow(LVConfigHistory);
    return row < 0 ? std::string() : rows_->Paths()[static_cast<std::size_t>(row)];
}

void TConfigHistoryFrm::LVConfigHistoryClick() {
    // Clearing the selection also fires selectionChanged; with no row selected, this returns and
    // the description is left as it is.
    if (rulelist::SelectedRow(LVConfigHistory) < 0)
        return;
    // A profile is described only when the whole file parses: one that would not load shows as
    // not found, with Load disabled.
    const auto profile = ReadProfileFile(std::filesystem::path(SelectedPath()));
    ShowFileAvailable(profile.has_value());
    if (!profile)
        return;
    const MessageCatalogue& texts = services_.Texts();
    const QString& notActive = texts.NotActive;
    // Any mode other than GatewayMode reads as AP.
    LblDeviceModeValue->setText(profile->OperationMode == GatewayMode ? QStringLiteral("Gateway")
                                                                      : QStringLiteral("AP"));
    // Any connection type other than DHCP or static IP reads as PPPoE.
    LblConnectionTypeValue->setText(profile->ConnectionType == ConnectionDHCP ? QStringLiteral("DHCP")
                                    : profile->ConnectionType == ConnectionStaticIP
                                        ? texts.StaticIP
                                        : QStringLiteral("PPPoE"));
    LblWanIPValue->setText(AddressOrNotActive(profile->WanIP, notActive));
    LblWanNetmaskValue->setText(AddressOrNotActive(profile->WanNetmask, notActive));
    LblWanGatewayValue->setText(AddressOrNotActive(profile->WanGateway, notActive));
    // Only the first DNS server is described.
    LblWanDNSValue->setText(AddressOrNotActive(profile->WanDNS1, notActive));
    LblWanMACValue->setText(TextOrNotActive(profile->WanMAC, notActive));
    LblSSIDValue->setText(TextOrNotActive(profile->SSID, notActive));
    LblChannelValue->setText(QString::fromLatin1(profile->ChannelNoText));
    // Any mode other than GOnly reads as mixed b and g.
    LblNetworkModeValue->setText(profile->d11g_mode == GOnly ? QStringLiteral("802.11g")
                                                             : QStringLiteral("802.11b & 802.11g"));
    // Any word but "Disabled", "Error" among them, reads as a security in use.
    LblWEPValue->setText(profile->WirelessSecurity == SecurityDisabled ? texts.MSGDisabled
                                                                       : texts.MSGEnabled);
}

void TConfigHistoryFrm::BtnCFGLoadClick() {
    const std::string path = SelectedPath();
    // The path is empty only when no row is selected, because SplitFileLines never lists an empty
    // line.
    if (path.empty()) {
        services_.UserDialogs().MessageBox(loadNotSpecified_, services_.Texts().Warning, mb::Ok);
        return;
    }
    // A router lost while the list was up ends it: the load would go to a router that is gone.
    if (services_.ModelEpoch() != shownEpoch_) {
        // reject is QDialog's own, so this ends the dialog without Close's write-back, and rows
        // deleted so far stay in the file.
        reject();
        return;
    }
    // The confirmation comes before the file is read again, so a refusal costs no file access.
    if (!ConfirmChange(services_, loadConfirm_))
        return;
    // The file is parsed again at Load rather than reused from the description, since it may have
    // changed on disk since it was selected.
    const auto profile = ReadProfileOrSay(services_, std::filesystem::path(path));
    if (!profile)
        return;
    // The cleared selection makes LVConfigHistoryClick return early. The dialog is hidden before
    // the send, so it is off screen while the profile goes out.
    rulelist::ClearSelection(LVConfigHistory);
    hide();
    SendProfile(services_, *profile);
    // Load ends the dialog as accepted, but without writing deleted rows back.
    done(QDialog::Accepted);
}

void TConfigHistoryFrm::BtnCFGDeleteClick() {
    const int row = rulelist::SelectedRow(LVConfigHistory);
    if (row < 0) {
        services_.UserDialogs().MessageBox(deleteNotSpecified_, services_.Texts().Warning, mb::Ok);
        return;
    }
    // Any answer other than OK leaves the row in place.
    if (services_.UserDialogs().MessageBox(deleteConfirm_, services_.Texts().Warning, mb::OkCancel) !=
        mb::IdOk)
        return;
    // Only the model row goes; the file changes at Close, through rowDeleted_.
    rows_->Remove(row);
    rowDeleted_ = true;
    // No row stays selected after a removal, so a further Load or Delete needs a fresh pick.
    rulelist::ClearSelection(LVConfigHistory);
}

void TConfigHistoryFrm::BtnCFGCancelClick() {
    // Only a deletion changes the list; the file is otherwise left exactly as it is.
    if (rowDeleted_) {
        // Read lines are never empty and never hold an LF, so the path checks pass and a false
        // result here means the write itself failed. The dialog closes after the failure is
        // reported either way.
        if (!WriteConfigHistory(std::filesystem::path(ConfigHistoryFileName), rows_->Paths()))
            SayProfileFileFailure(services_, services_.Texts().ErrConfigSaveFail);
    }
    // Close always ends as accepted, whether or not the write succeeded.
    done(QDialog::Accepted);
}
