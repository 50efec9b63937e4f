/*
 * Binds each row of the main window's text table to the control it names, so that loading the
 * texts writes each string into a title, caption, tab, menu item, list column, combo box or
 * message. BindRow chooses the binding from the row's target and looks the control up by name in a
 * directory. The TMainFrm overload fills that directory from the window and its pages.
 * LoadMainWindowTexts binds the rows and then runs the load with the Japanese font face read.
 */
#include "app/MainWindowTexts.h"

#include "app/AboutPage.h"
#include "app/MainUnit.h"
#include "core/PageIndex.h"
#include "text/MainWindowTextTable.h"
#include "ui/ClickableLabel.h"
#include "ui/ControlDirectory.h"
#include "ui/PageControl.h"
#include "ui/TextLoader.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

void SetLabelText(QLabel& label, const QString& text) {
    label.setTextFormat(Qt::PlainText); // catalogue text is never markup
    label.setText(text);
}

// Binds one row; false when its control is missing or cannot take the text.
bool BindRow(const MainTextRow& row, QWidget& window, PageControl& pageControl,
             const ControlDirectory& controls, MessageCatalogue& messages,
             const std::shared_ptr<QString>& joinTail, TextTable& table) {
    std::string key(row.key);
    // The setters capture controls through QPointer and check them first, so a setter that runs
    // after its control is gone does nothing.
    switch (row.target) {
    case MainTextTarget::WindowTitle:
        table.Caption(key, &window);
        return true;
    case MainTextTarget::Caption: {
        // A ClickableLabel is also a QLabel, since SetLabelText takes it. It must be looked up
        // before the plain QLabel case, which would set the caption but leave its size unchanged.
        if (auto* link = controls.Find<ClickableLabel>(row.control)) {
            // A link's hover and click area is its text.
            table.Text(key, [link = QPointer<ClickableLabel>(link)](const QString& text) {
                if (link) {
                    SetLabelText(*link, text);
                    link->adjustSize();
                }
            });
            return true;
        }
        // Tries a label, then a button, then a group box; the first kind that the named control
        // matches takes the caption.
        QWidget* control = controls.Find<QLabel>(row.control);
        control = control ? control : controls.Find<QAbstractButton>(row.control);
        control = control ? control : controls.Find<QGroupBox>(row.control);
        if (control) {
            table.Caption(key, control);
        }
        return control != nullptr;
    }
    case MainTextTarget::TabCaption: {
        // The tab's page is the position of the sheet name in kTabSheetNames; for example, the
        // name at position 2 gives PageIndex 2.
        const auto sheet = std::find(kTabSheetNames.begin(), kTabSheetNames.end(), row.control);
        if (sheet == kTabSheetNames.end()) {
            return false;
        }
        const auto page = static_cast<PageIndex>(sheet - kTabSheetNames.begin());
        table.Text(key, [pages = QPointer<PageControl>(&pageControl), page](const QString& text) {
            if (pages) {
                pages->SetTabCaption(page, text);
            }
        });
        return true;
    }
    case MainTextTarget::MenuCaption: {
        auto* item = controls.Find<QAction>(row.control);
        if (item) {
            table.MenuItem(key, item);
        }
        return item != nullptr;
    }
    case MainTextTarget::ColumnCaption: {
        auto* list = controls.Find<QTreeWidget>(row.control);
        if (!list || row.index >= list->columnCount()) {
            return false; // the layout makes the columns; the pass adds none
        }
        table.ColumnTitle(key, list, row.index);
        return true;
    }
    case MainTextTarget::ComboItem: {
        auto* box = controls.Find<QComboBox>(row.control);
        if (!box) {
            return false;
        }
        // first is fixed at binding time: the row with index 0 clears the box before it adds its
        // item, and every other row appends. Applied in the order 0, 1, 2, the rows leave the box
        // with three items and nothing selected.
        table.Text(key, [box = QPointer<QComboBox>(box), first = row.index == 0](const QString& text) {
            if (!box) {
                return;
            }
            if (first) {
                box->clear(); // the layout's items go
            }
            box->addItem(text);
            box->setCurrentIndex(-1); // the page selects by index later
        });
        return true;
    }
    case MainTextTarget::VersionLabel: {
        auto* label = controls.Find<QLabel>(row.control);
        if (!label) {
            return false;
        }
        table.Text(key, [label = QPointer<QLabel>(label)](const QString& text) {
            if (label) {
                // The program version follows the loaded text after one space: text T gives "T "
                // followed by kProgramVersion.
                SetLabelText(*label, text + QLatin1Char(' ') + QLatin1String(AboutPage::kProgramVersion));
            }
        });
        return true;
    }
    case MainTextTarget::Message:
        // row.message points to a member of MessageCatalogue, and the loaded text is written
        // straight into that member of messages.
        table.Into(key, &(messages.*row.message));
        return true;
    case MainTextTarget::JoinTail:
        table.Into(key, joinTail.get());
        return true;
    case MainTextTarget::JoinHead:
        // The tail is read when the head's text arrives, not when the row is bound. The message
        // therefore gets head plus tail only if the JoinTail row was applied first; otherwise it
        // gets the tail's value at that moment.
        table.Text(key, [slot = &(messages.*row.message), joinTail](const QString& text) {
            *slot = text + *joinTail;
        });
        return true;
    }
    // Reached only for a target value outside the enumerators, and the row counts as unbound.
    return false;
}

} // namespace

TextTable BindMainWindowTexts(QWidget& window, PageControl& pages, const ControlDirectory& controls,
                              MessageCatalogue& messages, std::vector<std::string>* missing) {
    TextTable table;
    // One tail string is shared by every join row of this binding. The setters that capture it
    // keep it alive after this function returns.
    const auto joinTail = std::make_shared<QString>();
    for (const MainTextRow& row : MainWindowTextRows()) {
        if (!BindRow(row, window, pages, controls, messages, joinTail, table) && missing) {
            missing->emplace_back(row.control);
        }
    }
    return table;
}

TextTable BindMainWindowTexts(TMainFrm& window, MessageCatalogue& messages,
                              std::vector<std::string>* missing) {
    ControlDirectory controls;
    // The directory is filled from the frame and, through Pages, from the settings pages. A page's
    // controls can therefore bind only if the pages already exist.
    window.ListControls(controls);
    return BindMainWindowTexts(window, *window.PageControl1, controls, messages, missing);
}

std::optional<std::string> LoadMainWindowTexts(TMainFrm& window, MessageCatalogue& messages) {
    TextLoadOptions options;
    options.readJapaneseFontFace = true;
    return LoadWindowTexts(window, BindMainWindowTexts(window, messages), options);
}
