#include "app/PageControl.h"

#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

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
    : QWidget(parent), tabBar_(new QTabBar(this)), stack_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("PageControl1"));
    tabBar_->setObjectName(QStringLiteral("PageControl1Tabs"));
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(true);
    tabBar_->setCursor(Qt::PointingHandCursor);
    stack_->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabBar_);
    layout->addWidget(stack_, 1);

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
    connect(tabBar_, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab < 0) {
            return;
        }
        const auto page = static_cast<PageIndex>(tabBar_->tabData(tab).toInt());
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
    for (int tab = 0; tab < tabBar_->count(); ++tab) {
        tabs.push_back(static_cast<PageIndex>(tabBar_->tabData(tab).toInt()));
    }
    return tabs;
}

void PageControl::RebuildTabs() {
    const QSignalBlocker blocker(tabBar_);
    while (tabBar_->count() > 0) {
        tabBar_->removeTab(0);
    }
    for (int i = 0; i < kPageCount; ++i) {
        const PageSwitches& page = switches_[static_cast<std::size_t>(i)];
        if (page.tabShown && page.pageShown) {
            const int tab = tabBar_->addTab(captions_[static_cast<std::size_t>(i)]);
            tabBar_->setTabData(tab, i);
            if (static_cast<PageIndex>(i) == active_) {
                tabBar_->setCurrentIndex(tab);
            }
        }
    }
    tabBar_->setVisible(tabBar_->count() > 0);
}

void PageControl::ShowActive() {
    if (PageShown(active_)) {
        stack_->setCurrentWidget(Sheet(active_));
        stack_->show();
    } else {
        stack_->hide(); // no page left to show
    }
}
