#pragma once

// The router password as the program checks and stores it. Qt-free.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace password {

// The router's password and hint fields hold this many bytes of text.
inline constexpr std::size_t MaxPasswordBytes = 16;
inline constexpr std::size_t MaxHintBytes = 40;

// Whether a typed password is the stored one: the same bytes, case counting. An empty entry
// passes only an empty stored password, which could otherwise never be passed. The time taken
// does not depend on where the two first differ.
bool Matches(std::string_view typed, std::string_view stored);

// The text as the bytes of a password or hint field: printable ASCII only (space to '~'), at most
// maxBytes of them; none when the text holds anything else or is too long.
std::optional<std::string> FieldText(std::string_view utf8, std::size_t maxBytes);

} // namespace password
