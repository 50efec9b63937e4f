// The shipped catalogue against the code: every key a window reads is in every section it is read
// from, every key of the file is read by some window, and no language leaves a text empty that
// English fills.

#include "access/MACAccessControlUnit.h"
#include "access/MACAccessPage.h"
#include "access/ParentalControlUnit.h"
#include "core/IniFile.h"
#include "core/LanguageSectionTable.h"
#include "help/HelpWindowTable.h"
#include "pages/GameingEditUnit.h"
#include "text/MainWindowTextTable.h"
#include "ui/TextLoader.h"
#include "ui/support/FakePageServices.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

// The path is built from MW_SOURCE_DIR, a macro that expands to a string literal and is joined to
// the suffix at compile time. If the file is missing, SetUpTestSuite reads nothing, and
// FileParsesWithOurReader reports it through its empty-content assertion.
const std::string kShippedCatalogue = std::string(MW_SOURCE_DIR "/resources/VorpSL4700Meshwright.ini");

// The section names are kept as spelled, because catalogue_ is asked with these exact names while
// scanned_.Has lowers them itself. EveryKeyReadIsInEverySectionItIsReadFrom compares against
// "English" with this spelling.
const std::vector<std::string> kAllSections(catalogue_section::kAll.begin(), catalogue_section::kAll.end());

// Each char is cast to unsigned char before std::tolower, since a negative char value, as UTF-8
// bytes are where char is signed, is undefined for it.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Only spaces and tabs are stripped. An empty or all-blank view gives an empty string, for example
// "  [English] \t" gives "[English]", and "\t \t" gives "".
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string_view::npos ? std::string()
                                           : std::string(text.substr(first, last - first + 1));
}

// Each item goes on its own indented line after a newline, so a failure message lists one entry
// per line. An empty vector gives an empty string.
std::string Lines(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += "\n  " + item;
    }
    return text;
}

// The file as written: its sections and keys (lower-cased, as the reader matches them), and every
// line the reader would skip or misread.
struct ScannedCatalogue {
    // A header with no keys still gets an empty set, because Scan creates the entry when it sees
    // the header, so it counts in keys.size().
    std::map<std::string, std::set<std::string>> keys; // section -> keys
    std::vector<std::string> problems;

    // Both arguments are lowered here, so callers pass names as the code spells them, such as
    // "Japanese" and "_Font".
    bool Has(const std::string& section, const std::string& key) const {
        const auto found = keys.find(Lower(section));
        return found != keys.end() && found->second.count(Lower(key)) > 0;
    }
};

// The whole file is first decoded as UTF-8 to catch invalid bytes or NULs. It is then split on
// '\n' with any trailing '\r' dropped, so CRLF and LF files scan alike. Every line that does not
// parse is recorded in problems and the scan goes on, so one run reports every fault.
ScannedCatalogue Scan(const std::string& content) {
    ScannedCatalogue scanned;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(QByteArray::fromStdString(content));
    if (utf8.hasError() || decoded.contains(QChar(0))) {
        scanned.problems.push_back("the file is not clean UTF-8");
    }
    std::string section;
    std::size_t lineNumber = 0;
    // A leading UTF-8 byte order mark is skipped, so the first header starts with '[' and is not
    // read as a malformed line.
    std::size_t start = content.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // The `<=` also visits the text after the last '\n'. For "a\n" (size 2), the first pass reads
    // "a" and sets start to 2. The second pass finds no '\n' and reads an empty line, which is
    // skipped. start then becomes 3 and the loop ends.
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end;
        std::string_view raw(content.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (raw.ends_with('\r')) {
            raw.remove_suffix(1);
        }
        const std::string line = Trimmed(raw);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // Clearing the section sends the keys that follow to "key outside any section",
            // instead of filing them under the previous header.
            if (line.back() != ']') {
                scanned.problems.push_back(where + "section header without ']'");
                section.clear();
                continue;
            }
            // The name is the inner text, trimmed and lowered, so "[ English ]" gives "english".
            section = Lower(Trimmed(std::string_view(line).substr(1, line.size() - 2)));
            // A repeated header is reported, but its keys merge into the same set, so keys
            // repeated across the two blocks are reported again as duplicates below.
            if (scanned.keys.count(section) > 0) {
                scanned.problems.push_back(where + "section [" + section + "] a second time");
            }
            scanned.keys[section];
            continue;
        }
        const auto equals = line.find('=');
        // A line such as "=x", with nothing before '=', is rejected. An empty value, as in "Key=",
        // is accepted.
        if (equals == std::string::npos || Trimmed(std::string_view(line).substr(0, equals)).empty()) {
            scanned.problems.push_back(where + "neither a section nor key=value: " + line);
            continue;
        }
        if (section.empty()) {
            scanned.problems.push_back(where + "key outside any section");
            continue;
        }
        // Keys are lowered, so "_Font" and "_FONT" in one section collide and the second is
        // reported.
        const std::string key = Lower(Trimmed(std::string_view(line).substr(0, equals)));
        if (!scanned.keys[section].insert(key).second) {
            scanned.problems.push_back(where + "[" + section + "] " + key +
                                       " a second time (only the first is read)");
        }
    }
    return scanned;
}

// The keys a window reads and the sections it reads them from.
struct WindowKeys {
    std::string window;
    std::vector<std::string> keys;
    // When false, the English section is skipped when checking this window's keys.
    bool readInEnglish = true;
    // Read too, but the file may leave them out: the help windows' spare lines, empty anyway.
    std::vector<std::string> spareKeys = {};
};

// The keys of a dialog's text table, in reading order.
std::vector<std::string> TableKeys(const TextTable& table) {
    // One entry may carry several keys, and they are appended in entry order. Duplicates are kept.
    std::vector<std::string> keys;
    for (const TextTable::Entry& entry : table.Entries()) {
        keys.insert(keys.end(), entry.keys.begin(), entry.keys.end());
    }
    return keys;
}

// Keys come from real dialogs built with fake services and from each help window's table, so the
// check follows whatever those tables currently read.
std::vector<WindowKeys> BuiltWindows() {
    std::vector<WindowKeys> windows = {
        {"TMainFrm", MainWindowTextKeys()},
        // The wait dialog's loader reads these two keys (app/WaitUnit.cpp).
        {"TWaitFrm", {"_WaitFrmCaption", "_LblProcessingCaption"}},
    };
    {
        // The dialogs are declared after the model and services they are given, so at the end of
        // this block they are destroyed before them. Their keys have already been copied into
        // windows.
        RouterModel model;
        MessageCatalogue texts;
        FakePageServices services(model, texts);
        TGamingEditFrm editor(nullptr, services);
        windows.push_back({"TGamingEditFrm", TableKeys(editor.Texts())});
        TParentalControlFrm parental(nullptr, services);
        windows.push_back({"TParentalControlFrm", TableKeys(parental.Texts())});
        // The MAC rule dialog takes a page, and the page takes a parent widget, so both are built
        // first.
        QWidget sheet;
        TMACAccessPage page(&sheet, services);
        TMACAccessControlFrm mac(nullptr, services, page);
        windows.push_back({"TMACAccessControlFrm", TableKeys(mac.Texts())});
    }
    // The help windows keep their built-in English and read only the other languages.
    for (std::size_t id = 0; id < HelpWindowCount; ++id) {
        // A failed load is recorded by EXPECT_TRUE, and that window then contributes no keys
        // rather than stopping the test.
        const auto table = LoadHelpWindowTable(static_cast<HelpWindowId>(id));
        WindowKeys help{HelpWindowName(static_cast<HelpWindowId>(id)).toStdString(), {}, false};
        EXPECT_TRUE(table) << help.window;
        // Only labels that report Loaded() take part. A label whose built-in text is blank goes to
        // spareKeys, so the file may leave it out.
        for (const HelpLabelLayout& label : table ? table->labels : std::vector<HelpLabelLayout>{}) {
            if (label.Loaded()) {
                (label.text.trimmed().isEmpty() ? help.spareKeys : help.keys).push_back(label.key);
            }
        }
        windows.push_back(help);
    }
    return windows;
}

// Windows still to be built, with the keys their loaders are to read. A window leaves this list
// for BuiltWindows() when it lands; the list then ends empty.
std::vector<WindowKeys> WindowsToBeBuilt() {
    // TCheckFirmwareFrm appears twice. Its first entry is checked in all ten sections, and its
    // second, with readInEnglish false, is checked in every section but English.
    return {
        {"TAuthorizationFrm",
         {"_AuthorizationFrmCaption", "_LblAuthorizationCaption", "_LblAuthorizationCaption2",
          "_LblPasswdCaption", "_BtnSubmitCaption", "_BtnCancelCaption", "_ErrInvalidPasswd",
          "_ErrFail3Times"}},
        {"TPasswdFrm",
         {"_PasswdFrmCaption", "_LblOriginalPasswordCaption", "_LblNewPasswordCaption",
          "_LblConfirmPasswordCaption", "_LblPasswordFormatTitleCaption", "_LblPasswordFormat0Caption",
          "_LblPasswordFormat1Caption", "_LblPasswordHintCaption", "_LblHint0Caption", "_LblHint1Caption",
          "_BtnSubmitCaption", "_BtnCancelCaption", "_ErrOriginalPasswdNotEntered", "_ErrNewPasswdNotEntered",
          "_ErrConfirmPasswdNotEntered", "_ErrInvalidOriginalPasswd", "_ErrPasswdConfirmFail",
          "_MSGChangePasswdConfirm", "_MSGPasswdChanged"}},
        {"TConfigHistoryFrm", {"_ConfigHistoryFrmCaption",   "_LVConfigHistoryColumn0",
                               "_LVConfigHistoryColumn1",    "_BtnLoadCaption",
                               "_BtnDeleteCaption",          "_BtnCloseCaption",
                               "_GBConfigInfoCaption",       "_LblWanNetmaskCaption",
                               "_LblWanGatewayCaption",      "_LblWanDNSCaption",
                               "_LblWanMACCaption",          "_LblConfigFileUnavailableCaption",
                               "_LblPossibleCause0Caption",  "_LblPossibleCause1Caption",
                               "_LblRTOperationModeCaption", "_LblRTConnectionTypeCaption",
                               "_LblRTWanIPCaption",         "_LblRTDeviceNameCaption",
                               "_LblChannelNoCaption",       "_LblNetworkModeCaption",
                               "_LblRTWEPCaption",           "_MSGLoadConfigConfirm",
                               "_MSGDeleteConfigConfirm",    "_ErrNoConfigHistory",
                               "_ErrConfigNotSpecified",     "_ErrConfigDeleteNotSpecified"}},
        {"TCheckFirmwareFrm", {"_CheckFirmwareFrmCaption", "_LblChecking0", "_LblChecking2", "_FWUpToDate"}},
        // The check dialog keeps its built-in English for the rest of its texts.
        {"TCheckFirmwareFrm",
         {"_LblChecking1",
          "_FWSelection0",
          "_FWSelection1",
          "_LblNotify0Caption",
          "_LblNotify1Caption",
          "_LblCurrentFWTitleCaption",
          "_LblDetectedFWTitleCaption",
          "_LblFWUpgradeAskCaption",
          "_BtnCancelCaption",
          "_BtnUpgradeLanguageCaption",
          "_BtnYesCaption",
          "_BtnNoCaption",
          "_FWSelection2",
          "_English",
          "_French",
          "_Deutsche",
          "_Italian",
          "_Japanese",
          "_Korean",
          "_CS",
          "_Spanish",
          "_Swedish",
          "_CT",
          "_BtnOKCaption"},
         false},
        {"TUpgradeFirmwareOngoingFrm",
         {"_UpgradeFirmwareOngoingFrmCaption", "_LblDownloadedCaption", "_LblWaitCaption",
          "_ErrFWUpgradeFail", "_MSGFWUpgradeSuccessful"}},
    };
}

// content_ is read once for the whole suite. catalogue_ and scanned_ are member initialisers, so
// each test's fixture rebuilds them from content_ after SetUpTestSuite has run.
class CatalogueCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Binary mode keeps the '\r' bytes for Scan to strip itself. A missing file leaves the
        // stream failed, so the iterator range is empty and content_ is "".
        std::ifstream file(kShippedCatalogue, std::ios::binary);
        content_ = std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // A window name may appear more than once, as TCheckFirmwareFrm does, and each entry is
    // checked on its own terms.
    static std::vector<WindowKeys> AllWindows() {
        std::vector<WindowKeys> windows = BuiltWindows();
        for (WindowKeys& window : WindowsToBeBuilt()) {
            windows.push_back(std::move(window));
        }
        return windows;
    }

    // catalogue_ is the program's own reader, and scanned_ is the independent line scan. The tests
    // use the first for texts and the second for what the file literally contains.
    const IniFile catalogue_ = IniFile::FromText(content_);
    const ScannedCatalogue scanned_ = Scan(content_);
    static inline std::string content_;
};

TEST_F(CatalogueCheck, FileParsesWithOurReader) {
    // ASSERT ends this test on an empty file, since every later check would otherwise fail with
    // misleading messages.
    ASSERT_FALSE(content_.empty()) << kShippedCatalogue << " is missing or empty";
    EXPECT_TRUE(scanned_.problems.empty()) << Lines(scanned_.problems);
    // The count is of distinct lowered headers. A header that differs only in case merges into an
    // existing one and is reported as a second occurrence, not as an extra section.
    EXPECT_EQ(scanned_.keys.size(), kAllSections.size()) << "ten sections, nothing else";
    for (const std::string& section : kAllSections) {
        EXPECT_TRUE(catalogue_.SectionExists(section)) << section;
    }
    // Our table names the same ten sections.
    for (const LanguageId id : {1028, 2052, 1036, 1031, 1040, 1041, 1034, 1053, 1042, 1033}) {
        const std::string section(SectionForLanguage(id));
        EXPECT_NE(std::find(kAllSections.begin(), kAllSections.end(), section), kAllSections.end())
            << section;
    }
}

// Every key of every window must be present in each section it is read from. The English section
// is skipped for windows marked not to read it.
TEST_F(CatalogueCheck, EveryKeyReadIsInEverySectionItIsReadFrom) {
    std::vector<std::string> missing;
    for (const WindowKeys& window : AllWindows()) {
        for (const std::string& section : kAllSections) {
            if (section == "English" && !window.readInEnglish) {
                continue;
            }
            for (const std::string& key : window.keys) {
                if (!scanned_.Has(section, key)) {
                    missing.push_back(window.window + ": [" + section + "] " + key);
                }
            }
        }
    }
    // _Font is required only in the Japanese section, and a missing one is reported under
    // TMainFrm.
    if (!scanned_.Has("Japanese", "_Font")) {
        missing.push_back("TMainFrm: [Japanese] _Font");
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys missing:" << Lines(missing);
}

TEST_F(CatalogueCheck, EveryKeyInTheFileIsRead) {
    // _Font is listed no table, so it is seeded by hand. All names are lowered to compare with the
    // scanned keys.
    std::set<std::string> read = {Lower("_Font")};
    for (const WindowKeys& window : AllWindows()) {
        // Spare keys count as read, so a help window's blank line may appear in the file without
        // being flagged.
        for (const auto* keys : {&window.keys, &window.spareKeys}) {
            for (const std::string& key : *keys) {
                read.insert(Lower(key));
            }
        }
    }
    std::set<std::string> unread;
    // A key is reported once however many sections carry it, because unread is a set.
    for (const auto& [section, keys] : scanned_.keys) {
        for (const std::string& key : keys) {
            if (read.count(key) == 0) {
                unread.insert(key);
            }
        }
    }
    EXPECT_TRUE(unread.empty()) << "keys no window reads:"
                                << Lines(std::vector<std::string>(unread.begin(), unread.end()));
}

TEST_F(CatalogueCheck, NoTextIsEmptyWhereTheEnglishOneIsNot) {
    std::vector<std::string> empty;
    // A missing English section yields an empty set, so this test passes and the missing section
    // is left to FileParsesWithOurReader.
    for (const std::string& key :
         scanned_.keys.count("english") ? scanned_.keys.at("english") : std::set<std::string>{}) {
        // Keys whose English text is empty may be empty in any language.
        if (catalogue_.ReadString("English", key).empty()) {
            continue;
        }
        for (const std::string& section : kAllSections) {
            // Only keys a section actually has are checked, so a missing key is reported by the
            // other test and not here. English itself is in kAllSections, but it never fails here
            // because its text is non-empty.
            if (scanned_.Has(section, key) && catalogue_.ReadString(section, key).empty()) {
                empty.push_back("[" + section + "] " + key);
            }
        }
    }
    EXPECT_TRUE(empty.empty()) << Lines(empty);
}

TEST_F(CatalogueCheck, TextsTheProgramReliesOn) {
    std::vector<std::string> faults;
    for (const std::string& section : kAllSections) {
        // Texts come through the program's reader, so value parsing matches what the dialogs see.
        const auto text = [&](const char* key) {
            return QString::fromStdString(catalogue_.ReadString(section, key));
        };
        // The rule editors tell an Add from an Edit by their title.
        for (const auto& [add, edit] :
             {std::pair{"_ParentalControlFrmAddCaption", "_ParentalControlFrmEditCaption"},
              std::pair{"_MACAccessControlFrmAddCaption", "_MACAccessControlFrmEditCaption"},
              std::pair{"_GamingEditFrmAddCaption", "_GamingEditFrmEditCaption"}}) {
            // If an Add title equals its Edit title, the editors cannot tell the two modes apart,
            // so the pair is reported.
            if (text(add) == text(edit)) {
                faults.push_back("[" + section + "] " + add + " equals " + edit);
            }
        }
        // Texts that become the tray tip, which holds 127 characters.
        for (const char* key : {"_TrayIconCaption", "_LblStartupCheckingCaption", "_LblInternetFail0Caption",
                                "_LblRouterFail0Caption"}) {
            // QString::size counts UTF-16 code units, so a character outside the Basic
            // Multilingual Plane counts twice towards the 127.
            if (text(key).size() > 127) {
                faults.push_back("[" + section + "] " + key + " is longer than a tray tip");
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

} // namespace
