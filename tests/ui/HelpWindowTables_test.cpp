/*
 * Checks each help window built from its layout table against a hand-written description of that
 * window: caption, place, base font, title buttons, and its labels in screen order with the
 * catalogue key each one loads. Every test builds its windows through Make, which loads a table
 * and constructs a HelpWindow with no parent. SetUp fixes the system language id, and TearDown
 * clears that override and any catalogue path override, so a test that reads a temporary catalogue
 * leaves nothing behind. Other tests read keys from a written catalogue, check the shipped
 * catalogue against the built-in texts, and feed broken table text to the parser.
 */
#include "core/IniFile.h"
#include "core/LanguageSectionTable.h"
#include "core/UITextCatalogue.h"
#include "help/HelpWindow.h"
#include "help/HelpWindowSet.h"
#include "platform/SystemLanguage.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Built from a compile-time source directory macro. Only the shipped-catalogue test reads this
// file.
const fs::path kShippedCatalogue = fs::path(MW_SOURCE_DIR) / "resources" / "VorpSL4700Meshwright.ini";

// Joins the prefix with each number in the order given. For example, Keys("_Gaming_Label", {1,
// 24}) yields _Gaming_Label1 then _Gaming_Label24. The order is kept because expected keys follow
// screen order, not label numbering.
std::vector<std::string> Keys(const std::string& prefix, std::initializer_list<int> numbers) {
    std::vector<std::string> keys;
    for (int n : numbers) {
        keys.push_back(prefix + std::to_string(n));
    }
    return keys;
}

// What each window must be, written out independently of its table.
struct Expected {
    HelpWindowId id;
    QString caption;
    QRect place; // screen position and outer size
    QString baseFace;
    bool minimizeMaximize;
    // Counts every label, loaded or not. For example, Diagnostics has 5: the four keys plus the
    // never-loaded Label3.
    int labelCount;
    std::vector<std::string> keys; // in loading (screen) order
    // Names of labels that are not loaded from the catalogue, listed in table order.
    QStringList neverLoaded;
    // Compared with the height of the window's ContentSize().
    int contentBottom;
};

// A function-local static, built on the first call and reused by every test. The entries are
// written apart from the tables, so a table edit that moves, renames or reorders a label fails
// here.
const std::vector<Expected>& Windows() {
    static const std::vector<Expected> windows = {
        {HelpWindowId::FormHelpNetworkOverview,
         "Network Overview: Help",
         {196, 326, 300, 300},
         "MS Sans Serif",
         false,
         80,
         Keys("_NetworkOverview_Label",
              {1,  2,  3,  4,  5,  9,  8,  78, 10, 13, 14, 16, 17, 18, 19, 20, 21, 11, 12, 15,
               22, 23, 24, 25, 26, 76, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 41,
               45, 40, 44, 46, 47, 48, 42, 43, 77, 80, 81, 82, 51, 52, 53, 54, 55, 56, 57, 58,
               59, 60, 61, 62, 63, 49, 50, 64, 65, 83, 66, 67, 84, 68, 69, 70, 71, 72, 6}),
         {"Label74"},
         1501},
        {HelpWindowId::FormHelpWirelessSettings,
         "Wireless Settings: Help",
         {195, 325, 300, 300},
         "MS Sans Serif",
         false,
         69,
         Keys("_WirelessSettings_Label",
              {1,  3,  4,  5,  6,  7,  8,  2,  63, 64, 16, 17, 18, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30,
               32, 33, 34, 35, 36, 37, 46, 42, 43, 44, 51, 45, 52, 53, 54, 9,  10, 15, 11, 24, 12, 19, 13,
               14, 31, 38, 39, 40, 41, 47, 48, 49, 50, 65, 66, 67, 68, 69, 70, 71, 58, 55, 56, 60, 57}),
         {"Label62"},
         1349},
        {HelpWindowId::FormHelpNetworkControl,
         "Network Access Control: Help",
         {197, 326, 300, 300},
         "Arial",
         false,
         46,
         Keys("_NetworkAccessControl_Label",
              {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 28, 29, 30, 31, 32, 22, 49, 50,
               51, 52, 21, 23, 25, 26, 27, 17, 18, 19, 20, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43, 46}),
         {"Label48"},
         862},
        {HelpWindowId::FormHelpGaming,
         "Gaming: Help",
         {195, 325, 300, 299},
         "MS Sans Serif",
         true,
         34,
         Keys("_Gaming_Label", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                18, 24, 25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 19, 20}),
         {"Label32"},
         629},
        {HelpWindowId::FormHelpRemoteAccess,
         "Remote Access: Help",
         {197, 326, 300, 268},
         "MS Sans Serif",
         false,
         12,
         [] {
             // The Remote Access window ends with two lines that read the Gaming window's keys.
             // Its expected list is therefore its own nine keys, then _Gaming_Label19 and
             // _Gaming_Label20, giving 11 loaded labels plus Label57, which makes 12.
             auto keys = Keys("_RemoteAccessControl_Label", {3, 4, 5, 6, 7, 9, 10, 11, 12});
             keys.push_back("_Gaming_Label19");
             keys.push_back("_Gaming_Label20");
             return keys;
         }(),
         {"Label57"},
         221},
        {HelpWindowId::FormHelpAdministration,
         "Administration: Help",
         {195, 325, 300, 300},
         "MS Sans Serif",
         false,
         30,
         Keys("_Administration_Label", {33, 34, 35, 36, 5,  37, 7, 9,  8, 11, 12, 14, 16, 17, 6,
                                        19, 20, 21, 22, 23, 10, 1, 13, 4, 3,  25, 27, 29, 30}),
         {"Label32"},
         549},
        {HelpWindowId::FormHelpDiagnostics,
         "Diagnostics: Help",
         {196, 326, 300, 115},
         "MS Sans Serif",
         false,
         5,
         Keys("_Diagnostics_Label", {1, 2, 4, 5}),
         {"Label3"},
         69},
        {HelpWindowId::FormHelpParental,
         "Parental Control Settings: Help",
         {194, 325, 300, 294},
         "MS Sans Serif",
         false,
         30,
         Keys("_ParentalControl_Label", {2,  4,  5,  8,  9,  6,  11, 12, 13, 14, 15, 17, 1, 16,
                                         18, 31, 32, 33, 19, 20, 21, 22, 23, 24, 25, 26, 29}),
         {"Label3", "Label10", "Label34"},
         525},
        {HelpWindowId::FormHelpMAC,
         "MAC Access Control: Help",
         {197, 326, 300, 203},
         "MS Sans Serif",
         false,
         9,
         Keys("_MACEdit_Label", {1, 2, 3, 11, 13, 14, 12, 19, 20}),
         {},
         157},
        {HelpWindowId::FormHelpPortForwarding,
         "Port Forwarding: Help",
         {197, 329, 300, 298},
         "MS Sans Serif",
         false,
         28,
         Keys("_PortForwarding_Label", {1,  3,  4,  23, 5,  6,  7,  24, 26, 27, 8,  9,  10,
                                        11, 12, 13, 14, 15, 16, 17, 18, 2,  30, 31, 19, 22}),
         {"Label28", "Label29"},
         525},
    };
    return windows;
}

class HelpWindowTables : public ::testing::Test {
protected:
    // Every test starts from the same language id, so the windows come out alike whatever the
    // host's setting is.
    void SetUp() override { SetSystemLanguageIdForTesting(1033); }
    // Both overrides are reset after each test, so one test's language or temporary catalogue
    // never carries into the next.
    void TearDown() override {
        SetSystemLanguageIdForTesting(std::nullopt);
        SetUITextCataloguePathForTesting(std::nullopt);
    }

    // EXPECT_TRUE records a failure but still lets Make return nullptr. Callers that use ASSERT_NE
    // stop there, while callers that dereference the result at once rely on the table loading.
    static std::unique_ptr<HelpWindow> Make(HelpWindowId id) {
        std::optional<HelpWindowTable> table = LoadHelpWindowTable(id);
        EXPECT_TRUE(table.has_value());
        return table ? std::make_unique<HelpWindow>(std::move(*table), nullptr) : nullptr;
    }
};

// For each expected window, this compares the window's attributes. It then walks the table's
// labels once, splitting them into loaded keys and never-loaded names and checking that tops never
// decrease.
TEST_F(HelpWindowTables, EachWindowHasItsLabelsKeysAndAttributes) {
    for (const Expected& expected : Windows()) {
        auto window = Make(expected.id);
        ASSERT_NE(window, nullptr);
        const HelpWindowTable& table = window->Table();
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_EQ(window->objectName(), HelpWindowName(expected.id));
        EXPECT_EQ(window->windowTitle(), expected.caption);
        // Place is compared as one rectangle, so {196, 326, 300, 300} means position (196, 326)
        // and outer size 300 by 300.
        EXPECT_EQ(QRect(window->pos(), window->size()), expected.place);
        EXPECT_EQ(window->font().family(), expected.baseFace);
        // Every window's base point size is 8, so it is not part of Expected.
        EXPECT_EQ(window->font().pointSize(), 8);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), expected.minimizeMaximize);
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(window->isVisible());

        EXPECT_EQ(int(table.labels.size()), expected.labelCount);
        // Counting QLabel children of the content widget confirms that one label widget exists per
        // table entry, not just that the table parsed.
        EXPECT_EQ(int(window->widget()->findChildren<QLabel*>().size()), expected.labelCount);
        std::vector<std::string> keys;
        QStringList neverLoaded;
        // Starts below any real top, so the first label passes. Equal tops are allowed for labels
        // that share a line.
        int lastTop = -1;
        for (const HelpLabelLayout& layout : table.labels) {
            EXPECT_GE(layout.top, lastTop) << "screen order at " << layout.name.toStdString();
            lastTop = layout.top;
            if (layout.Loaded()) {
                keys.push_back(layout.key);
            } else {
                neverLoaded << layout.name;
            }
        }
        EXPECT_EQ(keys, expected.keys);
        EXPECT_EQ(neverLoaded, expected.neverLoaded);
        EXPECT_EQ(window->ContentSize().height(), expected.contentBottom);
    }
}

// Checks each label against its own table entry: text, top-left corner and height. Width is
// checked only when the entry gives one. The font is the entry's own, or else the table's base
// font.
TEST_F(HelpWindowTables, EveryLabelStandsAtItsPlaceWithItsFontAndEnglishLine) {
    for (const Expected& expected : Windows()) {
        auto window = Make(expected.id);
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->objectName().toStdString());
        for (const HelpLabelLayout& layout : window->Table().labels) {
            SCOPED_TRACE(layout.name.toStdString());
            const QLabel* label = window->Label(layout.name);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), layout.text);
            EXPECT_EQ(label->geometry().topLeft(), QPoint(layout.left, layout.top));
            EXPECT_EQ(label->height(), layout.height);
            // Entries without a width leave sizing to the label, so only fixed widths are
            // compared.
            if (layout.width) {
                EXPECT_EQ(label->width(), *layout.width);
            }
            const HelpFontLayout font = layout.font.value_or(window->Table().font);
            EXPECT_EQ(label->font().family(), font.face);
            EXPECT_EQ(label->font().pointSize(), font.pointSize);
            EXPECT_EQ(label->font().bold(), font.bold);
            // The window is never shown here, so isVisibleTo reflects only the label's own hidden
            // state.
            EXPECT_EQ(label->isVisibleTo(window.get()), layout.visible);
        }
    }
}

// Spot checks of built-in texts where exact spacing matters. Double spaces, runs of blanks and
// trailing blanks must come through table loading without being trimmed.
TEST_F(HelpWindowTables, BuiltInLinesKeepTheirBlanksAndFixedTexts) {
    auto overview = Make(HelpWindowId::FormHelpNetworkOverview);
    EXPECT_EQ(overview->Label("Label2")->text(), "provides a general status of your network. My Network ");
    EXPECT_EQ(overview->Label("Label23")->text(), "PPPoE is used when your ISP assigns a  username");
    EXPECT_EQ(overview->Label("Label76")->text(), "access the Internet. PPTP is commly used in Europe.");
    EXPECT_EQ(overview->Label("Label1")->geometry(), QRect(8, 5, 265, 16));

    auto wireless = Make(HelpWindowId::FormHelpWirelessSettings);
    EXPECT_EQ(wireless->Label("Label15")->text(), "vexin    Tarn7    sk9ot    Quas#");
    // One, then 44 spaces, then zero: 46 characters in all.
    EXPECT_EQ(wireless->Label("Label68")->text(), "1" + QString(44, ' ') + "0");
    EXPECT_GE(wireless->ContentSize().width(),
              273); // the fixed headings; lines measure in the installed face

    auto diagnostics = Make(HelpWindowId::FormHelpDiagnostics);
    EXPECT_TRUE(diagnostics->Label("Label1")->text().startsWith("Click" + QString(37, ' ') + "to "));
    EXPECT_EQ(diagnostics->Label("Label3")->text(), "Start Diagnostics");
    // Label3 is the Diagnostics entry that is never loaded, and it stays hidden.
    EXPECT_FALSE(diagnostics->Label("Label3")->isVisibleTo(diagnostics.get()));

    auto parental = Make(HelpWindowId::FormHelpParental);
    // Texts made only of a blank, or a blank and a dash, must survive as they are.
    EXPECT_EQ(parental->Label("Label3")->text(), " -");
    EXPECT_EQ(parental->Label("Label25")->text(), " ");
    EXPECT_EQ(parental->Label("Label10")->text(), "192.168.2.100");
    EXPECT_EQ(Make(HelpWindowId::FormHelpPortForwarding)->Label("Label28")->text(), "192.168.2.100");
    // A label-level font overrides the Arial base face of this window.
    EXPECT_EQ(Make(HelpWindowId::FormHelpNetworkControl)->Label("Label36")->font().family(),
              "Microsoft Sans Serif");
}

// Writes a catalogue in which every expected key maps to its own name, then changes the language
// id so the windows read that section. Each loaded label must then show exactly its own key, so a
// label reading another label's key is caught by name.
TEST_F(HelpWindowTables, EachLabelReadsItsOwnKey) {
    // The process id in the file name keeps test processes running side by side from writing the
    // same file.
    const fs::path catalogue =
        fs::temp_directory_path() / ("help-keys-" + std::to_string(::getpid()) + ".ini");
    {
        // Scoped so the stream is flushed and closed before any window reads the file.
        std::ofstream out(catalogue);
        out << "[Deutsche]\n";
        for (const Expected& expected : Windows()) {
            for (const std::string& key : expected.keys) {
                out << key << "=" << key << "\n";
            }
        }
        // These keys belong to never-loaded labels in three windows. The check below shows that
        // those labels keep their own text even when the catalogue has a value for them.
        out << "_NetworkOverview_Label74=spacer\n_Gaming_Label32=spacer\n_RemoteAccessControl_Label57="
               "spacer\n";
    }
    SetUITextCataloguePathForTesting(catalogue.string());
    SetSystemLanguageIdForTesting(1031);
    for (const Expected& expected : Windows()) {
        auto window = Make(expected.id);
        SCOPED_TRACE(window->objectName().toStdString());
        for (const HelpLabelLayout& layout : window->Table().labels) {
            const QString shown = window->Label(layout.name)->text();
            if (layout.Loaded()) {
                EXPECT_EQ(shown.toStdString(), layout.key);
            } else {
                // Labels that are not loaded keep their built-in text, or are left empty when the
                // table marks them clearOnLoad.
                EXPECT_EQ(shown, layout.clearOnLoad ? QString() : layout.text) << layout.name.toStdString();
            }
        }
    }
    fs::remove(catalogue);
}

// Every loaded label with visible text must have a non-empty value in each section of the shipped
// catalogue. Its English value must also equal the table's built-in text.
TEST_F(HelpWindowTables, ShippedCatalogueHasEveryHelpTextInAllTenSections) {
    const IniFile catalogue(kShippedCatalogue.string());
    const auto& sections = catalogue_section::kAll;
    for (const Expected& expected : Windows()) {
        auto window = Make(expected.id);
        for (const HelpLabelLayout& layout : window->Table().labels) {
            // Labels whose built-in text is empty or only blanks are skipped.
            if (!layout.Loaded() || layout.text.trimmed().isEmpty()) {
                continue; // spare lines may stay empty
            }
            for (std::string_view section : sections) {
                const std::string text = catalogue.ReadString(section, layout.key);
                EXPECT_FALSE(text.empty()) << section << " " << layout.key;
            }
            // rfind with position 0 acts as a prefix test. Remote Access reads Gaming keys, so for
            // both prefixes the English wording is not compared with the table text.
            if (layout.key.rfind("_RemoteAccessControl_", 0) == 0 || layout.key.rfind("_Gaming_", 0) == 0) {
                continue; // the shared closing note is worded for the Gaming window
            }
            EXPECT_EQ(catalogue.ReadString("English", layout.key), layout.text.toStdString()) << layout.key;
        }
    }
}

// A valid table must parse, and each loaded label's key is keyPrefix plus its name. Each single
// edit in the damage list must then make parsing fail.
TEST_F(HelpWindowTables, MalformedTablesAreRefused) {
    const std::string good =
        R"({"name": "W", "caption": "C", "left": 1, "top": 2, "width": 300, "height": 300,
        "font": {"face": "MS Sans Serif", "size": 8}, "keyPrefix": "_W_", "titleButtons": "close",
        "sectionWidths": [{"section": "French", "width": 300, "labels": ["Label1"]}],
        "labels": [{"name": "Label1", "left": 8, "top": 8, "width": 265, "height": 16, "text": "T"},
                   {"name": "Label2", "left": 8, "top": 30, "height": 13, "text": "U", "load": false}]})";
    const std::optional<HelpWindowTable> table = ParseHelpWindowTable(QByteArray::fromStdString(good));
    ASSERT_TRUE(table.has_value());
    // keyPrefix _W_ plus name Label1 gives _W_Label1.
    EXPECT_EQ(table->labels[0].key, "_W_Label1");
    EXPECT_FALSE(table->labels[1].Loaded());

    const std::pair<std::string, std::string> damage[] = {
        {"\"labels\": [", "\"labels\": 5, \"x\": ["},             // labels not a list
        {"\"top\": 8,", "\"top\": \"8\","},                       // mistyped field
        {"\"name\": \"Label2\"", "\"name\": \"Label1\""},         // duplicate label
        {"\"labels\": [\"Label1\"]", "\"labels\": [\"Label2\"]"}, // width for a self-sizing label
        {"\"caption\": \"C\", ", ""},                             // missing field
        {"\"load\": false", "\"load\": false, \"key\": \"_X\""},  // key on a label never loaded
        {"\"size\": 8", "\"size\": 0"},                           // no font size
        {"}]}", "}]"},                                            // cut off
    };
    for (const auto& [from, to] : damage) {
        // Every edit starts from a fresh copy, so each parse carries exactly one fault.
        std::string text = good;
        const auto at = text.find(from);
        // If a search string no longer matched, the unchanged valid text would be parsed and the
        // check would fail for the wrong reason.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        EXPECT_FALSE(ParseHelpWindowTable(QByteArray::fromStdString(text)).has_value()) << to;
    }
}

} // namespace
