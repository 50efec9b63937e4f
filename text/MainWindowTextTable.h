#pragma once

#include "text/MessageCatalogue.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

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

// The key of the row that captions the named control; empty when no row does.
std::string_view MainWindowCaptionKey(std::string_view control);
