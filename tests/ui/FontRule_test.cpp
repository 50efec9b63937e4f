#include "core/IniFile.h"
#include "core/LanguageSectionTable.h"
#include "ui/FontRule.h"
#include "ui/PageControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextLayout>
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

// The layouts fit only in faces of the widths they were drawn for: the faces that scripts/setup
// installs, not a wider fallback. Every window, dialog, list and menu takes the layouts' face
// through the application font.
TEST(FontRuleTest, LayoutFacesResolveToFacesOfCloseMetrics) {
    UseProgramFonts(catalogue_section::kEnglish);
    const std::pair<const char*, const char*> faces[] = {
        {"MS Sans Serif", "Liberation Sans"}, {"Microsoft Sans Serif", "Liberation Sans"},
        {"Small Fonts", "Liberation Sans"},   {"Arial", "Liberation Sans"},
        {"MS UI Gothic", "Liberation Sans"},  {"MS Serif", "Liberation Serif"},
        {"MS Gothic", "IPAGothic"},
    };
    for (const auto& [face, installed] : faces) {
        EXPECT_EQ(QFontInfo(QFont(face, 8)).family(), installed) << face;
    }
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "Liberation Sans");
    EXPECT_EQ(QApplication::font().pointSize(), 8);
}

// The faces that draw each run of text, with whether the run is in a real bold.
std::vector<std::pair<QString, bool>> Faces(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<std::pair<QString, bool>> faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        faces.emplace_back(run.rawFont().familyName(), run.rawFont().styleName().contains("Bold"));
    }
    return faces;
}

// Japanese text, in the shipped catalogue's face that the font rule sets and in the application
// font of the tray menu and Qt's own dialogs, is drawn in a proportional face (small kana narrower
// than full ones, not the spaced-out look of a fixed-pitch face) that has a real bold, and drawn
// smoothly at the rule's sizes: a period stays on the baseline instead of reading as a comma, and
// the text has grey edges.
TEST(FontRuleTest, JapaneseTextIsProportionalHasABoldAndDrawsCleanly) {
    UseProgramFonts(catalogue_section::kJapanese);
    const std::string catalogue = MW_SOURCE_DIR "/resources/VorpSL4700Meshwright.ini";
    const QString face = QString::fromStdString(IniFile(catalogue).ReadString("Japanese", "_Font"));
    ASSERT_FALSE(face.isEmpty());
    const QString kana = QString::fromUtf8("ィア");
    for (const QFont& base : {QFont(face, 8), QApplication::font()}) {
        SCOPED_TRACE(base.family().toStdString());
        QFont bold = base;
        bold.setBold(true);
        for (const auto& [font, isBold] : {std::pair{base, false}, std::pair{bold, true}}) {
            const auto faces = Faces(font, kana);
            ASSERT_EQ(faces.size(), 1u) << "kana from more than one face";
            EXPECT_EQ(faces[0].second, isBold) << faces[0].first.toStdString();
            const QFontMetricsF metrics(font);
            EXPECT_LT(metrics.horizontalAdvance(kana.left(1)), metrics.horizontalAdvance(kana.mid(1)))
                << faces[0].first.toStdString() << " is fixed-pitch";
        }
    }
    for (const int pointSize : {6, 8, 10}) {
        SCOPED_TRACE(pointSize);
        const QFont font(face, pointSize);
        QImage image(120, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
        constexpr int baseline = 20;
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(4, baseline, QStringLiteral("."));
        painter.drawText(24, baseline, QString::fromUtf8("192.168.2.1 設定"));
        painter.end();
        int periodBottom = -1;
        int greys = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                if (x < 20 && grey < 160) {
                    periodBottom = std::max(periodBottom, y);
                }
                greys += x >= 24 && grey > 40 && grey < 215 ? 1 : 0;
            }
        }
        ASSERT_GE(periodBottom, 0) << "no period drawn";
        EXPECT_LT(periodBottom, baseline) << "the period reaches below the baseline";
        EXPECT_GT(greys, 40) << "no anti-aliasing";
    }
}

} // namespace
