#pragma once

#include <QtCore/qnamespace.h>

// Window flags of the program's modal dialogs whose title bar carries the title alone: no system
// menu and no minimize, maximize or close button, so that their own buttons are the ways out.
// A fixed size keeps window managers that go by the size hints from offering to maximize them.
Qt::WindowFlags TitleOnlyDialog();
