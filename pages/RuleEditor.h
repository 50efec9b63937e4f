#pragma once

#include "pages/FieldChecks.h"
#include "ui/HelpWindowId.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class ImageButtonPair;
class PageServices;
class QTreeWidget;
class TextTable;

// The one base of the rule editors (port forwarding, parental control, MAC access): a dialog
// that adds a rule or edits the rule of one list row, validates what was typed and stores it in
// the model and the row; nothing is sent (the page's Apply does that).
//
// Add and Edit are an explicit mode, never read from the title. The dialog is window-modal; its help
// window is shown as the dialog's own, in front of it and usable while it is open, and closes with
// it. Esc and the window's close do what Cancel does. The model epoch is taken when it opens: a
// router lost meanwhile has emptied the model, and OK then closes the dialog without storing
// anything.
class RuleEditor : public QDialog {
public:
    enum class Mode { Add, Edit };

    // Shows the dialog modally for a new rule (Add) or for the rule that `row` of list shows (Edit),
    // under title. Returns true when OK stored the rule.
    bool Open(Mode mode, int row, QTreeWidget* list, const QString& title);

    Mode EditMode() const { return mode_; }
    // The row being edited; -1 for Add.
    int Row() const { return row_; }

    // OK: the checks in order, the first failure shown with the focus on its control; then Store.
    void OkClick();
    // Cancel, Esc and the window's close: nothing is stored.
    void CancelClick();

public:
    void reject() override { CancelClick(); }

protected:
    // sizeAt120: the client area as laid out at 120 dots per inch.
    RuleEditor(QWidget* parent, PageServices& services, HelpWindowId help, QSize sizeAt120);

    // The layout is given at 120 dots per inch and scaled to the screen.
    static int Scaled(int at120);
    static QRect Scaled(QRect at120);

    // The help image pair at place (120 dpi) on parent; the mouse over each restorer (and over the
    // dialog) shows the resting image again. A click shows the dialog's help window over it.
    ImageButtonPair* AddHelpImages(QWidget* parent, const char* unselectedName, const char* selectedName,
                                   QRect placeAt120, std::vector<QWidget*> restorers);
    // Loads the texts of the system language's section (the Japanese fonts first, there).
    void LoadTexts(const TextTable& table);

    // Empties the fields, or fills them from the rule of Row() in Edit mode.
    virtual void FillFields() = 0;
    // The editor's checks in order.
    virtual std::vector<check::FieldCheck> Checks() = 0;
    // Stores the rule and writes its row; false when it refused (it has said why).
    virtual bool Store() = 0;

    // Writes the texts of the rule's row in the list the dialog was opened on.
    void WriteListRow(int row, const QStringList& columns);

    void done(int result) override;
    // Each show puts the dialog in the middle of the desktop.
    void showEvent(QShowEvent* event) override;

    PageServices& services_;

private:
    HelpWindowId help_;
    Mode mode_ = Mode::Add;
    int row_ = -1;
    QTreeWidget* list_ = nullptr;
    std::uint64_t epoch_ = 0;
    bool stored_ = false;
};
