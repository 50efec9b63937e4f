#pragma once

#include "link/RuleRows.h"
#include "pages/RuleEditor.h"
#include "ui/ChangeSequence.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

class PageServices;
class QPushButton;
class QTreeWidget;
struct MessageCatalogue;

// A rule table as the rule list sees it, whatever its rules.
struct RuleTableAccess {
    std::function<std::size_t()> countInUse;
    // Whether a rule is bound to row.
    std::function<bool(int row)> hasRule;
    // Frees the rule of row, moves the later rows up and lets go of what the rule held.
    std::function<void(int row)> deleteRow;
    // Frees every rule; nothing else is let go.
    std::function<void()> deleteAll;
};

// The access to table; released runs with a copy of each rule Delete has freed (its reservation).
template <typename Rule>
RuleTableAccess AccessTo(RuleTable<Rule>& table, std::function<void(const Rule&)> released = {}) {
    return {
        [&table] { return CountInUse(table); },
        [&table](int row) { return SlotOfRow(table, row).has_value(); },
        [&table, released](int row) {
            // The rule as it was: freeing may clear what released needs (a parental rule's address).
            const auto slot = SlotOfRow(table, row);
            if (!slot)
                return;
            const Rule rule = table[*slot];
            DeleteRow(table, row);
            if (released)
                released(rule);
        },
        [&table] { FreeAllSlots(table); },
    };
}

// The list, its buttons and their handlers on a rule page (port forwarding, parental control, MAC
// access). The page supplies its table, the editor, its Restore and its Apply change; the list's
// rows are written by the page's section display and by the editor.
class RuleListController : public QObject {
public:
    struct Controls {
        QTreeWidget* list;
        QPushButton* add;
        QPushButton* edit;
        QPushButton* remove;
        QPushButton* removeAll;
        QPushButton* apply;
        QPushButton* restore;
    };

    struct Page {
        RuleTableAccess table;
        QString MessageCatalogue::*addTitle;
        QString MessageCatalogue::*editTitle;
        // Reloads the table, the reservations and the list from the model's texts.
        std::function<void()> restore;
        // The change Apply runs; none when the page's own checks refused.
        std::function<std::optional<RouterChange>()> change;
        // Runs when the user cancels Delete All; the rules stay. A box closed by a lost router is
        // no Cancel: then neither this nor the deletion runs.
        std::function<void()> deleteAllCancelled = {};
    };

    RuleListController(const Controls& controls, PageServices& services, Page page);

    // The page's editor, created with the other dialogs at start-up; without one, Add and Edit do
    // nothing.
    void SetEditor(RuleEditor* editor) { editor_ = editor; }

    // The list's buttons as the table, the selection and the administrator rule allow. Runs after
    // every change of the list, and again after the administrator rule has set the buttons.
    void ListClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void DeleteAllClick();
    void ApplyClick();
    void RestoreClick();

private:
    // The selected row when a rule is bound to it; -1 otherwise (none selected, the placeholder).
    int SelectedRuleRow() const;
    void OpenEditor(RuleEditor::Mode mode, int row, QString MessageCatalogue::*title);
    void AfterListChange();

    Controls controls_;
    PageServices& services_;
    Page page_;
    QPointer<RuleEditor> editor_; // a dialog of the program's windows, which may go first
};
