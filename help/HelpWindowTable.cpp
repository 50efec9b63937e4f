/*
 * Turns each help window's JSON layout resource into a HelpWindowTable, refusing the whole table
 * on the first malformed field. LoadHelpWindowTable registers the resources, opens the file named
 * after the window, passes the bytes to ParseHelpWindowTable and checks that the table names the
 * same window. The parser reads the window's attributes and font first, then each label through
 * ParseLabel with the window's key prefix, then the optional section widths. Only once everything
 * is read does it check that each section width names a fixed-width label. The Read helpers share
 * one rule: an absent optional field leaves the caller's default untouched.
 */
#include "help/HelpWindowTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <set>

// The tables live in a static library, whose resources must be registered by hand.
static void RegisterHelpTables() {
    // A function-local static is initialised exactly once, even with several first callers, so
    // later loads skip the registration.
    static const bool registered = [] {
        Q_INIT_RESOURCE(HelpTables);
        return true;
    }();
    (void)registered;
}

namespace {

// Indexed by the HelpWindowId value, so the entries must stay in enum order. The string is both
// the resource file name and the name the table inside it must carry.
constexpr std::array<const char*, HelpWindowCount> kWindowNames = {
    "FormHelpNetworkOverview", "FormHelpWirelessSettings", "FormHelpNetworkControl",
    "FormHelpGaming",          "FormHelpRemoteAccess",     "FormHelpAdministration",
    "FormHelpDiagnostics",     "FormHelpParental",         "FormHelpMAC",
    "FormHelpPortForwarding",
};

// Field readers: each returns false when the field is present with the wrong type, or absent
// while required.
bool ReadInt(const QJsonObject& object, const char* field, int& out, bool required = true) {
    const QJsonValue value = object.value(QLatin1String(field));
    if (value.isUndefined()) {
        return !required;
    }
    // A number counts only when it is integral: 3.5 is refused rather than cut to 3.
    if (!value.isDouble() || value.toDouble() != double(value.toInt())) {
        return false;
    }
    out = value.toInt();
    return true;
}

bool ReadString(const QJsonObject& object, const char* field, QString& out, bool required = true) {
    const QJsonValue value = object.value(QLatin1String(field));
    if (value.isUndefined()) {
        return !required;
    }
    if (!value.isString()) {
        return false;
    }
    out = value.toString();
    return true;
}

// ReadBool has no required form. A missing flag always succeeds and keeps the default; for
// example, a label's visible stays true.
bool ReadBool(const QJsonObject& object, const char* field, bool& out) {
    const QJsonValue value = object.value(QLatin1String(field));
    if (value.isUndefined()) {
        return true;
    }
    if (!value.isBool()) {
        return false;
    }
    out = value.toBool();
    return true;
}

std::optional<HelpFontLayout> ParseFont(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    HelpFontLayout font;
    // Face and size are required and bold is optional. An empty face or a size of 0 or less is
    // refused after reading.
    if (!ReadString(object, "face", font.face) || !ReadInt(object, "size", font.pointSize) ||
        !ReadBool(object, "bold", font.bold) || font.face.isEmpty() || font.pointSize <= 0) {
        return std::nullopt;
    }
    return font;
}

std::optional<HelpLabelLayout> ParseLabel(const QJsonValue& value, const std::string& keyPrefix) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    HelpLabelLayout label;
    // width, key and align are read into locals so that an absent field stays distinguishable from
    // a given one. load defaults to true, so a label is loaded unless it says otherwise.
    int width = 0;
    bool load = true;
    QString key;
    QString align;
    if (!ReadString(object, "name", label.name) || !ReadInt(object, "left", label.left) ||
        !ReadInt(object, "top", label.top) || !ReadInt(object, "width", width, false) ||
        !ReadInt(object, "height", label.height) || !ReadString(object, "text", label.text) ||
        !ReadBool(object, "load", load) || !ReadString(object, "key", key, false) ||
        !ReadBool(object, "clearOnLoad", label.clearOnLoad) || !ReadBool(object, "visible", label.visible) ||
        !ReadString(object, "align", align, false)) {
        return std::nullopt;
    }
    // align may only be absent or "center", and a label marked as not loaded may not name a key.
    if (label.name.isEmpty() || label.height <= 0 || (align != "" && align != "center") ||
        (!load && !key.isEmpty())) {
        return std::nullopt;
    }
    // Presence decides, not the value: an absent width lets the label take its text's width, while
    // an explicit width of 0 is refused.
    if (object.contains("width")) {
        if (width <= 0) {
            return std::nullopt;
        }
        label.width = width;
    }
    // A label's font is optional, but a font that is present and malformed refuses the whole
    // label.
    if (object.contains("font")) {
        label.font = ParseFont(object.value("font"));
        if (!label.font) {
            return std::nullopt;
        }
    }
    if (load) {
        // With prefix "_Gaming_", name "Label3" and no key, the key becomes "_Gaming_Label3". A
        // label that is not loaded keeps an empty key, so Loaded reports false.
        label.key = key.isEmpty() ? keyPrefix + label.name.toStdString() : key.toStdString();
    }
    label.centred = align == "center";
    return label;
}

std::optional<HelpSectionWidth> ParseSectionWidth(const QJsonValue& value) {
    if (!value.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    HelpSectionWidth entry;
    QString section;
    if (!ReadString(object, "section", section) || !ReadInt(object, "width", entry.width) ||
        section.isEmpty() || entry.width <= 0 || !object.value("labels").isArray()) {
        return std::nullopt;
    }
    entry.section = section.toStdString();
    for (const QJsonValue& name : object.value("labels").toArray()) {
        if (!name.isString()) {
            return std::nullopt;
        }
        entry.labels.push_back(name.toString());
    }
    return entry;
}

// Searches the labels linearly for each named label. A name missing from the table, or naming a
// label without a fixed width, fails the table.
bool SectionWidthsNameFixedLabels(const HelpWindowTable& table) {
    for (const HelpSectionWidth& entry : table.sectionWidths) {
        for (const QString& name : entry.labels) {
            const auto found = std::find_if(table.labels.begin(), table.labels.end(),
                                            [&](const HelpLabelLayout& label) { return label.name == name; });
            if (found == table.labels.end() || !found->width) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::optional<HelpWindowTable> ParseHelpWindowTable(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    HelpWindowTable table;
    QString keyPrefix;
    QString titleButtons;
    if (!ReadString(object, "name", table.name) || !ReadString(object, "caption", table.caption) ||
        !ReadInt(object, "left", table.left) || !ReadInt(object, "top", table.top) ||
        !ReadInt(object, "width", table.width) || !ReadInt(object, "height", table.height) ||
        !ReadString(object, "keyPrefix", keyPrefix) || !ReadString(object, "titleButtons", titleButtons) ||
        !ReadBool(object, "smoothVerticalScroll", table.smoothVerticalScroll) ||
        !object.value("labels").isArray()) {
        return std::nullopt;
    }
    // left and top are not range-checked, only the size is. titleButtons must be "close" or "all",
    // and only "all" turns on the minimise and maximise buttons.
    if (table.width <= 0 || table.height <= 0 || (titleButtons != "close" && titleButtons != "all")) {
        return std::nullopt;
    }
    table.minimizeMaximizeButtons = titleButtons == "all";
    table.keyPrefix = keyPrefix.toStdString();
    // The window font is required: a missing font value is not an object, so ParseFont refuses it.
    const std::optional<HelpFontLayout> font = ParseFont(object.value("font"));
    if (!font) {
        return std::nullopt;
    }
    table.font = *font;

    std::set<QString> names;
    for (const QJsonValue& value : object.value("labels").toArray()) {
        std::optional<HelpLabelLayout> label = ParseLabel(value, table.keyPrefix);
        // insert's second is false for a name already seen, so a duplicate label name refuses the
        // table.
        if (!label || !names.insert(label->name).second) {
            return std::nullopt;
        }
        table.labels.push_back(std::move(*label));
    }
    if (object.contains("sectionWidths")) {
        if (!object.value("sectionWidths").isArray()) {
            return std::nullopt;
        }
        for (const QJsonValue& value : object.value("sectionWidths").toArray()) {
            std::optional<HelpSectionWidth> entry = ParseSectionWidth(value);
            if (!entry) {
                return std::nullopt;
            }
            table.sectionWidths.push_back(std::move(*entry));
        }
    }
    // This runs after both lists are complete, because a section width may name a label from
    // anywhere in the labels array.
    if (!SectionWidthsNameFixedLabels(table)) {
        return std::nullopt;
    }
    return table;
}

QString HelpWindowName(HelpWindowId id) {
    // at throws std::out_of_range for an id at or past HelpWindowCount.
    return QString::fromLatin1(kWindowNames.at(static_cast<std::size_t>(id)));
}

std::optional<HelpWindowTable> LoadHelpWindowTable(HelpWindowId id) {
    RegisterHelpTables();
    QFile file(QStringLiteral(":/help/tables/%1.json").arg(HelpWindowName(id)));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    std::optional<HelpWindowTable> table = ParseHelpWindowTable(file.readAll());
    // A file whose name field differs from its window, such as a copied table that was left
    // unrenamed, is refused.
    if (table && table->name != HelpWindowName(id)) {
        return std::nullopt;
    }
    return table;
}
