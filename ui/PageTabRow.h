#pragma once

#include "core/PageIndex.h"

#include <QAbstractButton>
#include <QStyleOptionTab>
#include <QWidget>

#include <vector>

// One tab of the page control's tab row: as wide as its caption, drawn as a tab by the style,
// lit while the mouse is over it.
class PageTab : public QAbstractButton {
    Q_OBJECT
public:
    explicit PageTab(QWidget* parent);

    void Set(PageIndex page, const QString& caption);
    PageIndex Page() const { return page_; }
    // Where the tab stands in its row, so that the style draws the row's tabs joined.
    void SetPositionInRow(QStyleOptionTab::TabPosition position, QStyleOptionTab::SelectedPosition selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PageIndex page_ = PageIndex::NetworkOverview;
    QStyleOptionTab::TabPosition position_ = QStyleOptionTab::OnlyOneTab;
    QStyleOptionTab::SelectedPosition selectedPosition_ = QStyleOptionTab::NotAdjacent;
};

// The page control's tab row. The tabs flow left to right into as many rows as the width needs,
// so that no tab is ever hidden behind scroll arrows. As the desktop's tab widgets draw one row,
// the tabs of a row touch and the row rests on the page, the selected tab open into it; with more
// rows, each spans the whole width and rests on the next, and the row of the selected tab is the
// one next to the page (picking a tab of another row brings its row down).
class PageTabRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabHeight = 20;

    struct Tab {
        PageIndex page;
        QString caption;
    };

    explicit PageTabRow(QWidget* parent = nullptr);

    // Replaces the tabs; selected is the raised one (if it is among them).
    void SetTabs(const std::vector<Tab>& tabs, PageIndex selected);
    // Checks the tab of page alone and brings it, with its row, next to the page.
    void Select(PageIndex page);
    std::vector<PageTab*> Tabs() const { return tabs_; }
    // The height that the tabs need at this width.
    int HeightFor(int width) const;
    // How far the last row reaches down over the page's frame (the style's tab bar overlap).
    int Overlap() const;
    // The selected tab's place in this row's coordinates; empty when no tab is selected.
    QRect SelectedTabRect() const;

signals:
    void TabClicked(PageIndex page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The tabs of each row, by index into tabs_, top row first, at this width.
    std::vector<std::vector<std::size_t>> Rows(int width) const;
    void PlaceTabs();

    std::vector<PageTab*> tabs_;
    PageIndex selected_ = PageIndex::NetworkOverview;
};
