#pragma once
// Field readers for the retention tuning files: each names the JSON path and what it expected
// when a value is wrong, thrown as TuningJson::Failure and turned into one TuningError by Parse.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/tuning.h"
#include "engine/platform/asset_json.h"

namespace Retention::TuningJson {

struct Failure {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, std::string message);
void RequireObject(const nlohmann::json& value, const std::string& path,
                   std::initializer_list<const char*> keys);
const nlohmann::json& Require(const nlohmann::json& object, const std::string& path,
                              const char* key);
std::string String(const nlohmann::json& object, const std::string& path, const char* key);
// A finite number in [min, max]; `fallback` when the key is missing.
float Number(const nlohmann::json& object, const std::string& path, const char* key, float min,
             float max, float fallback);
int Integer(const nlohmann::json& object, const std::string& path, const char* key, int min,
            int max);
// The name of one of `names` (the enumeration in order), as its index.
int Enum(const nlohmann::json& object, const std::string& path, const char* key,
         std::initializer_list<const char*> names);

// Parses `text` and runs `read` on it; any failure becomes one TuningError naming `file`.
template <typename T>
Game::TuningResult<T> Parse(std::string_view text, const std::string& file,
                            const std::function<T(const nlohmann::json&)>& read) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(text);
    if (!parsed.value) return Game::TuningError{file, "", parsed.error};
    try {
        return read(*parsed.value);
    } catch (const Failure& failure) {
        return Game::TuningError{file, failure.path, failure.message};
    }
}

// The whole text of a file; empty with `error` set when it cannot be read.
std::string ReadFile(const std::filesystem::path& path, std::string& error);

}  // namespace Retention::TuningJson
