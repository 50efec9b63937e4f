#include "app/PageTabRow.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyleOptionTab>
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
    option.text = text();
    option.position = QStyleOptionTab::Middle;
    if (isChecked()) {
        option.state |= QStyle::State_Selected;
    }
    option.rect = rect();
    painter.drawControl(QStyle::CE_TabBarTabShape, option);
    // The caption is elided only when a tab is wider than the whole row.
    const QString caption = fontMetrics().elidedText(text(), Qt::ElideRight, width() - kCaptionPadding);
    const bool hot = option.state.testFlag(QStyle::State_MouseOver) && !isChecked();
    painter.drawItemText(rect(), Qt::AlignCenter, palette(), isEnabled(), caption,
                         hot ? QPalette::Highlight : QPalette::WindowText);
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
    PlaceTabs();
    Select(selected);
}

void PageTabRow::Select(PageIndex page) {
    for (PageTab* tab : tabs_) {
        tab->setChecked(tab->Page() == page);
        if (tab->isChecked()) {
            tab->raise();
        }
    }
}

std::vector<QRect> PageTabRow::Places(int width) const {
    std::vector<QRect> places;
    int x = 0;
    int row = 0;
    for (const PageTab* tab : tabs_) {
        const int tabWidth = std::min(tab->sizeHint().width(), std::max(width, 1));
        if (x > 0 && x + tabWidth > width) {
            x = 0;
            ++row;
        }
        places.emplace_back(x, row * kTabHeight, tabWidth, kTabHeight);
        x += tabWidth;
    }
    return places;
}

int PageTabRow::HeightFor(int width) const {
    const std::vector<QRect> places = Places(width);
    return places.empty() ? 0 : places.back().bottom() + 1;
}

void PageTabRow::PlaceTabs() {
    const std::vector<QRect> places = Places(width());
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setGeometry(places[i]);
    }
}

void PageTabRow::resizeEvent(QResizeEvent*) {
    PlaceTabs();
}

void PageTabRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        PlaceTabs(); // captions took new widths
    }
}
