/*
 * Finds the host name a rule's list row shows by scanning the router's listed clients for one
 * whose address matches the rule: parental rules match by IP and MAC rules by MAC text. The
 * matching name is returned for display and copied into the rule. With no match, the caller's
 * untitled text is returned and the rule's stored name is left as it was.
 */
#include "access/AccessRows.h"

#include "link/ListCodecs.h"
#include "link/SettingsModel.h"
#include "pages/DisplayText.h"

#include <algorithm>
#include <string_view>

namespace accessrows {

namespace {

// The clients the router listed (ClientCount of the 20 records).
std::size_t ListedClients(const RouterModel& model) {
    // A negative count reads as no clients, and a count above the table size is cut to it, so the
    // scan never reads past model.clients.
    return static_cast<std::size_t>(std::clamp<int>(model.link.ClientCount, 0, TableSlotCount));
}

template <typename Rule, typename Matches>
QString HostName(Rule& rule, const RouterModel& model, const QString& untitled, Matches matches) {
    QString caption = untitled;
    for (std::size_t j = 0; j < ListedClients(model); ++j) {
        const ClientRecord& client = model.clients[j];
        if (matches(client)) {
            caption = display::FromRouterText(client.HostName);
            rule.HostName = client.HostName.view();
        }
    }
    return caption;
}

} // namespace

QString ParentalHostName(ParentalRule& rule, const RouterModel& model, const QString& untitled) {
    return HostName(rule, model, untitled, [&](const ClientRecord& client) { return client.IP == rule.IP; });
}

QString MACHostName(MACAccessRule& rule, const RouterModel& model, const QString& untitled) {
    // All 17 characters of the MAC text, case and all.
    const std::string_view mac = rule.MAC.view().substr(0, MACTextLength);
    return HostName(rule, model, untitled, [&](const ClientRecord& client) {
        return client.MAC.view().substr(0, MACTextLength) == mac;
    });
}

} // namespace accessrows
