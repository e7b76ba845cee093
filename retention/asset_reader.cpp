/*
 * Turns JSON text into checked values and stops at the first problem. Read parses the text and
 * runs the caller's callback on the root; the callback fetches fields through the checking
 * methods, which call Fail on a bad value. Fail throws a Failure that unwinds through the callback
 * to Read, which turns it into a TuningError. The type is local to this file, so the checks belong
 * inside a callback run by Read.
 */
#include "retention/asset_reader.h"

#include <cmath>
#include <utility>

#include "engine/platform/asset_json.h"

namespace Retention {
namespace {

using nlohmann::json;

struct Failure {
    std::string path;
    std::string message;
};

}  // namespace

std::optional<Game::TuningError> AssetReader::Read(std::string_view text,
                                                   const std::function<void(const json&)>& read) {
    try {
        engine::AssetJsonResult parsed = engine::ParseAssetJson(text);
        // Fail does not return, so the dereference below is reached only with a parsed value.
        if (!parsed.value) Fail("", parsed.error);
        read(*parsed.value);
    } catch (const Failure& f) {
        return Game::TuningError{_file, f.path, f.message};
    } catch (const json::exception& e) {
        // The JSON library's own exceptions carry no path of the asset, so the path stays empty
        // here.
        return Game::TuningError{_file, "", e.what()};
    }
    return std::nullopt;
}

void AssetReader::Fail(const std::string& path, std::string message) const {
    throw Failure{path.empty() ? "/" : path, std::move(message)};
}

void AssetReader::RequireObject(const json& value, const std::string& path,
                                std::initializer_list<const char*> keys) const {
    if (!value.is_object()) Fail(path, "expected an object, found " + engine::JsonTypeName(value));
    for (const auto& [key, item] : value.items()) {
        // Compares the text of the keys. This finds only extra keys; a missing one is found when
        // Require asks for it.
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) Fail(path + '/' + key, "unknown key");
    }
}

const json& AssetReader::Require(const json& object, const std::string& path,
                                 const char* key) const {
    auto it = object.find(key);
    if (it == object.end()) Fail(path + "/" + key, "missing required key");
    // The reference points into the caller's document and lasts no longer than that document.
    return *it;
}

std::string AssetReader::String(const json& object, const std::string& path, const char* key,
                                std::size_t maxBytes) const {
    const json& v = Require(object, path, key);
    if (!v.is_string())
        Fail(path + "/" + key, "expected a string, found " + engine::JsonTypeName(v));
    std::string s = v.get<std::string>();
    // The size is in bytes, so an accented letter in UTF-8 counts as two or more.
    if (s.empty() || s.size() > maxBytes) {
        Fail(path + "/" + key, "expected a text of 1 to " + std::to_string(maxBytes) +
                                   " bytes, found " + std::to_string(s.size()));
    }
    return s;
}

float AssetReader::Number(const json& object, const std::string& path, const char* key, float min,
                          float max) const {
    const json& v = Require(object, path, key);
    if (!v.is_number())
        Fail(path + "/" + key, "expected a number, found " + engine::JsonTypeName(v));
    // Checked as a double before narrowing, so rounding to float cannot bring a value beyond the
    // limit back into range.
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
        std::ostringstream range;
        range << "expected a number in [" << min << ", " << max << "], found "
              << engine::CutValueForMessage(v);
        Fail(path + "/" + key, range.str());
    }
    return static_cast<float>(d);
}

int AssetReader::Integer(const json& object, const std::string& path, const char* key, int min,
                         int max) const {
    const json& v = Require(object, path, key);
    // Large unsigned values are refused before they are read as long long, where
    // 18446744073709551615 would turn into -1 and could pass the range test. A number written as
    // 3.0 is stored as floating point and is refused too.
    const bool whole = v.is_number_integer() &&
                       !(v.is_number_unsigned() && v.get<unsigned long long>() > 2147483647ULL);
    if (!whole || v.get<long long>() < min || v.get<long long>() > max) {
        Fail(path + "/" + key, "expected a whole number in [" + std::to_string(min) + ", " +
                                   std::to_string(max) + "], found " +
                                   engine::CutValueForMessage(v));
    }
    return static_cast<int>(v.get<long long>());
}

Game::TuningResult<std::string> ReadAssetText(const std::filesystem::path& assetsDirectory,
                                              const char* fileName) {
    const std::filesystem::path path = assetsDirectory / fileName;
    engine::AssetTextResult text =
        engine::ReadAssetText(path, engine::AssetJsonLimits{}.maxFileBytes);
    if (!text.text) return Game::TuningError{path.string(), "", text.error};
    return std::move(*text.text);
}

}  // namespace Retention
