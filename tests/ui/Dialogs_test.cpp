#include "platform/Dialogs.h"
#include "ui/support/ScriptedDialogs.h"

#include <QDialog>
#include <gtest/gtest.h>

TEST(Dialogs, ScriptedInstanceAnswersInOrderAndRecordsEveryBox) {
    ScriptedDialogs script;
    script.answers = {mb::IdCancel};
    EXPECT_EQ(Dialogs::Instance().MessageBox("Apply?", "Warning", mb::OkCancel | mb::IconWarning),
              mb::IdCancel);
    EXPECT_EQ(Dialogs::Instance().MessageBox("Done", "Warning", mb::Ok), mb::IdOk);
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].text, "Apply?");
    EXPECT_EQ(script.boxes[1].flags, unsigned(mb::Ok));

    QDialog form;
    script.onShowModal = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_EQ(Dialogs::Instance().ShowModal(form), int(QDialog::Rejected));
    EXPECT_EQ(script.modals.front(), &form);
}

TEST(Dialogs, RemovingTheScriptRestoresTheQtImplementation) {
    {
        ScriptedDialogs script;
        EXPECT_EQ(&Dialogs::Instance(), &script);
    }
    EXPECT_NE(dynamic_cast<QtDialogs*>(&Dialogs::Instance()), nullptr);
}
