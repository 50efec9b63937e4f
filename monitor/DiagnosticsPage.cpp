/*
 * Builds the Diagnostics page's widgets on a sheet and fills its host lists from the shared router
 * model. The constructor places the progress label, three hidden result labels and two hidden host
 * lists inside a group, then a cover frame and two buttons on the sheet. The cover starts shown,
 * so the whole group stays hidden until the cover is hidden. FillHostList writes one row per
 * present client of a medium, and MarkRowsOK later walks the same clients in the same order to set
 * the status column, so both must see the same client table for rows to line up.
 */
#include "monitor/DiagnosticsPage.h"

#include "link/SettingsModel.h"
#include "pages/DisplayText.h"
#include "pages/PageControls.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The progress label's starting width in 96 dpi pixels, the same 150 as
// CheckChain::ProgressStartWidth; it goes through scaled_ both when the label is built and when it
// is cleared.
constexpr int kProgressStartWidth = 150;
// Written into the status column by MarkRowsOK; the leading spaces are part of the text shown.
const QString kRowOK = QStringLiteral("        OK");
// Marks a list that no longer offers in-place editing.
const char* const kReadOnlyProperty = "readOnly";

// Recolours only the text through the WindowText palette role, and hides the label so that no
// result is visible before one is shown.
QLabel* ResultLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                    Qt::GlobalColor colour) {
    QLabel* label = page::Label(parent, name, text, place);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->hide();
    return label;
}

// The four columns are in the order of the Column enum that FillHostList and MarkRowsOK index by;
// the numbers are column widths in pixels.
QTreeWidget* HostList(QWidget* parent, const char* name, QRect place) {
    QTreeWidget* list = page::ReportList(parent, name, place,
                                         {{QStringLiteral("Host Name"), 65},
                                          {QStringLiteral("IP Address"), 90},
                                          {QStringLiteral("MAC Address"), 110},
                                          {QStringLiteral("Connection Status"), 100}});
    list->hide();
    return list;
}

// PanelCover: shown, it hides the results beneath it and leaves the empty page in their place
// (the page's own background, not a block of another colour). It paints nothing and lets the mouse
// through, so the help button beside it stays whole and reacts everywhere.
class ResultsCover final : public QFrame {
public:
    // The cover copies the results' geometry once, here, so it lies over them only while they keep
    // that place and size.
    ResultsCover(QWidget* sheet, QWidget* results) : QFrame(sheet), results_(results) {
        setObjectName(QStringLiteral("PanelCover"));
        setGeometry(results->geometry());
        setFrameShape(QFrame::NoFrame);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // show() and hide() both go through setVisible, so every change of the cover flips the results
    // the other way: the two are never visible together.
    void setVisible(bool visible) override {
        QFrame::setVisible(visible);
        results_->setVisible(!visible);
    }

private:
    QWidget* results_;
};

// A client counts only when its medium matches and its Present field holds the character '1'; any
// other character excludes it.
bool Present(const ClientRecord& client, int media) {
    return client.Media == media && client.Present == '1';
}

} // namespace

TDiagnosticsPage::TDiagnosticsPage(QWidget* sheet, const RouterModel& model, std::function<int(int)> scaled)
    : QObject(sheet), model_(model), scaled_(std::move(scaled)) {
    const QRect groupPlace(16, 16, 537, 249);
    GroupBoxConnectionCheck =
        page::Group(sheet, "GroupBoxConnectionCheck", QStringLiteral(" Current Status "), groupPlace);
    // The text ends in 120 dots, so growing the label's width uncovers more of them and the label
    // works as a progress bar.
    LblInternetConnectivity =
        page::Label(GroupBoxConnectionCheck, "LblInternetConnectivity",
                    QStringLiteral("Checking Network Connectivity") + QString(120, QLatin1Char('.')),
                    {8, 24, scaled_(kProgressStartWidth), 17});
    LblInternetConnectivity->hide();
    // The result labels sit where the progress label ends: 461 pixels for a pass, 311 otherwise.
    LblInternetConnectivityPass = ResultLabel(GroupBoxConnectionCheck, "LblInternetConnectivityPass",
                                              QStringLiteral("PASS!"), {469, 24, 60, 17}, Qt::darkGreen);
    LblInternetConnectivityInternetFail =
        ResultLabel(GroupBoxConnectionCheck, "LblInternetConnectivityInternetFail",
                    QStringLiteral("Not Connected To The Internet!"), {319, 24, 210, 17}, Qt::red);
    LblInternetConnectivityRouterFail =
        ResultLabel(GroupBoxConnectionCheck, "LblInternetConnectivityRouterFail",
                    QStringLiteral("Not Connected To Skylantern!"), {319, 24, 210, 17}, Qt::red);
    LblLANConnectivity = page::Label(GroupBoxConnectionCheck, "LblLANConnectivity",
                                     QStringLiteral("Connected Wired Hosts:"), {8, 52, 300, 17});
    LblLANConnectivity->hide();
    LVLANConnectivityResult = HostList(GroupBoxConnectionCheck, "LVLANConnectivityResult", {8, 70, 521, 76});
    LblWirelessConnectivity = page::Label(GroupBoxConnectionCheck, "LblWirelessConnectivity",
                                          QStringLiteral("Connected Wireless Hosts:"), {8, 150, 300, 17});
    LblWirelessConnectivity->hide();
    LVWirelessConnectivityResult =
        HostList(GroupBoxConnectionCheck, "LVWirelessConnectivityResult", {8, 168, 521, 74});

    // Shown at once, which through ResultsCover::setVisible also hides the results group.
    PanelCover = new ResultsCover(sheet, GroupBoxConnectionCheck);
    PanelCover->show(); // the results stay covered until a run the user starts

    BtnStartDiagnostics =
        page::Button(sheet, "BtnStartDiagnostics", QStringLiteral("Start Diagnostics."), {416, 280, 137, 25});
    // Has no text and stays hidden; its enabled state alone is read by CheckRunInProgress.
    BtnDiagnosticsClear = page::Button(sheet, "BtnDiagnosticsClear", QString(), {16, 280, 75, 25});
    BtnDiagnosticsClear->hide();

    connect(LVLANConnectivityResult, &QTreeWidget::itemClicked, this,
            &TDiagnosticsPage::LVLANConnectivityResultClick);
    connect(LVWirelessConnectivityResult, &QTreeWidget::itemClicked, this,
            &TDiagnosticsPage::LVWirelessConnectivityResultClick);
}

// Clears first, so a repeated fill does not double the rows. Only three columns are set; the
// status stays empty until MarkRowsOK. With clients [wired present, wireless present, wired
// absent], the wired list gets one row.
void TDiagnosticsPage::FillHostList(QTreeWidget* list, int media) {
    list->clear();
    for (const ClientRecord& client : model_.clients) {
        if (!Present(client, media)) {
            continue;
        }
        auto* row = new QTreeWidgetItem(list);
        row->setText(HostNameColumn, display::FromRouterText(client.HostName));
        row->setText(IPColumn, display::DottedAddress(client.IP));
        row->setText(MACColumn, display::FromRouterText(client.MAC));
    }
}

// Any list other than the wired one is treated as wireless. The row index counts matching clients
// only, so the k-th present client maps to row k. With clients [wired present, wired absent, wired
// present], rows 0 and 1 are marked. A row the list does not have gives a null item and is
// skipped.
void TDiagnosticsPage::MarkRowsOK(QTreeWidget* list) {
    const int media = list == LVLANConnectivityResult ? MediaWired : MediaWireless;
    int row = 0;
    for (const ClientRecord& client : model_.clients) {
        if (!Present(client, media)) {
            continue;
        }
        if (QTreeWidgetItem* item = list->topLevelItem(row)) {
            item->setText(StatusColumn, kRowOK);
        }
        ++row;
    }
}

// Shrinks the progress label back to its scaled start width, so the next run grows it from the
// start. The cover is left as it is.
void TDiagnosticsPage::BtnDiagnosticsClearClick() {
    page::SetVisible({LblInternetConnectivity, LblInternetConnectivityPass,
                      LblInternetConnectivityInternetFail, LblInternetConnectivityRouterFail,
                      LblLANConnectivity, LVLANConnectivityResult, LblWirelessConnectivity,
                      LVWirelessConnectivityResult},
                     false);
    LblInternetConnectivity->resize(scaled_(kProgressStartWidth), LblInternetConnectivity->height());
}

void TDiagnosticsPage::LVLANConnectivityResultClick() {
    ResultListClick(LVLANConnectivityResult);
}

void TDiagnosticsPage::LVWirelessConnectivityResultClick() {
    ResultListClick(LVWirelessConnectivityResult);
}

// Returns at once with no current item, an empty list, or a list already marked read-only, so the
// rest runs only on a list's first effective click.
void TDiagnosticsPage::ResultListClick(QTreeWidget* list) {
    QTreeWidgetItem* clicked = list->currentItem();
    if (clicked == nullptr || list->topLevelItemCount() == 0 || list->property(kReadOnlyProperty).toBool()) {
        return;
    }
    // Host names are the router's: never edited here.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setProperty(kReadOnlyProperty, true);
    clicked->setSelected(true);
}

// An enabled clear button means no run; a disabled one means a run is in progress.
bool TDiagnosticsPage::CheckRunInProgress() const {
    return !BtnDiagnosticsClear->isEnabled();
}

void TDiagnosticsPage::CoverResults() {
    PanelCover->show();
}
