/*
 * Fills a window's controls with texts from the UI text catalogue. Each TextTable maker wraps its
 * target in a setter and stores it as an entry: the entry's keys, plus a function that takes their
 * texts. LoadWindowTexts picks the section from the system language and may reread the catalogue.
 * In the "Japanese" section it then sets the window's fonts. After that it reads each entry's keys
 * in order and hands the texts to that entry's function.
 */
#include "ui/TextLoader.h"

#include "core/LanguageSectionTable.h"
#include "core/UITextCatalogue.h"
#include "platform/SystemLanguage.h"
#include "ui/FontRule.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTreeView>

namespace {

// A setter that does nothing once target has been destroyed (the help windows reload later).
template <typename Target, typename Assign> TextTable::Setter Guarded(Target* target, Assign assign) {
    // The target is held through a QPointer and tested on every call, because the stored setter
    // can run long after the table was built.
    return [target = QPointer<Target>(target), assign](const QString& text) {
        if (target) {
            assign(*target, text);
        }
    };
}

// The control's runtime type picks the text property, tested in the order label, button, group
// box; any other widget gets its window title set.
void SetCaption(QWidget& control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        label->setTextFormat(Qt::PlainText); // catalogue text is never markup
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(&control)) {
        group->setTitle(text);
    } else {
        control.setWindowTitle(text);
    }
}

} // namespace

TextTable& TextTable::Text(std::string key, Setter setter) {
    // A Text entry has exactly one key, and the loader builds one text per key, so front() always
    // has a value.
    entries_.push_back({{std::move(key)}, [setter = std::move(setter)](const std::vector<QString>& texts) {
                            setter(texts.front());
                        }});
    return *this;
}

TextTable& TextTable::Caption(std::string key, QWidget* control) {
    return Text(std::move(key), Guarded(control, SetCaption));
}

TextTable& TextTable::MenuItem(std::string key, QAction* item) {
    return Text(std::move(key),
                Guarded(item, [](QAction& action, const QString& text) { action.setText(text); }));
}

TextTable& TextTable::TabTitle(std::string key, QTabWidget* tabs, QWidget* page) {
    return Text(std::move(key),
                Guarded(tabs, [page = QPointer<QWidget>(page)](QTabWidget& t, const QString& text) {
                    // The page's index is looked up at each load, not when the table is built, so
                    // a moved tab still gets its title; a destroyed or missing page yields -1 and
                    // nothing is set.
                    const int index = page ? t.indexOf(page) : -1;
                    if (index >= 0) {
                        t.setTabText(index, text);
                    }
                }));
}

TextTable& TextTable::ColumnTitle(std::string key, QTreeView* list, int column) {
    return Text(std::move(key), Guarded(list, [column](QTreeView& l, const QString& text) {
                    l.model()->setHeaderData(column, Qt::Horizontal, text);
                }));
}

TextTable& TextTable::ComboItems(QComboBox* box, std::vector<std::string> keys) {
    const auto target = QPointer<QComboBox>(box);
    entries_.push_back({std::move(keys), [target](const std::vector<QString>& texts) {
                            if (target) {
                                // Clearing first makes a second load replace the items instead of
                                // appending a second copy of them.
                                target->clear();
                                target->addItems(QStringList(texts.begin(), texts.end()));
                            }
                        }});
    return *this;
}

TextTable& TextTable::Into(std::string key, QString* slot) {
    // The slot is written through a raw pointer with no guard.
    return Text(std::move(key), [slot](const QString& text) { *slot = text; });
}

std::optional<std::string> ChooseCatalogueSection(SectionRule rule) {
    const LanguageId language = SystemDefaultLanguageId();
    if (rule == SectionRule::HelpWindow) {
        // Under HelpWindow a language may have no section, and then nothing at all is read.
        const auto section = HelpSectionForLanguage(language);
        return section ? std::optional<std::string>(*section) : std::nullopt;
    }
    return std::string(SectionForLanguage(language));
}

std::optional<std::string> LoadWindowTexts(QWidget& window, const TextTable& table,
                                           const TextLoadOptions& options) {
    return LoadWindowTexts(
        window, [&table](std::string_view) { return table; }, options);
}

std::optional<std::string> LoadWindowTexts(QWidget& window,
                                           const std::function<TextTable(std::string_view section)>& tableFor,
                                           const TextLoadOptions& options) {
    const std::optional<std::string> section = ChooseCatalogueSection(options.sectionRule);
    // Returning here comes before any reload or font change, so an unchosen section leaves the
    // window untouched.
    if (!section) {
        return std::nullopt;
    }
    if (options.rereadCatalogue) {
        ReloadUITextCatalogue();
    }
    const std::shared_ptr<const IniFile> opened = OpenUITextCatalogue();
    const IniFile& catalogue = *opened;
    // The fonts are applied before any text is assigned.
    if (*section == catalogue_section::kJapanese) {
        if (options.readJapaneseFontFace) {
            UIFontTable::Instance().SetFace0(catalogue.ReadString(*section, kJapaneseFontKey));
        }
        ApplyJapaneseFonts(window);
    }
    // The one-table overload turns this into a copy of its table, whatever the section.
    const TextTable table = tableFor(*section);
    for (const TextTable::Entry& entry : table.Entries()) {
        std::vector<QString> texts;
        texts.reserve(entry.keys.size());
        // Texts follow the entry's key order, which ComboItems relies on for its item order.
        for (const std::string& key : entry.keys) {
            texts.push_back(QString::fromStdString(catalogue.ReadString(*section, key)));
        }
        entry.assign(texts);
    }
    return section;
}
