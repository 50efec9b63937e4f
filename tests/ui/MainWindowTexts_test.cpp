/*
 * Checks that the main-window text table maps catalogue keys onto controls, tab captions, menu
 * items, list columns, combo items and message slots, and that the shipped catalogue fits every
 * caption in each listed language. The MainWindowTexts fixture writes a catalogue into a temporary
 * folder, points the loader at it, sets the system language and builds the window through the
 * shell test environment. Shown then reads back what a table row's target displays, so each test
 * can compare that with the key's text. ShippedCatalogue runs the same fixture over the shipped
 * file once per language parameter. It checks caption cut-off, the tab rows' layout and list
 * column titles, and saves screenshots when MW_TEST_OUTPUT_DIR is set.
 */
#include "app/MainUnit.h"
#include "app/MainWindowTexts.h"
#include "core/IniFile.h"
#include "core/LanguageSectionTable.h"
#include "text/MainWindowTextTable.h"
#include "ui/FontRule.h"
#include "ui/PageControl.h"
#include "ui/PageTabRow.h"
#include "ui/TextLoader.h"
#include "ui/support/CaptionFit.h"
#include "ui/support/ShellTestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// System language ids handed to SetSystemLanguageIdForTesting; the tests below expect these three
// to read the [English], [Deutsche] and [Japanese] sections respectively.
constexpr LanguageId kEnglishUS = 1033;
constexpr LanguageId kGerman = 1031;
constexpr LanguageId kJapanese = 1041;

// MW_SOURCE_DIR is a compile-time string literal joined to the relative path; the ShippedCatalogue
// tests read this file and assert it is not empty, so a wrong path fails there.
const std::string kShippedCatalogue = std::string(MW_SOURCE_DIR "/resources/VorpSL4700Meshwright.ini");

// Wraps a key in angle brackets, e.g. "_BtnOKCaption" gives "<_BtnOKCaption>", so a text that
// lands in the wrong control names the key it came from; data and size are passed because a
// string_view need not end in a null.
QString Marked(std::string_view key) {
    return QStringLiteral("<%1>").arg(QString::fromUtf8(key.data(), key.size()));
}

// A catalogue section holding every key of the table, each with text.
std::string Section(std::string_view name, const std::function<QString(std::string_view key)>& text) {
    // Writes one line for every key of MainWindowTextKeys, so no row of the table falls back to a
    // blank because its key is absent.
    std::string section = "[" + std::string(name) + "]\n";
    for (const std::string& key : MainWindowTextKeys()) {
        section += key + "=" + text(key).toStdString() + "\n";
    }
    return section;
}

// One name a line, for failure messages.
std::string Lines(const std::vector<std::string>& items) {
    // Starts each item on a fresh indented line; an empty list gives an empty string, so the
    // message simply ends after its colon.
    std::string text;
    for (const std::string& item : items) {
        text += "\n  " + item;
    }
    return text;
}

// Message, JoinTail and JoinHead rows fill the message catalogue rather than a control, so they
// are left out of the uniqueness check and of every comparison through Shown.
bool ShowsOnWindow(const MainTextRow& row) {
    return row.target != MainTextTarget::Message && row.target != MainTextTarget::JoinTail &&
           row.target != MainTextTarget::JoinHead;
}

// Returns the first descendant widget with that object name, or nullptr, which Shown turns into a
// "<no control>" text rather than a crash.
QWidget* Named(QWidget& window, std::string_view name) {
    return window.findChild<QWidget*>(QString::fromUtf8(name.data(), name.size()));
}

// The destructor resets the process-wide font table, because the Japanese and shipped-catalogue
// tests change it and the next test would otherwise start with their faces.
class MainWindowTexts : public ::testing::Test {
protected:
    ~MainWindowTexts() override { UIFontTable::Instance().Reset(); }

    // Builds the main window for a system language over catalogue (nullopt: no file at all).
    void Build(LanguageId language, const std::optional<std::string>& catalogue) {
        // Language and catalogue path are set before MakeMainFrm, and the tests compare texts
        // right after Build, so the window reads its texts while it is built.
        SetSystemLanguageIdForTesting(language);
        const std::string path = folder.filePath(QStringLiteral("catalogue.ini")).toStdString();
        // Removing first means nullopt really leaves no file and a loop's earlier catalogue never
        // lingers; removing a file that is not there is not an error.
        std::filesystem::remove(path);
        if (catalogue) {
            // Binary mode writes the bytes as given, keeping UTF-8 text such as the Japanese
            // caption intact.
            std::ofstream(path, std::ios::binary) << *catalogue;
        }
        SetUITextCataloguePathForTesting(path);
        mainFrm = environment.MakeMainFrm(tray);
    }

    // Switches every page on with {true, true} so each page has its tab, then returns that tab's
    // text; "<no tab>" makes an absent tab fail as a mismatch rather than crash.
    QString TabCaption(PageIndex page) const {
        PageControl& pages = *mainFrm->PageControl1;
        for (int i = 0; i < kPageCount; ++i) {
            pages.SetSwitches(static_cast<PageIndex>(i), {true, true});
        }
        for (const PageTab* tab : pages.findChildren<PageTab*>()) {
            if (tab->Page() == page) {
                return tab->text();
            }
        }
        return QStringLiteral("<no tab>");
    }

    // What the row's target shows; rows of the message catalogue have none.
    QString Shown(const MainTextRow& row) const {
        // Used only to name the control in the placeholder texts below.
        const QString name = QString::fromUtf8(row.control.data(), row.control.size());
        switch (row.target) {
        case MainTextTarget::WindowTitle:
            return mainFrm->windowTitle();
        case MainTextTarget::Caption:
        // The version label is read like any caption; its text carries the " 1.02" suffix the
        // tests add to their expectations.
        case MainTextTarget::VersionLabel: {
            QWidget* control = Named(*mainFrm, row.control);
            // QAbstractButton covers both push buttons and check boxes; a group box shows its
            // title instead of a text.
            if (auto* label = qobject_cast<QLabel*>(control)) {
                return label->text();
            }
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                return button->text();
            }
            if (auto* group = qobject_cast<QGroupBox*>(control)) {
                return group->title();
            }
            return QStringLiteral("<no control %1>").arg(name);
        }
        case MainTextTarget::TabCaption: {
            // A tab-caption row names its sheet; the sheet's position in kTabSheetNames is taken
            // as its PageIndex.
            const auto sheet = std::find(kTabSheetNames.begin(), kTabSheetNames.end(), row.control);
            return TabCaption(static_cast<PageIndex>(sheet - kTabSheetNames.begin()));
        }
        case MainTextTarget::MenuCaption: {
            const auto* item = mainFrm->findChild<QAction*>(name);
            return item ? item->text() : QStringLiteral("<no item %1>").arg(name);
        }
        case MainTextTarget::ColumnCaption: {
            const auto* list = mainFrm->findChild<QTreeWidget*>(name);
            // For column and combo rows, row.index selects the header column or the combo item.
            return list ? list->headerItem()->text(row.index) : QStringLiteral("<no list %1>").arg(name);
        }
        case MainTextTarget::ComboItem: {
            const auto* box = mainFrm->findChild<QComboBox*>(name);
            return box ? box->itemText(row.index) : QStringLiteral("<no combo %1>").arg(name);
        }
        // Rows of the message catalogue show nothing on the window, so they compare as an empty
        // string.
        default:
            return {};
        }
    }

    // Rows whose target the window has; EveryRowFindsItsOwnControl reports the others.
    std::vector<MainTextRow> RowsOnWindow() const {
        // Binds into a throwaway catalogue only to learn which controls are absent; their rows are
        // dropped here so that EveryRowFindsItsOwnControl alone reports them.
        MessageCatalogue scratch;
        std::vector<std::string> missing;
        BindMainWindowTexts(*mainFrm, scratch, &missing);
        std::vector<MainTextRow> rows;
        for (const MainTextRow& row : MainWindowTextRows()) {
            if (ShowsOnWindow(row) &&
                std::find(missing.begin(), missing.end(), row.control) == missing.end()) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    // EXPECT_NE records an absent box but carries on with the boxes found, so the callers still
    // check the rest.
    std::vector<QComboBox*> KeyLists() const {
        std::vector<QComboBox*> boxes;
        for (const char* name : {"CBKeyFormat", "CBKeyLengthASCII", "CBKeyLengthHex", "CBWPAKeyFormat"}) {
            auto* box = mainFrm->findChild<QComboBox*>(QString::fromLatin1(name));
            EXPECT_NE(box, nullptr) << name;
            if (box) {
                boxes.push_back(box);
            }
        }
        return boxes;
    }

    ShellTestEnvironment environment;
    QTemporaryDir folder;
    FakeTray* tray = nullptr;
    std::unique_ptr<TMainFrm> mainFrm;
};

// The kind counts add up to the row total: 1 + 121 + 5 + 23 + 8 + 72 + 1 + 2 = 233. There are 211
// keys for 233 rows, so some keys feed several rows, such as _BtnOKCaption for three OK buttons.
TEST(MainWindowTextTable, RowsFollowTheLayoutOfTheTable) {
    const auto& rows = MainWindowTextRows();
    ASSERT_EQ(rows.size(), 233u);
    EXPECT_EQ(MainWindowTextKeys().size(), 211u);

    std::map<MainTextTarget, int> kinds;
    // Each displayed (control, index) pair may be written by one row only, otherwise a later row
    // would silently overwrite an earlier one.
    std::set<std::pair<std::string_view, int>> targets;
    // Counts, per message slot, the rows that fill it; each slot must be filled exactly once.
    std::map<std::string_view, int> slotWrites;
    for (const MainTextRow& row : rows) {
        ++kinds[row.target];
        if (ShowsOnWindow(row)) {
            EXPECT_TRUE(targets.insert({row.control, row.index}).second) << "two rows write " << row.control;
        }
        if (row.message) {
            ++slotWrites[MessageCatalogue::KeyOf(row.message)];
        }
        // Every key of the table begins with an underscore.
        EXPECT_TRUE(row.key.starts_with('_')) << row.key;
    }
    EXPECT_EQ(kinds[MainTextTarget::WindowTitle], 1);
    EXPECT_EQ(kinds[MainTextTarget::Caption] + kinds[MainTextTarget::TabCaption], 121);
    EXPECT_EQ(kinds[MainTextTarget::TabCaption], 9);
    EXPECT_EQ(kinds[MainTextTarget::MenuCaption], 5);
    EXPECT_EQ(kinds[MainTextTarget::ColumnCaption], 23);
    EXPECT_EQ(kinds[MainTextTarget::ComboItem], 8);
    EXPECT_EQ(kinds[MainTextTarget::Message], 72);
    EXPECT_EQ(kinds[MainTextTarget::VersionLabel], 1);
    EXPECT_EQ(kinds[MainTextTarget::JoinTail] + kinds[MainTextTarget::JoinHead], 2);
    for (const MessageCatalogue::Slot& slot : MessageCatalogue::Slots()) {
        EXPECT_EQ(slotWrites[slot.key], 1) << slot.key << " is filled by exactly one row";
    }

    // Keys are looked up as written, misspellings included.
    const auto row = [&](std::size_t number) { return rows[number - 1]; };
    EXPECT_EQ(row(17).key, "_TabSheetLANCpation");
    EXPECT_EQ(row(20).key, "_TabSheetRemoteAccessCpation");
    // Control names too are matched as written.
    EXPECT_EQ(row(134).control, "BtnRemoreAccessRestore");
    EXPECT_EQ(row(221).key, "_MenuItemAbout");
    EXPECT_EQ(row(222).key, "_MenuItemExit");
    // The two parts of slot 54 are read last-line first, after their labels' own rows.
    EXPECT_EQ(row(216).key, "_LblInternetFail1Caption");
    EXPECT_EQ(row(217).key, "_LblInternetFail0Caption");
    EXPECT_EQ(row(217).target, MainTextTarget::JoinHead);
}

// With no catalogue, binding must report no absent control. The 112 caption rows (121 captions
// less 9 tab captions) must each find exactly one widget of a known class: 35 + 7 + 6 + 64 = 112,
// so none counts as "other".
TEST_F(MainWindowTexts, EveryRowFindsItsOwnControl) {
    Build(kEnglishUS, std::nullopt);
    MessageCatalogue scratch;
    std::vector<std::string> missing;
    BindMainWindowTexts(*mainFrm, scratch, &missing);
    EXPECT_TRUE(missing.empty()) << "controls the main window lacks:" << Lines(missing);

    std::map<std::string, int> classes;
    for (const MainTextRow& row : MainWindowTextRows()) {
        if (row.target != MainTextTarget::Caption) {
            continue;
        }
        const auto found =
            mainFrm->findChildren<QWidget*>(QString::fromUtf8(row.control.data(), row.control.size()));
        // findChildren returns every descendant of that name; two matches would leave Named to
        // pick either one.
        EXPECT_LE(found.size(), 1) << row.control << " names more than one control";
        if (found.size() == 1) {
            const QWidget* control = found.front();
            // QCheckBox is tested before QPushButton because both are buttons; a check box is not
            // a push button, so the chain keeps the two apart.
            ++classes[qobject_cast<const QLabel*>(control)        ? "label"
                      : qobject_cast<const QCheckBox*>(control)   ? "check box"
                      : qobject_cast<const QGroupBox*>(control)   ? "group box"
                      : qobject_cast<const QPushButton*>(control) ? "button"
                                                                  : "other"];
        }
    }
    // LblMWVersion, a label too, has a row of its own kind.
    EXPECT_EQ(classes, (std::map<std::string, int>{
                           {"button", 35}, {"check box", 7}, {"group box", 6}, {"label", 64}}));
}

// Without a catalogue each text is blank, the version label shows an empty word plus " 1.02", and
// the four key lists keep two items each with none selected.
TEST_F(MainWindowTexts, WithoutCatalogueEveryTextIsEmptyAndTheVersionStays) {
    Build(kEnglishUS, std::nullopt);
    for (const MainTextRow& row : RowsOnWindow()) {
        EXPECT_EQ(Shown(row), row.target == MainTextTarget::VersionLabel ? " 1.02" : "")
            << row.key << " -> " << row.control;
    }
    for (QComboBox* box : KeyLists()) {
        EXPECT_EQ(box->count(), 2) << box->objectName().toStdString() << ": the layout's items are gone";
        EXPECT_EQ(box->currentIndex(), -1);
    }
    for (const MessageCatalogue::Slot& slot : MessageCatalogue::Slots()) {
        // slot.text points to a member of the message catalogue, so each slot of the window's own
        // Messages is read through it.
        EXPECT_EQ(mainFrm->Messages.*slot.text, "") << slot.key;
    }
}

// The English section is filled with the word "English", so a fallback to English or a read of the
// wrong section shows that word instead of the marked key.
TEST_F(MainWindowTexts, GermanSystemReadsDeutscheIntoEveryTarget) {
    Build(kGerman, Section("English", [](std::string_view) { return QStringLiteral("English"); }) +
                       Section("Deutsche", Marked));
    for (const MainTextRow& row : RowsOnWindow()) {
        const QString expected =
            Marked(row.key) +
            (row.target == MainTextTarget::VersionLabel ? QStringLiteral(" 1.02") : QString());
        EXPECT_EQ(Shown(row), expected) << row.key << " -> " << row.control;
    }
    for (const MessageCatalogue::Slot& slot : MessageCatalogue::Slots()) {
        // The joined failure slot holds the first line's text followed by the second's, with
        // nothing between them, as in the "AB" case further down.
        const QString expected = slot.key == "_LblInternetFail0Caption"
                                     ? Marked("_LblInternetFail0Caption") + Marked("_LblInternetFail1Caption")
                                     : Marked(slot.key);
        EXPECT_EQ(mainFrm->Messages.*slot.text, expected) << slot.key;
    }
    for (QComboBox* box : KeyLists()) {
        EXPECT_EQ(box->count(), 2);
        EXPECT_EQ(box->currentIndex(), -1) << "the page selects by index later";
    }
}

// In shown, the empty control name picks the window-title row and "slot 54" the joined message
// slot.
struct PartialCase {
    const char* name;
    const char* section;
    std::map<std::string, QString> shown; // control (or "slot 54") -> expected text
};

// Each case builds a fresh window over an [English] section that holds only the listed keys. Only
// the second failure line gives "B" in the slot, because the empty first line is joined in front
// of it. _BtnApplyCaption fills none of the OK buttons. The version word is joined to " 1.02" with
// a space, while the title gets no version.
TEST_F(MainWindowTexts, MissingKeysBlankExactlyTheirTargets) {
    const PartialCase cases[] = {
        {"joined failure lines",
         "_LblInternetFail0Caption=A\n_LblInternetFail1Caption=B\n",
         {{"LblInternetFail0", "A"}, {"LblInternetFail1", "B"}, {"slot 54", "AB"}}},
        {"only the second failure line",
         "_LblInternetFail1Caption=B\n",
         {{"LblInternetFail0", ""}, {"LblInternetFail1", "B"}, {"slot 54", "B"}}},
        {"one OK text for three buttons, missing",
         "_BtnApplyCaption=Apply\n",
         {{"BtnInternetFailOK", ""},
          {"BtnNotAdminOK", ""},
          {"BtnRouterFailOK", ""},
          {"BtnGamingApply", "Apply"}}},
        {"one OK text for three buttons",
         "_BtnOKCaption=Fine\n",
         {{"BtnInternetFailOK", "Fine"}, {"BtnNotAdminOK", "Fine"}, {"BtnRouterFailOK", "Fine"}}},
        {"keys spelled the regular way are not read",
         "_TabSheetLANCaption=Wireless\n_TabSheetRemoteAccessCaption=Remote\n_MenuItemAboutCaption=About\n"
         "_MenuItemExitCaption=Exit\n_TabSheetGamingCaption=Gaming\n",
         {{"TabSheetLAN", ""},
          {"TabSheetRemoteAccess", ""},
          {"MenuItemAbout", ""},
          {"MenuItemExit", ""},
          {"TabSheetGaming", "Gaming"}}},
        {"empty version word", "_LblMWVersionCaption=\n", {{"LblMWVersion", " 1.02"}}},
        {"version word", "_LblMWVersionCaption=Version\n", {{"LblMWVersion", "Version 1.02"}}},
        {"title without version", "_MainFrmCaption=Meshwright\n", {{"", "Meshwright"}}},
    };
    for (const PartialCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Build per case also replaces the catalogue file on disk.
        Build(kEnglishUS, std::string("[English]\n") + c.section);
        for (const auto& [target, expected] : c.shown) {
            if (target == "slot 54") {
                EXPECT_EQ(mainFrm->Messages.LblInternetFail0Caption, expected);
                continue;
            }
            // Takes the first displayed row for that control; for the title, the row with an empty
            // control name.
            const auto row =
                std::find_if(MainWindowTextRows().begin(), MainWindowTextRows().end(),
                             [&](const MainTextRow& r) { return r.control == target && ShowsOnWindow(r); });
            // ASSERT_NE ends the whole test, so the remaining cases are not run after an unknown
            // control.
            ASSERT_NE(row, MainWindowTextRows().end()) << target;
            EXPECT_EQ(Shown(*row), expected) << target;
        }
        // Resetting destroys the old window before Build makes the next; plain assignment would
        // destroy it only after the new one exists.
        mainFrm.reset();
    }
}

// The 13 is counted in bytes and a character is never split: "ＭＳ ゴシ" is four 3-byte characters
// plus a space, 13 bytes, and adding "ッ" would make 16.
TEST_F(MainWindowTexts, JapaneseSystemTakesTheFontFaceFirst) {
    const std::pair<const char*, const char*> faces[] = {
        {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},       // 13 characters: whole
        {"WenQuanYi Micro Hei", "WenQuanYi Mic"}, // longer: its first 13
        {"ＭＳ ゴシック", "ＭＳ ゴシ"},           // multi-byte: never split inside a character
        {"", ""},                                 // empty: faces stay as they are
    };
    for (const auto& [face, kept] : faces) {
        SCOPED_TRACE(face);
        // The font table outlives each window, so it is reset per case; the empty case then
        // expects entry 0 to keep its default face.
        UIFontTable::Instance().Reset();
        // A caption is read from the same section, showing that the _Font line does not stop the
        // section's texts being read.
        Build(kJapanese, std::string("[Japanese]\n_Font=") + face + "\n_LblStartupCheckingCaption=確認中\n");
        EXPECT_EQ(UIFontTable::Instance().Entry(0).face, kept);
        EXPECT_EQ(mainFrm->LblStartupChecking->text(), "確認中");
        // An empty face sets no font, so there is no family to compare.
        if (*kept != '\0') {
            EXPECT_EQ(mainFrm->LblStartupChecking->font().family(), kept)
                << "the fonts are applied to the window";
        }
        mainFrm.reset();
    }
}

// The shipped catalogue in a language: every caption in that language, grabbed page by page, and
// every label, button, check box and group box text within its control.
class ShippedCatalogue : public MainWindowTexts, public ::testing::WithParamInterface<LanguageId> {
public:
    // The language's catalogue section without blanks: a test name and a file name.
    static std::string LanguageName(LanguageId language) {
        // Section names may hold spaces, which a parameter name and a file name must not; removing
        // them gives a usable suffix for both.
        std::string name(SectionForLanguage(language));
        std::erase(name, ' ');
        return name;
    }

protected:
    // A missing file reads as an empty string, which each test asserts against before building.
    static std::string ShippedText() {
        std::ifstream file(kShippedCatalogue, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

TEST_P(ShippedCatalogue, EveryCaptionInItsLanguageAndWhole) {
    const std::string text = ShippedText();
    ASSERT_FALSE(text.empty()) << kShippedCatalogue;
    UseProgramFonts(SectionForLanguage(GetParam()));
    Build(GetParam(), text);
    const std::string section(SectionForLanguage(GetParam()));
    // The expected texts come from a separate parse of the same file, so the check does not rest
    // on the loader's own reading.
    const IniFile catalogue = IniFile::FromText(text);

    std::vector<const QWidget*> captioned;
    for (const MainTextRow& row : RowsOnWindow()) {
        const QString expected =
            QString::fromStdString(catalogue.ReadString(section, row.key)) +
            (row.target == MainTextTarget::VersionLabel ? QStringLiteral(" 1.02") : QString());
        EXPECT_EQ(Shown(row), expected) << row.key;
        // Whitespace-only counts as blank. Since the version label's expected text always holds "
        // 1.02", its English key must be non-empty as well.
        EXPECT_EQ(expected.trimmed().isEmpty(), catalogue.ReadString("English", row.key).empty())
            << row.key << " is empty in one language only";
        // The check line's width grows while a check runs: it is meant to show only in part.
        if (row.target == MainTextTarget::Caption && row.control != "LblInternetConnectivity") {
            // Only plain caption rows are measured for cut-off; tabs, menus, columns and combos
            // are checked elsewhere or not at all.
            captioned.push_back(Named(*mainFrm, row.control));
        }
    }

    // A sheet has its size only while it is the page shown.
    mainFrm->LayOutFullWindow(mainFrm->PanelInitialChecking);
    mainFrm->show();
    PageControl& pages = *mainFrm->PageControl1;
    // Every page is switched on so each sheet and tab exists before the pages are walked.
    for (int page = 0; page < kPageCount; ++page) {
        pages.SetSwitches(static_cast<PageIndex>(page), {true, true});
    }
    const QString folder = qEnvironmentVariable("MW_TEST_OUTPUT_DIR");
    QDir().mkpath(folder);
    std::vector<std::string> cutOff;
    // CaptionCutOff returns a reason only when the caption does not fit; it is kept as "name
    // (reason)" for the failure message.
    const auto check = [&](const QWidget* control) {
        if (const auto why = CaptionCutOff(*control)) {
            cutOff.push_back(control->objectName().toStdString() + " (" + *why + ")");
        }
    };
    for (int page = 0; page < kPageCount; ++page) {
        pages.SetActivePage(static_cast<PageIndex>(page));
        // Events are processed after changing the page so the new sheet is laid out before its
        // controls are measured.
        QCoreApplication::processEvents();
        const QWidget* sheet = pages.Sheet(static_cast<PageIndex>(page));
        for (const QWidget* control : captioned) {
            // A control is measured only while its own sheet is the page shown.
            if (sheet->isAncestorOf(control)) {
                check(control);
            }
        }
        if (!folder.isEmpty()) {
            const QString name =
                QStringLiteral("%1/MainWindowTexts_%2_%3.png")
                    .arg(folder, QString::fromStdString(LanguageName(GetParam())),
                         QString::fromLatin1(kTabSheetNames[static_cast<std::size_t>(page)].data()));
            // The whole window is saved once per page, named by language and sheet.
            EXPECT_TRUE(mainFrm->grab().save(name)) << name.toStdString();
        }
    }
    // Controls outside the page control, such as those on the window's panels, are measured once
    // after all pages.
    for (const QWidget* control : captioned) {
        if (!pages.isAncestorOf(control)) {
            check(control);
        }
    }
    EXPECT_TRUE(cutOff.empty()) << LanguageName(GetParam()) << " captions cut off:" << Lines(cutOff);
}

// In most languages nine tabs do not fit one row of the page control: they take more rows, none
// hidden.
TEST_P(ShippedCatalogue, EveryTabShowsWholeInsideTheControlAndSelectsItsPage) {
    const std::string text = ShippedText();
    ASSERT_FALSE(text.empty()) << kShippedCatalogue;
    UseProgramFonts(SectionForLanguage(GetParam()));
    Build(GetParam(), text);
    mainFrm->LayOutFullWindow(mainFrm->PanelInitialChecking);
    mainFrm->show();
    PageControl& pages = *mainFrm->PageControl1;
    for (int page = 0; page < kPageCount; ++page) {
        pages.SetSwitches(static_cast<PageIndex>(page), {true, true});
    }
    QCoreApplication::processEvents();

    const auto tabs = pages.findChildren<PageTab*>();
    // There must be one tab for each of the kPageCount pages.
    ASSERT_EQ(tabs.size(), kPageCount);
    const auto* row = pages.findChild<PageTabRow*>();
    ASSERT_NE(row, nullptr);
    // A row of tabs rests on the next one, and the last on the page, over the edge by this much.
    const int overlap = row->Overlap();
    int rowsBottom = 0;
    std::set<int> rowTops;
    for (const PageTab* tab : tabs) {
        SCOPED_TRACE(tab->text().toStdString());
        // Tab rectangles are taken in the page control's coordinates so they can be compared with
        // its rect and with each other.
        const QRect place(tab->mapTo(&pages, QPoint(0, 0)), tab->size());
        EXPECT_TRUE(tab->isVisible());
        EXPECT_TRUE(pages.rect().contains(place));
        EXPECT_EQ(place.height(), PageTabRow::kTabHeight);
        // The caption shows whole, with some room on either side.
        EXPECT_EQ(tab->fontMetrics().elidedText(tab->text(), Qt::ElideRight, place.width() - 16),
                  tab->text());
        for (const PageTab* other : tabs) {
            // Each rectangle loses overlap pixels at its bottom so that a row resting on the next
            // does not count as two tabs overlapping.
            EXPECT_TRUE(other == tab || !tab->geometry()
                                             .adjusted(0, 0, 0, -overlap)
                                             .intersects(other->geometry().adjusted(0, 0, 0, -overlap)))
                << other->text().toStdString();
        }
        rowsBottom = std::max(rowsBottom, place.bottom());
        rowTops.insert(place.top());
    }
    // Rows stacked on each other span the whole width, so that none overhangs the one below.
    if (rowTops.size() > 1) {
        for (const int top : rowTops) {
            int right = 0;
            for (const PageTab* tab : tabs) {
                right = tab->y() == top ? std::max(right, tab->geometry().right()) : right;
            }
            EXPECT_EQ(right, row->width() - 1) << "row at " << top;
        }
    }
    for (PageTab* tab : tabs) {
        SCOPED_TRACE(tab->text().toStdString());
        QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
        EXPECT_EQ(pages.ActivePage(), tab->Page());
        const QWidget* sheet = pages.Sheet(tab->Page());
        EXPECT_TRUE(sheet->isVisible());
        const int sheetTop = sheet->mapTo(&pages, QPoint(0, 0)).y();
        EXPECT_GT(sheetTop, rowsBottom); // the sheet lies below the rows
        EXPECT_GE(sheet->height(), PageControl::kPageAreaHeight) << "a second tab row must not cut the page";
        EXPECT_TRUE(tab->isChecked());
        // The selected tab's row is the one on the page, and the tab is open into it: below its middle
        // the page's edge is not drawn, as it is below the others.
        const QRect place(tab->mapTo(&pages, QPoint(0, 0)), tab->size());
        // The selected tab's row must be the lowest, the one touching the page.
        EXPECT_EQ(place.bottom(), rowsBottom) << "the selected tab is not next to the page";
        const QImage picture = pages.grab().toImage();
        // With rowsBottom 59 and overlap 2, the frame's top line is at y 58.
        const int edge = rowsBottom + 1 - overlap; // the page frame's top line
        const auto lineAt = [&](const QRect& at) {
            // A line is drawn there when the pixel at the tab's middle column differs from the one
            // just below it.
            return picture.pixel(at.center().x(), edge) != picture.pixel(at.center().x(), edge + 1);
        };
        EXPECT_FALSE(lineAt(place)) << "the page's edge runs under the selected tab";
        // One other tab of the bottom row suffices, hence the break; a selected tab alone in its
        // row gets no such comparison.
        for (const PageTab* other : tabs) {
            const QRect otherPlace(other->mapTo(&pages, QPoint(0, 0)), other->size());
            if (other != tab && otherPlace.bottom() == rowsBottom) {
                EXPECT_TRUE(lineAt(otherPlace))
                    << other->text().toStdString() << " is open into the page too";
                break;
            }
        }
    }
    const QString folder = qEnvironmentVariable("MW_TEST_OUTPUT_DIR");
    // The screenshot is taken only when the folder is set and can be made, with the network
    // overview page active.
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        pages.SetActivePage(PageIndex::NetworkOverview);
        const QString name = QStringLiteral("%1/PageTabs_%2.png")
                                 .arg(folder, QString::fromStdString(LanguageName(GetParam())));
        EXPECT_TRUE(mainFrm->grab().save(name)) << name.toStdString();
    }
}

// Every column title of every list of the main window, shown or not, shows whole in every language:
// a list without room for all its columns scrolls sideways rather than cutting a title.
TEST_P(ShippedCatalogue, EveryListColumnTitleShowsWhole) {
    const std::string text = ShippedText();
    ASSERT_FALSE(text.empty()) << kShippedCatalogue;
    UseProgramFonts(SectionForLanguage(GetParam()));
    Build(GetParam(), text);
    QCoreApplication::processEvents();
    std::vector<std::string> cutOff;
    int titled = 0;
    for (const QTreeWidget* list : mainFrm->findChildren<QTreeWidget*>()) {
        // Lists whose header is hidden show no titles, so their columns are not counted.
        if (list->header()->isHidden()) {
            continue;
        }
        titled += list->columnCount();
        for (const std::string& fault : ListCutOffs(*list)) {
            cutOff.push_back(list->objectName().toStdString() + ": " + fault);
        }
    }
    // The 23 matches the number of column-caption rows in the table.
    EXPECT_GE(titled, 23) << "the five lists of the pages";
    EXPECT_TRUE(cutOff.empty()) << LanguageName(GetParam()) << " column titles cut off:" << Lines(cutOff);
}

// English (US), German, French, Spanish, Italian, Swedish, Japanese, Korean, Simplified Chinese,
// Traditional Chinese.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedCatalogue,
                         ::testing::Values(kEnglishUS, kGerman, 1036, 3082, 1040, 1053, kJapanese, 1042, 2052,
                                           1028),
                         [](const auto& info) { return ShippedCatalogue::LanguageName(info.param); });

} // namespace
