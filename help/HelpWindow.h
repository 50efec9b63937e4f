#pragma once

#include "help/HelpWindowTable.h"

#include <QScrollArea>

#include <vector>

class QLabel;

// One help window: a white, scrolling column of one-line labels built from its table. It loads
// its labels' texts for the system language when it is created and again on every double-click
// on its own surface; the title and the labels that are never loaded keep their built-in text.
class HelpWindow : public QScrollArea {
    Q_OBJECT
public:
    // Builds the window, hidden, as a top-level window owned by owner, then loads its texts.
    HelpWindow(HelpWindowTable table, QWidget* owner);

    // The text loader: in a language that has a catalogue section, applies the Japanese fonts
    // there, sets every loaded label from its key (empty when the file, section or key is
    // missing) and the section's label widths; in any other language reads nothing.
    void FormCreate();
    // Reload; a double-click on a label does not reach it.
    void FormDblClick();

    const HelpWindowTable& Table() const { return table_; }
    // The label named name ("Label7"), or nullptr.
    QLabel* Label(const QString& name) const;
    // Width and height of the content: the rightmost edge and the lowest bottom of the visible
    // labels; the scroll ranges follow it.
    QSize ContentSize() const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLabels();
    void LoadTexts(bool rereadCatalogue);
    void ApplySectionWidths(const std::string& section);
    // Sizes the self-sizing labels to their texts in their fonts, then the content to its labels.
    void FitToTexts();

    HelpWindowTable table_;
    QWidget* content_ = nullptr;
    std::vector<QLabel*> labels_; // parallel to table_.labels, owned by content_
};
