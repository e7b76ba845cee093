#pragma once
// Reading a designer's JSON file with limits, so no asset can exhaust the stack, the memory or a
// message: the file size is checked before it is read, and the text is scanned for nesting depth,
// string length and number range before the JSON library (which recurses) sees it. Every refusal
// is one line naming where it is (line and column) and what was expected; values are cut.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct AssetJsonLimits {
    size_t maxFileBytes = size_t{1024} * 1024;
    int maxDepth = 16;
    size_t maxStringBytes = 4096;
};

struct AssetTextResult {
    std::optional<std::string> text;
    std::string error;  // what is wrong with the file, without its name, when text is empty
};

// A folder, a missing or unreadable file, or one over `maxBytes` is refused without reading it.
AssetTextResult ReadAssetText(const std::filesystem::path& path, size_t maxBytes);

struct AssetJsonResult {
    std::optional<nlohmann::json> value;
    std::string error;  // "line L, column C: ..." when value is empty
};

// Checks the limits, then parses. Numbers that do not fit a double are refused here with their
// place; the library would name no place for them.
AssetJsonResult ParseAssetJson(std::string_view text, const AssetJsonLimits& limits = {});

// What a value is, for "expected …, found <this>": "a boolean", "a number", "a string", "an
// array", "an object" or "null".
std::string JsonTypeName(const nlohmann::json& value);

// A value or text cut to a few dozen characters for a message ("..." marks the cut).
std::string CutForMessage(std::string_view text, size_t maxChars = 40);
std::string CutValueForMessage(const nlohmann::json& value, size_t maxChars = 40);

// A JSON pointer step for an object key ("/" and "~" escaped), the key cut for messages and
// control characters shown as '?'.
std::string PointerStep(std::string_view key);

// The first key of an object that is not among `known`: a misspelt key is refused rather than
// silently leaving the default in force.
std::optional<std::string> UnknownKey(const nlohmann::json& object,
                                      std::initializer_list<std::string_view> known);

}  // namespace engine
