/*
 * Drives a rule list page's list and its six buttons against the page's rule table. Selection
 * changes update which buttons are enabled; Add and Edit open the editor, Delete and Delete All
 * change the table and the list rows together, and Apply and Restore are handed to the page's
 * change and restore functions. Each change to the list ends in AfterListChange, leaving nothing
 * selected.
 */
#include "pages/RuleListController.h"

#include "link/SettingsModel.h"
#include "pages/RuleListView.h"
#include "platform/Dialogs.h"
#include "text/MessageCatalogue.h"
#include "ui/PageServices.h"

#include <QPushButton>
#include <QTreeWidget>

// The list is the parent, so the controller and its connections go when the list is destroyed.
RuleListController::RuleListController(const Controls& controls, PageServices& services, Page page)
    : QObject(controls.list), controls_(controls), services_(services), page_(std::move(page)) {
    connect(controls_.list, &QTreeWidget::itemSelectionChanged, this, [this] { ListClick(); });
    connect(controls_.add, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(controls_.edit, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(controls_.remove, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(controls_.removeAll, &QPushButton::clicked, this, [this] { DeleteAllClick(); });
    connect(controls_.apply, &QPushButton::clicked, this, [this] { ApplyClick(); });
    connect(controls_.restore, &QPushButton::clicked, this, [this] { RestoreClick(); });
}

int RuleListController::SelectedRuleRow() const {
    const int row = rulelist::SelectedRow(controls_.list);
    // A selected row that holds no rule in the table counts as no selection.
    return row >= 0 && page_.table.hasRule(row) ? row : -1;
}

void RuleListController::ListClick() {
    rulelist::SetRowButtons(IsAdministratorHost(services_.Model()), page_.table.countInUse() > 0,
                            SelectedRuleRow() >= 0, controls_.removeAll, controls_.edit, controls_.remove);
}

void RuleListController::AfterListChange() {
    // Clearing a selection that is already empty emits no itemSelectionChanged, so the buttons are
    // updated directly.
    rulelist::ClearSelection(controls_.list);
    ListClick();
}

void RuleListController::OpenEditor(RuleEditor::Mode mode, int row, QString MessageCatalogue::*title) {
    if (editor_ == nullptr)
        return;
    // The title is a member pointer read from the catalogue at each open, so it follows whichever
    // texts are loaded then.
    editor_->Open(mode, row, controls_.list, services_.Texts().*title);
    // Runs whether or not the editor stored anything.
    AfterListChange();
}

void RuleListController::AddClick() {
    if (page_.table.countInUse() >= TableSlotCount) {
        services_.UserDialogs().MessageBox(services_.Texts().ErrExcessRecords, QString(), mb::Ok);
        return;
    }
    rulelist::ClearSelection(controls_.list);
    OpenEditor(RuleEditor::Mode::Add, -1, page_.addTitle);
}

void RuleListController::EditClick() {
    if (const int row = SelectedRuleRow(); row >= 0)
        OpenEditor(RuleEditor::Mode::Edit, row, page_.editTitle);
}

void RuleListController::DeleteClick() {
    const int row = SelectedRuleRow();
    if (row < 0 || !ConfirmChange(services_, services_.Texts().MSGDeleteConfirm))
        return;
    page_.table.deleteRow(row);
    delete controls_.list->takeTopLevelItem(row);
    AfterListChange();
}

void RuleListController::DeleteAllClick() {
    switch (AskConfirmation(services_, services_.Texts().MSGDeleteAllConfirm)) {
    case Confirmation::RouterLost:
        return; // the page has been cleared meanwhile; nothing of it is left to delete or show
    case Confirmation::Cancel:
        if (page_.deleteAllCancelled)
            page_.deleteAllCancelled();
        return;
    case Confirmation::Ok:
        break;
    }
    // Counted before deleteAll, after which the count would be zero; with 3 rules in use, the last
    // 3 rows are removed.
    const auto inUse = static_cast<int>(page_.table.countInUse());
    page_.table.deleteAll();
    rulelist::RemoveLastRows(controls_.list, inUse);
    AfterListChange();
}

void RuleListController::ApplyClick() {
    // An empty optional sends nothing.
    if (const std::optional<RouterChange> change = page_.change())
        RunChange(services_, *change);
}

void RuleListController::RestoreClick() {
    page_.restore();
    AfterListChange();
}
