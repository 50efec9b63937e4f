#include "admin/AdvancedSettingsPage.h"

#include "link/SettingsModel.h"
#include "pages/PageControls.h"
#include "platform/ShellOpen.h"
#include "ui/PageServices.h"

#include <QLabel>
#include <QPushButton>

TAdvancedSettingsPage::TAdvancedSettingsPage(QWidget* sheet, PageServices& services) : services_(services) {
    LblLaunchWebUI = page::Label(
        sheet, "LblLaunchWebUI",
        QStringLiteral("To configure the advanced settings of the router, please login to the Web UI."),
        {32, 56, 521, 34});
    LblLaunchWebUI->setWordWrap(true);
    // The note's word on a line of its own: its translations differ too much in length to share one.
    LblNote = page::Label(sheet, "LblNote", QStringLiteral("Note:"), {32, 104, 521, 17});
    QFont noteFont = LblNote->font();
    noteFont.setBold(true);
    LblNote->setFont(noteFont);
    QPalette notePalette = LblNote->palette();
    notePalette.setColor(QPalette::WindowText, Qt::red);
    LblNote->setPalette(notePalette);
    LblNoteDetail =
        page::Label(sheet, "LblNoteDetail",
                    QStringLiteral("Most users do not need to adjust these settings."), {32, 124, 521, 17});
    BtnWebUI = page::Button(sheet, "BtnWebUI", QStringLiteral("Login"), {232, 160, 121, 25});
    connect(BtnWebUI, &QPushButton::clicked, this, [this] { BtnWebUIClick(); });
}

QString TAdvancedSettingsPage::WebUIAddress() const {
    const AddressOctets& lan = services_.Model().settings.LanIP;
    // Without the router's address, 0.0.0.0 would reach this computer's own web server.
    if (lan[0] == 0)
        return {};
    return QStringLiteral("http://%1/index.asp").arg(QString::fromStdString(DottedAddress(lan)));
}

void TAdvancedSettingsPage::BtnWebUIClick() {
    const QString address = WebUIAddress();
    if (address.isEmpty())
        return;
    ShellOpen(address); // a failure to open is not reported
    BtnWebUI->window()->showMinimized();
}
