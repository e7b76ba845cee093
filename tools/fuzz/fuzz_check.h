#pragma once
// What every fuzz target holds a refusal to: one line that names the file and stays short, so a
// person can read it. A breach aborts, which the fuzzer reports as a crash with its input.
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

inline constexpr size_t kMaxMessageChars = 400;

inline void Require(bool condition, const char* what, std::string_view message) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\nmessage (%zu bytes): %.*s\n", what, message.size(),
                 static_cast<int>(message.size() > 600 ? 600 : message.size()), message.data());
    std::abort();
}

inline void RequireClearMessage(std::string_view message, std::string_view file) {
    Require(!message.empty(), "a refusal says what is wrong", message);
    Require(message.find('\n') == std::string_view::npos, "a refusal is one line", message);
    Require(message.size() <= kMaxMessageChars, "a refusal is short", message);
    Require(message.substr(0, file.size()) == file, "a refusal names the file", message);
}

}  // namespace fuzz
