/*
 * Checked access to JSON for loaders that bring their own reading function. Read parses the text
 * and runs that function, which calls helpers such as Number or Enum with an object, its pointer
 * and a key. A helper that meets a bad value throws Failure through Fail, and Read turns it into a
 * TuningError for the file. Helpers throw, so they belong inside a function run by Read.
 */
#include "core/tuning_json.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "engine/platform/asset_json.h"

namespace Game::TuningJson {

using nlohmann::json;

void Fail(const std::string& path, std::string message) {
    throw Failure{path.empty() ? "/" : path, std::move(message)};
}

// Call it before the getters: they look keys up without checking that the value is an object, and
// they don't notice unknown keys.
void RequireObject(const json& value, const std::string& path,
                   std::initializer_list<const char*> keys) {
    if (!value.is_object()) Fail(path, "expected an object, found " + engine::JsonTypeName(value));
    for (const auto& [key, item] : value.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) Fail(std::string(path).append("/").append(key), "unknown key");
    }
}

const json& Require(const json& object, const std::string& path, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) Fail(path + "/" + key, "missing required key");
    return *it;
}

std::string Text(const json& object, const std::string& path, const char* key) {
    const json& v = Require(object, path, key);
    if (!v.is_string())
        Fail(path + "/" + key, "expected a string, found " + engine::JsonTypeName(v));
    return v.get<std::string>();
}

// An empty string is always refused. `maxBytes` counts bytes, not characters, and npos means no
// upper limit, which also gives a message without a range.
std::string String(const json& object, const std::string& path, const char* key,
                   std::size_t maxBytes) {
    std::string s = Text(object, path, key);
    if (maxBytes == std::string::npos) {
        if (s.empty()) Fail(path + "/" + key, "expected a non-empty string");
    } else if (s.empty() || s.size() > maxBytes) {
        Fail(path + "/" + key, "expected a text of 1 to " + std::to_string(maxBytes) +
                                   " bytes, found " + std::to_string(s.size()));
    }
    return s;
}

float Number(const json& object, const std::string& path, const char* key, float min, float max,
             std::string_view unit) {
    const json& v = Require(object, path, key);
    if (!v.is_number())
        Fail(path + "/" + key, "expected a number, found " + engine::JsonTypeName(v));
    const double d = v.get<double>();
    // The limits are compared as doubles before narrowing, so a value such as 1e39 is refused
    // rather than converted. Both ends are included.
    if (!std::isfinite(d) || d < min || d > max) {
        std::ostringstream range;
        range << "expected a number in [" << min << ", " << max << "]";
        if (!unit.empty()) range << " (" << unit << ")";
        range << ", found " << engine::CutValueForMessage(v);
        Fail(path + "/" + key, range.str());
    }
    return static_cast<float>(d);
}

// The fallback applies just to a missing key and is returned without a range check; a key that is
// present but wrong still fails.
float NumberOr(const json& object, const std::string& path, const char* key, float min, float max,
               float fallback) {
    return object.contains(key) ? Number(object, path, key, min, max) : fallback;
}

int Integer(const json& object, const std::string& path, const char* key, int min, int max) {
    const json& v = Require(object, path, key);
    // The unsigned test stops values that could wrap to a negative long long. When `whole` is
    // false the range tests below are skipped, so get is not called on a string or null, which
    // would throw json's own exception instead of this message.
    const bool whole = v.is_number_integer() &&
                       !(v.is_number_unsigned() && v.get<unsigned long long>() > 2147483647ULL);
    if (!whole || v.get<long long>() < min || v.get<long long>() > max) {
        Fail(path + "/" + key, "expected a whole number in [" + std::to_string(min) + ", " +
                                   std::to_string(max) + "], found " +
                                   engine::CutValueForMessage(v));
    }
    return static_cast<int>(v.get<long long>());
}

// Returns the position of the matching name, so the order of `names` must agree with what the
// caller does with the index: for "b" in {"a", "b"} it is 1. The match is exact, case included. A
// value that isn't a string matches nothing and gets the same message, listing the names.
int Enum(const json& object, const std::string& path, const char* key,
         std::initializer_list<const char*> names) {
    const json& v = Require(object, path, key);
    std::string expected;
    int index = 0;
    for (const char* name : names) {
        if (v.is_string() && v.get<std::string>() == name) return index;
        expected += (index == 0 ? "" : ", ") + std::string(name);
        ++index;
    }
    Fail(path + "/" + key,
         "expected one of " + expected + ", found " + engine::CutValueForMessage(v));
}

// Returns nothing on success. What `read` stored before a failure is not undone, so drop it when
// an error comes back.
std::optional<TuningError> Read(std::string_view text, const std::string& file,
                                const std::function<void(const json&)>& read) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(text);
    if (!parsed.value) return TuningError{file, "", parsed.error};
    try {
        read(*parsed.value);
    } catch (const Failure& failure) {
        return TuningError{file, failure.path, failure.message};
    } catch (const json::exception& e) {
        // Errors thrown by the JSON library itself carry no pointer of ours, so they are reported
        // against the whole file.
        return TuningError{file, "", e.what()};
    }
    return std::nullopt;
}

TuningResult<std::string> ReadFile(const std::filesystem::path& path) {
    engine::AssetTextResult text =
        engine::ReadAssetText(path, engine::AssetJsonLimits{}.maxFileBytes);
    if (!text.text) return TuningError{path.generic_string(), "", text.error};
    return std::move(*text.text);
}

}  // namespace Game::TuningJson
