/*
 * Keeps one parsed catalogue per process in function-local statics. It is read lazily from the
 * working directory or from the test path.
 */
#include "core/UITextCatalogue.h"

namespace {
std::optional<std::string>& PathOverride() {
    static std::optional<std::string> path;
    return path;
}

std::shared_ptr<const IniFile>& Cached() {
    static std::shared_ptr<const IniFile> catalogue;
    return catalogue;
}
} // namespace

std::string UITextCataloguePath() {
    // Relative on purpose: the catalogue is the working directory's, not the program folder's.
    return PathOverride().value_or("./" + std::string(kUITextCatalogueFileName));
}

void SetUITextCataloguePathForTesting(std::optional<std::string> path) {
    PathOverride() = std::move(path);
    // Clearing the cache makes the next OpenUITextCatalogue read from the new path.
    Cached().reset();
}

std::shared_ptr<const IniFile> OpenUITextCatalogue() {
    if (!Cached()) {
        ReloadUITextCatalogue();
    }
    return Cached();
}

void ReloadUITextCatalogue() {
    // Callers still holding the old shared_ptr keep their copy; only later opens see the new one.
    Cached() = std::make_shared<const IniFile>(UITextCataloguePath());
}
