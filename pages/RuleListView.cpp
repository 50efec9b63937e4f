#include "pages/RuleListView.h"

namespace rulelist {

void RemoveAllRows(QTreeWidget* list) {
    list->clear();
}

void AppendRow(QTreeWidget* list, const QStringList& columns) {
    new QTreeWidgetItem(list, columns);
}

void LeavePlaceholderRow(QTreeWidget* list) {
    list->clear();
    AppendRow(list, {QStringLiteral("*")});
}

int SelectedRow(const QTreeWidget* list) {
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void ClearSelection(QTreeWidget* list) {
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

void SetRowButtons(bool mayEdit, bool anyRule, bool rowSelected, QWidget* deleteAll, QWidget* edit,
                   QWidget* remove) {
    deleteAll->setEnabled(mayEdit && anyRule);
    edit->setEnabled(mayEdit && rowSelected);
    remove->setEnabled(mayEdit && rowSelected);
}

} // namespace rulelist
