#pragma once

#include "core/IniFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// UITextCatalogue: the program's one text file, a section per language, read (never written)
// from the working directory when windows are created. The program runs without it: every text
// is then empty.
inline constexpr std::string_view kUITextCatalogueFileName = "VorpSL4700Meshwright.ini";

// Key whose text, in the "Japanese" section, names the face for the Japanese font rule.
inline constexpr std::string_view kJapaneseFontKey = "_Font";

// Path of the catalogue: the file name in the working directory, or the test override.
std::string UITextCataloguePath();
void SetUITextCataloguePathForTesting(std::optional<std::string> path);

// The catalogue as read the first time any window asked for it: the file is parsed once per
// process, so a change to it takes effect at the next start. Called on the user-interface thread.
std::shared_ptr<const IniFile> OpenUITextCatalogue();
// Reads the file again for the windows that reload their texts on request.
void ReloadUITextCatalogue();
