#pragma once

class QWidget;

// Moves the window so that it sits in the middle of the primary screen's free area.
void CentreOnDesktop(QWidget& window);
