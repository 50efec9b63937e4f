#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

// UIFontTable: the two fonts of the Japanese font rule, entry 0 for screens of at most 96 pixels
// per inch and entry 1 above. Program-wide; only face 0 ever changes, set once from the
// catalogue's "_Font" text by the main window's text loader.
struct UIFontEntry {
    std::string face; // UTF-8; empty leaves a font's face as it is
    int pointSize = 0;
};

class UIFontTable {
public:
    // Face 0 holds at most this many bytes of UTF-8.
    static constexpr std::size_t kFace0Capacity = 13;

    static UIFontTable& Instance();

    const UIFontEntry& Entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    // Copies face into entry 0. A longer text is cut to kFace0Capacity bytes at a character
    // boundary, so a multi-byte name is never split inside a character.
    void SetFace0(std::string_view face);
    // Back to the built-in faces (tests).
    void Reset();

    // Entry for a screen: 0 at 96 pixels per inch or less, else 1.
    static int IndexForPixelsPerInch(int pixelsPerInch) { return pixelsPerInch <= 96 ? 0 : 1; }

private:
    UIFontTable() { Reset(); }
    std::array<UIFontEntry, 2> entries_;
};

// ApplyJapaneseFonts: sets the window's font to the table entry for the screen's pixels per inch,
// then, for every widget the window holds (all descendants), by exact class:
//   QLabel, QPushButton, QGroupBox, QTabWidget or PageControl, QLineEdit, QTreeWidget -> entry
//   face and size;
//   QComboBox -> face 0 at 10 points (entry 0) or 8 points (entry 1).
// QTreeWidget is the program's report-style list view. Any other class, including classes derived
// from the listed ones (check boxes, radio buttons, ...), keeps its font; widgets without a font
// of their own follow the window's. Only face and point size change; style and colour stay.
void ApplyJapaneseFonts(QWidget& window);
void ApplyJapaneseFonts(QWidget& window, int pixelsPerInch);

// The screen's logical pixels per inch, or the test override.
int ScreenPixelsPerInch();
void SetPixelsPerInchForTesting(std::optional<int> pixelsPerInch);

// The program's fonts for a catalogue section, set once at start-up before any window is made:
// the faces the layouts name ("MS Sans Serif", "Arial", "MS Serif", "MS Gothic", ...) resolve to
// installed faces of close metrics (the Liberation faces), with the language's proportional CJK
// faces next for the characters those lack, and DejaVu only where nothing closer is installed. The
// application font, which every window, dialog, list and menu, Qt's own dialogs included, takes
// unless it sets its own, becomes the layouts' face at its size ("MS Sans Serif", 8 points).
// Fonts resolved before a later call may keep their earlier fallbacks: one language per run.
void UseProgramFonts(std::string_view section);
