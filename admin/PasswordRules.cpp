/*
 * Compares a typed password with the stored one by visiting every byte position of the longer
 * text, and accepts a password or hint only when it is printable ASCII within its byte limit.
 */
#include "admin/PasswordRules.h"

#include <algorithm>

namespace password {

bool Matches(std::string_view typed, std::string_view stored) {
    // Every byte position of the longer text is visited, whatever the contents.
    unsigned difference = typed.size() == stored.size() ? 0u : 1u;
    const std::size_t length = std::max(typed.size(), stored.size());
    for (std::size_t i = 0; i < length; ++i) {
        const auto a = i < typed.size() ? static_cast<unsigned char>(typed[i]) : 0u;
        const auto b = i < stored.size() ? static_cast<unsigned char>(stored[i]) : 0u;
        difference |= a ^ b;
    }
    return difference == 0;
}

std::optional<std::string> FieldText(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() > maxBytes)
        return std::nullopt;
    const bool printable = std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= ' ' && c <= '~'; });
    if (!printable)
        return std::nullopt;
    return std::string(utf8);
}

} // namespace password
