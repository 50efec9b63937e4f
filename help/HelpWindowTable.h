#pragma once

#include "ui/HelpWindowId.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// The layout of one help window: its attributes and its labels with their built-in English lines.
// Each window's table is a resource (help/tables/<window name>.json); the tables are the one place
// the layout lives.

struct HelpFontLayout {
    QString face;
    int pointSize = 8;
    bool bold = false;
};

struct HelpLabelLayout {
    QString name; // objectName, "Label<N>"
    int left = 0;
    int top = 0;
    std::optional<int> width; // fixed width; none: the label takes the width of its text
    int height = 13;
    std::optional<HelpFontLayout> font; // none: the window's font
    QString text;                       // built-in English line
    // Catalogue key the loader reads for this label; empty for a label that is never loaded.
    std::string key;
    bool clearOnLoad = false; // emptied on every load, whatever the language
    bool visible = true;
    bool centred = false;

    bool Loaded() const { return !key.empty(); }
};

// A width that a language section gives some fixed-width labels after their texts are read.
struct HelpSectionWidth {
    std::string section;
    int width = 0;
    std::vector<QString> labels;
};

struct HelpWindowTable {
    QString name;    // objectName, e.g. "FormHelpGaming"
    QString caption; // window title, never translated
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    HelpFontLayout font;
    std::string keyPrefix; // "_Gaming_": a loaded label reads <prefix><name> unless it names a key
    bool minimizeMaximizeButtons = false;
    bool smoothVerticalScroll = false;
    std::vector<HelpSectionWidth> sectionWidths;
    std::vector<HelpLabelLayout> labels; // in screen order, which is also the loading order
};

// Reads a table; nullopt when the text is not a well-formed table (missing or mistyped field,
// duplicate label, a section width naming no fixed-width label).
std::optional<HelpWindowTable> ParseHelpWindowTable(const QByteArray& json);

// The built-in table of a window, from the program's resources.
std::optional<HelpWindowTable> LoadHelpWindowTable(HelpWindowId id);

// "FormHelpGaming" for HelpWindowId::FormHelpGaming.
QString HelpWindowName(HelpWindowId id);
