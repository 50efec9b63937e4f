#pragma once

// What the access control pages and their editors both write: the host name a rule's row shows,
// taken from the router's client list, and copied into the rule.

#include <QString>

struct MACAccessRule;
struct ParentalRule;
struct RouterModel;

namespace accessrows {

// untitled, or the host name of the last listed client with the rule's address; that name is
// also stored in the rule.
QString ParentalHostName(ParentalRule& rule, const RouterModel& model, const QString& untitled);
// The same for a MAC rule, by the client's MAC.
QString MACHostName(MACAccessRule& rule, const RouterModel& model, const QString& untitled);

} // namespace accessrows
