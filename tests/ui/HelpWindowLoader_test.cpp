/*
 * Tests that help windows load their label texts from the UI text catalogue by system language,
 * and how they lay them out. The HelpLoader fixture points the catalogue at a temporary file, pins
 * the pixels per inch and resets language, fonts and paths afterwards; Make sets a language, loads
 * one window's table and builds the window from it. The tests cover which languages open the file
 * at all, blanking on a missing file or key, fonts set before texts, per-language heading widths,
 * labels that size themselves, reloading on a double-click on the surface, and the set of ten
 * windows. HelpFit repeats a fit check for every window in each shipped language and can save
 * pictures.
 */
#include "core/IniFile.h"
#include "core/LanguageSectionTable.h"
#include "core/UITextCatalogue.h"
#include "help/HelpWindow.h"
#include "help/HelpWindowSet.h"
#include "platform/SystemLanguage.h"
#include "ui/FontRule.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Language ids used by name below; other numbers in the tests are passed as they stand.
constexpr LanguageId kEnglishUS = 1033;
constexpr LanguageId kGermanSwiss = 2055;
constexpr LanguageId kGermanLiechtenstein = 5127;
constexpr LanguageId kSpanishNicaragua = 20490;
constexpr LanguageId kFrench = 1036;
constexpr LanguageId kJapanese = 1041;

// Copied in by the tests that need the real translated texts rather than a few written keys.
const fs::path kShippedCatalogue = fs::path(MW_SOURCE_DIR) / "resources" / "VorpSL4700Meshwright.ini";

// Each test runs with its own catalogue path, language and screen resolution, and restores the
// program's own afterwards.
class HelpLoader : public ::testing::Test {
protected:
    void SetUp() override {
        // A directory per process keeps concurrent test runs from sharing a catalogue file.
        dir_ = fs::temp_directory_path() / ("help-loader-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        catalogue_ = dir_ / "VorpSL4700Meshwright.ini";
        // Each test starts with no catalogue file; a test writes or copies one only when it needs
        // it.
        fs::remove(catalogue_);
        // Set before any window loads, so no test reads the program's own catalogue.
        SetUITextCataloguePathForTesting(catalogue_.string());
        SetPixelsPerInchForTesting(96);
    }
    void TearDown() override {
        // nullopt hands each override back to the program, and the font table is reset because
        // tests set face 0.
        SetUITextCataloguePathForTesting(std::nullopt);
        SetSystemLanguageIdForTesting(std::nullopt);
        SetPixelsPerInchForTesting(std::nullopt);
        UIFontTable::Instance().Reset();
        fs::remove_all(dir_);
    }

    // Truncates, so each write replaces the whole file rather than appending sections.
    void WriteCatalogue(const std::string& text) { std::ofstream(catalogue_, std::ios::trunc) << text; }

    std::unique_ptr<HelpWindow> Make(HelpWindowId id, LanguageId language) {
        // The language must be set before the table loads, since the load reads the section chosen
        // by it.
        SetSystemLanguageIdForTesting(language);
        std::optional<HelpWindowTable> table = LoadHelpWindowTable(id);
        EXPECT_TRUE(table.has_value());
        return std::make_unique<HelpWindow>(std::move(*table), nullptr);
    }

    static QString Text(const HelpWindow& window, const char* label) { return window.Label(label)->text(); }

    fs::path dir_;
    fs::path catalogue_;
};

// Watches one file for opens.
class OpenWatch {
public:
    // Non-blocking, so Opened returns at once instead of waiting for an event.
    explicit OpenWatch(const fs::path& file)
        : fd_(inotify_init1(IN_NONBLOCK)), watch_(inotify_add_watch(fd_, file.c_str(), IN_OPEN)) {}
    ~OpenWatch() { ::close(fd_); }
    bool Valid() const { return fd_ >= 0 && watch_ >= 0; }
    // True if any open of the file was queued since the watch began; with no event the
    // non-blocking read returns -1.
    bool Opened() const {
        // Aligned so the kernel's inotify_event records can be placed in the buffer.
        alignas(inotify_event) char buffer[4096];
        return ::read(fd_, buffer, sizeof buffer) > 0;
    }

private:
    int fd_;
    int watch_;
};

// English and languages with no section keep the built-in text and never open the file, not even
// on a reload; the [English] section's key is ignored.
TEST_F(HelpLoader, LanguagesWithoutSectionKeepEnglishAndNeverOpenTheCatalogue) {
    WriteCatalogue("[English]\n_Diagnostics_Label2=from English section\n"
                   "[Deutsche]\n_Diagnostics_Label2=Deutsch\n");
    for (LanguageId language : {kEnglishUS, LanguageId(2057), LanguageId(1043)}) {
        SCOPED_TRACE(language);
        OpenWatch watch(catalogue_);
        ASSERT_TRUE(watch.Valid());
        auto window = Make(HelpWindowId::FormHelpDiagnostics, language);
        window->FormDblClick();
        // The double-click reload also left the file unopened.
        EXPECT_FALSE(watch.Opened());
        EXPECT_EQ(Text(*window, "Label2"), "your network. Vorp Skylantern 4700 Meshwright");
    }
    // The watch itself works: a language with a section does open the file.
    OpenWatch watch(catalogue_);
    auto german = Make(HelpWindowId::FormHelpDiagnostics, kGermanSwiss);
    EXPECT_TRUE(watch.Opened());
    EXPECT_EQ(Text(*german, "Label2"), "Deutsch");
}

// Several language ids share one section, and every window reads that section.
TEST_F(HelpLoader, ListedLanguagesReadTheirSectionInEveryWindow) {
    WriteCatalogue("[Deutsche]\n_Diagnostics_Label1=de1\n_MACEdit_Label13=de13\n"
                   "[Spanish]\n_Diagnostics_Label1=es1\n_MACEdit_Label13=es13\n"
                   "[French]\n_Diagnostics_Label1=fr1\n_MACEdit_Label13=fr13\n");
    struct Case {
        LanguageId language;
        const char* diagnostics;
        const char* mac;
    };
    // 6156 is expected to read the French section.
    for (const Case& c : {Case{kGermanSwiss, "de1", "de13"}, Case{kGermanLiechtenstein, "de1", "de13"},
                          Case{kSpanishNicaragua, "es1", "es13"}, Case{6156, "fr1", "fr13"}}) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(Text(*Make(HelpWindowId::FormHelpDiagnostics, c.language), "Label1"), c.diagnostics);
        EXPECT_EQ(Text(*Make(HelpWindowId::FormHelpMAC, c.language), "Label13"), c.mac);
    }
}

// With no catalogue, labels filled from a key or marked clearOnLoad become empty, the rest keep
// their built-in text, and the caption keeps its built-in value.
TEST_F(HelpLoader, MissingCatalogueBlanksEveryLoadedLabelOnly) {
    for (std::size_t i = 0; i < HelpWindowCount; ++i) {
        auto window = Make(static_cast<HelpWindowId>(i), kGermanLiechtenstein);
        SCOPED_TRACE(window->objectName().toStdString());
        for (const HelpLabelLayout& layout : window->Table().labels) {
            const QString expected = layout.Loaded() || layout.clearOnLoad ? QString() : layout.text;
            EXPECT_EQ(window->Label(layout.name)->text(), expected) << layout.name.toStdString();
        }
        EXPECT_EQ(window->windowTitle(), window->Table().caption);
    }
    // Fixed lines that no key loads stay in every language.
    auto parental = Make(HelpWindowId::FormHelpParental, kGermanLiechtenstein);
    EXPECT_EQ(Text(*parental, "Label3"), " -");
    EXPECT_EQ(Text(*parental, "Label10"), "192.168.2.100");
}

// A missing key blanks only its own label; positions and the content height stay as laid out, so
// lines below do not move up.
TEST_F(HelpLoader, MissingKeyBlanksOnlyItsLabelAndNothingMoves) {
    WriteCatalogue("[Spanish]\n_WirelessSettings_Label27=Su router puede guardar hasta 4 claves.\n"
                   "_WirelessSettings_Label32=ASCII o hexadecimal.\n");
    auto window = Make(HelpWindowId::FormHelpWirelessSettings, kSpanishNicaragua);
    EXPECT_EQ(Text(*window, "Label30"), "");
    EXPECT_EQ(Text(*window, "Label32"), "ASCII o hexadecimal.");
    EXPECT_EQ(window->Label("Label32")->geometry().topLeft(), QPoint(16, 488));
    EXPECT_EQ(window->Label("Label30")->geometry(), QRect(16, 472, 257, 13));
    EXPECT_EQ(window->ContentSize().height(), 1349);
}

// The remote access window's closing lines read the Gaming keys, so its own Label56 and Label57
// keys are never used and Label57 stays blank.
TEST_F(HelpLoader, RemoteAccessClosingNoteReadsTheGamingKeys) {
    WriteCatalogue("[Italian]\n_Gaming_Label19=Fare clic su Applica\n_Gaming_Label20=o su Ripristina.\n"
                   "_RemoteAccessControl_Label56=never read\n_RemoteAccessControl_Label57=never read\n");
    auto window = Make(HelpWindowId::FormHelpRemoteAccess, 1040);
    EXPECT_EQ(Text(*window, "Label56"), "Fare clic su Applica");
    EXPECT_EQ(Text(*window, "Label60"), "o su Ripristina.");
    EXPECT_EQ(Text(*window, "Label57"), "");
}

// In Japanese, face 0 is used at 8 pt at 96 ppi and Small Fonts at 6 pt at 120 ppi; bold titles
// stay bold.
TEST_F(HelpLoader, JapaneseFontsAreSetBeforeTheTextsAtEitherResolution) {
    WriteCatalogue("[Japanese]\n_NetworkOverview_Label1=マイネットワークの概要\n"
                   "_NetworkOverview_Label2=ネットワーク全体の状態を表示します。\n");
    UIFontTable::Instance().SetFace0("MS UI Gothic");
    struct Case {
        int pixelsPerInch;
        const char* face;
        int pointSize;
    };
    for (const Case& c : {Case{96, "MS UI Gothic", 8}, Case{120, "Small Fonts", 6}}) {
        SCOPED_TRACE(c.pixelsPerInch);
        SetPixelsPerInchForTesting(c.pixelsPerInch);
        auto window = Make(HelpWindowId::FormHelpNetworkOverview, kJapanese);
        for (const char* name : {"Label1", "Label10", "Label2", "Label74"}) {
            const QFont font = window->Label(name)->font();
            EXPECT_EQ(font.family(), c.face) << name;
            EXPECT_EQ(font.pointSize(), c.pointSize) << name;
        }
        EXPECT_TRUE(window->Label("Label1")->font().bold()); // the title stays bold, at the entry's size
        EXPECT_TRUE(window->Label("Label10")->font().bold());
        EXPECT_FALSE(window->Label("Label2")->font().bold());
        // The self-sizing line was measured in the new font.
        QLabel* line = window->Label("Label2");
        // A self-sizing label's width equals its text's advance in the current font, which holds
        // only if the font was set before the text was measured.
        EXPECT_EQ(line->width(), QFontMetrics(line->font()).horizontalAdvance(line->text()));
        EXPECT_EQ(Text(*window, "Label1"), "マイネットワークの概要");
    }
}

// The four headings get a width chosen by language, the same with or without the shipped
// catalogue, and a reload sets it again without growing it.
TEST_F(HelpLoader, AdministrationHeadingWidthsFollowTheSection) {
    struct Case {
        LanguageId language;
        int width;
    };
    const Case cases[] = {{kEnglishUS, 259}, {1031, 380}, {5127, 380},      {1036, 380}, {20490, 350},
                          {1053, 340},       {1040, 330}, {kJapanese, 330}, {1042, 330}, {2052, 259},
                          {4100, 259},       {1028, 259}, {3076, 259}};
    for (bool withCatalogue : {false, true}) {
        if (withCatalogue) {
            fs::copy_file(kShippedCatalogue, catalogue_, fs::copy_options::overwrite_existing);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.language << (withCatalogue ? " shipped catalogue" : " no file"));
            auto window = Make(HelpWindowId::FormHelpAdministration, c.language);
            window->FormDblClick(); // set again, never grown
            for (const char* heading : {"Label7", "Label11", "Label16", "Label19"}) {
                EXPECT_EQ(window->Label(heading)->geometry(),
                          QRect(16, window->Label(heading)->y(), c.width, 13))
                    << heading;
            }
        }
    }
}

// Only French widens the Gaming heading, to 300 px against 265, and a reload keeps that width; the
// content width grows to hold it.
TEST_F(HelpLoader, GamingHeadingIsWiderInFrenchOnly) {
    WriteCatalogue("[French]\n_Gaming_Label1=Paramètres de redirection de ports\n"
                   "[Deutsche]\n_Gaming_Label1=Einstellungen der Portweiterleitung\n");
    auto french = Make(HelpWindowId::FormHelpGaming, kFrench);
    EXPECT_EQ(Text(*french, "Label1"), "Paramètres de redirection de ports");
    EXPECT_EQ(french->Label("Label1")->width(), 300);
    french->FormDblClick();
    EXPECT_EQ(french->Label("Label1")->width(), 300);
    EXPECT_GE(french->ContentSize().width(), 308);
    for (LanguageId other : {kGermanSwiss, kEnglishUS}) {
        EXPECT_EQ(Make(HelpWindowId::FormHelpGaming, other)->Label("Label1")->width(), 265) << other;
    }
}

// A self-sizing line grows to its text and widens the content to 16 plus its width, while a
// fixed-width label keeps 258 px and cuts the text.
TEST_F(HelpLoader, LongLinesGrowAndWidenTheScrollRangeFixedLabelsCutThem) {
    const std::string longLine(120, 'W');
    WriteCatalogue("[French]\n_NetworkOverview_Label69=" + longLine +
                   "\n_NetworkOverview_Label40=" + longLine + "\n");
    auto window = Make(HelpWindowId::FormHelpNetworkOverview, kFrench);
    QLabel* line = window->Label("Label69");
    const int lineWidth = QFontMetrics(line->font()).horizontalAdvance(QString::fromStdString(longLine));
    EXPECT_EQ(line->geometry(), QRect(16, 1384, lineWidth, 13));
    EXPECT_EQ(window->Label("Label40")->width(), 258);
    EXPECT_EQ(window->ContentSize(), QSize(16 + lineWidth, 1501));
}

// A double-click on a label does not reload; one on the surface does, reading the edited file.
TEST_F(HelpLoader, DoubleClickOnTheSurfaceReloadsAnEditedCatalogueButNotOnALabel) {
    WriteCatalogue("[Deutsche]\n_PortForwarding_Label1=Spielbeschreibung\n_PortForwarding_Label3=alt\n");
    auto window = Make(HelpWindowId::FormHelpPortForwarding, kGermanSwiss);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(Text(*window, "Label3"), "alt");

    WriteCatalogue("[Deutsche]\n_PortForwarding_Label3=neu\n");
    QTest::mouseDClick(window->Label("Label3"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(Text(*window, "Label3"), "alt");

    QWidget* surface = window->widget();
    // The point lies right of every line, so the click lands on the surface rather than a label.
    QTest::mouseDClick(surface, Qt::LeftButton, {}, QPoint(290, 70)); // right of every line
    EXPECT_EQ(Text(*window, "Label3"), "neu");
    // Lines no key loads, such as Label28, and the window title keep their built-in text across
    // the reload.
    EXPECT_EQ(Text(*window, "Label1"), ""); // removed key: blank, no fall-back to English
    EXPECT_EQ(Text(*window, "Label28"), "192.168.2.100");
    EXPECT_EQ(window->windowTitle(), "Port Forwarding: Help");

    // Putting a missing catalogue in place fills the labels at the next reload.
    fs::remove(catalogue_);
    window->FormDblClick();
    EXPECT_EQ(Text(*window, "Label3"), "");
    WriteCatalogue("[Deutsche]\n_PortForwarding_Label3=wieder da\n");
    QTest::mouseDClick(window->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(Text(*window, "Label3"), "wieder da");
}

// The set registers itself as the program's set and creates all ten windows hidden, as top-level
// windows owned by the owner widget, in a fixed order.
TEST_F(HelpLoader, SetCreatesTheTenWindowsHiddenShowsRaisesHidesAndCloses) {
    SetSystemLanguageIdForTesting(kEnglishUS);
    QWidget owner;
    HelpWindowSet set(owner);
    EXPECT_EQ(HelpWindowSet::Program(), &set);
    QStringList order;
    for (QObject* child : owner.children()) {
        if (auto* window = qobject_cast<HelpWindow*>(child)) {
            order << window->objectName();
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(window->isWindow());
        }
    }
    EXPECT_EQ(order, QStringList({"FormHelpNetworkOverview", "FormHelpWirelessSettings",
                                  "FormHelpNetworkControl", "FormHelpGaming", "FormHelpRemoteAccess",
                                  "FormHelpAdministration", "FormHelpDiagnostics", "FormHelpParental",
                                  "FormHelpMAC", "FormHelpPortForwarding"}));

    HelpWindow* gaming = set.Window(HelpWindowId::FormHelpGaming);
    HelpWindow* mac = set.Window(HelpWindowId::FormHelpMAC);
    set.Show(HelpWindowId::FormHelpGaming);
    set.Show(HelpWindowId::FormHelpMAC);
    EXPECT_TRUE(gaming->isVisible());
    gaming->verticalScrollBar()->setValue(200);
    // Hiding keeps each window's scroll position, so the next Show returns to where the user left
    // it.
    set.HideAll();
    EXPECT_FALSE(gaming->isVisible());
    EXPECT_FALSE(mac->isVisible());
    set.Show(HelpWindowId::FormHelpGaming); // shown again where the user left it
    EXPECT_EQ(gaming->verticalScrollBar()->value(), 200);

    set.Show(HelpWindowId::FormHelpMAC);
    set.CloseIfVisible(HelpWindowId::FormHelpMAC);
    EXPECT_FALSE(mac->isVisible());
    // CloseIfVisible on a hidden window does nothing, and other windows stay shown.
    set.CloseIfVisible(HelpWindowId::FormHelpMAC); // already closed: nothing happens
    EXPECT_FALSE(mac->isVisible());
    EXPECT_TRUE(gaming->isVisible());
}

// Every help window in every language shows its lines whole: no line is cut by its label or lies
// beyond the scroll range, and the built-in English needs no sideways scrolling at all; as the main
// window's pages are checked in every language. Pictures are saved when MW_TEST_OUTPUT_DIR is set.
class HelpFit : public HelpLoader, public ::testing::WithParamInterface<LanguageId> {
public:
    // Section names without blanks serve as test names and picture file names, which may not
    // contain spaces.
    static std::string LanguageName(LanguageId language) {
        std::string name(SectionForLanguage(language));
        std::erase(name, ' ');
        return name;
    }
};

// For each window, every visible, non-empty line is checked against its label's width and against
// how far the window can scroll.
TEST_P(HelpFit, EveryWindowShowsItsLinesWhole) {
    fs::copy_file(kShippedCatalogue, catalogue_, fs::copy_options::overwrite_existing);
    // As the main window's loader does before the help windows exist: face 0 from "_Font".
    UIFontTable::Instance().SetFace0(IniFile(kShippedCatalogue.string()).ReadString("Japanese", "_Font"));
    const QString outputDir = qEnvironmentVariable("MW_TEST_OUTPUT_DIR");
    const std::string language = LanguageName(GetParam());
    // The built-in English lines are laid out for the window's width; a translated line may be
    // longer and is then reached by scrolling sideways.
    const bool builtIn = GetParam() == kEnglishUS;
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < HelpWindowCount; ++i) {
        const auto id = static_cast<HelpWindowId>(i);
        const std::string name = HelpWindowName(id).toStdString();
        auto window = Make(id, GetParam());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QScrollBar* sideways = window->horizontalScrollBar();
        // Reach is the viewport width plus the horizontal scroll range when that bar is shown: the
        // rightmost pixel the user can bring into view.
        const int reach = window->viewport()->width() + (sideways->isVisible() ? sideways->maximum() : 0);
        for (const HelpLabelLayout& layout : window->Table().labels) {
            const QLabel* label = window->Label(layout.name);
            // Hidden or blank labels draw nothing, so they cannot be cut.
            if (!layout.visible || label->text().isEmpty()) {
                continue;
            }
            const std::string where =
                name + " " + layout.name.toStdString() + " (\"" + label->text().toStdString() + "\"): ";
            // A fixed-width line cuts what it draws beyond its width (the others take their text's).
            const int needed = QFontMetrics(label->font()).tightBoundingRect(label->text()).right() + 1;
            // A nonzero layout width marks a fixed-width label; the others already take their
            // text's width.
            if (layout.width && needed > label->width()) {
                faults.push_back(where + "needs " + std::to_string(needed) + " px, has " +
                                 std::to_string(label->width()));
            }
            const int right = label->x() + label->width();
            // The built-in English must fit the viewport itself, so it may not rely on sideways
            // scrolling.
            if (right > reach || (builtIn && right > window->viewport()->width())) {
                faults.push_back(where + "ends at " + std::to_string(right) + " px, the window shows " +
                                 std::to_string(builtIn ? window->viewport()->width() : reach));
            }
        }
        // Pictures are saved only when the output directory is set and can be created.
        if (!outputDir.isEmpty() && QDir().mkpath(outputDir)) {
            const QString file =
                QStringLiteral("%1/Help_%2_%3.png")
                    .arg(outputDir, QString::fromStdString(name), QString::fromStdString(language));
            EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
        }
    }
    // All faults are gathered into one message, so a single run reports every cut line in this
    // language.
    std::string all;
    for (const std::string& fault : faults) {
        all += "\n  " + fault;
    }
    EXPECT_TRUE(faults.empty()) << language << ":" << all;
}

// English (US), German, French, Spanish, Italian, Swedish, Japanese, Korean, Simplified Chinese,
// Traditional Chinese.
INSTANTIATE_TEST_SUITE_P(Languages, HelpFit,
                         ::testing::Values(kEnglishUS, 1031, kFrench, 3082, 1040, 1053, kJapanese, 1042, 2052,
                                           1028),
                         [](const auto& info) { return HelpFit::LanguageName(info.param); });

} // namespace
