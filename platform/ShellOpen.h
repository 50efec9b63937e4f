#pragma once

#include <QString>

#include <functional>

// Opens a web address or document with the desktop's default handler, or starts a program,
// the way a user double-clicking it would. Never through a shell: the text is one name, not a
// command line, so nothing in it can add commands or arguments.
enum class ShellTargetKind {
    Nothing,  // empty or unusable: nothing is opened
    WebOrUrl, // an address with a scheme (http:, https:, mailto:, file:)
    Program,  // an executable file, by absolute path or found on PATH
    Document, // an existing local file that is not executable
};

struct ShellTarget {
    ShellTargetKind kind = ShellTargetKind::Nothing;
    QString resolved; // the URL text or the absolute file path
};

ShellTarget ClassifyShellTarget(const QString& target);

// Opens target; false when nothing could be opened (the callers do not report it).
bool ShellOpen(const QString& target);

// Tests replace the opener so that nothing is launched; an empty function restores it.
void SetShellOpenerForTesting(std::function<bool(const QString&)> opener);
