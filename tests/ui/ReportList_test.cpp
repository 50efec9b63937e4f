/*
 * Checks that page::ReportList builds a tree list whose columns start at the given widths, grow to
 * fit a wider header title or cell text, and fall back to the given width once that content is
 * gone. A list narrower than its columns keeps every column whole and scrolls sideways instead.
 * Each check follows processEvents because the list fits its columns only after a change has been
 * processed.
 */
#include "pages/PageControls.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(ReportList, ColumnsKeepTheirWidthsAndWidenForTitleAndCells) {
    QWidget page;
    QTreeWidget* list = page::ReportList(&page, "List", {0, 0, 500, 100}, {{"A", 50}, {"B", 60}, {"C", 40}});
    EXPECT_EQ(list->columnWidth(0), 50);
    EXPECT_EQ(list->columnWidth(1), 60);
    EXPECT_EQ(list->columnWidth(2), 40);

    list->headerItem()->setText(0, QStringLiteral("Game Description"));
    QCoreApplication::processEvents(); // the list fits its columns once the change is done
    // The header keeps a margin on both sides of a title, so the smallest width that shows it
    // whole is the text advance plus twice PM_HeaderMargin.
    const int margins = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header());
    EXPECT_GE(list->columnWidth(0),
              list->header()->fontMetrics().horizontalAdvance("Game Description") + margins)
        << "the title is cut";
    const QString mac = QStringLiteral("00:16:3E:1A:0B:2C");
    new QTreeWidgetItem(list, {QStringLiteral("x"), mac});
    QCoreApplication::processEvents();
    EXPECT_GE(list->columnWidth(1), list->fontMetrics().horizontalAdvance(mac) + 6) << "the cell is cut";
    // Column C got no wider content, so it stays at its given 40.
    EXPECT_EQ(list->columnWidth(2), 40);

    list->clear(); // the content that asked for the room is gone
    QCoreApplication::processEvents();
    // Column B drops back to exactly 60, so the extra room follows the current content and is not
    // kept.
    EXPECT_EQ(list->columnWidth(1), 60);
}

TEST(ReportList, WithoutRoomEveryTitleAndCellStaysWholeAndTheListScrollsSideways) {
    QWidget page;
    QTreeWidget* list = page::ReportList(&page, "List", {0, 0, 200, 100}, {{"A", 50}, {"B", 60}});
    const QString title = QStringLiteral("A column title far wider than the list");
    const QString cell = QStringLiteral("a cell wider than the list can show");
    list->headerItem()->setText(0, title);
    new QTreeWidgetItem(list, {QStringLiteral("x"), cell});
    // Unlike the first test, the page is shown before the scroll range is checked.
    page.show();
    QCoreApplication::processEvents();
    const int margins = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header());
    EXPECT_GE(list->columnWidth(0), list->header()->fontMetrics().horizontalAdvance(title) + margins);
    EXPECT_GE(list->columnWidth(1), list->fontMetrics().horizontalAdvance(cell));
    // The two columns together are far wider than the 200-pixel list, so the horizontal scroll bar
    // must have a positive range.
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0) << "the cut-off part cannot be reached";

    // A list 60 pixels wide with columns of 50 and 60 keeps both columns at their given widths
    // rather than squeezing them to fit.
    QTreeWidget* tiny = page::ReportList(&page, "Tiny", {0, 0, 60, 100}, {{"A", 50}, {"B", 60}});
    QCoreApplication::processEvents();
    EXPECT_EQ(tiny->columnWidth(0), 50) << "never below the given width";
    EXPECT_EQ(tiny->columnWidth(1), 60);
}

} // namespace
