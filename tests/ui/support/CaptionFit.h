#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The last line of text wrapped at width when it is less than a fifth as long as the longest: a
// word or two left alone.
inline std::optional<std::string> LastLineAlone(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal longest = 0;
    QString last;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        longest = std::max(longest, line.naturalTextWidth());
        last = text.mid(line.textStart(), line.textLength()).trimmed();
        ++lines;
    }
    layout.endLayout();
    if (lines > 1 && QFontMetricsF(font).horizontalAdvance(last) * 5 < longest) {
        return last.toStdString();
    }
    return std::nullopt;
}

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
            // A ragged right edge is usual; a centred note reads badly with a word alone below it.
            const auto alone = label->alignment() & Qt::AlignHCenter
                                   ? LastLineAlone(label->text(), label->font(), box.width())
                                   : std::nullopt;
            if (alone) {
                return "its last line holds only \"" + *alone + "\"";
            }
            needed = used.width();
        } else {
            needed = metrics.horizontalAdvance(label->text());
        }
    } else if (const auto* check = qobject_cast<const QCheckBox*>(&control)) {
        needed = style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                 style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check) +
                 metrics.horizontalAdvance(check->text());
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
        needed = style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
                 style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio) +
                 metrics.horizontalAdvance(radio->text());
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

// Why a value does not show whole in its box: an edit's text, or any item of a drop-down list
// (each shows in the box once chosen).
inline std::optional<std::string> ValueCutOff(const QWidget& control) {
    const QFontMetrics metrics(control.font());
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        // The edit's frame and the margin it keeps on either side of its text.
        const int frame =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins margins = edit->textMargins();
        const int available = edit->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
        const int needed = metrics.horizontalAdvance(edit->displayText());
        if (needed > available) {
            return "\"" + edit->displayText().toStdString() + "\" needs " + std::to_string(needed) +
                   " px, has " + std::to_string(available);
        }
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const int available =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .width();
        for (int i = 0; i < combo->count(); ++i) {
            const int needed = metrics.horizontalAdvance(combo->itemText(i));
            if (needed > available) {
                return "item \"" + combo->itemText(i).toStdString() + "\" needs " + std::to_string(needed) +
                       " px, has " + std::to_string(available);
            }
        }
    }
    return std::nullopt;
}

// Column titles and cells of a list that do not show whole in their columns. A list may scroll
// sideways to a column; what a column shows must be whole.
inline std::vector<std::string> ListCutOffs(const QTreeView& list) {
    std::vector<std::string> faults;
    const QAbstractItemModel& model = *list.model();
    const QHeaderView* header = list.header();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < model.columnCount() && !header->isHidden(); ++column) {
        const QString title = model.headerData(column, Qt::Horizontal).toString();
        const int needed = header->fontMetrics().horizontalAdvance(title) + margins;
        if (needed > header->sectionSize(column)) {
            faults.push_back("column title \"" + title.toStdString() + "\" needs " + std::to_string(needed) +
                             " px, has " + std::to_string(header->sectionSize(column)));
        }
    }
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    std::vector<QModelIndex> rows; // the first cell of every row, with the rows under each row
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.push_back(model.index(row, 0));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int child = 0; child < model.rowCount(rows[i]); ++child) {
            rows.push_back(model.index(child, 0, rows[i]));
        }
    }
    for (const QModelIndex& row : rows) {
        for (int column = 0; column < model.columnCount(row.parent()); ++column) {
            const QModelIndex index = row.siblingAtColumn(column);
            const QString text = index.data().toString();
            const int needed = list.itemDelegateForIndex(index)->sizeHint(option, index).width();
            const int available = list.visualRect(index).width();
            if (!text.isEmpty() && needed > available) {
                faults.push_back("cell \"" + text.toStdString() + "\" needs " + std::to_string(needed) +
                                 " px, has " + std::to_string(available));
            }
        }
    }
    return faults;
}

// Where a label's text is drawn, in its parent's coordinates.
inline QRect TextPlace(const QLabel& label) {
    const QRect box = label.contentsRect();
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return QFontMetrics(label.font())
        .boundingRect(box, flags, label.text())
        .intersected(box)
        .translated(label.pos());
}

// The controls beside label that its text runs under or touches.
inline std::vector<std::string> TextUnderControls(const QLabel& label, const QWidget& root) {
    std::vector<std::string> faults;
    if (label.text().isEmpty() || label.parentWidget() == nullptr) {
        return faults;
    }
    const QRect text = TextPlace(label).adjusted(-1, 0, 1, 0);
    for (const QWidget* other : label.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool control = qobject_cast<const QLineEdit*>(other) || qobject_cast<const QComboBox*>(other) ||
                             qobject_cast<const QAbstractButton*>(other) ||
                             qobject_cast<const QAbstractItemView*>(other);
        if (control && other->isVisibleTo(&root) && text.intersects(other->geometry())) {
            faults.push_back("its text runs under " + other->objectName().toStdString());
        }
    }
    return faults;
}

// Every text that a window shows and does not show whole: captions, values, list column titles
// and cells of the controls shown in root (the inner parts of composite controls aside), each
// named "<control>: <why>". exempt names controls meant to show only in part.
inline std::vector<std::string> FitFaults(const QWidget& root, const std::set<QString>& exempt = {}) {
    std::vector<std::string> faults;
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&root) || control->objectName().isEmpty() ||
            control->objectName().startsWith(QLatin1String("qt_")) ||
            exempt.count(control->objectName()) > 0) {
            continue;
        }
        bool inner = false;
        for (const QWidget* up = control->parentWidget(); up != nullptr && up != &root;
             up = up->parentWidget()) {
            inner = inner || qobject_cast<const QComboBox*>(up) ||
                    qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QAbstractItemView*>(up);
        }
        if (inner) {
            continue;
        }
        const std::string name = control->objectName().toStdString();
        if (const auto* list = qobject_cast<const QTreeView*>(control)) {
            for (const std::string& fault : ListCutOffs(*list)) {
                faults.push_back(name + ": " + fault);
            }
        } else if (const auto why = ValueCutOff(*control)) {
            faults.push_back(name + ": " + *why);
        } else if (const auto cut = CaptionCutOff(*control)) {
            const auto* label = qobject_cast<const QLabel*>(control);
            const QString text = label ? label->text() : QString();
            faults.push_back(name + (text.isEmpty() ? "" : " \"" + text.toStdString() + "\"") + ": " + *cut);
        }
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            for (const std::string& fault : TextUnderControls(*label, root)) {
                faults.push_back(name + ": " + fault);
            }
        }
    }
    return faults;
}
