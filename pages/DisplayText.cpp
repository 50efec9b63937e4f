/*
 * Turns router model values into page text. Router bytes become Latin-1 strings, addresses become
 * dotted decimals, a port range of two equal numbers collapses to one, and a parental rule becomes
 * start and end times or the caller's permanent text.
 */
#include "pages/DisplayText.h"

#include "pages/EditValues.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace display {

namespace {

// Accepts one to nine ASCII digits only, so the value stays below 10^9 and cannot overflow; an
// empty string, a sign, a blank or a longer run gives nullopt.
std::optional<unsigned long> DecimalNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return std::nullopt;
    }
    unsigned long value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value;
}

QString MinuteText(std::uint8_t minute) {
    // Only a zero minute is padded, so hour 7, minute 0 and "AM" give 7:00AM.
    return minute == 0 ? QStringLiteral("00") : QString::number(minute);
}

QString TimeText(std::uint8_t hour, std::uint8_t minute, std::string_view period) {
    return QString::number(hour) + QLatin1Char(':') + MinuteText(minute) + FromRouterText(period);
}

} // namespace

QString FromRouterText(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString DescriptionText(std::string_view bytes) {
    return FromRouterText(bytes).replace(QChar(DescriptionBlank), QChar(' '));
}

QString DottedAddress(const AddressOctets& octets) {
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

QString DottedAddress(const AddressNumbers& numbers) {
    return QStringLiteral("%1.%2.%3.%4").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]).arg(numbers[3]);
}

QString PortRangeText(std::string_view range) {
    const auto dash = range.find('-');
    if (dash != std::string_view::npos) {
        const auto first = DecimalNumber(range.substr(0, dash));
        const auto second = DecimalNumber(range.substr(dash + 1));
        // Numbers are compared, not text. "80-80" reads "80" and "080-80" reads "080". "80-81",
        // non-digits, or a second dash (its tail fails DecimalNumber) leave the text as stored.
        if (first && second && *first == *second) {
            return FromRouterText(range.substr(0, dash));
        }
    }
    return FromRouterText(range);
}

QString ParentalIntervalText(const ParentalRule& rule, const QString& permanent) {
    if (edit::IsPermanentInterval(rule)) {
        return permanent;
    }
    return ParentalTimesText(rule);
}

QString ParentalTimesText(const ParentalRule& rule) {
    // Each side is hour, colon, minute and period with no blank: 9, 0, "AM" and 5, 30, "PM" give
    // 9:00AM-5:30PM.
    return TimeText(rule.StartHour, rule.StartMinute, rule.StartPeriod.view()) + QLatin1Char('-') +
           TimeText(rule.EndHour, rule.EndMinute, rule.EndPeriod.view());
}

} // namespace display
