#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QComboBox;
class QTabWidget;
class QTreeView;
class QWidget;

// A window's text table: catalogue keys and where each text goes, in reading order. Built with
// the makers below, e.g.
//   TextTable table;
//   table.Caption("_WaitFrmCaption", this).Caption("_LblProcessingCaption", LblProcessing);
class TextTable {
public:
    using Setter = std::function<void(const QString&)>;

    // Any target: setter receives the key's text.
    TextTable& Text(std::string key, Setter setter);
    // The caption of a control: a QLabel (as plain text), a button, a group box's title, or the
    // title of a window.
    TextTable& Caption(std::string key, QWidget* control);
    // A menu item's text.
    TextTable& MenuItem(std::string key, QAction* item);
    // The title of page in tabs.
    TextTable& TabTitle(std::string key, QTabWidget* tabs, QWidget* page);
    // The title of column (from 0) of a report list.
    TextTable& ColumnTitle(std::string key, QTreeView* list, int column);
    // A combo box's items: emptied, then one item per key in order.
    TextTable& ComboItems(QComboBox* box, std::vector<std::string> keys);
    // A text kept for later (message texts and titles). slot must outlive the loads.
    TextTable& Into(std::string key, QString* slot);

    struct Entry {
        std::vector<std::string> keys;
        std::function<void(const std::vector<QString>&)> assign;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// How a window chooses its section.
enum class SectionRule {
    AllLanguages, // every identifier has a section ("English" for the unlisted ones)
    HelpWindow,   // no "English" row: unlisted identifiers read nothing, built-in texts stay
};

struct TextLoadOptions {
    SectionRule sectionRule = SectionRule::AllLanguages;
    // The main window's loader: in the "Japanese" section, copy the "_Font" text into face 0 of
    // the font table before the fonts are applied.
    bool readJapaneseFontFace = false;
    // Read the catalogue file again rather than the copy read once for the whole run (a reload
    // that asks for the file's current texts). Nothing is read where no section is chosen.
    bool rereadCatalogue = false;
};

// The catalogue section for this system under rule, or nullopt when nothing is to be read.
std::optional<std::string> ChooseCatalogueSection(SectionRule rule);

// TextLoader: opens the catalogue, chooses the section from the system language, applies the
// Japanese fonts to window in the "Japanese" section, then assigns every entry of table in order,
// the empty text where the file, section or key is missing. Returns the section used, nullopt
// when nothing was read.
std::optional<std::string> LoadWindowTexts(QWidget& window, const TextTable& table,
                                           const TextLoadOptions& options = {});

// The same for windows whose table depends on the section (a window that reads fewer keys in
// one language): tableFor is called with the chosen section.
std::optional<std::string> LoadWindowTexts(QWidget& window,
                                           const std::function<TextTable(std::string_view section)>& tableFor,
                                           const TextLoadOptions& options = {});
