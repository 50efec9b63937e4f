/*
 * Thin helpers over a QTreeWidget's top-level rows and its selection, which the rule pages use to
 * clear, append, overwrite or trim rows and to read or drop the selected row.
 */
#include "pages/RuleListView.h"

namespace rulelist {

void RemoveAllRows(QTreeWidget* list) {
    list->clear();
}

void AppendRow(QTreeWidget* list, const QStringList& columns) {
    // The item is created with the list as its parent, so the list owns it and adds it as its last
    // top-level row.
    new QTreeWidgetItem(list, columns);
}

void WriteRow(QTreeWidget* list, int row, const QStringList& columns) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (item == nullptr) {
        AppendRow(list, columns);
        return;
    }
    // Every column of the list is written: columns beyond the given texts are blanked, and texts
    // beyond the list's columns are ignored.
    for (int column = 0; column < list->columnCount(); ++column)
        item->setText(column, column < columns.size() ? columns[column] : QString());
}

void RemoveLastRows(QTreeWidget* list, int count) {
    // The loop ends once the list is empty, so a count above the number of rows just empties the
    // list.
    for (int i = 0; i < count && list->topLevelItemCount() > 0; ++i)
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
}

void LeavePlaceholderRow(QTreeWidget* list) {
    list->clear();
    AppendRow(list, {QStringLiteral("*")});
}

int SelectedRow(const QAbstractItemView* list) {
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    // selectedIndexes holds one index per selected cell, so a selected row of three columns gives
    // three; the first one's row is taken.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ClearSelection(QAbstractItemView* list) {
    list->clearSelection();
    list->setCurrentIndex(QModelIndex());
}

void RemoveAllRowsAndSelection(QTreeWidget* list) {
    RemoveAllRows(list);
    ClearSelection(list);
}

void SetRowButtons(bool mayEdit, bool anyRule, bool rowSelected, QWidget* deleteAll, QWidget* edit,
                   QWidget* remove) {
    deleteAll->setEnabled(mayEdit && anyRule);
    edit->setEnabled(mayEdit && rowSelected);
    remove->setEnabled(mayEdit && rowSelected);
}

} // namespace rulelist
