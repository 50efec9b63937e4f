/*
 * Keeps the reservation table in step with the rules. A reservation is made only for a host the
 * client table lists, and it reuses the entry that already holds that address before taking a free
 * one. It is released only when no port forwarding or parental rule in use still targets the host.
 * Entry texts are parsed to numbers before comparing, so padded text still matches.
 * SendReservedAddresses reapplies every rule's reservation before sending.
 */
#include "link/Reservations.h"

#include "link/ListCodecs.h"

#include <algorithm>

namespace {

const ClientRecord* ClientAt(const AddressNumbers& host, const ClientTable& clients) {
    const auto client = std::find_if(clients.begin(), clients.end(),
                                     [&](const ClientRecord& record) { return record.IP == host; });
    return client == clients.end() ? nullptr : &*client;
}

ReservedAddress* EntryFor(const AddressNumbers& host, ReservedAddressTable& reserved) {
    const auto entry = std::find_if(reserved.begin(), reserved.end(), [&](const ReservedAddress& e) {
        // An entry with empty IP text is skipped before parsing, so a never-filled slot matches no
        // host.
        return !e.IP.empty() && ReadDottedAddress(e.IP.view()) == host;
    });
    return entry == reserved.end() ? nullptr : &*entry;
}

bool Targets(const RouterModel& model, const AddressNumbers& host) {
    const bool byPortForwarding =
        std::any_of(model.portForwarding.begin(), model.portForwarding.end(),
                    [&](const PortForwardingRule& rule) { return IsInUse(rule) && TargetOf(rule) == host; });
    const bool byParental =
        std::any_of(model.parental.begin(), model.parental.end(),
                    [&](const ParentalRule& rule) { return IsInUse(rule) && rule.IP == host; });
    return byPortForwarding || byParental;
}

} // namespace

AddressNumbers TargetOf(const PortForwardingRule& rule) {
    return ReadDottedAddress(rule.IP.view());
}

bool ReserveAddress(const AddressNumbers& host, const ClientTable& clients, ReservedAddressTable& reserved) {
    // An empty client record holds 0.0.0.0, which is no host.
    const ClientRecord* client = host[0] == 0 ? nullptr : ClientAt(host, clients);
    if (client == nullptr)
        return false;
    // The existing entry for the address wins over a free one, so a second rule to the same host
    // rewrites that one entry instead of taking another.
    ReservedAddress* entry = EntryFor(host, reserved);
    if (entry == nullptr) {
        const auto free = std::find_if(reserved.begin(), reserved.end(),
                                       [](const ReservedAddress& e) { return e.InUse == 0; });
        if (free == reserved.end())
            return false;
        entry = &*free;
    }
    // A reused entry that held padded text is rewritten as plain dotted text. The MAC is taken
    // from the client now listed at that address.
    entry->IP = AddressText(host);
    entry->MAC = client->MAC.view();
    entry->InUse = 1;
    return true;
}

void ReleaseAddress(const AddressNumbers& host, RouterModel& model) {
    // Checks the rules as they stand, so a rule still marked in use keeps the reservation held.
    if (Targets(model, host))
        return;
    if (ReservedAddress* entry = EntryFor(host, model.reserved))
        entry->InUse = 0;
}

void ReserveForRulesInUse(RouterModel& model) {
    for (const PortForwardingRule& rule : model.portForwarding)
        if (IsInUse(rule))
            ReserveAddress(TargetOf(rule), model.clients, model.reserved);
    for (const ParentalRule& rule : model.parental)
        if (IsInUse(rule))
            ReserveAddress(rule.IP, model.clients, model.reserved);
}

SendStatus SendReservedAddresses(CommandSender& sender) {
    ReserveForRulesInUse(sender.Model());
    return sender.SendRouterCommand(CmdSetReservedAddresses);
}
