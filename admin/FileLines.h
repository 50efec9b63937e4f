#pragma once

// The line form shared by the files the program keeps (profiles, History.txt): bytes, not locale
// text, each line ended by LF. Files written elsewhere may leave the last line without its LF.

#include <string_view>
#include <vector>

constexpr char FileLineEnd = '\n';

// How a CR before an LF is taken.
enum class CarriageReturn {
    Dropped, // a line end of another system (CR LF): profiles
    Kept,    // part of the line: History.txt, whose lines are file names, which may hold a CR
};

// The lines without their LF, empty lines skipped.
std::vector<std::string_view> SplitFileLines(std::string_view bytes,
                                             CarriageReturn carriageReturn = CarriageReturn::Dropped);

// Whether a value can stand in a line and read back as it is: no CR, LF or zero byte.
bool FitsOneLine(std::string_view value);
