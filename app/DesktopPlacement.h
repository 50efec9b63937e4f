#pragma once

class QWidget;

// Puts the window, at its current size, in the middle of the desktop's free area.
void CentreOnDesktop(QWidget& window);
