#pragma once

#include "ui/PageIndex.h"

#include <QAbstractButton>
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
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PageIndex page_ = PageIndex::NetworkOverview;
};

// The page control's tab row. The tabs flow left to right into as many rows as the width needs,
// so that no tab is ever hidden behind scroll arrows; the rows stay where they are when a tab is
// picked.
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
    // Checks the tab of page alone and raises it over its neighbours.
    void Select(PageIndex page);
    std::vector<PageTab*> Tabs() const { return tabs_; }
    // The height that the tabs need at this width: whole rows of kTabHeight.
    int HeightFor(int width) const;

signals:
    void TabClicked(PageIndex page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where each tab goes at this width, in the order of the tabs.
    std::vector<QRect> Places(int width) const;
    void PlaceTabs();

    std::vector<PageTab*> tabs_;
};
