/*
 * Tests the seam through which the program shows message boxes and modal forms. A ScriptedDialogs
 * object takes the place of Dialogs::Instance() while it lives: it answers boxes from its answers
 * list and records the boxes and forms it is handed. Once it is destroyed, the Qt implementation
 * is the instance again. The QtDialogs tests show real boxes and read their standard buttons,
 * whose texts follow the language set through UseSystemLanguage and UseQtTranslations.
 */
#include "app/ProgramLanguage.h"
#include "platform/Dialogs.h"
#include "platform/SystemLanguage.h"
#include "ui/support/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

TEST(Dialogs, ScriptedInstanceAnswersInOrderAndRecordsEveryBox) {
    ScriptedDialogs script;
    // Only one answer is queued, so the first box gets IdCancel and the second, with the list used
    // up, is expected to get IdOk.
    script.answers = {mb::IdCancel};
    EXPECT_EQ(Dialogs::Instance().MessageBox("Apply?", "Warning", mb::OkCancel | mb::IconWarning),
              mb::IdCancel);
    EXPECT_EQ(Dialogs::Instance().MessageBox("Done", "Warning", mb::Ok), mb::IdOk);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].text, "Apply?");
    // Flags are recorded as the unsigned combination passed in, here Ok alone without an icon.
    EXPECT_EQ(script.boxes[1].flags, unsigned(mb::Ok));

    QDialog form;
    // This handler decides what ShowModal returns; it returns Rejected without showing the form.
    script.onShowModal = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_EQ(Dialogs::Instance().ShowModal(form), int(QDialog::Rejected));
    EXPECT_EQ(script.modals.front(), &form);
}

TEST(Dialogs, RemovingTheScriptRestoresTheQtImplementation) {
    {
        // Constructing the script installs it as the instance, and leaving this scope destroys it,
        // which must hand the instance back.
        ScriptedDialogs script;
        EXPECT_EQ(&Dialogs::Instance(), &script);
    }
    EXPECT_NE(dynamic_cast<QtDialogs*>(&Dialogs::Instance()), nullptr);
}

namespace {

// The texts of the standard buttons of the next message box, which is then answered with its
// escape button.
QStringList ButtonsOfNextBox(const std::function<void()>& show) {
    QStringList texts;
    // show() blocks in the box's own event loop, so a zero-interval timer is what gets to run
    // inside it; it fires repeatedly until the box is the active modal widget.
    auto* watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [&texts, watch] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return; // not shown yet
        }
        // Stopping first keeps later timeouts from reading a box again while reject() unwinds the
        // loop.
        watch->stop();
        for (const QAbstractButton* button : box->buttons()) {
            // Mnemonic ampersands are stripped so the texts compare as displayed, and sorting
            // makes the result independent of the platform's button order.
            texts << button->text().remove(QLatin1Char('&'));
        }
        texts.sort();
        // Answering with the escape button ends the box's loop, so show() returns.
        box->reject();
    });
    watch->start(0);
    show();
    // The timer is deleted only after show() has returned, so the lambda never runs with a
    // dangling watch.
    delete watch;
    return texts;
}

// Sets one environment variable for a scope. On destruction it restores the earlier value, or
// unsets the variable when qgetenv returned a null array because it had not been set.
class LocaleVariable {
public:
    LocaleVariable(const char* name, const char* value) : name_(name), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~LocaleVariable() {
        if (old_.isNull()) {
            qunsetenv(name_);
        } else {
            qputenv(name_, old_);
        }
    }

private:
    const char* name_;
    QByteArray old_;
};

} // namespace

// Qt's own texts follow the program's language: the standard buttons of the program's message
// boxes read in German under a German locale, and in English again in English.
TEST(Dialogs, StandardButtonsReadInTheLanguageOfTheLocale) {
    QtDialogs dialogs;
    {
        const LocaleVariable locale("LC_ALL", "de_DE.UTF-8");
        // Clearing the override makes the language be read from the environment just set.
        SetSystemLanguageIdForTesting(std::nullopt);
        EXPECT_EQ(UseSystemLanguage(), "Deutsche");
        EXPECT_EQ(
            ButtonsOfNextBox([&] { dialogs.MessageBox("Text", "Titel", mb::OkCancel | mb::IconWarning); }),
            (QStringList{"Abbrechen", "OK"}));
        EXPECT_EQ(
            ButtonsOfNextBox([&] { dialogs.MessageBox("Text", "Titel", mb::YesNo | mb::IconQuestion); }),
            (QStringList{"Ja", "Nein"}));
    }
    // Runs after the German scope ended; false means no Qt catalogue is in use, so the buttons
    // read English.
    EXPECT_FALSE(UseQtTranslations("English"));
    EXPECT_EQ(ButtonsOfNextBox([&] { dialogs.MessageBox("Text", "Title", mb::YesNo); }),
              (QStringList{"No", "Yes"}));
}

// Where Qt has no translation for a language of the catalogue, its English texts stay.
TEST(Dialogs, QtTextsStayEnglishWhereQtHasNoTranslation) {
    // True means Qt's Japanese catalogue was installed; the Swedish call must then remove it,
    // which the English buttons below confirm.
    EXPECT_TRUE(UseQtTranslations("Japanese"));
    EXPECT_FALSE(UseQtTranslations("Swedish")) << "Qt has no Swedish catalogue; the Japanese one must go";
    QtDialogs dialogs;
    EXPECT_EQ(ButtonsOfNextBox([&] { dialogs.MessageBox("Text", "Title", mb::OkCancel); }),
              (QStringList{"Cancel", "OK"}));
}
