#pragma once

#include "text/MessageCatalogue.h"

#include <optional>
#include <string>
#include <vector>

class ControlDirectory;
class PageControl;
class QWidget;
class TextTable;
class TMainFrm;

// The main window's text table bound to its controls: window is the one that takes the title,
// pages the page control whose tabs take the tab captions, controls the window's named controls.
// A row whose control is missing or of a kind that cannot take its text is left out and its
// control's name goes to missing, when given.
TextTable BindMainWindowTexts(QWidget& window, PageControl& pages, const ControlDirectory& controls,
                              MessageCatalogue& messages, std::vector<std::string>* missing = nullptr);
// The same for the main window, over the controls it and its pages list.
TextTable BindMainWindowTexts(TMainFrm& window, MessageCatalogue& messages,
                              std::vector<std::string>* missing = nullptr);

// LoadMainWindowTexts: the main window's text pass, run once by its constructor after every
// control exists. Chooses the section for the system language; in "Japanese" first copies "_Font"
// into face 0 of the font table and applies the Japanese fonts; then applies every row, a missing
// file, section or key giving the empty text. Returns the section read.
std::optional<std::string> LoadMainWindowTexts(TMainFrm& window, MessageCatalogue& messages);
