#pragma once

#include "text/MessageCatalogue.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class TextTable;

// Where a row of the main window's text table puts its text.
enum class MainTextTarget {
    WindowTitle,   // the main window's own title
    Caption,       // a label, button, check box or group box, by name
    TabCaption,    // the tab of a page of the page control, by the tab sheet's name
    MenuCaption,   // an item of the tray menu, by name
    ColumnCaption, // column `index` of a report list
    ComboItem,     // item `index` of a combo box; the list is emptied before item 0
    VersionLabel,  // the label gets the text, one blank and the program version
    Message,       // a MessageCatalogue slot
    JoinTail,      // kept for the JoinHead row that follows
    JoinHead,      // a MessageCatalogue slot: this text directly followed by the kept JoinTail text
};

struct MainTextRow {
    std::string_view key;
    MainTextTarget target;
    std::string_view control; // objectName; empty for the window title and the message rows
    int index = 0;            // column or combo item
    QString MessageCatalogue::*message = nullptr;
};

// The main window's text table: its rows in reading order, the same for every language section.
// A key may serve several rows; each row reads it again.
const std::vector<MainTextRow>& MainWindowTextRows();

// Every key the table reads, once each, in first-read order.
std::vector<std::string> MainWindowTextKeys();

// The table bound to the controls of window (found by objectName) and to messages. A row whose
// control is missing or of a kind that cannot take its text is left out and its control's name
// goes to missing, when given.
TextTable BindMainWindowTexts(QWidget& window, MessageCatalogue& messages,
                              std::vector<std::string>* missing = nullptr);

// LoadMainWindowTexts: the main window's text pass, run once by its constructor after every
// control exists. Chooses the section for the system language; in "Japanese" first copies "_Font"
// into face 0 of the font table and applies the Japanese fonts; then applies every row, a missing
// file, section or key giving the empty text. Returns the section read.
std::optional<std::string> LoadMainWindowTexts(QWidget& window, MessageCatalogue& messages);
