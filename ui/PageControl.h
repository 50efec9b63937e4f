#pragma once

#include "core/PageIndex.h"
#include "core/TabTable.h"

#include <QWidget>

#include <array>

class QStackedWidget;
class PageTabRow;

// The main window's pages: a tab row over a stack of tab sheets. Each sheet has two switches, its
// tab (in the tab row) and its page (whether it can be shown at all), so a page can be shown
// without any tab. Changed is emitted only when the user picks a tab.
class PageControl : public QWidget {
    Q_OBJECT
public:
    // Height of the area every page is laid out for, below the tab rows and inside the frame.
    static constexpr int kPageAreaHeight = 349;

    explicit PageControl(QWidget* parent = nullptr);

    QWidget* Sheet(PageIndex page) const { return sheets_[static_cast<std::size_t>(ToInt(page))]; }

    void SetSwitches(PageIndex page, PageSwitches switches);
    PageSwitches Switches(PageIndex page) const { return switches_[static_cast<std::size_t>(ToInt(page))]; }
    // Applies a row of the tab table; G pages follow gatewayMode.
    void ApplyTabRow(const TabRow& row, bool gatewayMode);
    // At the end of a login: every tab and every settings page goes; the overview, Diagnostics and
    // About pages stay as they were, without their tabs.
    void HideWhatNeedsLogin();

    // Selecting a page that is switched off does nothing.
    void SetActivePage(PageIndex page);
    PageIndex ActivePage() const { return active_; }
    bool PageShown(PageIndex page) const { return Switches(page).pageShown; }

    void SetTabCaption(PageIndex page, const QString& caption);
    // Page indexes of the tabs in the tab row, left to right (tests and the tab captions).
    std::vector<PageIndex> TabsShown() const;

signals:
    void Changed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int FrameWidth() const;
    // The page's frame: below the tab rows, the last of which reaches over its edge.
    QRect PageFrame() const;
    void RebuildTabs();
    // The tab row takes the rows it needs; the sheets get the rest.
    void LayOut();
    void ShowActive();

    PageTabRow* tabRow_;
    QStackedWidget* stack_;
    std::array<QWidget*, kPageCount> sheets_{};
    std::array<PageSwitches, kPageCount> switches_{};
    std::array<QString, kPageCount> captions_;
    PageIndex active_ = PageIndex::NetworkOverview;
};
