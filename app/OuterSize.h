#pragma once

#include <QSize>

class QWidget;

// Window sizes of the layouts that are outer sizes: the window manager's frame (border and title
// bar) is part of them. The client area is the outer size less the frame the window has. The frame
// is known only once the window manager has framed the window, so the outer size is kept with the
// window and applied again whenever its frame changes.
enum class Sizing { Fixed, Sizeable };

void SetOuterSize(QWidget& window, QSize outer, Sizing sizing = Sizing::Fixed);
// The outer size last set; the window's frame size when none was.
QSize OuterSize(const QWidget& window);
