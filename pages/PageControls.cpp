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

namespace page {

namespace {

template <typename W> W* Place(W* widget, const char* name, QRect place) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

// Keeps a report list's columns at their given widths at least, and as wide as their title and
// their widest cell: translated titles and full addresses show whole, never cut to an ellipsis. Where
// the list has no room for them all, it scrolls sideways. Fitted again whenever titles, rows, cells
// or the font change.
class ColumnFitter final : public QObject {
public:
    ColumnFitter(QTreeWidget* list, std::vector<int> given)
        : QObject(list), list_(list), given_(std::move(given)) {
        // Queued: the list's model also signals while the list is being destroyed, when it must not
        // be touched; a fit still pending then goes with this object.
        const QAbstractItemModel* model = list->model();
        const auto fit = [this] { Fit(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, fit, Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::rowsRemoved, this, fit, Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::headerDataChanged, this, fit, Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::dataChanged, this, fit, Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::modelReset, this, fit, Qt::QueuedConnection);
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
    void Fit() {
        for (int i = 0; i < static_cast<int>(given_.size()); ++i) {
            list_->setColumnWidth(
                i, std::max({given_[static_cast<std::size_t>(i)], TitleWidth(i), CellsWidth(i)}));
        }
    }

    // The title's text between the header section's margins.
    int TitleWidth(int column) const {
        const QHeaderView* header = list_->header();
        return header->fontMetrics().horizontalAdvance(list_->headerItem()->text(column)) +
               2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    }

    // The widest cell of the column as the list's delegate draws it.
    int CellsWidth(int column) const {
        QStyleOptionViewItem option;
        option.initFrom(list_);
        option.widget = list_;
        int widest = 0;
        for (int row = 0; row < list_->topLevelItemCount(); ++row) {
            const QModelIndex index = list_->model()->index(row, column);
            widest = std::max(widest, list_->itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        return widest;
    }

    QTreeWidget* list_;
    std::vector<int> given_;
};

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
    auto* list = Place(new QTreeWidget(parent), name, place);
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
    new ColumnFitter(list, std::move(widths)); // owned by the list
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
