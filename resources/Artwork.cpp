/*
 * Paints the program's pictures at run time with QPainter: 32-pixel icons for network states and
 * image buttons, the window background, and a product picture of any size. Each function draws
 * into a fresh pixmap through a painter that lives until it returns, then returns the pixmap by
 * value. The router and computer shapes are shared helpers drawn in a 32 by 32 coordinate space.
 * ProductPicture scales that space to the size asked for.
 */
#include "resources/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Side of the icons; the helpers' coordinates assume this 32-pixel square.
constexpr int kIconSize = 32;
const QColor kBrandBlue(0x1f, 0x4e, 0x9c);

// A new QPixmap's contents are undefined, so it is filled transparent before anything is drawn on
// it.
QPixmap Blank(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    return picture;
}

// Draws a 26 by 10 body from y 16 to 26 with two antennas rising from it and a round lamp in its
// right part; only the lamp colour varies per caller.
void DrawRouter(QPainter& painter, QColor lamp) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0x5a, 0x5a, 0x66));
    painter.drawRoundedRect(QRectF(3, 16, 26, 10), 2, 2);
    painter.drawLine(QPointF(8, 16), QPointF(6, 5));
    painter.drawLine(QPointF(24, 16), QPointF(26, 5));
    painter.setBrush(lamp);
    painter.drawEllipse(QRectF(20, 18.5, 5, 5));
}

// Draws a monitor with its screen and stand; the wireless form adds an arc at the top right, and
// the wired form adds a cable from the stand to the bottom edge.
void DrawComputer(QPainter& painter, bool wireless) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(0xd8, 0xd8, 0xe0));
    painter.drawRect(QRectF(5, 5, 22, 15));
    painter.setBrush(QColor(0x6f, 0xa8, 0xdc));
    painter.drawRect(QRectF(7, 7, 18, 11));
    painter.setBrush(QColor(0xd8, 0xd8, 0xe0));
    painter.drawRect(QRectF(10, 22, 12, 4));
    if (wireless) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kBrandBlue, 2));
        // Angles are in sixteenths of a degree: start 0 and span 90*16 draw a quarter circle
        // counter-clockwise from three o'clock to twelve.
        painter.drawArc(QRectF(20, 0, 12, 12), 0, 90 * 16);
    } else {
        // Pen is still the black 1-pixel one set at the start, since only the wireless branch
        // changes it.
        painter.drawLine(QPointF(16, 26), QPointF(16, 31));
    }
}

} // namespace

QPixmap NetworkImage(int index) {
    QPixmap picture = Blank({kIconSize, kIconSize});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Indexes 0 to 4 each have a case; any other value, negative ones too, falls to the default.
    // Images 0, 3 and 4 differ only in lamp colour.
    switch (index) {
    case 0:
        DrawRouter(painter, QColor(0x4c, 0xaf, 0x50));
        break;
    case 1:
    case 2:
        DrawComputer(painter, index == 2);
        break;
    case 3:
        DrawRouter(painter, QColor(0x2e, 0xcc, 0x40));
        break;
    case 4:
        DrawRouter(painter, QColor(0xff, 0xc1, 0x07));
        break;
    default:
        DrawRouter(painter, QColor(0xe5, 0x39, 0x35));
        // The default adds a thick cross over the top-left 10 by 10 area, on top of the router.
        painter.setPen(QPen(QColor(0xe5, 0x39, 0x35), 3));
        painter.drawLine(QPointF(4, 4), QPointF(14, 14));
        painter.drawLine(QPointF(14, 4), QPointF(4, 14));
        break;
    }
    return picture;
}

QPixmap ImageButtonPicture(ImageButtonFace face, bool selected) {
    QPixmap picture = Blank({kIconSize, kIconSize});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The selected state changes both the outline and the fill of the round button.
    painter.setPen(QPen(selected ? QColor(0xff, 0x8f, 0x00) : kBrandBlue, 2));
    painter.setBrush(selected ? QColor(0xff, 0xe0, 0xb2) : QColor(0xe3, 0xec, 0xfa));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    if (face == ImageButtonFace::Help) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(20);
        painter.setFont(font);
        painter.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        painter.setBrush(Qt::NoBrush);
        // An arc starting at 60 degrees and spanning 280 leaves an 80-degree gap at the top right,
        // where the open path draws the arrowhead; the brush is cleared first so only lines are
        // drawn.
        painter.drawArc(QRectF(9, 9, 14, 14), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(20, 6);
        head.lineTo(25, 11);
        head.lineTo(19, 13);
        painter.drawPath(head);
    }
    return picture;
}

QPixmap MainBackground(QSize size) {
    // No transparent fill is needed here because the gradient covers the whole rectangle.
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0xdc, 0xe8, 0xf8));
    sky.setColorAt(1, Qt::white);
    painter.fillRect(picture.rect(), sky);
    // A 64-pixel band drawn after the gradient, so it hides the gradient's top part.
    painter.fillRect(QRect(0, 0, size.width(), 64), kBrandBlue);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(26);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The title box is inset 24 pixels on each side and spans the band's height, so the text is
    // centred vertically in the band.
    painter.drawText(QRect(24, 0, size.width() - 48, 64), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Skylantern 4700  Meshwright"));
    return picture;
}

QPixmap ProductPicture(QSize size) {
    QPixmap picture = Blank(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Example: a 64 by 64 size scales by 2 and the router fills it; 48 by 32 scales by 1.5 and 1,
    // stretching it sideways.
    painter.scale(size.width() / 32.0, size.height() / 32.0);
    DrawRouter(painter, QColor(0x2e, 0xcc, 0x40));
    return picture;
}
