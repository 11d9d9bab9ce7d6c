// The terminfo string interpreter: a small stack machine over the
// capability's %-escapes, one step per escape.
#include "platform/terminal_expand.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The length of the padding mark at the start of `s` ("$<" digits,
// an optional "." and digit, then "*" and "/" in any order, ">"), or 0 when
// none begins there.
std::size_t padding_length(std::string_view s) {
    if (!s.starts_with("$<")) return 0;
    std::size_t at = 2;
    const std::size_t digits_from = at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    if (at == digits_from) return 0;
    if (at < s.size() && s[at] == '.') {
        ++at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    }
    while (at < s.size() && (s[at] == '*' || s[at] == '/')) ++at;
    return at < s.size() && s[at] == '>' ? at + 1 : 0;
}

// The state of one expansion: the parameters, the variables, the stack, where
// the reading is and what has been written.
struct Expansion {
    std::string_view cap;
    std::size_t at = 0;
    std::array<int, 9> params{};
    std::array<int, 26> dynamic{};
    std::array<int, 26> fixed{};
    std::vector<int> stack;
    std::string out;
    bool incremented = false;  // %i has been applied

    bool more() const { return at < cap.size(); }
    char next() { return cap[at++]; }
    void push(int v) { stack.push_back(v); }
    int pop() {
        if (stack.empty()) return 0;
        const int v = stack.back();
        stack.pop_back();
        return v;
    }
};

constexpr std::string_view kFormatFlags = "-+# 0123456789.";
constexpr std::string_view kConversions = "doxXs";

// A printf-like conversion, %[:][flags][width][.precision](d|o|x|X|s), at
// the reading place (just after the %): true when there was one, written.
bool convert_number(Expansion& e) {
    std::size_t end = e.at;
    if (end < e.cap.size() && e.cap[end] == ':') ++end;
    while (end < e.cap.size() && kFormatFlags.find(e.cap[end]) != std::string_view::npos) ++end;
    if (end >= e.cap.size() || kConversions.find(e.cap[end]) == std::string_view::npos) return false;
    const char conversion = e.cap[end];
    std::string format = "%";
    for (std::size_t k = e.at; k < end; ++k)
        if (e.cap[k] != ':') format += e.cap[k];
    // Strings are not parameters here: %s prints the number.
    format += conversion == 's' ? 'd' : conversion;
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format.c_str(), e.pop());
    e.out += text.data();
    e.at = end + 1;
    return true;
}

// The variable slot that the letter `name` names: a-z dynamic, A-Z static.
int* variable(Expansion& e, char name) {
    if (name >= 'a' && name <= 'z') return &e.dynamic[static_cast<std::size_t>(name - 'a')];
    if (name >= 'A' && name <= 'Z') return &e.fixed[static_cast<std::size_t>(name - 'A')];
    return nullptr;
}

void push_parameter(Expansion& e) {
    if (!e.more()) return;
    const int n = e.next() - '1';
    e.push(n >= 0 && n < 9 ? e.params[static_cast<std::size_t>(n)] : 0);
}

void set_variable(Expansion& e) {
    if (!e.more()) return;
    const int value = e.pop();
    if (int* slot = variable(e, e.next())) *slot = value;
}

void get_variable(Expansion& e) {
    if (!e.more()) return;
    if (const int* slot = variable(e, e.next())) e.push(*slot);
}

// %'c': the character's code.
void push_character(Expansion& e) {
    if (e.more()) e.push(static_cast<unsigned char>(e.next()));
    if (e.more() && e.cap[e.at] == '\'') ++e.at;
}

// %{nn}: the decimal constant.
void push_constant(Expansion& e) {
    int v = 0;
    while (e.more() && e.cap[e.at] >= '0' && e.cap[e.at] <= '9') v = v * 10 + (e.next() - '0');
    if (e.more() && e.cap[e.at] == '}') ++e.at;
    e.push(v);
}

// The result of binary operator `op`, or nothing when `op` is none.
std::optional<int> binary(char op, int a, int b) {
    switch (op) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        case '*':
            return a * b;
        case '/':
            return b == 0 ? 0 : a / b;
        case 'm':
            return b == 0 ? 0 : a % b;
        case '&':
            return a & b;
        case '|':
            return a | b;
        case '^':
            return a ^ b;
        case '=':
            return a == b;
        case '<':
            return a < b;
        case '>':
            return a > b;
        case 'A':
            return a != 0 && b != 0;
        case 'O':
            return a != 0 || b != 0;
        default:
            return std::nullopt;
    }
}

constexpr std::string_view kBinaryOperators = "+-*/m&|^=<>AO";

// Skips from just after a %t whose condition failed (or after an %e reached
// while running the then-part) to the matching %e or %; of the same level; the
// reading goes on just after it. With `stop_at_else` false only %; ends the
// skip.
void skip_branch(Expansion& e, bool stop_at_else) {
    int depth = 0;
    while (e.at + 1 < e.cap.size()) {
        if (e.cap[e.at] != '%') {
            ++e.at;
            continue;
        }
        const char op = e.cap[e.at + 1];
        e.at += 2;
        if (op == '?') {
            ++depth;
        } else if (op == ';') {
            if (depth == 0) return;
            --depth;
        } else if (op == 'e' && depth == 0 && stop_at_else) {
            return;
        }
    }
    e.at = e.cap.size();
}

// One %-escape, the % already read.
void escape(Expansion& e) {
    if (convert_number(e)) return;
    const char op = e.next();
    if (kBinaryOperators.find(op) != std::string_view::npos) {
        const int b = e.pop();
        const int a = e.pop();
        e.push(*binary(op, a, b));
        return;
    }
    switch (op) {
        case '%':
            e.out += '%';
            break;
        case 'c': {
            // A NUL is sent as 0x80, as terminfo has it: terminals drop NULs
            // as padding, and a 7-bit line reads 0x80 as 0.
            const char c = static_cast<char>(e.pop());
            e.out += c == '\0' ? '\x80' : c;
            break;
        }
        case 'p':
            push_parameter(e);
            break;
        case 'P':
            set_variable(e);
            break;
        case 'g':
            get_variable(e);
            break;
        case '\'':
            push_character(e);
            break;
        case '{':
            push_constant(e);
            break;
        case 'l':
            e.pop();
            e.push(0);
            break;  // no string parameters: length 0
        case 'i':
            // Once only, as the terminal library does: "%i%i" in csr of
            // vt100-s still counts from 1.
            if (!e.incremented) {
                ++e.params[0];
                ++e.params[1];
                e.incremented = true;
            }
            break;
        case '!':
            e.push(e.pop() == 0);
            break;
        case '~':
            e.push(~e.pop());
            break;
        case 't':
            if (e.pop() == 0) skip_branch(e, true);
            break;
        case 'e':
            skip_branch(e, false);
            break;
        default:
            break;  // %? and %; mark places only; unknown escapes print nothing
    }
}

}  // namespace

std::string terminal_expand(std::string_view cap, int p1, int p2) {
    Expansion e;
    e.cap = cap;
    e.params[0] = p1;
    e.params[1] = p2;
    while (e.more()) {
        if (const std::size_t padding = padding_length(cap.substr(e.at))) {
            e.at += padding;
            continue;
        }
        const char ch = e.next();
        if (ch == '%' && e.more())
            escape(e);
        else
            e.out += ch;
    }
    return std::move(e.out);
}

std::string terminal_strip_padding(std::string_view cap) {
    std::string out;
    std::size_t at = 0;
    while (at < cap.size()) {
        if (const std::size_t padding = padding_length(cap.substr(at))) {
            at += padding;
            continue;
        }
        out += cap[at++];
    }
    return out;
}
