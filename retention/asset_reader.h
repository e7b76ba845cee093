#pragma once
// AssetReader: the checks the retention features' tuning assets share. Every failure is one
// TuningError naming the file, the JSON path and what was expected; nothing escapes as a throw.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/tuning.h"

namespace Retention {

class AssetReader {
public:
    explicit AssetReader(std::string file) : _file(std::move(file)) {}

    // Parses `text` and hands the root to `read`; a failure of either is the error.
    std::optional<Game::TuningError> Read(std::string_view text,
                                          const std::function<void(const nlohmann::json&)>& read);

    void RequireObject(const nlohmann::json& value, const std::string& path,
                       std::initializer_list<const char*> keys) const;
    const nlohmann::json& Require(const nlohmann::json& object, const std::string& path,
                                  const char* key) const;
    std::string String(const nlohmann::json& object, const std::string& path, const char* key,
                       std::size_t maxBytes) const;
    // A finite number in [min, max].
    float Number(const nlohmann::json& object, const std::string& path, const char* key, float min,
                 float max) const;
    // A whole number in [min, max].
    int Integer(const nlohmann::json& object, const std::string& path, const char* key, int min,
                int max) const;
    [[noreturn]] void Fail(const std::string& path, std::string message) const;

private:
    std::string _file;
};

// The file's text from the assets folder; an unreadable file is the error.
Game::TuningResult<std::string> ReadAssetText(const std::filesystem::path& assetsDirectory,
                                              const char* fileName);

}  // namespace Retention
