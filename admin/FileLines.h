#pragma once

// The line form shared by the files the program keeps (profiles, History.txt): bytes, not locale
// text, each line ended by LF. Files written elsewhere may end lines in CR LF or leave the last
// line without its LF; both read the same.

#include <string_view>
#include <vector>

constexpr char FileLineEnd = '\n';

// The lines without their ends (one CR before an LF dropped), empty lines skipped.
std::vector<std::string_view> SplitFileLines(std::string_view bytes);

// Whether a value can stand in a line and read back as it is: no CR, LF or zero byte.
bool FitsOneLine(std::string_view value);
