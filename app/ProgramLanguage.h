#pragma once

#include <string>
#include <string_view>

// What the program takes from the system language besides the texts of its catalogue, set once at
// start-up before any window is made: the fonts for the language (UseProgramFonts) and Qt's
// translations of its own texts. Returns the catalogue section chosen.
std::string UseSystemLanguage();

// Qt's own texts (the standard buttons of message boxes, the file dialog) in the language of a
// catalogue section, from the qtbase catalogue in Qt's translations folder. Where Qt has none for
// the language, and in English, Qt's English texts stay. Replaces what an earlier call loaded.
// Returns whether a translation is in use.
bool UseQtTranslations(std::string_view section);
