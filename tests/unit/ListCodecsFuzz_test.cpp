// Random and mutated list texts through every parser: nothing may crash or write past a field (the
// sanitizer build checks the memory), every field holds a piece of the text it was parsed from, the
// tables must stay consistent, and what a builder makes of a parsed table must parse back to the
// same text.

#include "link/KeyCodec.h"
#include "link/ListCodecs.h"
#include "link/RuleRows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int CaseCount = 20000;
constexpr std::uint32_t Seed = 20240611;

class TextSource {
public:
    std::string next() { return coin(3) ? mutated(pickSeed()) : random(); }

private:
    bool coin(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(engine_) == 0; }
    std::size_t below(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(engine_);
    }

    char randomChar() {
        static constexpr std::string_view Alphabet = "  ::||,,..--;;0123456789aAfFmMpPxX\t\n";
        if (coin(10))
            return static_cast<char>(below(256)); // any byte, the zero byte included
        return Alphabet[below(Alphabet.size())];
    }

    std::string random() {
        std::string text(below(coin(4) ? 2000 : 120), ' ');
        for (char& c : text)
            c = randomChar();
        return text;
    }

    const std::string& pickSeed() {
        static const std::vector<std::string> Seeds = {
            "Web:1:80-80:192.168.2.10:80-80:TCP Mail:0:25-26:192.168.2.11:2525-2526:Both",
            "aa:bb:cc:dd:ee:ff 00:11:22:33:44:55 AA:BB:CC:DD:EE:0F",
            "1|192.168.2.5|8:00AM-5:30PM|0 0|192.168.2.6|12:00AM-12:00AM|1",
            "alpha,00:1a:2b:3c:4d:5e,192.168.2.100,1 beta,aa:bb:cc:dd:ee:ff,192.168.2.101,2",
            "192.168.2.20 192.168.2.21 192.168.2.22",
            "0 0 0 0 0 0 0 0 0 0",
        };
        return Seeds[below(Seeds.size())];
    }

    std::string mutated(std::string text) {
        const int edits = 1 + static_cast<int>(below(8));
        for (int i = 0; i < edits; ++i) {
            const std::size_t at = text.empty() ? 0 : below(text.size() + 1);
            switch (below(5)) {
            case 0:
                text.insert(at, 1, randomChar());
                break;
            case 1:
                if (at < text.size())
                    text.erase(at, 1 + below(4));
                break;
            case 2:
                if (at < text.size())
                    text[at] = randomChar();
                break;
            case 3: // repeat a chunk: long entries, many entries
                if (at < text.size())
                    text.insert(at, text.substr(at, 1 + below(60)));
                break;
            default:
                text.append(text); // more than 20 entries, longer than a list field
                break;
            }
        }
        return text;
    }

    std::mt19937 engine_{Seed};
};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A field parsed from a list text holds a piece of that text (letters in either case: MAC texts are
// upper-cased), never a byte from elsewhere, and none of the breaks that end its entry or field.
template <std::size_t N>
void ExpectPieceOf(const FixedText<N>& field, std::string_view text, std::string_view fieldBreaks) {
    const std::string value = Lower(field.view());
    const std::string source = Lower(text.substr(0, text.find('\0')));
    EXPECT_NE(source.find(value), std::string::npos) << "\"" << value << "\" is not in the text";
    EXPECT_EQ(value.find_first_of(" \t\r\n\v\f"), std::string::npos) << "\"" << value << "\" spans entries";
    EXPECT_EQ(value.find_first_of(fieldBreaks), std::string::npos) << "\"" << value << "\" spans fields";
}

// Every text field of tables parsed from text on fresh tables, as the first reply of a run fills them.
void ExpectFieldsFromText(const std::string& text, const std::string& other) {
    RouterModel fresh;
    ParsePortForwardingRules(text, fresh.portForwarding);
    for (const auto& rule : fresh.portForwarding) {
        const std::string_view breaks(&PortForwardingFieldSeparator, 1);
        ExpectPieceOf(rule.Description, text, breaks);
        ExpectPieceOf(rule.IP, text, breaks);
        ExpectPieceOf(rule.Protocol, text, breaks);
        ExpectPieceOf(rule.IncomingPorts, text, breaks);
        ExpectPieceOf(rule.OutgoingPorts, text, breaks);
    }
    ParseMACAccessRules(text, fresh.macAccess);
    for (const auto& rule : fresh.macAccess)
        ExpectPieceOf(rule.MAC, text, "");
    ParseClientTable(text, fresh.clients);
    for (const auto& client : fresh.clients) {
        const std::string_view breaks(&ClientFieldSeparator, 1);
        ExpectPieceOf(client.HostName, text, breaks);
        ExpectPieceOf(client.MAC, text, breaks);
    }
    ParseReservedAddressLists(text, other, fresh.reserved);
    for (const auto& entry : fresh.reserved) {
        ExpectPieceOf(entry.MAC, text, "");
        ExpectPieceOf(entry.IP, other, "");
    }
}

// Rules in use hold rows 0..n-1, each once; every other slot holds no row.
template <typename Rule> void ExpectConsistentRows(const RuleTable<Rule>& table) {
    std::set<int> rows;
    for (const Rule& rule : table) {
        if (IsInUse(rule))
            rows.insert(rule.RowIndex);
        else
            EXPECT_EQ(rule.RowIndex, NoRow);
    }
    EXPECT_EQ(rows.size(), CountInUse(table));
    if (!rows.empty()) {
        EXPECT_EQ(*rows.rbegin(), static_cast<int>(rows.size()) - 1);
    }
}

// build(parse(text)), on a fresh table, as the set commands would send it.
template <typename Table, typename Parse, typename Build>
std::optional<std::string> Rebuilt(std::string_view text, Parse parse, Build build) {
    Table table{};
    FreeAllSlots(table);
    parse(text, table);
    BindRowsInSlotOrder(table);
    return build(table);
}

// A text that went through parse and build once comes back unchanged.
template <typename Table, typename Parse, typename Build>
void ExpectStableRoundTrip(const std::string& text, Parse parse, Build build) {
    const auto once = Rebuilt<Table>(text, parse, build);
    if (!once)
        return;
    EXPECT_LE(once->size(), ListTextMaxLength);
    EXPECT_EQ(Rebuilt<Table>(*once, parse, build), once) << "from: " << text;
}

TEST(ListCodecsFuzz, RandomAndMutatedTextsStayWithinBoundsAndConsistent) {
    TextSource source;
    // Parsed into the same tables throughout, so that what a slot kept from before is exercised.
    RouterModel model;
    for (int i = 0; i < CaseCount && !HasFailure(); ++i) {
        const std::string text = source.next();
        const std::string other = source.next();
        SCOPED_TRACE(i);

        ExpectFieldsFromText(text, other);

        ParsePortForwardingRules(text, model.portForwarding);
        ParseMACAccessRules(text, model.macAccess);
        ExpectConsistentRows(model.macAccess);
        ParseParentalRules(text, model.parental);
        ExpectConsistentRows(model.parental);
        const int clients = ParseClientTable(text, model.clients);
        EXPECT_GE(clients, 0);
        EXPECT_LE(clients, 20);
        ParseReservedAddressLists(text, other, model.reserved);
        for (const auto& entry : model.reserved)
            EXPECT_LE(entry.InUse, 1);

        ExpectStableRoundTrip<PortForwardingRules>(text, ParsePortForwardingRules, BuildPortForwardingList);
        ExpectStableRoundTrip<MACAccessRules>(text, ParseMACAccessRules, BuildMACList);
        ExpectStableRoundTrip<ParentalRules>(text, ParseParentalRules, BuildScheduleList);

        const std::string key = HexKeyToASCII(text);
        EXPECT_LE(key.size(), 13u);
        EXPECT_EQ(key.find('\0'), std::string::npos);
        EXPECT_LE(ASCIIKeyToHex(text).size(), 26u);

        EXPECT_EQ(FromProfileListForm(ToProfileListForm(text)).size(), text.size());
    }
}

} // namespace
