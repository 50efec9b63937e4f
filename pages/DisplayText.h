#pragma once

#include "link/SettingsModel.h"

#include <QString>
#include <string_view>

// How model values read on the pages. The router speaks single bytes; Latin-1 keeps every byte as
// one character, so a text shown and sent back is unchanged.
namespace display {

QString FromRouterText(std::string_view bytes);
template <std::size_t N> QString FromRouterText(const FixedText<N>& text) {
    return FromRouterText(text.view());
}

// A port forwarding description with its held blanks (DescriptionBlank) shown as blanks.
QString DescriptionText(std::string_view bytes);

// Four decimal octets, first octet first, joined by "." without leading zeros.
QString DottedAddress(const AddressOctets& octets);
QString DottedAddress(const AddressNumbers& numbers);

// A port range "a-b" whose two numbers are equal reads as the single number a; any other text as
// stored.
QString PortRangeText(std::string_view range);

// "8:00AM-5:30PM", or permanent when start and end are the same time.
QString ParentalIntervalText(const ParentalRule& rule, const QString& permanent);
// The start and end times as they stand, such as 9:00AM-9:00AM.
QString ParentalTimesText(const ParentalRule& rule);

} // namespace display
