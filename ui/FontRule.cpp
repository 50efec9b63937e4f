#include "ui/FontRule.h"

#include "app/PageControl.h"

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

// The layouts were drawn for these faces of another desktop. Liberation Sans has the widths of
// Arial, close to those of the MS Sans Serif family, so the drawn layouts fit; DejaVu Sans, much
// wider, is only the last resort.
constexpr std::array kLayoutFaces = {"MS Sans Serif", "Microsoft Sans Serif", "Small Fonts", "Arial"};
const QStringList& StandInFaces() {
    static const QStringList faces = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                      QStringLiteral("DejaVu Sans")};
    return faces;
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
    entries_ = {UIFontEntry{"MS Sans Serif", 8}, UIFontEntry{"Small Fonts", 6}};
}

void RegisterFontSubstitutes() {
    for (const char* face : kLayoutFaces) {
        QFont::insertSubstitutions(QString::fromLatin1(face), StandInFaces());
    }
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
    RegisterFontSubstitutes();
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
