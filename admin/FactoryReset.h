#pragma once

// What the router's settings become when it returns to its factory settings, as far as this
// program shows them. Qt-free.

struct RouterModel;

// Wireless settings to their defaults, every rule of the three tables freed and bound to no row,
// parental control, MAC access control, DMZ, remote access and UPnP off, remote pings blocked.
// Addresses, modes, the password and hint, the client and reservation tables stay as they are.
void ResetToFactoryDefaults(RouterModel& model);
