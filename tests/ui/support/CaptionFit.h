#pragma once

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <optional>
#include <string>

// Why a control's text does not show whole, or nothing when it does.
inline std::optional<std::string> CaptionCutOff(const QWidget& control) {
    const QFontMetrics metrics(control.font());
    const QStyle& style = *control.style();
    int needed = 0;
    int available = control.width();
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        const QRect box = label->contentsRect();
        available = box.width();
        if (label->wordWrap()) {
            const QRect used =
                metrics.boundingRect(box, int(label->alignment()) | Qt::TextWordWrap, label->text());
            if (used.height() > box.height()) {
                return "wraps to " + std::to_string(used.height()) + " px in " + std::to_string(box.height());
            }
            needed = used.width();
        } else {
            needed = metrics.horizontalAdvance(label->text());
        }
    } else if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        needed = style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                 style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check) +
                 metrics.horizontalAdvance(check->text());
    } else if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        needed = metrics.horizontalAdvance(button->text()) +
                 style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                 2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        needed = metrics.horizontalAdvance(group->title()) + 16; // the title's inset and gaps
    }
    // Whatever lies outside the parent is cut off too.
    if (const QWidget* parent = control.parentWidget()) {
        available = std::min(available, parent->width() - control.x());
    }
    if (needed > available) {
        return "needs " + std::to_string(needed) + " px, has " + std::to_string(available);
    }
    return std::nullopt;
}
