/*
 * Shows the program's pages as a row of tabs above a stack with one sheet per page; each sheet is
 * named from kTabSheetNames. Each page has two switches, and its tab is listed only when both are
 * on. The active page decides which sheet the stack shows. Every change to the switches, the
 * captions or the active page rebuilds the tab row, which lays the control out again.
 */
#include "app/PageControl.h"

#include "app/PageTabRow.h"

#include <QEvent>
#include <QStackedWidget>

namespace {

// Captions until the text table names them.
constexpr std::array<const char*, kPageCount> kBuiltInCaptions = {
    "My Network Overview", "Wireless Settings", "Network Access Control", "Gaming", "Remote Access",
    "Administration",      "Diagnostics",       "Advanced Settings",      "About",
};

// Indexes the per-page arrays, which assumes that PageIndex values run from 0 to kPageCount - 1,
// as the loops' casts do.
std::size_t Slot(PageIndex page) {
    return static_cast<std::size_t>(ToInt(page));
}

} // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), tabRow_(new PageTabRow(this)), stack_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("PageControl1"));
    tabRow_->setObjectName(QStringLiteral("PageControl1Tabs"));
    stack_->setFrameShape(QFrame::StyledPanel);

    for (int i = 0; i < kPageCount; ++i) {
        auto* sheet = new QWidget(stack_);
        sheet->setObjectName(QString::fromLatin1(kTabSheetNames[static_cast<std::size_t>(i)].data()));
        sheet->setMouseTracking(true);
        stack_->addWidget(sheet);
        sheets_[static_cast<std::size_t>(i)] = sheet;
        // Every page starts with both switches on and its built-in caption; a bound text table
        // later replaces the captions through SetTabCaption.
        switches_[static_cast<std::size_t>(i)] = {true, true};
        captions_[static_cast<std::size_t>(i)] =
            QString::fromLatin1(kBuiltInCaptions[static_cast<std::size_t>(i)]);
    }
    connect(tabRow_, &PageTabRow::TabClicked, this, [this](PageIndex page) {
        // Changed is emitted only when another page is clicked; a click on the selected tab
        // changes nothing.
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
    // For example, if active page 2 is hidden while pages 0 and 1 are shown, page 0 becomes
    // active. If no page is shown, active_ stays on the hidden page and ShowActive hides the
    // stack.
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
        // Afterwards no tab is listed, because every page gets its first switch off. The row then
        // hides, and LayOut gives it no height.
        SetSwitches(page, {false, !NeedsLogin(page) && PageShown(page)});
    }
}

void PageControl::SetActivePage(PageIndex page) {
    // A request for a page that cannot be shown is ignored, and the active page stays as it was.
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
    // With no tabs the row is hidden, and LayOut then reserves no height for it.
    tabRow_->setVisible(!tabs.empty());
    LayOut();
}

void PageControl::LayOut() {
    // The tab row's height depends on the width: narrower controls wrap the tabs into more rows.
    const int rowsHeight = tabRow_->isVisibleTo(this) ? tabRow_->HeightFor(width()) : 0;
    // The pages are laid out for a fixed area: a second row of tabs makes the control taller
    // (downwards) rather than cutting the pages' bottom off.
    const int stackHeight = kPageAreaHeight + 2 * stack_->frameWidth();
    // The control only grows here, never shrinks. For example, two rows of tabs need
    // HeightFor(width) plus stackHeight, and a shorter control is resized to exactly that sum.
    if (height() - rowsHeight < stackHeight) {
        resize(width(), rowsHeight + stackHeight); // comes back here through resizeEvent
        return;
    }
    tabRow_->setGeometry(0, 0, width(), rowsHeight);
    // max keeps the stack's height from going negative while the control is still smaller than its
    // tab rows.
    stack_->setGeometry(0, rowsHeight, width(), std::max(0, height() - rowsHeight));
}

void PageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void PageControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        LayOut(); // captions took new widths
    }
}

void PageControl::ShowActive() {
    if (PageShown(active_)) {
        stack_->setCurrentWidget(Sheet(active_));
        stack_->show();
    } else {
        // This happens only when the active page cannot be shown, which SetSwitches allows when no
        // page is shown at all.
        stack_->hide(); // no page left to show
    }
}
