// The dialogs whose title bar carries the title alone: the password gate, the password dialog, the
// three rule editors, the wait dialog and the two firmware dialogs.
#include "access/MACAccessControlUnit.h"
#include "access/MACAccessPage.h"
#include "access/ParentalControlUnit.h"
#include "admin/AuthorizationUnit.h"
#include "admin/PasswdUnit.h"
#include "app/WaitUnit.h"
#include "firmware/CheckFirmwareUnit.h"
#include "firmware/UpgradeFirmwareOngoingUnit.h"
#include "pages/GameingEditUnit.h"
#include "ui/support/FakePageServices.h"
#include "ui/support/ShellTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogTitleBar, NoDialogOffersToMinimizeMaximizeOrClose) {
    ShellTestEnvironment environment;
    FakeTray* tray = nullptr;
    auto mainFrm = environment.MakeMainFrm(tray);
    RouterModel model;
    MessageCatalogue texts;
    FakePageServices services(model, texts);
    char busy = 0;
    const FirmwareDialogHost host{busy, nullptr};
    QWidget sheet;
    TMACAccessPage macPage(&sheet, services);

    TAuthorizationFrm gate(*mainFrm, [] {});
    TPasswdFrm passwd(services, mainFrm.get());
    TGamingEditFrm gaming(mainFrm.get(), services);
    TParentalControlFrm parental(mainFrm.get(), services);
    TMACAccessControlFrm mac(mainFrm.get(), services, macPage);
    TWaitFrm wait(*mainFrm);
    TCheckFirmwareFrm check(mainFrm.get(), services, host);
    TUpgradeFirmwareOngoingFrm upgrade(mainFrm.get(), services, host);

    for (QDialog* dialog :
         std::initializer_list<QDialog*>{&gate, &passwd, &gaming, &parental, &mac, &wait, &check, &upgrade}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint)); // only the buttons asked for
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                            Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            EXPECT_FALSE(flags.testFlag(button)) << std::hex << button;
        // Fixed in size, so that no window manager offers to maximize it either; the upload's
        // progress dialog alone has a sizeable frame, and its title bar still offers no maximize.
        if (dialog != &upgrade)
            EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    }
}

} // namespace
