/*
 * Fuzzes the reply decoder and the apply step with 30000 generated datagrams, rotating three
 * generators: raw random bytes, random payloads behind one of the listed reply codes, and mutated
 * copies of decodable seed replies. Each datagram that decodes has every text it carries checked
 * as a substring of its own payload. It is then applied to one shared model, with all reply guards
 * re-armed and both handshake steps pending, so the apply step runs on every decoded reply. The
 * end checks that more than 100 replies were applied and that the final client count fits the
 * client table.
 */
#include "link/ReplyApply.h"
#include "link/ReplyDecoder.h"
#include "support/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace linktest;

// Effects sink whose callbacks do nothing, so applying random replies changes only the model and
// the handshake.
class NoEffects : public ReplyEffects {
public:
    void SectionChanged(Section) override {}
    void UntickParentalControl() override {}
    void SendFollowUp(CommandCode) override {}
    void FirmwareUploadDone() override {}
};

// Codes the second generator puts in front of random payloads; 13 and 14 are included even though
// the decoder tests expect those codes to be dropped.
const std::vector<std::uint8_t> ReplyCodes = {11, 12, 13, 14, 15, 16, 17, 18, 19, 33, 35, 36, 42, 118};

// Replies that decode, as starting points for mutation.
const std::vector<std::string> Seeds = {
    Reply(33, "1\x22pc1,00:11:22:33:44:aa,192.0.2.20,1"
              "1\x02"
              "1700:11:22:33:44:aa"
              "1\x01"
              "9192.0.2.5"s),
    Reply(12, "\x01\x04home\x06\x01\x02\x00\x01"
              "0\x0A\x01\x01"
              "6162636465"
              "6162636465"
              "6162636465"
              "6162636465"s),
    Reply(17, "1\x02"
              "36Game:0:100-200:192.0.2.5:100-200:UDP1\x09"
              "192.0.2.7"s),
    Reply(18, "\x01"
              "1\x02"
              "271|192.0.2.7|8:00AM-5:30PM|0"s),
    Reply(118, "\x03\x01\x01"
               "5a.com\x02"
               "11a.com;b.com"s),
    Reply(16, "\x02\x02"
              "1700:11:22:33:44:aa"s),
};

// Builds a payload of 0 to maxLength bytes. Each byte is drawn by kind: kind 0 gives a value 0..7,
// kind 1 gives an ASCII digit, and kinds 2 and 3 both fall to the default, so half the bytes are
// fully random. For example, kind 1 with a drawn byte of 123 gives '0' + 123 % 10 = '3'.
std::string RandomPayload(std::mt19937& random, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    // Small values and digits are what lengths, marks and counted numbers are made of.
    std::uniform_int_distribution<int> kind(0, 3);
    // The string is sized first and each byte is then overwritten in place, so the drawn length is
    // exact.
    std::string payload(length(random), '\0');
    for (char& c : payload) {
        switch (kind(random)) {
        case 0:
            c = static_cast<char>(byte(random) % 8);
            break;
        case 1:
            c = static_cast<char>('0' + byte(random) % 10);
            break;
        default:
            c = static_cast<char>(byte(random));
        }
    }
    return payload;
}

// Applies 1 to 4 random edits: overwrite one byte, insert one byte below 32, or truncate at the
// drawn position. Positions never fall below protocol::PayloadOffset, so the bytes before the
// payload survive every edit and the datagram keeps its reply header.
std::string Mutate(std::string datagram, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> edits(1, 4);
    for (int i = edits(random); i > 0; --i) {
        // Rebuilt for each edit because inserts and truncations change the size. The upper bound
        // is the size itself, so an insert can append at the end and a truncation there removes
        // nothing.
        std::uniform_int_distribution<std::size_t> at(protocol::PayloadOffset, datagram.size());
        const std::size_t position = at(random);
        switch (byte(random) % 3) {
        case 0:
            // A position equal to the size has no byte to overwrite, so that edit does nothing.
            if (position < datagram.size())
                datagram[position] = static_cast<char>(byte(random));
            break;
        case 1:
            datagram.insert(position, 1, static_cast<char>(byte(random) % 32));
            break;
        default:
            datagram.resize(position);
        }
    }
    return datagram;
}

// The texts a decoded reply carries, each as the router sent it (MAC addresses, which the decoder
// writes in its own case, and numbers aside).
std::vector<std::string> CarriedTexts(const ReplyFields& fields) {
    // Collects every text field of the decoded reply, so the caller can check that each one came
    // from the payload.
    std::vector<std::string> texts;
    // Generic adder: a std::string is always pushed. Any other field type is pushed only when it
    // tests true, and then its dereferenced value is pushed.
    const auto add = [&](const auto& text) {
        using Text = std::decay_t<decltype(text)>;
        if constexpr (std::is_same_v<Text, std::string>) {
            texts.push_back(text);
        } else if (text) {
            texts.push_back(*text);
        }
    };
    // Any variant alternative not named below contributes no texts, so those replies are exercised
    // only by the apply step.
    std::visit(
        [&](const auto& f) {
            using Fields = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<Fields, StatusReplyFields>) {
                add(f.Password);
                add(f.PasswordHint);
                add(f.SSID);
                add(f.FirmwareVersion);
            } else if constexpr (std::is_same_v<Fields, ClientsReplyFields>) {
                add(f.clientList);
                add(f.reservedMACs);
                add(f.reservedIPs);
            } else if constexpr (std::is_same_v<Fields, WirelessReplyFields>) {
                add(f.SSID);
                add(f.WPA_PSK);
                for (const std::string& key : f.keys)
                    add(key);
            } else if constexpr (std::is_same_v<Fields, MACAccessReplyFields>) {
                add(f.macList);
            } else if constexpr (std::is_same_v<Fields, PortForwardingReplyFields>) {
                add(f.list);
            } else if constexpr (std::is_same_v<Fields, ParentalControlReplyFields>) {
                add(f.scheduleList);
            } else if constexpr (std::is_same_v<Fields, ParentalURLsReplyFields>) {
                for (const auto& url : f.urls)
                    add(url);
            }
        },
        fields);
    return texts;
}

TEST(ReplyDecoderFuzz, AnyDatagramIsDecodedSafely) {
    // The fixed seed makes every run generate the same datagrams, so a failure can be reproduced.
    std::mt19937 random(20240611);
    // Draws a large index that the modulo below folds onto ReplyCodes or Seeds.
    std::uniform_int_distribution<std::size_t> pick(0, 1 << 20);
    auto model = AdminModel();
    FirmwareHandshake handshake;
    NoEffects effects;
    int applied = 0;

    for (int round = 0; round < 30000; ++round) {
        std::string datagram;
        // round % 3 gives each generator 10000 of the 30000 rounds.
        switch (round % 3) {
        case 0:
            datagram = RandomPayload(random, 80);
            break;
        case 1:
            datagram = Reply(ReplyCodes[pick(random) % ReplyCodes.size()], RandomPayload(random, 300));
            break;
        default:
            datagram = Mutate(Seeds[pick(random) % Seeds.size()], random);
        }
        const auto reply = DecodeReply(Bytes(datagram));
        if (!reply)
            continue;
        // A decoded text is read from the datagram itself: never from past its end or from elsewhere.
        const std::string payload = datagram.substr(protocol::PayloadOffset);
        for (const std::string& text : CarriedTexts(reply->fields)) {
            EXPECT_NE(payload.find(text), std::string::npos)
                << "reply " << int(reply->code) << ": \"" << text << "\" is not in the datagram";
        }
        // Applying a reply disarms its guard and clears the pending handshake step. Without
        // resetting both every round, most later replies would come back AlreadyParsed or
        // NotWaitedFor and skip the apply code.
        model->link.ReplyGuard.fill(GuardArmed);
        handshake.announcePending = handshake.uploadPending = true;
        if (ApplyReply(*reply, ToNetworkAddress(RouterLan), *model, handshake, effects) ==
            ApplyOutcome::Applied)
            ++applied;
        // The router may change its own address in a status reply; keep listening to it.
        model->settings.LanIP = RouterLan;
    }

    // Without this floor, generators that rarely produce a decodable reply would pass the test
    // while exercising little.
    EXPECT_GT(applied, 100); // the generators do reach the apply step
    // The only check on the state the whole run left behind: however many client lists were
    // applied, the count stays within the table.
    EXPECT_LE(model->link.ClientCount, static_cast<int>(TableSlotCount));
}

} // namespace
