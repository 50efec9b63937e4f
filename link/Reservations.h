#pragma once

// The router's DHCP address reservations that the rules hold: a port forwarding or parental rule
// reserves its target's address for the client the router lists there, so the client keeps the
// address the rule points at. Addresses are compared as numbers ("192.168.002.7" is 192.168.2.7)
// and written as plain dotted text.

#include "link/CommandSender.h"
#include "link/SettingsModel.h"

// Reserves host for the client the router lists at that address (all 20 client records are
// looked at). The first entry for that address, in use or not, is reused; else the first free
// entry is taken. With no such client, or no entry to take, nothing changes. Returns whether an
// entry now reserves the host.
bool ReserveAddress(const AddressNumbers& host, const ClientTable& clients, ReservedAddressTable& reserved);

// Frees the first entry for host unless a rule in use, port forwarding or parental, still targets
// it. Call after the deleted rule has been freed. The entry keeps its texts.
void ReleaseAddress(const AddressNumbers& host, RouterModel& model);

// Reserves again for every rule in use of both tables. Idempotent: a refresh that re-read the
// router's reservation lists gets back the reservations of rules not yet applied.
void ReserveForRulesInUse(RouterModel& model);

// Reserves again for every rule in use, then sends the reservation lists (CmdSetReservedAddresses):
// a refresh may have re-read the router's lists since the rules were edited.
SendStatus SendReservedAddresses(CommandSender& sender);

// The address a port forwarding rule targets.
AddressNumbers TargetOf(const PortForwardingRule& rule);
