#include "app/FontRule.h"
#include "app/PageControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <gmock/gmock.h>

namespace {

// Without Q_OBJECT its meta-object still names QLabel: the rule must see the real class.
class DerivedLabel : public QLabel {
public:
    using QLabel::QLabel;
};

// A window laid out as the program's windows are: controls inside group boxes and tab pages.
struct Window {
    QWidget window;
    QGroupBox* group = new QGroupBox(&window);
    QLabel* label = new QLabel("label", group);
    QLabel* boldLabel = new QLabel("bold", group);
    QPushButton* button = new QPushButton("button", group);
    QTabWidget* tabs = new QTabWidget(&window);
    PageControl* pages = new PageControl(&window);
    QWidget* page = new QWidget;
    QLineEdit* edit = new QLineEdit(page);
    QTreeWidget* list = new QTreeWidget(page);
    QComboBox* combo = new QComboBox(page);
    QComboBox* editableCombo = new QComboBox(page);
    QCheckBox* check = new QCheckBox("check", page);
    DerivedLabel* derived = new DerivedLabel("derived", page);
    QSpinBox* spin = new QSpinBox(page);

    Window() {
        tabs->addTab(page, "page");
        editableCombo->setEditable(true);
        QFont bold("Nimbus Sans", 12);
        bold.setBold(true);
        boldLabel->setFont(bold);
        for (QWidget* w :
             {static_cast<QWidget*>(check), static_cast<QWidget*>(derived), static_cast<QWidget*>(spin)}) {
            w->setFont(QFont("Nimbus Roman", 14));
        }
    }
};

struct FontCase {
    int dpi;
    const char* face0; // the catalogue's "_Font", or nullptr for the built-in face
    QString entryFace;
    int entrySize;
    QString comboFace;
    int comboSize;
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.dpi << " dpi, face 0 " << (c.face0 ? c.face0 : "built in");
}

class FontRuleTest : public ::testing::TestWithParam<FontCase> {
protected:
    void TearDown() override { UIFontTable::Instance().Reset(); }
};

TEST_P(FontRuleTest, SetsTheListedKindsAndLeavesTheRest) {
    const FontCase& c = GetParam();
    if (c.face0 != nullptr) {
        UIFontTable::Instance().SetFace0(c.face0);
    }
    Window w;
    ApplyJapaneseFonts(w.window, c.dpi);

    EXPECT_EQ(w.window.font().family(), c.entryFace);
    EXPECT_EQ(w.window.font().pointSize(), c.entrySize);
    for (QWidget* control : std::initializer_list<QWidget*>{w.group, w.label, w.boldLabel, w.button, w.tabs,
                                                            w.pages, w.edit, w.list}) {
        EXPECT_EQ(control->font().family(), c.entryFace) << control->metaObject()->className();
        EXPECT_EQ(control->font().pointSize(), c.entrySize) << control->metaObject()->className();
    }
    EXPECT_TRUE(w.boldLabel->font().bold()) << "style stays as laid out";
    for (QComboBox* combo : {w.combo, w.editableCombo}) {
        EXPECT_EQ(combo->font().family(), c.comboFace);
        EXPECT_EQ(combo->font().pointSize(), c.comboSize);
    }
    EXPECT_EQ(w.editableCombo->lineEdit()->font().pointSize(), c.comboSize) << "inner edit follows its combo";
    for (QWidget* untouched : std::initializer_list<QWidget*>{w.check, w.derived, w.spin}) {
        EXPECT_EQ(untouched->font().family(), "Nimbus Roman") << untouched->metaObject()->className();
        EXPECT_EQ(untouched->font().pointSize(), 14) << untouched->metaObject()->className();
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, FontRuleTest,
                         ::testing::Values(FontCase{96, nullptr, "MS Sans Serif", 8, "MS Sans Serif", 10},
                                           FontCase{96, "WenQuanYi", "WenQuanYi", 8, "WenQuanYi", 10},
                                           FontCase{120, "WenQuanYi", "Small Fonts", 6, "WenQuanYi", 8}),
                         [](const auto& info) {
                             return std::to_string(info.param.dpi) +
                                    (info.param.face0 ? "dpiWithFont" : "dpi");
                         });

TEST(FontRuleTest, EmptyFaceKeepsTheFaceAndSetsTheSize) {
    UIFontTable::Instance().SetFace0("");
    Window w;
    const QString labelFace = w.label->font().family();
    ApplyJapaneseFonts(w.window, 96);
    EXPECT_EQ(w.label->font().family(), labelFace);
    EXPECT_EQ(w.label->font().pointSize(), 8);
    EXPECT_EQ(w.combo->font().pointSize(), 10);
    UIFontTable::Instance().Reset();
}

TEST(FontRuleTest, Face0KeepsWholeCharactersWithinItsThirteenBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"WenQuanYi Micro Hei", "WenQuanYi Mic"},
        {"ＭＳ ゴシック", "ＭＳ ゴシ"},   // 3 + 3 + 1 + 3 + 3 = 13 bytes
        {"ゴシックゴシック", "ゴシック"}, // 12 bytes; a fifth character would need 15
        {"短い", "短い"},
    };
    for (const auto& [face, kept] : cases) {
        UIFontTable::Instance().SetFace0(face);
        EXPECT_EQ(UIFontTable::Instance().Entry(0).face, kept) << face;
    }
    UIFontTable::Instance().Reset();
    EXPECT_EQ(UIFontTable::Instance().Entry(0).face, "MS Sans Serif");
}

TEST(FontRuleTest, ScreenResolutionChoosesTheEntry) {
    EXPECT_EQ(UIFontTable::IndexForPixelsPerInch(96), 0);
    EXPECT_EQ(UIFontTable::IndexForPixelsPerInch(72), 0);
    EXPECT_EQ(UIFontTable::IndexForPixelsPerInch(97), 1);
    SetPixelsPerInchForTesting(120);
    QWidget window;
    ApplyJapaneseFonts(window);
    EXPECT_EQ(window.font().pointSize(), 6);
    SetPixelsPerInchForTesting(std::nullopt);
}

TEST(FontRuleTest, LayoutFacesResolveToInstalledFaces) {
    RegisterFontSubstitutes();
    for (const char* face : {"MS Sans Serif", "Small Fonts"}) {
        EXPECT_FALSE(QFont::substitutes(face).isEmpty()) << face;
    }
}

} // namespace
