#include "ui/PageControl.h"

#include "ui/PageTabRow.h"

#include <QEvent>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

#include <algorithm>

namespace {

// Captions until the text table names them.
constexpr std::array<const char*, kPageCount> kBuiltInCaptions = {
    "My Network Overview", "Wireless Settings", "Network Access Control", "Gaming", "Remote Access",
    "Administration",      "Diagnostics",       "Advanced Settings",      "About",
};

std::size_t Slot(PageIndex page) {
    return static_cast<std::size_t>(ToInt(page));
}

} // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), tabRow_(new PageTabRow(this)), stack_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("PageControl1"));
    tabRow_->setObjectName(QStringLiteral("PageControl1Tabs"));
    stack_->setFrameShape(QFrame::NoFrame); // this control draws the page's frame, joined to the tabs

    for (int i = 0; i < kPageCount; ++i) {
        auto* sheet = new QWidget(stack_);
        sheet->setObjectName(QString::fromLatin1(kTabSheetNames[static_cast<std::size_t>(i)].data()));
        sheet->setMouseTracking(true);
        stack_->addWidget(sheet);
        sheets_[static_cast<std::size_t>(i)] = sheet;
        switches_[static_cast<std::size_t>(i)] = {true, true};
        captions_[static_cast<std::size_t>(i)] =
            QString::fromLatin1(kBuiltInCaptions[static_cast<std::size_t>(i)]);
    }
    connect(tabRow_, &PageTabRow::TabClicked, this, [this](PageIndex page) {
        if (page != active_) {
            SetActivePage(page);
            emit Changed();
        }
    });
    RebuildTabs();
    ShowActive();
}

void PageControl::SetSwitches(PageIndex page, PageSwitches switches) {
    switches_[Slot(page)] = switches;
    if (page == active_ && !switches.pageShown) {
        // As a page control does when its active sheet leaves it: the first page still there.
        for (int i = 0; i < kPageCount; ++i) {
            if (switches_[static_cast<std::size_t>(i)].pageShown) {
                active_ = static_cast<PageIndex>(i);
                break;
            }
        }
    }
    RebuildTabs();
    ShowActive();
}

void PageControl::ApplyTabRow(const TabRow& row, bool gatewayMode) {
    for (int i = 0; i < kPageCount; ++i) {
        SetSwitches(static_cast<PageIndex>(i), SwitchesFor(row[static_cast<std::size_t>(i)], gatewayMode));
    }
}

void PageControl::HideWhatNeedsLogin() {
    for (int i = 0; i < kPageCount; ++i) {
        const auto page = static_cast<PageIndex>(i);
        SetSwitches(page, {false, !NeedsLogin(page) && PageShown(page)});
    }
}

void PageControl::SetActivePage(PageIndex page) {
    if (!PageShown(page)) {
        return;
    }
    active_ = page;
    RebuildTabs();
    ShowActive();
}

void PageControl::SetTabCaption(PageIndex page, const QString& caption) {
    captions_[Slot(page)] = caption;
    RebuildTabs();
}

std::vector<PageIndex> PageControl::TabsShown() const {
    std::vector<PageIndex> tabs;
    for (const PageTab* tab : tabRow_->Tabs()) {
        tabs.push_back(tab->Page());
    }
    return tabs;
}

void PageControl::RebuildTabs() {
    std::vector<PageTabRow::Tab> tabs;
    for (int i = 0; i < kPageCount; ++i) {
        const PageSwitches& page = switches_[static_cast<std::size_t>(i)];
        if (page.tabShown && page.pageShown) {
            tabs.push_back({static_cast<PageIndex>(i), captions_[static_cast<std::size_t>(i)]});
        }
    }
    tabRow_->SetTabs(tabs, active_);
    tabRow_->setVisible(!tabs.empty());
    LayOut();
}

int PageControl::FrameWidth() const {
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
}

QRect PageControl::PageFrame() const {
    const int rowsHeight = tabRow_->isVisibleTo(this) ? tabRow_->height() : 0;
    // The last row of tabs reaches down over the frame's edge, as a tab widget's tab bar does.
    const int top = rowsHeight > 0 ? rowsHeight - tabRow_->Overlap() : 0;
    return {0, top, width(), height() - top};
}

void PageControl::LayOut() {
    const bool tabsShown = tabRow_->isVisibleTo(this);
    const int rowsHeight = tabsShown ? tabRow_->HeightFor(width()) : 0;
    const int overlap = tabsShown ? tabRow_->Overlap() : 0;
    // The sheets start below the tabs that reach over the frame's edge.
    const int frame = FrameWidth();
    const int sheetTop = std::max(frame, overlap);
    // The pages are laid out for a fixed area: a second row of tabs makes the control taller
    // (downwards) rather than cutting the pages' bottom off.
    const int needed = rowsHeight - overlap + sheetTop + kPageAreaHeight + frame;
    if (height() < needed) {
        resize(width(), needed); // comes back here through resizeEvent
        return;
    }
    tabRow_->setGeometry(0, 0, width(), rowsHeight);
    tabRow_->raise(); // the selected tab covers the frame's edge
    const QRect pageFrame = PageFrame();
    stack_->setGeometry(pageFrame.adjusted(frame, sheetTop, -frame, -frame));
    update();
}

void PageControl::paintEvent(QPaintEvent*) {
    if (!stack_->isVisibleTo(this)) {
        return; // no page, no frame
    }
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.rect = PageFrame();
    option.shape = QTabBar::RoundedNorth;
    option.lineWidth = FrameWidth();
    option.tabBarSize = tabRow_->size();
    option.tabBarRect = tabRow_->geometry();
    option.selectedTabRect = tabRow_->SelectedTabRect().translated(tabRow_->pos());
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, option);
}

void PageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void PageControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        LayOut(); // captions took new widths
    }
}

void PageControl::ShowActive() {
    if (PageShown(active_)) {
        stack_->setCurrentWidget(Sheet(active_));
        stack_->show();
    } else {
        stack_->hide(); // no page left to show
    }
    update();
}
