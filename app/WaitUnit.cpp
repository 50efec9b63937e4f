/*
 * A modal wait dialog that only its own timer ends. A show from code centres it, sets the
 * session's ModalBusyFlag, stops the main window's firmware update check timer and starts
 * WaitTimer; the timeout clears the flag, switches to the later wait and ends the dialog as
 * Accepted. Esc and the window manager's close are refused through reject and closeEvent.
 */
#include "app/WaitUnit.h"

#include "app/MainUnit.h"
#include "ui/DesktopPlacement.h"
#include "ui/DialogTitleBar.h"
#include "ui/TextLoader.h"
#include "ui/WrappedLabel.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QTimer>

TWaitFrm::TWaitFrm(TMainFrm& mainFrm) : QDialog(&mainFrm, TitleOnlyDialog()), mainFrm_(mainFrm) {
    setObjectName(QStringLiteral("WaitFrm"));
    setWindowTitle(QStringLiteral("Processing.."));
    setModal(true);
    setFixedSize(TMainFrm::Scaled(562), TMainFrm::Scaled(115));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(12, 12, 537, 65);
    LblProcessing = new QLabel(Panel1);
    LblProcessing->setObjectName(QStringLiteral("LblProcessing"));
    LblProcessing->setTextFormat(Qt::PlainText);
    LblProcessing->setAlignment(Qt::AlignCenter);
    LblProcessing->setWordWrap(true);
    LblProcessing->setGeometry(4, 4, 529, 57);
    LblProcessing->setText(QStringLiteral(
        "Vorp Skylantern 4700 Meshwright is processing your requests and updating, please wait.."));

    WaitTimer = new QTimer(this);
    WaitTimer->setObjectName(QStringLiteral("WaitTimer"));
    WaitTimer->setInterval(kFirstWaitMs);
    connect(WaitTimer, &QTimer::timeout, this, &TWaitFrm::WaitTimerTimer);

    FormCreate();
}

void TWaitFrm::SetWaitIntervals(int firstMs, int laterMs) {
    laterWaitMs_ = laterMs;
    // waitedOnce_ picks the interval: SetWaitIntervals(100, 50) sets 100 before the first timeout
    // and 50 after it.
    WaitTimer->setInterval(waitedOnce_ ? laterMs : firstMs);
}

void TWaitFrm::FormCreate() {
    TextTable table;
    table.Caption("_WaitFrmCaption", this).Caption("_LblProcessingCaption", LblProcessing);
    LoadWindowTexts(*this, table);
    EvenLines(LblProcessing);
}

void TWaitFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show from the window system, such as restoring, neither centres the dialog nor restarts
    // the wait.
    if (!event->spontaneous()) {
        CentreOnDesktop(*this);
        FormShow();
    }
}

void TWaitFrm::FormShow() {
    mainFrm_.session.Flags().ModalBusyFlag = 1;
    mainFrm_.FirmwareUpdateCheckTimer->stop();
    WaitTimer->start();
}

void TWaitFrm::WaitTimerTimer() {
    mainFrm_.session.Flags().ModalBusyFlag = 0;
    WaitTimer->stop();
    // From here on each show waits laterWaitMs_.
    WaitTimer->setInterval(laterWaitMs_);
    waitedOnce_ = true;
    // True only for the duration of done(), the one time closeEvent lets a close through.
    closingByTimer_ = true;
    done(QDialog::Accepted);
    closingByTimer_ = false;
}

void TWaitFrm::closeEvent(QCloseEvent* event) {
    // Only the timer ends the wait; the window manager's close is ignored.
    if (!closingByTimer_) {
        event->ignore();
    }
}
