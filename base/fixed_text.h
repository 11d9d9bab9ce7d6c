// A zero-terminated single-byte text in a fixed-size buffer. The size counts
// the terminator, so FixedText<30> holds at most 29 characters; anything
// longer is cut when assigned, never written past the buffer.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

template <std::size_t N>
struct FixedText {
    static_assert(N >= 1);
    static constexpr std::size_t capacity = N - 1;

    std::array<char, N> data{};

    std::size_t size() const {
        std::size_t n = 0;
        while (n < capacity && data[n] != '\0') ++n;
        return n;
    }
    bool empty() const { return data[0] == '\0'; }
    std::string_view view() const { return {data.data(), size()}; }

    void assign(std::string_view text) {
        const std::size_t n = text.size() < capacity ? text.size() : capacity;
        for (std::size_t i = 0; i < n; ++i) data[i] = text[i];
        data[n] = '\0';
    }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
};
