/*
 * Tests LoadWindowTexts, which fills a window's titles, captions, tab and column titles, combo
 * items, menu items and plain strings from one catalogue section chosen by the system language.
 * Each test writes kCatalogue to a temporary file whose path is injected through a testing hook,
 * and fixes the language and pixel density the same way. The Dialog struct pairs one control of
 * each kind with a TextTable that maps catalogue keys to them. TearDown removes the file and
 * resets every hook and the shared UIFontTable, because all of them are process-wide and would
 * leak into later tests.
 */
#include "core/UITextCatalogue.h"
#include "platform/SystemLanguage.h"
#include "ui/FontRule.h"
#include "ui/TextLoader.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

constexpr LanguageId kGermanAustria = 3079;
constexpr LanguageId kEnglishUS = 1033;
constexpr LanguageId kJapanese = 1041;

// The German section leaves out _OnlyInEnglish and _CBKindItemIndex2 so missing keys can be
// tested. The quoted OK value checks that the quotes are stripped, "100%" checks that a percent
// sign passes through unchanged, and only the Japanese section has a font entry.
const char* const kCatalogue = "[English]\n"
                               "_DlgCaption=Settings\n"
                               "_LblNameCaption=Name\n"
                               "_OnlyInEnglish=English only\n"
                               "[Deutsche]\n"
                               "_DlgCaption=Einstellungen\n"
                               "_LblNameCaption=<b>Name</b>\n"
                               "_BtnOKCaption=\"OK, weiter\"\n"
                               "_GBBoxCaption=Gruppe\n"
                               "_TabSheetOneCaption=Seite\n"
                               "_LVListColumn1=Spalte 1\n"
                               "_CBKindItemIndex0=Eins\n"
                               "_CBKindItemIndex1=Zwei\n"
                               "_MenuItemExit=Beenden\n"
                               "_ErrFail=Fehler: 100%\n"
                               "[Japanese]\n"
                               "_Font=WenQuanYi Micro Hei\n"
                               "_LblNameCaption=名前\n";

// A dialog with one control of each kind and its text table.
struct Dialog {
    QDialog window;
    QLabel* label = new QLabel("Built-in name", &window);
    QPushButton* button = new QPushButton("OK", &window);
    QGroupBox* group = new QGroupBox("Box", &window);
    QTabWidget* tabs = new QTabWidget(&window);
    // page has no parent until addTab makes it the second tab, which is the tab
    // _TabSheetOneCaption targets.
    QWidget* page = new QWidget;
    QTreeWidget* list = new QTreeWidget(&window);
    QComboBox* combo = new QComboBox(&window);
    QAction* exit = new QAction("Exit", &window);
    QString error = "built-in error";
    QString onlyInEnglish = "built-in";
    TextTable table;

    Dialog() {
        window.setWindowTitle("Built-in title");
        tabs->addTab(new QWidget, "first");
        tabs->addTab(page, "second");
        list->setHeaderLabels({"c0", "c1"});
        // Three items against keys for three, of which the German section has only two, so the
        // third item tests a missing key.
        combo->addItems({"a", "b", "c"});
        // Every target is registered with the key the catalogue uses, so the same table serves all
        // sections.
        table.Caption("_DlgCaption", &window)
            .Caption("_LblNameCaption", label)
            .Caption("_BtnOKCaption", button)
            .Caption("_GBBoxCaption", group)
            .TabTitle("_TabSheetOneCaption", tabs, page)
            .ColumnTitle("_LVListColumn1", list, 1)
            .ComboItems(combo, {"_CBKindItemIndex0", "_CBKindItemIndex1", "_CBKindItemIndex2"})
            .MenuItem("_MenuItemExit", exit)
            .Into("_ErrFail", &error)
            .Into("_OnlyInEnglish", &onlyInEnglish);
    }

    QStringList ComboItems() const {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        return items;
    }
};

class TextLoaderTest : public ::testing::Test {
protected:
    // The path hook is set before the file is written. 96 pixels per inch fixes the point sizes
    // expected in the Japanese font tests.
    void SetUp() override {
        SetUITextCataloguePathForTesting(path_);
        std::ofstream(path_, std::ios::binary) << kCatalogue;
        SetPixelsPerInchForTesting(96);
    }
    void TearDown() override {
        std::remove(path_.c_str());
        SetUITextCataloguePathForTesting(std::nullopt);
        SetSystemLanguageIdForTesting(std::nullopt);
        SetPixelsPerInchForTesting(std::nullopt);
        UIFontTable::Instance().Reset();
    }

    // The process id keeps test runs in parallel processes from sharing one file.
    const std::string path_ = ::testing::TempDir() + "TextLoaderTest-" + std::to_string(::getpid()) + ".ini";
};

// A German system must pick the "Deutsche" section and fill every target from it. Only column 1
// and tab 1, which have keys, change; column 0 and tab 0 keep their built-in text.
TEST_F(TextLoaderTest, GermanSystemFillsEveryTargetFromItsSection) {
    SetSystemLanguageIdForTesting(kGermanAustria);
    Dialog d;
    EXPECT_EQ(LoadWindowTexts(d.window, d.table), "Deutsche");

    EXPECT_EQ(d.window.windowTitle(), "Einstellungen");
    EXPECT_EQ(d.label->text(), "<b>Name</b>");
    EXPECT_EQ(d.label->textFormat(), Qt::PlainText) << "catalogue text is never rich text";
    EXPECT_EQ(d.button->text(), "OK, weiter");
    EXPECT_EQ(d.group->title(), "Gruppe");
    EXPECT_EQ(d.tabs->tabText(0), "first");
    EXPECT_EQ(d.tabs->tabText(1), "Seite");
    EXPECT_EQ(d.list->headerItem()->text(0), "c0");
    EXPECT_EQ(d.list->headerItem()->text(1), "Spalte 1");
    EXPECT_EQ(d.ComboItems(), QStringList({"Eins", "Zwei", ""})) << "a missing item key gives an empty item";
    EXPECT_EQ(d.exit->text(), "Beenden");
    EXPECT_EQ(d.error, "Fehler: 100%");
    EXPECT_EQ(d.onlyInEnglish, "") << "no fallback to another section";
    EXPECT_EQ(d.window.font().pointSize(), QFont().pointSize()) << "fonts only change for Japanese";
}

// With no catalogue even the English section yields empty strings, so built-in texts are replaced
// rather than kept.
TEST_F(TextLoaderTest, MissingCatalogueBlanksEveryTextInEnglishToo) {
    std::remove(path_.c_str());
    SetSystemLanguageIdForTesting(kEnglishUS);
    Dialog d;
    EXPECT_EQ(LoadWindowTexts(d.window, d.table), "English");
    EXPECT_EQ(d.window.windowTitle(), "");
    EXPECT_EQ(d.label->text(), "");
    EXPECT_EQ(d.button->text(), "");
    EXPECT_EQ(d.ComboItems(), QStringList({"", "", ""}));
    EXPECT_EQ(d.error, "");
}

// The file is rewritten after the first load, yet a later window still gets the old texts. Only
// rereadCatalogue picks up the new file, where the missing OK key blanks the button.
TEST_F(TextLoaderTest, TheCatalogueIsReadOnceUntilAReloadAsksForTheFileAgain) {
    SetSystemLanguageIdForTesting(kGermanAustria);
    Dialog first;
    LoadWindowTexts(first.window, first.table);
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << "[Deutsche]\n_DlgCaption=Neu\n";

    Dialog second; // a window created later reads the texts the program started with
    LoadWindowTexts(second.window, second.table);
    EXPECT_EQ(second.window.windowTitle(), "Einstellungen");
    EXPECT_EQ(second.button->text(), "OK, weiter");

    LoadWindowTexts(second.window, second.table, {.rereadCatalogue = true});
    EXPECT_EQ(second.window.windowTitle(), "Neu");
    EXPECT_EQ(second.button->text(), "");
}

// In help-window mode an English system finds no section, returns nullopt and leaves the built-in
// texts; a German one still loads.
TEST_F(TextLoaderTest, HelpWindowsReadNothingForUnlistedLanguages) {
    SetSystemLanguageIdForTesting(kEnglishUS);
    Dialog d;
    const TextLoadOptions help{.sectionRule = SectionRule::HelpWindow};
    EXPECT_EQ(LoadWindowTexts(d.window, d.table, help), std::nullopt);
    EXPECT_EQ(d.label->text(), "Built-in name");
    EXPECT_EQ(d.window.windowTitle(), "Built-in title");

    SetSystemLanguageIdForTesting(kGermanAustria);
    EXPECT_EQ(LoadWindowTexts(d.window, d.table, help), "Deutsche");
    EXPECT_EQ(d.label->text(), "<b>Name</b>");
}

// The table factory receives the chosen section name, and only keys in the table it returns are
// applied.
TEST_F(TextLoaderTest, TableMayDependOnTheSection) {
    SetSystemLanguageIdForTesting(kEnglishUS);
    Dialog d;
    std::string asked;
    LoadWindowTexts(d.window, [&](std::string_view section) {
        asked = section;
        return TextTable().Caption("_LblNameCaption", d.label);
    });
    EXPECT_EQ(asked, "English");
    EXPECT_EQ(d.label->text(), "Name");
    EXPECT_EQ(d.button->text(), "OK") << "keys outside the chosen table are not read";
}

// The label is set to 20 points, yet it is already 8 points when the first text arrives, so fonts
// are applied before any text. The face read from the catalogue is cut to 13 bytes for face 0.
TEST_F(TextLoaderTest, JapaneseAppliesFontsBeforeAnyText) {
    SetSystemLanguageIdForTesting(kJapanese);
    Dialog d;
    int pointSizeAtFirstText = 0;
    TextTable table;
    table.Text("_LblNameCaption", [&](const QString& text) {
        pointSizeAtFirstText = d.label->font().pointSize();
        d.label->setText(text);
    });
    d.label->setFont(QFont("Nimbus Roman", 20));

    EXPECT_EQ(LoadWindowTexts(d.window, table, {.readJapaneseFontFace = true}), "Japanese");
    EXPECT_EQ(pointSizeAtFirstText, 8);
    EXPECT_EQ(d.label->text(), "名前");
    EXPECT_EQ(UIFontTable::Instance().Entry(0).face, "WenQuanYi Mic") << "cut to face 0's 13 bytes";
    EXPECT_EQ(d.combo->font().family(), "WenQuanYi Mic");
    EXPECT_EQ(d.combo->font().pointSize(), 10);
}

// Without readJapaneseFontFace, face 0 keeps its default even on a Japanese system, though the
// label still gets the 8-point size.
TEST_F(TextLoaderTest, OnlyTheMainWindowLoaderReadsTheFontFace) {
    SetSystemLanguageIdForTesting(kJapanese);
    Dialog d;
    LoadWindowTexts(d.window, d.table);
    EXPECT_EQ(UIFontTable::Instance().Entry(0).face, "MS Sans Serif");
    EXPECT_EQ(d.label->font().pointSize(), 8);
}

// The table still refers to the deleted label, so the load must skip it and still fill the
// remaining targets.
TEST_F(TextLoaderTest, ReloadAfterAControlIsGoneSkipsIt) {
    SetSystemLanguageIdForTesting(kGermanAustria);
    Dialog d;
    delete d.label;
    EXPECT_EQ(LoadWindowTexts(d.window, d.table), "Deutsche");
    EXPECT_EQ(d.button->text(), "OK, weiter");
}

} // namespace
