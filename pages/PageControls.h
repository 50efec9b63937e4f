#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <vector>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QWidget;

// Builders for the fixed-layout controls of the main window's pages. Every control gets its given
// name as objectName and its place at 96 dpi; texts from the router or the catalogue are shown as
// plain text only.
namespace page {

// Buttons that several pages share, wide enough for their longest translation.
inline constexpr int ApplyButtonWidth = 100;
inline constexpr int RestoreButtonWidth = 116;
inline constexpr int ButtonHeight = 25;

struct Column {
    QString title;
    int width;
};

QLabel* Label(QWidget* parent, const char* name, const QString& text, QRect place,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
QLineEdit* Edit(QWidget* parent, const char* name, QRect place, int maxLength = 32767);
// An edit for a key: the text shows while it is being typed and is masked otherwise.
QLineEdit* KeyEdit(QWidget* parent, const char* name, QRect place, int maxLength);
// A drop-down list (not editable), left without a selection.
QComboBox* DropDownList(QWidget* parent, const char* name, QRect place, const QStringList& items);
QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& text, QRect place);
QPushButton* Button(QWidget* parent, const char* name, const QString& text, QRect place);
QGroupBox* Group(QWidget* parent, const char* name, const QString& title, QRect place);
// A report-style list: whole-row single selection, no column clicks, no in-place editing. Each
// column is at least its given width, and wider where its title or a cell needs it and the list
// has room.
QTreeWidget* ReportList(QWidget* parent, const char* name, QRect place, const std::vector<Column>& columns);
// The same over a model of the caller's, which gives the column titles too (widths: the columns'
// given widths), for a list of any length: the cells measured are those of the rows in sight when
// the rows change, so a longer cell scrolled into sight later shows cut.
QTreeView* ReportView(QWidget* parent, const char* name, QRect place, QAbstractItemModel* rows,
                      std::vector<int> widths);

// Places of a rule list's buttons in one row from left to right: Add, Edit, Delete and Delete All
// from the left edge, Restore at the right edge.
std::array<QRect, 5> RuleButtonRow(int left, int right, int top, int height);

// Shows or hides every widget of the list.
void SetVisible(std::initializer_list<QWidget*> widgets, bool visible);
void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled);
// Sets the keyboard focus order of the widgets, first to last.
void SetTabOrder(std::initializer_list<QWidget*> widgets);

} // namespace page
