#include "app/UITextCatalogue.h"

namespace {
std::optional<std::string>& PathOverride() {
    static std::optional<std::string> path;
    return path;
}
} // namespace

std::string UITextCataloguePath() {
    // Relative on purpose: the catalogue is the working directory's, not the program folder's.
    return PathOverride().value_or("./" + std::string(kUITextCatalogueFileName));
}

void SetUITextCataloguePathForTesting(std::optional<std::string> path) {
    PathOverride() = std::move(path);
}

IniFile OpenUITextCatalogue() {
    return IniFile(UITextCataloguePath());
}
