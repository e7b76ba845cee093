#pragma once
// Field readers for the tuning assets: each names the JSON path and what it expected when a value
// is wrong, thrown as TuningJson::Failure and turned into one TuningError by Parse.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/tuning.h"

namespace Game::TuningJson {

struct Failure {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, std::string message);
void RequireObject(const nlohmann::json& value, const std::string& path,
                   std::initializer_list<const char*> keys);
const nlohmann::json& Require(const nlohmann::json& object, const std::string& path,
                              const char* key);
// Any string, the empty one too.
std::string Text(const nlohmann::json& object, const std::string& path, const char* key);
// A string of 1 to `maxBytes` bytes (no upper bound when it is not given).
std::string String(const nlohmann::json& object, const std::string& path, const char* key,
                   std::size_t maxBytes = std::string::npos);
// A finite number in [min, max]; a `unit` is named after the range, as in "[-100, 100] (percent)".
float Number(const nlohmann::json& object, const std::string& path, const char* key, float min,
             float max, std::string_view unit = {});
// The same, or `fallback` when the key is missing.
float NumberOr(const nlohmann::json& object, const std::string& path, const char* key, float min,
               float max, float fallback);
int Integer(const nlohmann::json& object, const std::string& path, const char* key, int min,
            int max);
// The name of one of `names` (the enumeration in order), as its index.
int Enum(const nlohmann::json& object, const std::string& path, const char* key,
         std::initializer_list<const char*> names);

// Why `text` is not JSON or why `read` refused it, naming `file`; nothing when it read.
std::optional<TuningError> Read(std::string_view text, const std::string& file,
                                const std::function<void(const nlohmann::json&)>& read);

// Parses `text` and runs `read` on it; any failure becomes one TuningError naming `file`.
template <typename T>
TuningResult<T> Parse(std::string_view text, const std::string& file,
                      const std::function<T(const nlohmann::json&)>& read) {
    std::optional<T> value;
    if (auto error = Read(text, file, [&](const nlohmann::json& root) { value = read(root); }))
        return *error;
    return std::move(*value);
}

// The whole text of an asset file; a file that cannot be read is the error, naming it.
TuningResult<std::string> ReadFile(const std::filesystem::path& path);

// Reads the file at `path` and hands its text to `parse(text, file)`, the file named as opened.
template <typename ParseText>
auto Load(const std::filesystem::path& path, const ParseText& parse)
    -> decltype(parse(std::string_view{}, std::string{})) {
    TuningResult<std::string> text = ReadFile(path);
    if (!text) return text.error();
    return parse(text.value(), path.generic_string());
}

}  // namespace Game::TuningJson
