#pragma once

#include "core/UITextCatalogue.h"
#include "platform/SystemLanguage.h"

#include <QTemporaryDir>

#include <fstream>
#include <initializer_list>
#include <string>

// A catalogue whose "English" section gives every listed key its own name as text, so a test can
// tell which message a dialog showed. Installed, with English as the system language, while the
// object lives.
class KeyCatalogue {
public:
    explicit KeyCatalogue(std::initializer_list<const char*> keys) {
        const std::string path = folder_.filePath(QStringLiteral("keys.ini")).toStdString();
        std::ofstream file(path);
        file << "[English]\n";
        for (const char* key : keys)
            file << key << '=' << key << '\n';
        file.close();
        SetUITextCataloguePathForTesting(path);
        SetSystemLanguageIdForTesting(1033);
    }
    ~KeyCatalogue() {
        SetUITextCataloguePathForTesting(std::nullopt);
        SetSystemLanguageIdForTesting(std::nullopt);
    }
    KeyCatalogue(const KeyCatalogue&) = delete;
    KeyCatalogue& operator=(const KeyCatalogue&) = delete;

private:
    QTemporaryDir folder_;
};
