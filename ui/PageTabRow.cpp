#include "ui/PageTabRow.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStylePainter>
#include <QtMath>

#include <algorithm>

namespace {

// Room on each side of a caption inside its tab.
constexpr int kCaptionPadding = 8;

} // namespace

PageTab::PageTab(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setAutoExclusive(false);    // the row decides which tab is selected
    setAttribute(Qt::WA_Hover); // hot tracking: repaint on enter and leave
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void PageTab::Set(PageIndex page, const QString& caption) {
    page_ = page;
    setText(caption);
    updateGeometry();
    update();
}

void PageTab::SetPositionInRow(QStyleOptionTab::TabPosition position,
                               QStyleOptionTab::SelectedPosition selected) {
    position_ = position;
    selectedPosition_ = selected;
    update();
}

QSize PageTab::sizeHint() const {
    // Rounded up: a caption cut to whole pixels would be elided when drawn.
    const int captionWidth = qCeil(QFontMetricsF(font()).horizontalAdvance(text()));
    return {captionWidth + 2 * kCaptionPadding, PageTabRow::kTabHeight};
}

void PageTab::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionTab option;
    option.initFrom(this); // takes State_MouseOver from the hover attribute
    option.shape = QTabBar::RoundedNorth;
    option.position = position_;
    option.selectedPosition = selectedPosition_;
    option.features = QStyleOptionTab::HasFrame; // drawn on the page's frame, as a tab widget's tabs
    if (isChecked()) {
        option.state |= QStyle::State_Selected;
    }
    option.rect = rect();
    painter.drawControl(QStyle::CE_TabBarTabShape, option);
    // The caption is elided only when a tab is wider than the whole row. The tabs not selected are
    // lower, and so are their captions.
    const QString caption = fontMetrics().elidedText(text(), Qt::ElideRight, width() - kCaptionPadding);
    const int shift =
        isChecked() ? 0 : style()->pixelMetric(QStyle::PM_TabBarTabShiftVertical, &option, this);
    const bool hot = option.state.testFlag(QStyle::State_MouseOver) && !isChecked();
    painter.drawItemText(rect().adjusted(0, shift, 0, shift), Qt::AlignCenter, palette(), isEnabled(),
                         caption, hot ? QPalette::Highlight : QPalette::WindowText);
}

PageTabRow::PageTabRow(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void PageTabRow::SetTabs(const std::vector<Tab>& tabs, PageIndex selected) {
    // Tabs are reused rather than made anew: the one clicked may be what led here.
    while (tabs_.size() > tabs.size()) {
        PageTab* spare = tabs_.back();
        tabs_.pop_back();
        spare->hide();
        spare->setParent(nullptr);
        spare->deleteLater();
    }
    while (tabs_.size() < tabs.size()) {
        auto* tab = new PageTab(this);
        connect(tab, &QAbstractButton::clicked, this, [this, tab] {
            const PageIndex page = tab->Page();
            Select(page); // a click on the selected tab leaves it selected
            emit TabClicked(page);
        });
        tabs_.push_back(tab);
    }
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs_[i]->Set(tabs[i].page, tabs[i].caption);
        tabs_[i]->show();
    }
    Select(selected);
}

void PageTabRow::Select(PageIndex page) {
    selected_ = page;
    for (PageTab* tab : tabs_) {
        tab->setChecked(tab->Page() == page);
    }
    PlaceTabs();
}

int PageTabRow::Overlap() const {
    return std::clamp(style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this), 0, kTabHeight / 2);
}

std::vector<std::vector<std::size_t>> PageTabRow::Rows(int width) const {
    std::vector<std::vector<std::size_t>> rows;
    int x = 0;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const int tabWidth = std::min(tabs_[i]->sizeHint().width(), std::max(width, 1));
        if (rows.empty() || (x > 0 && x + tabWidth > width)) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(i);
        x += tabWidth;
    }
    // The selected tab's row goes next to the page; the rows below it move to the top, in order.
    const auto selectedRow = std::ranges::find_if(rows, [this](const std::vector<std::size_t>& row) {
        return std::ranges::any_of(row, [this](std::size_t i) { return tabs_[i]->Page() == selected_; });
    });
    if (selectedRow != rows.end()) {
        std::rotate(rows.begin(), selectedRow + 1, rows.end());
    }
    return rows;
}

int PageTabRow::HeightFor(int width) const {
    const std::size_t rows = Rows(width).size();
    return rows == 0 ? 0 : static_cast<int>(rows - 1) * (kTabHeight - Overlap()) + kTabHeight;
}

QRect PageTabRow::SelectedTabRect() const {
    for (const PageTab* tab : tabs_) {
        if (tab->isChecked()) {
            return tab->geometry();
        }
    }
    return {};
}

void PageTabRow::PlaceTabs() {
    const int rowWidth = width();
    const std::vector<std::vector<std::size_t>> rows = Rows(rowWidth);
    // Each row rests on the next as the last rests on the page: over it by the style's overlap.
    const int step = kTabHeight - Overlap();
    PageTab* selected = nullptr;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::size_t>& row = rows[r];
        std::vector<int> widths;
        for (const std::size_t i : row) {
            widths.push_back(std::min(tabs_[i]->sizeHint().width(), std::max(rowWidth, 1)));
        }
        // Stacked rows span the whole width, so that none overhangs the row it rests on.
        const int n = static_cast<int>(row.size());
        int spare = rows.size() > 1 ? rowWidth : 0;
        for (const int w : widths) {
            spare -= w;
        }
        spare = std::max(spare, 0);
        int x = 0;
        for (int k = 0; k < n; ++k) {
            PageTab* tab = tabs_[row[static_cast<std::size_t>(k)]];
            const int w = widths[static_cast<std::size_t>(k)] + spare / n + (k < spare % n ? 1 : 0);
            tab->setGeometry(x, static_cast<int>(r) * step, w, kTabHeight);
            x += w;
            const auto position = n == 1       ? QStyleOptionTab::OnlyOneTab
                                  : k == 0     ? QStyleOptionTab::Beginning
                                  : k == n - 1 ? QStyleOptionTab::End
                                               : QStyleOptionTab::Middle;
            const auto isSelected = [&](int j) {
                return j >= 0 && j < n && tabs_[row[static_cast<std::size_t>(j)]]->isChecked();
            };
            const auto neighbour = isSelected(k + 1)   ? QStyleOptionTab::NextIsSelected
                                   : isSelected(k - 1) ? QStyleOptionTab::PreviousIsSelected
                                                       : QStyleOptionTab::NotAdjacent;
            tab->SetPositionInRow(position, neighbour);
            tab->raise(); // a lower row lies over the one above it
            if (tab->isChecked()) {
                selected = tab;
            }
        }
    }
    if (selected != nullptr) {
        selected->raise();
    }
}

void PageTabRow::resizeEvent(QResizeEvent*) {
    PlaceTabs();
}

void PageTabRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        PlaceTabs(); // captions took new widths
    }
}
