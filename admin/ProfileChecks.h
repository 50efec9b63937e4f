#pragma once

// A profile's values checked as the pages and editors check the same values before they send them
// (the same check code): nothing of a profile is sent unless every value would pass there.

#include "admin/ProfileFile.h"

#include <optional>
#include <string_view>

// The key of the first value that a page or editor would refuse; none when every value passes.
// Lists: at most TableSlotCount entries, each a rule its editor could have stored, in the form the
// router lists it; no two rules for the same computer or MAC.
std::optional<std::string_view> ProfileRefusal(const Profile& profile);
