#pragma once

// Binding of a rule table to the rows of its list view. Every rule in use holds the number of the
// row that shows it in RowIndex; a rule no row shows holds NoRow. Rules in use need not sit in
// contiguous slots, so a lookup by row always scans all slots. Works on the three rule tables
// through IsInUse / MarkFree of SettingsModel.h.

#include "link/SettingsModel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

template <typename Rule> using RuleTable = std::array<Rule, TableSlotCount>;

// The slot whose rule row `row` shows; none when no slot holds it. NoRow never matches a row.
template <typename Rule> std::optional<std::size_t> SlotOfRow(const RuleTable<Rule>& table, int row) {
    if (row < 0 || row >= NoRow)
        return std::nullopt;
    for (std::size_t slot = 0; slot < table.size(); ++slot)
        if (table[slot].RowIndex == row)
            return slot;
    return std::nullopt;
}

template <typename Rule> std::size_t CountInUse(const RuleTable<Rule>& table) {
    return static_cast<std::size_t>(
        std::count_if(table.begin(), table.end(), [](const Rule& rule) { return IsInUse(rule); }));
}

// Number of rows the table is bound to (slots whose RowIndex is not NoRow).
template <typename Rule> std::size_t CountRows(const RuleTable<Rule>& table) {
    return static_cast<std::size_t>(
        std::count_if(table.begin(), table.end(), [](const Rule& rule) { return rule.RowIndex != NoRow; }));
}

// Every slot free and bound to no row.
template <typename Rule> void FreeAllSlots(RuleTable<Rule>& table) {
    for (Rule& rule : table) {
        MarkFree(rule);
        rule.RowIndex = NoRow;
    }
}

// Binds the rules in use to rows 0, 1, ... in slot order and every free slot to no row; after a
// parse the rules in use are contiguous, so slot k gets row k.
template <typename Rule> void BindRowsInSlotOrder(RuleTable<Rule>& table) {
    std::uint8_t row = 0;
    for (Rule& rule : table)
        rule.RowIndex = IsInUse(rule) ? row++ : NoRow;
}

// Stores a new rule (which must be in use) in the first free slot that no row shows and binds it
// to the new last row. Returns the slot, or none when the rule is not in use or no slot is free.
template <typename Rule> std::optional<std::size_t> AddRule(RuleTable<Rule>& table, Rule rule) {
    if (!IsInUse(rule))
        return std::nullopt;
    const auto rowCount = CountRows(table);
    for (std::size_t slot = 0; slot < table.size(); ++slot) {
        if (table[slot].RowIndex == NoRow && !IsInUse(table[slot])) {
            rule.RowIndex = static_cast<std::uint8_t>(rowCount);
            table[slot] = rule;
            return slot;
        }
    }
    return std::nullopt;
}

// Stores rule (which must be in use) as the rule of `row`, which keeps its row, or as a new last
// row when row is negative. Returns the slot; none when the row shows no rule or no slot is free.
template <typename Rule> std::optional<std::size_t> PutRule(RuleTable<Rule>& table, Rule rule, int row) {
    if (row < 0)
        return AddRule(table, rule);
    const auto slot = SlotOfRow(table, row);
    if (!slot || !IsInUse(rule))
        return std::nullopt;
    rule.RowIndex = table[*slot].RowIndex;
    table[*slot] = rule;
    return slot;
}

// Frees the rule of `row` and moves every later row up by one. Returns the freed slot, or none
// when no rule holds that row.
template <typename Rule> std::optional<std::size_t> DeleteRow(RuleTable<Rule>& table, int row) {
    const auto slot = SlotOfRow(table, row);
    if (!slot)
        return std::nullopt;
    MarkFree(table[*slot]);
    table[*slot].RowIndex = NoRow;
    for (Rule& rule : table)
        if (rule.RowIndex != NoRow && rule.RowIndex > row)
            --rule.RowIndex;
    return slot;
}

// The slots of the rules in use, in row order: what the set commands and the profile send. Rules
// that no row shows come last, in slot order, so that no rule in use is ever left out.
template <typename Rule> std::vector<std::size_t> SlotsInRowOrder(const RuleTable<Rule>& table) {
    std::vector<std::size_t> ordered;
    for (std::size_t slot = 0; slot < table.size(); ++slot)
        if (IsInUse(table[slot]))
            ordered.push_back(slot);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](std::size_t a, std::size_t b) { return table[a].RowIndex < table[b].RowIndex; });
    return ordered;
}

// Whether a rule in use, other than the one in slot `except`, matches: the editors' duplicate check.
template <typename Rule, typename Matches>
bool AnotherRuleMatches(const RuleTable<Rule>& table, std::optional<std::size_t> except, Matches matches) {
    for (std::size_t slot = 0; slot < table.size(); ++slot)
        if (IsInUse(table[slot]) && slot != except && matches(table[slot]))
            return true;
    return false;
}
