#pragma once

class QLabel;

// Narrows a word-wrapped, centred label's text, evenly on both sides, to the least width that keeps
// its number of lines, so that its lines are of even length rather than a last word alone below
// the rest. For a label whose text and font are in place.
void EvenLines(QLabel* label);
