#include "pages/PageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace page {

namespace {

template <typename W> W* Place(W* widget, const char* name, QRect place) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

// Which cells a report list's columns are made wide enough for.
enum class ColumnFit {
    AllCells,    // every cell
    CellsInSight // the cells of the rows in sight: a list of any length
};

// Keeps a report list's columns at their given widths at least, and as wide as their title and
// their cells: translated titles and full addresses show whole, never cut to an ellipsis. Where the
// list has no room for them all, it scrolls sideways. Fitted again, once for each burst of changes,
// whenever titles, rows, cells or the font change.
class ColumnFitter final : public QObject {
public:
    ColumnFitter(QTreeView* list, std::vector<int> given, ColumnFit cells)
        : QObject(list), list_(list), given_(std::move(given)), cells_(cells) {
        const QAbstractItemModel* model = list->model();
        const auto fit = [this] { FitSoon(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, fit);
        connect(model, &QAbstractItemModel::rowsRemoved, this, fit);
        connect(model, &QAbstractItemModel::headerDataChanged, this, fit);
        connect(model, &QAbstractItemModel::dataChanged, this, fit);
        connect(model, &QAbstractItemModel::modelReset, this, fit);
        list->installEventFilter(this);
        Fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange) {
            Fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Queued: the list's model also signals while the list is being destroyed, when it must not be
    // touched; a fit still pending then goes with this object. One fit serves every change made
    // before it runs, however many rows were added one by one.
    void FitSoon() {
        if (fitPending_) {
            return;
        }
        fitPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                fitPending_ = false;
                Fit();
            },
            Qt::QueuedConnection);
    }

    void Fit() {
        const auto [firstRow, endRow] = MeasuredRows();
        for (int i = 0; i < static_cast<int>(given_.size()); ++i) {
            list_->setColumnWidth(i, std::max({given_[static_cast<std::size_t>(i)], TitleWidth(i),
                                               CellsWidth(i, firstRow, endRow)}));
        }
    }

    // The rows measured, [first, end): all of them, or those in sight.
    std::pair<int, int> MeasuredRows() const {
        const int rows = list_->model()->rowCount();
        if (cells_ == ColumnFit::AllCells || rows == 0) {
            return {0, rows};
        }
        const QRect sight = list_->viewport()->rect();
        const QModelIndex top = list_->indexAt(sight.topLeft());
        if (sight.isEmpty() || !top.isValid()) {
            return {0, 0};
        }
        // None at the bottom: the rows end above it.
        const QModelIndex bottom = list_->indexAt(sight.bottomLeft());
        return {top.row(), bottom.isValid() ? bottom.row() + 1 : rows};
    }

    // The title's text between the header section's margins.
    int TitleWidth(int column) const {
        const QHeaderView* header = list_->header();
        return header->fontMetrics().horizontalAdvance(
                   list_->model()->headerData(column, Qt::Horizontal).toString()) +
               2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    }

    // The widest of the column's cells in these rows, as the list's delegate draws them.
    int CellsWidth(int column, int firstRow, int endRow) const {
        QStyleOptionViewItem option;
        option.initFrom(list_);
        option.widget = list_;
        int widest = 0;
        for (int row = firstRow; row < endRow; ++row) {
            const QModelIndex index = list_->model()->index(row, column);
            widest = std::max(widest, list_->itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        return widest;
    }

    QTreeView* list_;
    std::vector<int> given_;
    ColumnFit cells_;
    bool fitPending_ = false;
};

// The look and behaviour of every report list; its model is set.
template <typename List> List* SetUpReportList(List* list, const char* name, QRect place) {
    Place(list, name, place);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionsClickable(false);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(false);
    return list;
}

} // namespace

QLabel* Label(QWidget* parent, const char* name, const QString& text, QRect place, Qt::Alignment alignment) {
    auto* label = Place(new QLabel(parent), name, place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setText(text);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, QRect place, int maxLength) {
    auto* edit = Place(new QLineEdit(parent), name, place);
    edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit* KeyEdit(QWidget* parent, const char* name, QRect place, int maxLength) {
    auto* edit = Edit(parent, name, place, maxLength);
    edit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    return edit;
}

QComboBox* DropDownList(QWidget* parent, const char* name, QRect place, const QStringList& items) {
    auto* list = Place(new QComboBox(parent), name, place);
    list->setEditable(false);
    list->addItems(items);
    list->setCurrentIndex(-1);
    return list;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* box = Place(new QCheckBox(parent), name, place);
    box->setText(text);
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* button = Place(new QPushButton(parent), name, place);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& title, QRect place) {
    auto* group = Place(new QGroupBox(parent), name, place);
    group->setTitle(title);
    return group;
}

QTreeWidget* ReportList(QWidget* parent, const char* name, QRect place, const std::vector<Column>& columns) {
    auto* list = SetUpReportList(new QTreeWidget(parent), name, place);
    QStringList titles;
    for (const auto& column : columns) {
        titles << column.title;
    }
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(titles);
    std::vector<int> widths;
    for (const auto& column : columns) {
        widths.push_back(column.width);
    }
    new ColumnFitter(list, std::move(widths), ColumnFit::AllCells); // owned by the list
    return list;
}

QTreeView* ReportView(QWidget* parent, const char* name, QRect place, QAbstractItemModel* rows,
                      std::vector<int> widths) {
    auto* list = new QTreeView(parent);
    list->setModel(rows);
    SetUpReportList(list, name, place);
    new ColumnFitter(list, std::move(widths), ColumnFit::CellsInSight); // owned by the list
    return list;
}

std::array<QRect, 5> RuleButtonRow(int left, int right, int top, int height) {
    constexpr int ruleButtonWidth = 100;
    constexpr int gap = 10;
    std::array<QRect, 5> places;
    for (int i = 0; i < 4; ++i) {
        places[static_cast<std::size_t>(i)] = {left + i * (ruleButtonWidth + gap), top, ruleButtonWidth,
                                               height};
    }
    places[4] = {right - RestoreButtonWidth, top, RestoreButtonWidth, height};
    return places;
}

void SetVisible(std::initializer_list<QWidget*> widgets, bool visible) {
    for (auto* widget : widgets) {
        widget->setVisible(visible);
    }
}

void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (auto* widget : widgets) {
        widget->setEnabled(enabled);
    }
}

void SetTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (auto* widget : widgets) {
        if (previous) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

} // namespace page
