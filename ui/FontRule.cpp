#include "ui/FontRule.h"

#include "core/LanguageSectionTable.h"
#include "ui/PageControl.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <typeinfo>

namespace {

constexpr int kComboPointSizeLowDpi = 10;
constexpr int kComboPointSizeHighDpi = 8;

// The layouts were drawn in faces of another desktop. Each resolves to installed faces of close
// metrics (Liberation Sans has the widths of Arial, close to those of the MS Sans Serif family), so
// the drawn layouts fit; DejaVu, much wider, is only the last resort.
struct LayoutFace {
    const char* face;
    std::array<const char*, 2> closeFaces;
    const char* lastResort;
};
constexpr std::array kLayoutFaces = {
    LayoutFace{"MS Sans Serif", {"Liberation Sans", "Arimo"}, "DejaVu Sans"},
    LayoutFace{"Microsoft Sans Serif", {"Liberation Sans", "Arimo"}, "DejaVu Sans"},
    LayoutFace{"Small Fonts", {"Liberation Sans", "Arimo"}, "DejaVu Sans"},
    LayoutFace{"Arial", {"Liberation Sans", "Arimo"}, "DejaVu Sans"},
    // The proportional Japanese faces: their Latin letters from the same faces, the kana and kanji
    // from the language's CJK faces that follow.
    LayoutFace{"MS UI Gothic", {"Liberation Sans", "Arimo"}, "DejaVu Sans"},
    LayoutFace{"MS PGothic", {"Liberation Sans", "Arimo"}, "DejaVu Sans"},
    LayoutFace{"MS Serif", {"Liberation Serif", "Tinos"}, "DejaVu Serif"},
    // A fixed-pitch Japanese face; IPAGothic was drawn to its widths.
    LayoutFace{"MS Gothic", {"IPAGothic", "Liberation Mono"}, "DejaVu Sans Mono"},
};

// The built-in face and size of the layouts, entry 0 of the font table before any "_Font".
constexpr const char* kLayoutFace = "MS Sans Serif";
constexpr int kLayoutPointSize = 8;

// Proportional CJK faces, with a bold, for the characters the Latin faces lack. The language's
// own comes first: Japanese, Chinese and Korean draw the same code points in their own forms, and
// a fixed-pitch face that the system would pick otherwise spaces kana out.
constexpr const char* kJapaneseFace = "BIZ UDPGothic";
constexpr const char* kJapaneseFaceWithoutBold = "IPAPGothic";
constexpr const char* kChineseAndKoreanFace = "WenQuanYi Micro Hei";

QStringList CjkFaces(std::string_view section) {
    if (section == catalogue_section::kJapanese) {
        return {kJapaneseFace, kJapaneseFaceWithoutBold, kChineseAndKoreanFace};
    }
    return {kChineseAndKoreanFace, kJapaneseFace, kJapaneseFaceWithoutBold};
}

void Substitute(const QString& face, const QStringList& faces) {
    QFont::removeSubstitutions(face);
    QFont::insertSubstitutions(face, faces);
}

// Classes that take the entry's face and size. The match is on the exact dynamic type so that
// subclasses (QCheckBox, QRadioButton, our own derived widgets, also those without Q_OBJECT whose
// meta-object class name is still their base's) keep their fonts.
const std::array<std::reference_wrapper<const std::type_info>, 7> kFollowingClasses = {
    typeid(QLabel),      typeid(QPushButton), typeid(QGroupBox),   typeid(QTabWidget),
    typeid(PageControl), typeid(QLineEdit),   typeid(QTreeWidget),
};

bool IsExactly(const QWidget& widget, const std::type_info& kind) {
    return typeid(widget) == kind;
}

// Sets face (unless empty) and point size, keeping style, weight and colour.
void SetFaceAndSize(QWidget& widget, const std::string& face, int pointSize) {
    QFont font = widget.font();
    if (!face.empty()) {
        font.setFamily(QString::fromStdString(face));
    }
    font.setPointSize(pointSize);
    widget.setFont(font);
}

// Calls visit for every control laid out in parent, at any depth. The inner parts of composite
// controls (a combo box's or spin box's edit, a list's cell editors) are not controls of the window
// and follow their composite's font; windows of their own are left to their own loaders.
template <typename Visit> void ForEachControl(QWidget& parent, const Visit& visit) {
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) {
            continue;
        }
        visit(*child);
        if (!child->inherits("QComboBox") && !child->inherits("QAbstractSpinBox") &&
            !child->inherits("QAbstractItemView")) {
            ForEachControl(*child, visit);
        }
    }
}

std::optional<int>& PixelsPerInchOverride() {
    static std::optional<int> pixelsPerInch;
    return pixelsPerInch;
}

// Length of the longest prefix of text, at most maxBytes long, that ends on a character boundary.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text.size();
    }
    std::size_t length = maxBytes;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

} // namespace

UIFontTable& UIFontTable::Instance() {
    static UIFontTable table;
    return table;
}

void UIFontTable::SetFace0(std::string_view face) {
    entries_[0].face.assign(face.substr(0, Utf8PrefixLength(face, kFace0Capacity)));
}

void UIFontTable::Reset() {
    entries_ = {UIFontEntry{kLayoutFace, kLayoutPointSize}, UIFontEntry{"Small Fonts", 6}};
}

void UseProgramFonts(std::string_view section) {
    const QStringList cjk = CjkFaces(section);
    for (const LayoutFace& layout : kLayoutFaces) {
        QStringList faces;
        for (const char* face : layout.closeFaces) {
            faces << QString::fromLatin1(face);
        }
        Substitute(QString::fromLatin1(layout.face),
                   faces + cjk + QStringList{QString::fromLatin1(layout.lastResort)});
    }
    // A catalogue's "_Font" may name a CJK face this machine lacks: the others stand in.
    for (const QString& face : cjk) {
        QStringList others = cjk;
        others.removeAll(face);
        Substitute(face, others);
    }
    QApplication::setFont(QFont(QString::fromLatin1(kLayoutFace), kLayoutPointSize));
}

int ScreenPixelsPerInch() {
    if (PixelsPerInchOverride()) {
        return *PixelsPerInchOverride();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInch()) : 96;
}

void SetPixelsPerInchForTesting(std::optional<int> pixelsPerInch) {
    PixelsPerInchOverride() = pixelsPerInch;
}

void ApplyJapaneseFonts(QWidget& window) {
    ApplyJapaneseFonts(window, ScreenPixelsPerInch());
}

void ApplyJapaneseFonts(QWidget& window, int pixelsPerInch) {
    const UIFontTable& table = UIFontTable::Instance();
    const int index = UIFontTable::IndexForPixelsPerInch(pixelsPerInch);
    const UIFontEntry& entry = table.Entry(index);
    SetFaceAndSize(window, entry.face, entry.pointSize);

    ForEachControl(window, [&](QWidget& widget) {
        if (IsExactly(widget, typeid(QComboBox))) {
            SetFaceAndSize(widget, table.Entry(0).face,
                           index == 0 ? kComboPointSizeLowDpi : kComboPointSizeHighDpi);
        } else if (std::ranges::any_of(kFollowingClasses,
                                       [&](const std::type_info& kind) { return IsExactly(widget, kind); })) {
            SetFaceAndSize(widget, entry.face, entry.pointSize);
        }
    });
}

int ScaledToScreen(int size) {
    return size * ScreenPixelsPerInch() / 96;
}
