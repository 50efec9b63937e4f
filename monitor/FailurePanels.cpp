/*
 * Fills three existing frames with word-wrapped labels and one centred OK button each. The object
 * takes the Internet-failure frame as its Qt parent, so it is deleted with that frame. Every label
 * has a fixed place; two-line texts get a height of 34, one-line texts 17. The admin address label
 * starts empty and is the only bold line.
 */
#include "monitor/FailurePanels.h"

#include "pages/PageControls.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Top-left alignment with word wrap lets a long text break onto a second line inside the label's
// height.
QLabel* Line(QFrame* panel, const char* name, const QString& text, QRect place) {
    QLabel* label = page::Label(panel, name, text, place, Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// Centres a 75 by 25 button horizontally and puts its bottom edge 10 pixels above the frame's
// bottom. It reads the frame's current size, so the frame must be sized before this runs. For a
// 417 by 172 frame the button lands at (171, 137).
QPushButton* OK(QFrame* panel, const char* name) {
    constexpr QSize kButton(75, 25);
    return page::Button(panel, name, QStringLiteral("OK"),
                        {(panel->width() - kButton.width()) / 2, panel->height() - kButton.height() - 10,
                         kButton.width(), kButton.height()});
}

} // namespace

// Parented to the first frame only; the labels and buttons belong to their own frames.
FailurePanels::FailurePanels(QFrame* panelInternetFail, QFrame* panelRouterFail, QFrame* panelNotAdmin)
    : QObject(panelInternetFail) {
    LblInternetFail0 =
        Line(panelInternetFail, "LblInternetFail0",
             QStringLiteral("Vorp Skylantern 802.11g router was unable to detect the Internet connection."),
             {16, 12, 361, 34});
    LblInternetFail1 =
        Line(panelInternetFail, "LblInternetFail1",
             QStringLiteral("Please verify your cable modem/DSL connection(s)."), {16, 52, 361, 34});
    BtnInternetFailOK = OK(panelInternetFail, "BtnInternetFailOK");

    LblRouterFail0 = Line(panelRouterFail, "LblRouterFail0",
                          QStringLiteral("Meshwright was unable to detect Vorp Skylantern 802.11b/g router."),
                          {16, 12, 321, 34});
    LblRouterFail1 = Line(panelRouterFail, "LblRouterFail1",
                          QStringLiteral("Please verify your connection(s)."), {16, 52, 321, 17});
    BtnRouterFailOK = OK(panelRouterFail, "BtnRouterFailOK");

    LblNotAdmin0 =
        Line(panelNotAdmin, "LblNotAdmin0",
             QStringLiteral("The following host is already running Meshwright:"), {16, 12, 393, 17});
    // Created empty with no text of its own; the next lines make only this label bold.
    LblAdminIP = Line(panelNotAdmin, "LblAdminIP", QString(), {40, 32, 369, 17});
    QFont bold = LblAdminIP->font();
    bold.setBold(true);
    LblAdminIP->setFont(bold);
    LblNotAdmin1 = Line(
        panelNotAdmin, "LblNotAdmin1",
        QStringLiteral("For security's concern, you are allowed to view the configuration settings only."),
        {16, 56, 393, 34});
    LblNotAdmin2 =
        Line(panelNotAdmin, "LblNotAdmin2",
             QStringLiteral("If the other copy of Meshwright ended abnormally, please"), {16, 98, 393, 17});
    LblNotAdmin3 = Line(panelNotAdmin, "LblNotAdmin3",
                        QStringLiteral("restart the router, close this program"), {16, 116, 393, 17});
    LblNotAdmin4 =
        Line(panelNotAdmin, "LblNotAdmin4", QStringLiteral("and run it again."), {16, 134, 393, 17});
    BtnNotAdminOK = OK(panelNotAdmin, "BtnNotAdminOK");
}
