/*
 * Builds a help window from its table: a white scroll area whose content widget holds one
 * plain-text label for each table entry, placed at that entry's geometry. Labels without a width
 * are sized to their text, and the content is sized to the visible labels so the scroll ranges
 * follow. Texts are loaded at creation and again on a double-click on the window's surface, while
 * an event filter swallows double-clicks on labels. labels_ runs parallel to table_.labels, so
 * index i means the same label in both.
 */
#include "help/HelpWindow.h"

#include "app/FontRule.h"
#include "app/TextLoader.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>

namespace {

// Scroll steps in pixels: the usual line step, and the finer one of the smooth-scrolling windows.
constexpr int kScrollStep = 8;
// Used only for the vertical bar, and only when the table asks for smooth scrolling; the
// horizontal bar always steps by kScrollStep.
constexpr int kSmoothScrollStep = 2;

QFont MakeFont(const HelpFontLayout& layout) {
    QFont font(layout.face);
    font.setPointSize(layout.pointSize);
    font.setBold(layout.bold);
    return font;
}

Qt::WindowFlags HelpWindowFlags(const HelpWindowTable& table) {
    // CustomizeWindowHint turns off the default decorations, so only the title, system menu and
    // close button appear unless the table adds minimize and maximize.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (table.minimizeMaximizeButtons) {
        flags |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

} // namespace

HelpWindow::HelpWindow(HelpWindowTable table, QWidget* owner) : QScrollArea(owner), table_(std::move(table)) {
    setWindowFlags(HelpWindowFlags(table_));
    setObjectName(table_.name);
    setWindowTitle(table_.caption);
    setFont(MakeFont(table_.font));

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setBackgroundRole(QPalette::Window);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Window);
    // Without autofill the viewport would not paint white where the content does not reach.
    viewport()->setAutoFillBackground(true);

    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(table_.smoothVerticalScroll ? kSmoothScrollStep : kScrollStep);

    // The labels are built while content_ is still a child of the window; setWidget then moves it
    // into the viewport.
    content_ = new QWidget(this);
    content_->setObjectName("content");
    BuildLabels();
    setWidget(content_); // moves it into the viewport
    // Not resizable: the content keeps the size FitToTexts gives it, and the window scrolls over
    // it when the window is smaller.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);

    move(table_.left, table_.top);
    resize(table_.width, table_.height);

    FormCreate();
}

void HelpWindow::BuildLabels() {
    labels_.reserve(table_.labels.size());
    for (const HelpLabelLayout& layout : table_.labels) {
        auto* label = new QLabel(content_); // owned by content_
        label->setObjectName(layout.name);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        label->setMargin(0);
        label->setIndent(0);
        label->setAlignment((layout.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        if (layout.font) {
            label->setFont(MakeFont(*layout.font));
        }
        label->setText(layout.text);
        // A label without a width starts at zero width, and FitToTexts sizes it to its text.
        label->setGeometry(layout.left, layout.top, layout.width.value_or(0), layout.height);
        label->setVisible(layout.visible);
        // A double-click on a label is the label's: it must not reach the window and reload it.
        label->installEventFilter(this);
        labels_.push_back(label);
    }
    FitToTexts();
}

void HelpWindow::FormCreate() {
    LoadTexts(false);
}

void HelpWindow::LoadTexts(bool rereadCatalogue) {
    TextTable texts;
    for (std::size_t i = 0; i < table_.labels.size(); ++i) {
        // Only labels with a key to load take part; the others keep their text from the table.
        if (table_.labels[i].Loaded()) {
            texts.Text(table_.labels[i].key,
                       [label = labels_[i]](const QString& text) { label->setText(text); });
        }
    }
    // A section comes back only when a catalogue section was found for the language, and only then
    // do its widths apply.
    const std::optional<std::string> section = LoadWindowTexts(
        *this, texts, {.sectionRule = SectionRule::HelpWindow, .rereadCatalogue = rereadCatalogue});
    if (section) {
        ApplySectionWidths(*section);
    }
    for (std::size_t i = 0; i < table_.labels.size(); ++i) {
        // Cleared after loading, so these labels end up empty whatever text the catalogue gave
        // them.
        if (table_.labels[i].clearOnLoad) {
            labels_[i]->clear();
        }
    }
    // The texts have changed, so the self-sizing labels and the content are fitted again.
    FitToTexts();
}

void HelpWindow::FormDblClick() {
    LoadTexts(true); // the reload shows an edited catalogue at once
}

void HelpWindow::ApplySectionWidths(const std::string& section) {
    for (const HelpSectionWidth& entry : table_.sectionWidths) {
        // Several entries may name the same section; all of them are applied, in table order.
        if (entry.section != section) {
            continue;
        }
        for (const QString& name : entry.labels) {
            // Names that are not found are skipped, and each label keeps its height.
            if (QLabel* label = Label(name)) {
                label->resize(entry.width, label->height());
            }
        }
    }
}

void HelpWindow::FitToTexts() {
    for (std::size_t i = 0; i < table_.labels.size(); ++i) {
        // Labels with a width in the table keep their current width, including one set by a
        // section.
        if (!table_.labels[i].width) {
            QLabel* label = labels_[i];
            // Margin and indent are zero, so the width is exactly the text's advance in the
            // label's own font.
            label->resize(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->height());
        }
    }
    content_->resize(ContentSize());
}

QLabel* HelpWindow::Label(const QString& name) const {
    for (QLabel* label : labels_) {
        if (label->objectName() == name) {
            return label;
        }
    }
    return nullptr;
}

QSize HelpWindow::ContentSize() const {
    QSize size(0, 0);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // Hidden labels do not stretch the content. Example: visible labels at (8,8,100,13) and
        // (8,30,200,13) give a size of 208 by 43.
        if (table_.labels[i].visible) {
            const QRect area = labels_[i]->geometry();
            size = size.expandedTo(QSize(area.x() + area.width(), area.y() + area.height()));
        }
    }
    return size;
}

void HelpWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // Accepted, so the double-click stops here and does not travel up to the owner.
    event->accept();
    FormDblClick();
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the event, so a double-click on a label neither reloads the window
    // nor reaches the label.
    if (event->type() == QEvent::MouseButtonDblClick && qobject_cast<QLabel*>(watched) != nullptr) {
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
