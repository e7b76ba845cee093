#pragma once
// Text the game writes as JSON or shows must be well-formed UTF-8: a JSON writer refuses any
// other byte, so text from a file is checked when it is read.
#include <string>
#include <string_view>

namespace engine {

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong or surrogate forms.
bool IsUtf8(std::string_view s);
// The text itself when it is UTF-8; else with every byte outside printable ASCII as \xNN, so a
// bad key can be named in a message.
std::string PrintableText(std::string_view s);

}  // namespace engine
