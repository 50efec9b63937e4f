#include "pages/PageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace page {

namespace {

template <typename W> W* Place(W* widget, const char* name, QRect place) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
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
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        list->setColumnWidth(i, columns[static_cast<size_t>(i)].width);
    }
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
