#include "app/AboutPage.h"

#include "platform/ShellOpen.h"
#include "platform/SupportRegistry.h"
#include "resources/Artwork.h"
#include "ui/ClickableLabel.h"

#include <QFrame>
#include <QLabel>

namespace {

// Plain text format keeps the label from reading its text as rich text.
QLabel* PlainLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(place);
    return label;
}

// Blue text and a bold font mark the label as a link. The pointing hand cursor shows over it.
ClickableLabel* Link(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* link = new ClickableLabel(parent);
    link->setObjectName(QString::fromLatin1(name));
    link->setText(text);
    link->setGeometry(place);
    link->setCursor(Qt::PointingHandCursor);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(palette);
    QFont font = link->font();
    font.setBold(true);
    link->setFont(font);
    return link;
}

// The font is bold again here so that toggling the underline keeps the look Link gave it.
void SetUnderlined(QLabel& link, bool underlined) {
    QFont font = link.font();
    font.setBold(true);
    font.setUnderline(underlined);
    link.setFont(font);
}

} // namespace

// Parenting to the sheet ties the page object's lifetime to the sheet. The window and the registry
// are held by reference and must outlive the page.
AboutPage::AboutPage(QWidget& sheet, QWidget& minimizeTarget, const SupportRegistry& registry,
                     const char& supportKeyPresent)
    : QObject(&sheet), minimizeTarget_(minimizeTarget), registry_(registry),
      supportKeyPresent_(supportKeyPresent) {
    Panel7 = new QFrame(&sheet);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setGeometry(8, 8, 569, 330);
    Panel7->setFrameShape(QFrame::StyledPanel);

    Image3 = new QLabel(Panel7);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(24, 16, 128, 128);
    Image3->setPixmap(ProductPicture(Image3->size()));

    LblMWName = PlainLabel(Panel7, "LblMWName", QStringLiteral("Vorp Skylantern 4700 Meshwright"),
                           QRect(176, 40, 370, 24));
    QFont nameFont = LblMWName->font();
    nameFont.setBold(true);
    nameFont.setPointSize(nameFont.pointSize() + 4);
    LblMWName->setFont(nameFont);
    LblMWVersion = PlainLabel(Panel7, "LblMWVersion", QStringLiteral("Version ") + kProgramVersion,
                              QRect(176, 72, 370, 20));
    LblCopyright =
        PlainLabel(Panel7, "LblCopyright", QStringLiteral("Copyright © 2003 Vorp. All rights reserved."),
                   QRect(176, 100, 370, 20));

    Panel8 = new QFrame(Panel7);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setGeometry(16, 168, 537, 140);
    Panel8->setFrameShape(QFrame::StyledPanel);
    // Behind the links: the mouse reaching it has left them.
    Image9 = new ClickableLabel(Panel8);
    Image9->setObjectName(QStringLiteral("Image9"));
    Image9->setGeometry(0, 0, Panel8->width(), Panel8->height());
    connect(Image9, &ClickableLabel::MouseMoved, this, &AboutPage::Image9MouseMove);

    LblVisitSLSite = PlainLabel(Panel8, "LblVisitSLSite",
                                QStringLiteral("For more information on this product, please visit"),
                                QRect(16, 14, 500, 20));
    LblVorpSupportURL =
        Link(Panel8, "LblVorpSupportURL", QString::fromLatin1(kSupportPageAddress), QRect(16, 36, 500, 20));
    LblNUGExplain = PlainLabel(Panel8, "LblNUGExplain",
                               QStringLiteral("For additional information on networking, please visit "),
                               QRect(16, 76, 500, 20));
    LblVorpNetworkUserGuide = Link(Panel8, "LblVorpNetworkUserGuide",
                                   QStringLiteral("Vorp | support networking page"), QRect(16, 98, 500, 20));
    // Shrinking each link to its text lets the mouse just beside the text reach Image9 instead of
    // keeping the underline.
    LblVorpSupportURL->adjustSize();
    LblVorpNetworkUserGuide->adjustSize();

    connect(LblVorpSupportURL, &ClickableLabel::Clicked, this, &AboutPage::LblVorpSupportURLClick);
    connect(LblVorpSupportURL, &ClickableLabel::MouseMoved, this, &AboutPage::LblVorpSupportURLMouseMove);
    connect(LblVorpNetworkUserGuide, &ClickableLabel::Clicked, this,
            &AboutPage::LblVorpNetworkUserGuideClick);
    connect(LblVorpNetworkUserGuide, &ClickableLabel::MouseMoved, this,
            &AboutPage::LblVorpNetworkUserGuideMouseMove);
}

void AboutPage::ApplySupportKey() {
    // Only the value 1 counts as present. Any other value hides and disables both controls.
    const bool present = supportKeyPresent_ == 1;
    for (QWidget* control :
         {static_cast<QWidget*>(LblNUGExplain), static_cast<QWidget*>(LblVorpNetworkUserGuide)}) {
        control->setVisible(present);
        control->setEnabled(present);
    }
}

void AboutPage::LblVorpSupportURLClick() {
    ShellOpen(QString::fromLatin1(kSupportPageAddress));
    minimizeTarget_.showMinimized();
}

void AboutPage::LblVorpNetworkUserGuideClick() {
    // The flag is read again on each click, so the link does nothing while the flag is not 1, even
    // if ApplySupportKey has not run since the flag changed.
    if (supportKeyPresent_ != 1) {
        return;
    }
    // The link opens the text the registry returns from BrowserApp, not the address used by the
    // other link.
    ShellOpen(QString::fromStdString(registry_.BrowserApp()));
    minimizeTarget_.showMinimized();
}

void AboutPage::LblVorpSupportURLMouseMove() {
    SetUnderlined(*LblVorpSupportURL, true);
}

void AboutPage::LblVorpNetworkUserGuideMouseMove() {
    // While the flag is not 1 the second link is never underlined.
    if (supportKeyPresent_ == 1) {
        SetUnderlined(*LblVorpNetworkUserGuide, true);
    }
}

// Both links lose their underline, since the mouse over Image9 is over neither of them.
void AboutPage::Image9MouseMove() {
    SetUnderlined(*LblVorpSupportURL, false);
    SetUnderlined(*LblVorpNetworkUserGuide, false);
}
