#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A text field of N bytes that always ends with a zero byte, so it never holds more than N - 1
// characters. The router speaks single bytes, so lengths are counted in bytes. A write that does
// not fit is cut (assign) or refused (assignIfFits); nothing is ever written past the field.
// A zero byte in the input ends the text, as it would in the field itself.
template <std::size_t N> class FixedText {
    static_assert(N >= 1, "a text field needs room for its terminating zero");

public:
    static constexpr std::size_t Width = N;
    static constexpr std::size_t MaxLength = N - 1;

    constexpr FixedText() = default;
    FixedText(std::string_view text) { assign(text); }
    FixedText(const char* text) { assign(text); }
    FixedText(const std::string& text) { assign(text); }

    FixedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    FixedText& operator=(const char* text) { return *this = std::string_view(text); }
    FixedText& operator=(const std::string& text) { return *this = std::string_view(text); }

    // Stores the text, cut to MaxLength bytes. Returns false when it had to be cut.
    bool assign(std::string_view text) {
        const std::string_view whole = untilZero(text);
        const std::size_t length = whole.size() < MaxLength ? whole.size() : MaxLength;
        // Built aside first: the text may be a view of this very field.
        std::array<char, N> next{};
        whole.copy(next.data(), length);
        bytes_ = next;
        return length == whole.size();
    }

    // Stores the text only when it fits whole; otherwise leaves the field unchanged.
    bool assignIfFits(std::string_view text) {
        if (untilZero(text).size() > MaxLength)
            return false;
        assign(text);
        return true;
    }

    void clear() { bytes_.fill(0); }

    std::string_view view() const { return std::string_view(bytes_.data(), size()); }
    std::string str() const { return std::string(view()); }
    const char* c_str() const { return bytes_.data(); }
    std::size_t size() const {
        std::size_t length = 0;
        while (length < MaxLength && bytes_[length] != 0)
            ++length;
        return length;
    }
    bool empty() const { return bytes_[0] == 0; }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const FixedText& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const FixedText& a, const std::string& b) { return a.view() == b; }

private:
    static std::string_view untilZero(std::string_view text) {
        const std::size_t zero = text.find('\0');
        return zero == std::string_view::npos ? text : text.substr(0, zero);
    }

    std::array<char, N> bytes_{};
};
