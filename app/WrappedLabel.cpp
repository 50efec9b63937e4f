/*
 * Binary-searches for the narrowest width at which the label's text wraps to no more lines than at
 * full width, then centres that width with side margins.
 */
#include "app/WrappedLabel.h"

#include <QFontMetrics>
#include <QLabel>

void EvenLines(QLabel* label) {
    label->setContentsMargins(0, 0, 0, 0);
    const QFontMetrics metrics(label->font());
    const int flags = static_cast<int>(label->alignment()) | Qt::TextWordWrap;
    const auto height = [&](int width) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 16), flags, label->text()).height();
    };
    const int full = label->contentsRect().width();
    const int lines = height(full);
    int narrowest = 1;
    int widest = full;
    while (narrowest < widest) {
        const int width = (narrowest + widest) / 2;
        if (height(width) <= lines) {
            widest = width;
        } else {
            narrowest = width + 1;
        }
    }
    // E.g. full 529 and widest 400 leave 129: 64 on the left, 65 on the right.
    const int side = (full - widest) / 2;
    label->setContentsMargins(side, 0, full - widest - side, 0);
}
