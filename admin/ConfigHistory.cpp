/*
 * Reads, rewrites and appends the history file of saved profile paths, and cuts a row caption from
 * a path. Reading and appending both go through ReadRegularFile with the same 4 MiB cap. Every
 * write goes through WriteFileAtomically, and each refusal returns false before that call, so a
 * refused write leaves the file untouched.
 */
#include "admin/ConfigHistory.h"

#include "admin/FileLines.h"
#include "platform/ReplaceFile.h"

namespace {

// Far more than any history a user saves; a larger file is no history of ours.
constexpr std::size_t MaxHistoryFileSize = 4 * 1024 * 1024;

bool FitsHistoryLine(std::string_view path) {
    // SplitFileLines skips empty lines and splits at every LF, so an empty path or one holding an
    // LF would not read back as the same single line.
    return !path.empty() && path.find(FileLineEnd) == std::string_view::npos;
}

} // namespace

ConfigHistoryList ReadConfigHistory(const std::filesystem::path& file) {
    const WholeFile read = ReadRegularFile(file, MaxHistoryFileSize);
    switch (read.status) {
    case WholeFile::Status::Missing:
        return {ConfigHistoryList::Status::Missing, {}};
    case WholeFile::Status::Unreadable:
        return {ConfigHistoryList::Status::Unreadable, {}};
    case WholeFile::Status::Read:
        break;
    }
    const std::vector<std::string_view> lines = SplitFileLines(read.bytes, CarriageReturn::Kept);
    // The lines are views into read.bytes, which ends with this function, so each one is copied
    // into an owned string here.
    return {ConfigHistoryList::Status::Listed, {lines.begin(), lines.end()}};
}

bool WriteConfigHistory(const std::filesystem::path& file, const std::vector<std::string>& paths) {
    std::string bytes;
    for (const std::string& path : paths) {
        if (!FitsHistoryLine(path))
            return false;
        (bytes += path) += FileLineEnd;
    }
    return WriteFileAtomically(file, bytes);
}

bool AppendConfigHistory(const std::filesystem::path& file, const std::string& path) {
    WholeFile read = ReadRegularFile(file, MaxHistoryFileSize);
    if (read.status == WholeFile::Status::Unreadable || !FitsHistoryLine(path))
        return false;
    std::string& bytes = read.bytes;
    // A file written elsewhere may end without its LF. For example, "a" becomes "a\n" and then
    // "a\nb\n", so the new path never joins the last line.
    if (!bytes.empty() && bytes.back() != FileLineEnd)
        bytes += FileLineEnd;
    (bytes += path) += FileLineEnd;
    // Keeping the grown file within the cap means the next ReadRegularFile with the same limit can
    // still read it whole.
    return bytes.size() <= MaxHistoryFileSize && WriteFileAtomically(file, bytes);
}

std::string_view ConfigHistoryCaption(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // For example, "/home/u/x.cfg" gives "x.cfg", and "x.cfg" with no slash comes back whole.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
