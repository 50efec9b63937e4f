/*
 * Tests how the main pages react to user actions: check boxes that show or hide address and rule
 * controls, list selections that enable rule buttons, the delete-all confirmation, and where the
 * rule editors open. Each test starts from the sample model with every section shown, drives
 * controls found by object name, and checks their visibility, enabled state and text. SheetState
 * turns a whole sheet into lines of text so that two moments can be compared. The lost-router test
 * uses it to show that answering the box changes nothing once the pages were cleared.
 */
#include "MainPagesFixture.h"

#include "access/MACAccessControlUnit.h"
#include "access/ParentalControlUnit.h"
#include "pages/GameingEditUnit.h"
#include "ui/support/ScriptedDialogs.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class PageHandlers : public MainPagesTest {
protected:
    // The model is filled before the sections are shown, so the pages are built from sample data;
    // gtest makes a new fixture for each test, so no test sees another's changes.
    PageHandlers() {
        FillSample(model);
        ShowAllSections(*pages);
    }

    // What the user sees of a sheet: each named control, whether it shows and can be used, and
    // its state or rows.
    QStringList SheetState(const QWidget* sheet) const {
        QStringList state;
        // findChildren searches recursively, so controls inside group boxes count too; unnamed
        // widgets are skipped because they could not be told apart between two snapshots.
        for (const auto* w : sheet->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty())
                continue;
            // isVisibleTo(sheet) asks whether the control would show if the sheet were shown, so
            // the result does not depend on the sheet itself being on screen.
            QString line = w->objectName() + (w->isVisibleTo(sheet) ? " shown" : " hidden") +
                           (w->isEnabled() ? "" : " disabled");
            if (const auto* box = qobject_cast<const QCheckBox*>(w))
                line += box->isChecked() ? " ticked" : " unticked";
            if (const auto* list = qobject_cast<const QTreeWidget*>(w)) {
                // Each row appends its first column, marked with * when selected: two rows with
                // the first selected give " [a*] [b]".
                for (int row = 0; row < list->topLevelItemCount(); ++row)
                    line += " [" + Cell(list, row, 0) + (list->topLevelItem(row)->isSelected() ? "*]" : "]");
            }
            state << line;
        }
        return state;
    }
};

TEST_F(PageHandlers, TheDMZBoxShowsTheAddressAndKeepsItsText) {
    auto* box = Control<QCheckBox>("CBDMZEnable");
    auto* edit = Control<QLineEdit>("EditDMZAddr");
    // The address is typed while the box is still ticked, and it must survive the box going off
    // and on again.
    edit->setText("77");
    box->setChecked(false);
    EXPECT_FALSE(Shown("EditDMZAddr"));
    EXPECT_FALSE(Shown("LblDMZIPPrefix"));
    // The prefix label must show the first three octets of LanIP with a trailing dot: {10, 1, 2,
    // 254} gives "10.1.2.".
    model.settings.LanIP = {10, 1, 2, 254};
    box->setChecked(true);
    EXPECT_TRUE(Shown("EditDMZAddr"));
    EXPECT_TRUE(Shown("LblDMZIP"));
    EXPECT_EQ(Control<QLabel>("LblDMZIPPrefix")->text(), "10.1.2.");
    EXPECT_EQ(edit->text(), "77");
}

TEST_F(PageHandlers, TheRemoteAccessBoxShowsTheAddressControlsAndKeepsTheirTexts) {
    auto* box = Control<QCheckBox>("CBAllowRemote");
    box->setChecked(false);
    EXPECT_FALSE(Shown("EditRemoteIP2"));
    EXPECT_FALSE(Shown("LblIPDot3"));
    box->setChecked(true);
    EXPECT_TRUE(Shown("EditRemoteIP2"));
    EXPECT_TRUE(Shown("LblRemotePortNo"));
    // After the box went off and on, the port field must still read 8080.
    EXPECT_EQ(Control<QLineEdit>("EditRemoteAccessPort")->text(), "8080");
}

TEST_F(PageHandlers, SelectingARowEnablesEditAndDeleteOnlyForTheAdministrator) {
    struct ListButtons {
        const char* list;
        const char* edit;
        const char* remove;
        const char* deleteAll;
    };
    // Each entry names one rule list and its three buttons, so the same checks run over all three
    // lists.
    const ListButtons lists[] = {
        {"LVGaming", "BtnGamingEdit", "BtnGamingDelete", "BtnGamingDeleteAll"},
        {"LVMACAccess", "BtnMACAccessRuleEdit", "BtnMACAccessRuleDelete", "BtnMACAccessDeleteAll"},
        {"ListViewAccessList", "BtnParentalControlSettingsEdit", "BtnParentalControlDelete",
         "BtnParentalControlDeleteAll"},
    };
    for (const auto& l : lists) {
        auto* list = Control<QTreeWidget>(l.list);
        list->topLevelItem(0)->setSelected(true);
        EXPECT_TRUE(Control<QPushButton>(l.edit)->isEnabled()) << l.list;
        EXPECT_TRUE(Control<QPushButton>(l.remove)->isEnabled()) << l.list;
        EXPECT_TRUE(Control<QPushButton>(l.deleteAll)->isEnabled()) << l.list;
        list->clearSelection();
        EXPECT_FALSE(Control<QPushButton>(l.edit)->isEnabled()) << l.list;
    }
    // With AdminIP set to this address, selecting a row must leave edit and delete-all disabled on
    // every list.
    model.settings.AdminIP = Address("192.168.2.9");
    for (const auto& l : lists) {
        Control<QTreeWidget>(l.list)->topLevelItem(0)->setSelected(true);
        EXPECT_FALSE(Control<QPushButton>(l.edit)->isEnabled()) << l.list;
        EXPECT_FALSE(Control<QPushButton>(l.deleteAll)->isEnabled()) << l.list;
    }
}

TEST_F(PageHandlers, AccessBoxesShowTheirRuleControlsWithTheSelectionCleared) {
    struct Half {
        const char* box;
        const char* list;
        const char* edit;
        const char* restore;
    };
    const Half halves[] = {
        {"CBParentalControl", "ListViewAccessList", "BtnParentalControlSettingsEdit",
         "BtnParentalControlSettingsRestore"},
        {"CBEnableMACControl", "LVMACAccess", "BtnMACAccessRuleEdit", "BtnMACAccessRuleRestore"}};
    for (const auto& h : halves) {
        auto* box = Control<QCheckBox>(h.box);
        // A row is selected before the box goes off, so the test can see that ticking the box
        // again drops that selection.
        Control<QTreeWidget>(h.list)->topLevelItem(0)->setSelected(true);
        box->setChecked(false);
        EXPECT_FALSE(Shown(h.list)) << h.box;
        EXPECT_FALSE(Shown(h.restore)) << h.box;
        box->setChecked(true);
        EXPECT_TRUE(Shown(h.list)) << h.box;
        EXPECT_TRUE(Shown(h.restore)) << h.box;
        EXPECT_TRUE(Control<QTreeWidget>(h.list)->selectedItems().isEmpty()) << h.box;
        EXPECT_FALSE(Control<QPushButton>(h.edit)->isEnabled()) << h.box;
        // The rules are untouched by the box.
        EXPECT_EQ(Control<QTreeWidget>(h.list)->topLevelItemCount(), 1) << h.box;
    }
}

// Each delete-all button is clicked once answering OK and once answering Cancel.
TEST_F(PageHandlers, ARouterLostWhileDeleteAllAsksDoesNeitherOKNorCancel) {
    struct Page {
        const char* deleteAll;
        int sheet;
    };
    const Page rulePages[] = {
        {"BtnGamingDeleteAll", 3}, {"BtnParentalControlDeleteAll", 2}, {"BtnMACAccessDeleteAll", 2}};
    ScriptedDialogs dialogs;
    for (const auto& p : rulePages) {
        for (const int answer : {mb::IdOk, mb::IdCancel}) {
            const std::string name = std::string(p.deleteAll) + (answer == mb::IdOk ? " OK" : " Cancel");
            // Refilled on each round because the previous round's callback cleared the pages.
            FillSample(model);
            ShowAllSections(*pages);
            QStringList cleared;
            dialogs.answers = {answer};
            // Runs while the confirmation box is open, inside click(), so cleared is filled before
            // click returns.
            dialogs.whileBoxOpen = [&](const ScriptedDialogs::Box&) {
                // The router is lost: a new check run empties the pages.
                ++services.epoch;
                pages->ClearAccessControl();
                pages->ClearPortForwarding();
                // Snapshot taken right after clearing; the sheet must still look like this once
                // the box is answered.
                cleared = SheetState(Sheet(p.sheet));
            };
            Control<QPushButton>(p.deleteAll)->click();
            // An empty snapshot would mean the callback never ran, and the comparison below would
            // then prove nothing.
            ASSERT_FALSE(cleared.isEmpty()) << name << ": the box was asked";
            EXPECT_EQ(SheetState(Sheet(p.sheet)), cleared) << name;
        }
    }
}

TEST_F(PageHandlers, TheRuleEditorsOpenInTheMiddleOfTheDesktop) {
    TGamingEditFrm gaming(nullptr, services);
    TParentalControlFrm parental(nullptr, services);
    TMACAccessControlFrm mac(nullptr, services, pages->MACAccess());
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (RuleEditor* editor : std::initializer_list<RuleEditor*>{&gaming, &parental, &mac}) {
        // Each editor first goes to the corner, so a centred result must come from showing it; its
        // centre must be within 2 pixels (Manhattan distance) of the centre of the primary
        // screen's available area.
        editor->move(0, 0);
        editor->show();
        const QRect placed(editor->pos(), editor->size());
        EXPECT_LE((placed.center() - middle).manhattanLength(), 2) << editor->objectName().toStdString();
        editor->hide();
    }
}

} // namespace
