#pragma once

class MainPages;

// The pages after a factory reset, matching ResetToFactoryDefaults: the wireless defaults, the
// three rule lists empty with no selection and their row buttons in line, parental control, MAC
// access control, DMZ, remote access, remote pings and UPnP unticked, the remote host emptied.
// Each ticked box that changes runs its own handler, as a click would.
void ShowFactoryDefaults(MainPages& pages);
