/*
 * Combines the window flags of fixed-size dialogs whose title bar has no buttons.
 */
#include "ui/DialogTitleBar.h"

Qt::WindowFlags TitleOnlyDialog() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
}
