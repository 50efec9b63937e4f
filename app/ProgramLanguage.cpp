/*
 * Loads Qt's own translation catalogue for the language section the program picked, keeping at
 * most one such translator installed at a time. UseSystemLanguage chooses the section, applies its
 * fonts, then its Qt translation. UseQtTranslations first removes and deletes whatever translator
 * an earlier call installed, found through a function-local QPointer, so repeated calls replace
 * rather than stack.
 */
#include "app/ProgramLanguage.h"

#include "core/LanguageSectionTable.h"
#include "ui/FontRule.h"
#include "ui/TextLoader.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <algorithm>
#include <array>

namespace {

// Qt's locale name for each section but English.
struct QtLocale {
    std::string_view section;
    const char* locale;
};
// A section absent from this table, English among them, makes UseQtTranslations return false and
// leaves Qt's English texts.
constexpr std::array kQtLocales = {
    QtLocale{catalogue_section::kGerman, "de"},
    QtLocale{catalogue_section::kFrench, "fr"},
    QtLocale{catalogue_section::kSpanish, "es"},
    QtLocale{catalogue_section::kItalian, "it"},
    QtLocale{catalogue_section::kSwedish, "sv"},
    QtLocale{catalogue_section::kJapanese, "ja"},
    QtLocale{catalogue_section::kKorean, "ko"},
    QtLocale{catalogue_section::kSimplifiedChinese, "zh_CN"},
    QtLocale{catalogue_section::kTraditionalChinese, "zh_TW"},
};

// The QPointer clears itself if the application object deletes the translator first, so a later
// call finds null rather than a freed object.
QPointer<QTranslator>& InstalledTranslator() {
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

bool UseQtTranslations(std::string_view section) {
    if (QTranslator* previous = InstalledTranslator()) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    // The earlier translator is already gone by here, so a call for English still drops a previous
    // language.
    const auto found = std::ranges::find(kQtLocales, section, &QtLocale::section);
    if (found == kQtLocales.end()) {
        return false;
    }
    // Owned by the application object, so it goes before the application does.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // For example, kSimplifiedChinese gives "qtbase_zh_CN", looked up in Qt's translations folder.
    const QString file = QStringLiteral("qtbase_%1").arg(QLatin1String(found->locale));
    if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    InstalledTranslator() = translator;
    return true;
}

std::string UseSystemLanguage() {
    const std::string section = ChooseCatalogueSection(SectionRule::AllLanguages).value_or(std::string());
    UseProgramFonts(section);
    UseQtTranslations(section);
    return section;
}
