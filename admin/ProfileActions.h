#pragma once

// Saving the router's configuration to a profile file and loading one back: the Administration
// page's save and load buttons, and the history dialog's Load.

#include "admin/ProfileFile.h"
#include "app/ChangeSequence.h"

#include <QString>

#include <filesystem>
#include <optional>

class PageServices;

// The profile at `path` (the file system's bytes), read whole and checked as the pages check its
// values; none (after "_ErrConfigLoadFail" was shown) when it cannot be read, does not parse, or a
// page or editor would refuse one of its values.
std::optional<Profile> ReadProfileOrSay(PageServices& services, const std::filesystem::path& path);

// A file of the profiles could not be read or written: says `message` in an error box.
void SayProfileFileFailure(PageServices& services, const QString& message);

// Sends a parsed profile as one change: the rule tables emptied, then group by group the model
// updated, its section shown and its commands sent, stopping at the first failed send; then the
// commit, the wait dialog and "_MSGConfigApplied".
ChangeOutcome SendProfile(PageServices& services, const Profile& profile);

class ProfileActions {
public:
    explicit ProfileActions(PageServices& services) : services_(services) {}

    // Asks for a file name and writes the model's profile there, then adds it to "History.txt";
    // says "_ErrConfigSaveFail" when either could not be written.
    void BtnSaveConfigClick();
    // Asks for a profile and loads it.
    void BtnLoadConfigClick();

private:
    PageServices& services_;
    QString lastSaved_; // the save dialog proposes the last name chosen
};
