/*
 * Connects the profile buttons to the file dialogs, to profile reading and writing, and to the
 * change sequence. Save writes the model's profile and then adds the path to the configuration
 * history. Load reads and checks a file through ReadProfileOrSay and hands it to SendProfile.
 * SendProfile turns the profile's load steps into one RouterChange. In it, each command is paired
 * with a hook that updates the model first. A failure of any file step is reported in an error
 * box.
 */
#include "admin/ProfileActions.h"

#include "admin/ConfigHistory.h"
#include "admin/ProfileChecks.h"
#include "admin/ProfileLoad.h"
#include "platform/Dialogs.h"
#include "text/MessageCatalogue.h"
#include "ui/PageServices.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <system_error>

namespace {

FileDialogRequest ProfileDialog(FileDialogRequest::Mode mode, const QString& title) {
    // The dialogs start in the profiles' own folder, made when it is missing.
    std::error_code ignored;
    // A folder that cannot be created is ignored through the error code, and the dialog is still
    // requested.
    std::filesystem::create_directory(std::filesystem::path(ProfileFolder), ignored);
    FileDialogRequest request;
    request.mode = mode;
    request.title = title;
    request.filters = {QStringLiteral("Skylantern Profile (*.pro)"), QStringLiteral("All Files (*)")};
    request.defaultSuffix = QString::fromLatin1(ProfileFileSuffix);
    request.folder = QDir::current().filePath(QString::fromLatin1(ProfileFolder));
    return request;
}

// A chosen file's name as the file system's bytes.
std::filesystem::path PathOf(const QString& path) {
    // QFile::encodeName gives the name in the local 8-bit encoding, so the std::filesystem path
    // holds the bytes the operating system uses.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

void SayProfileFileFailure(PageServices& services, const QString& message) {
    services.UserDialogs().MessageBox(message, services.Texts().Error, mb::Ok | mb::IconError);
}

std::optional<Profile> ReadProfileOrSay(PageServices& services, const std::filesystem::path& path) {
    auto profile = ReadProfileFile(path);
    // A file that parses but holds a value a page would refuse counts as a load failure too, so
    // none of its values is sent.
    if (!profile || ProfileRefusal(*profile)) {
        SayProfileFileFailure(services, services.Texts().ErrConfigLoadFail);
        return std::nullopt;
    }
    return profile;
}

ChangeOutcome SendProfile(PageServices& services, const Profile& profile) {
    RouterChange change;
    change.refusedMessage = services.Texts().ErrConfigLoadFail;
    change.doneMessage = services.Texts().MSGConfigApplied;
    bool first = true;
    std::vector<ProfileGroup> pending; // groups without a command load with the next step
    for (const ProfileLoadStep& step : ProfileLoadSteps()) {
        pending.push_back(step.group);
        if (step.section)
            change.sectionsToShowOnFailure.push_back(*step.section);
        if (step.commands.empty())
            continue;
        // One hook applies every group gathered since the last step that had commands. Only the
        // first hook empties the rule tables, so later hooks do not wipe rows already applied.
        // Example: a step with no commands followed by a step with commands c1 and c2 gives one
        // hook for both groups before c1.
        change.beforeCommand.push_back(
            {[&profile, groups = pending, emptyTables = first](RouterModel& model) {
                 if (emptyTables)
                     EmptyRuleTables(model);
                 for (const ProfileGroup group : groups)
                     ApplyProfileGroup(profile, group, model);
             },
             step.section});
        // The pages show the values as loaded; only what is sent is settled, right before it goes.
        change.commands.push_back([groups = pending, code = step.commands[0]](CommandSender& sender) {
            for (const ProfileGroup group : groups)
                SettleLoadedGroup(group, sender.Model());
            return sender.SendRouterCommand(code);
        });
        // Each further command of the step gets an empty hook, so beforeCommand and commands grow
        // together, one entry per command.
        for (std::size_t i = 1; i < step.commands.size(); ++i) {
            change.beforeCommand.push_back({});
            change.commands.push_back(SendCommand(step.commands[i]));
        }
        pending.clear();
        first = false;
    }
    return RunChange(services, change);
}

void ProfileActions::BtnSaveConfigClick() {
    FileDialogRequest request =
        ProfileDialog(FileDialogRequest::Mode::Save, QStringLiteral("Save Profile As"));
    // The first save proposes the default file name; later saves propose the last path chosen.
    request.fileName = lastSaved_.isEmpty() ? QString::fromLatin1(ProfileDefaultFileName) : lastSaved_;
    const QString path = services_.UserDialogs().ChooseFile(request);
    if (path.isEmpty())
        return;
    lastSaved_ = path;
    // The history lists only profiles that were written.
    const std::filesystem::path file = PathOf(path);
    // Either failure shows the same save-failure box.
    if (!SaveProfileFile(file, services_.Model()) ||
        !AppendConfigHistory(std::filesystem::path(ConfigHistoryFileName), file.native()))
        SayProfileFileFailure(services_, services_.Texts().ErrConfigSaveFail);
}

void ProfileActions::BtnLoadConfigClick() {
    const QString path = services_.UserDialogs().ChooseFile(
        ProfileDialog(FileDialogRequest::Mode::Open, QStringLiteral("Load Profile")));
    if (path.isEmpty())
        return;
    // When no profile comes back, ReadProfileOrSay has already shown the error, so nothing more is
    // said here.
    if (const auto profile = ReadProfileOrSay(services_, PathOf(path)))
        SendProfile(services_, *profile);
}
