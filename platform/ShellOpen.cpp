/*
 * Sorts a target into an address, a program or a document and opens it with QDesktopServices or a
 * detached process started without a shell; an installed test function answers ShellOpen before
 * any sorting.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

std::function<bool(const QString&)>& TestOpener() {
    static std::function<bool(const QString&)> opener;
    return opener;
}

// A path that is not an existing file, such as a folder or a missing name, gives Nothing.
ShellTarget LocalFileTarget(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        return {};
    }
    return {file.isExecutable() ? ShellTargetKind::Program : ShellTargetKind::Document,
            file.absoluteFilePath()};
}

} // namespace

ShellTarget ClassifyShellTarget(const QString& target) {
    const QString name = target.trimmed();
    if (name.isEmpty()) {
        return {};
    }
    if (name.startsWith(QLatin1Char('/'))) {
        return LocalFileTarget(name);
    }
    const QUrl url(name, QUrl::StrictMode);
    // A scheme must have at least two characters and must not start with '-'; a name with a
    // one-letter scheme falls through to the PATH lookup below.
    if (url.isValid() && url.scheme().size() > 1 && !url.scheme().startsWith(QLatin1Char('-'))) {
        return {ShellTargetKind::WebOrUrl, url.toString()};
    }
    // Only a bare name is searched on PATH; a relative path such as "bin/tool" is never resolved
    // against the working folder.
    if (!name.contains(QLatin1Char('/'))) {
        if (const QString program = QStandardPaths::findExecutable(name); !program.isEmpty()) {
            return {ShellTargetKind::Program, program};
        }
    }
    return {};
}

bool ShellOpen(const QString& target) {
    if (TestOpener()) {
        return TestOpener()(target);
    }
    const ShellTarget resolved = ClassifyShellTarget(target);
    switch (resolved.kind) {
    case ShellTargetKind::WebOrUrl:
        return QDesktopServices::openUrl(QUrl(resolved.resolved));
    case ShellTargetKind::Program:
        return QProcess::startDetached(resolved.resolved, {});
    case ShellTargetKind::Document:
        return QDesktopServices::openUrl(QUrl::fromLocalFile(resolved.resolved));
    case ShellTargetKind::Nothing:
        break;
    }
    return false;
}

void SetShellOpenerForTesting(std::function<bool(const QString&)> opener) {
    TestOpener() = std::move(opener);
}
