#pragma once

#include "link/RuleRows.h"

#include <QStringList>
#include <QTreeWidget>

class QWidget;

// The report lists of the rule pages (port forwarding, MAC access, parental control).
namespace rulelist {

void RemoveAllRows(QTreeWidget* list);
void AppendRow(QTreeWidget* list, const QStringList& columns);
// Writes the texts of row `row`; a row past the last is appended. The placeholder row is row 0, so
// the first rule added after a clear takes its place.
void WriteRow(QTreeWidget* list, int row, const QStringList& columns);
// Removes up to `count` rows from the end, last row first.
void RemoveLastRows(QTreeWidget* list, int count);
// Empties the list but for one row captioned "*", bound to no rule.
void LeavePlaceholderRow(QTreeWidget* list);
// Row number of the selected row; -1 when none is selected.
int SelectedRow(const QAbstractItemView* list);
void ClearSelection(QAbstractItemView* list);
// No rows and no selection.
void RemoveAllRowsAndSelection(QTreeWidget* list);

// Lists the rules from slot 0 up to the first free slot (the table is contiguous after a parse),
// binding slot k to row k. columnsOf gives the caption and sub-items of a rule's row.
template <typename Rule, typename ColumnsOf>
void ListRules(QTreeWidget* list, RuleTable<Rule>& table, ColumnsOf columnsOf) {
    RemoveAllRows(list);
    for (std::size_t slot = 0; slot < table.size() && IsInUse(table[slot]); ++slot) {
        AppendRow(list, columnsOf(table[slot]));
        table[slot].RowIndex = static_cast<std::uint8_t>(slot);
    }
}

// Every record emptied, free and bound to no row.
template <typename Rule> void EmptyTable(RuleTable<Rule>& table) {
    table.fill(Rule{});
    FreeAllSlots(table);
}

// Edit and Delete need a selected row, Delete All a rule to delete; none of them is usable on a
// host that may only look at the router's settings.
void SetRowButtons(bool mayEdit, bool anyRule, bool rowSelected, QWidget* deleteAll, QWidget* edit,
                   QWidget* remove);

} // namespace rulelist
