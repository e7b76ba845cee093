/*
 * Reads the screens' asset files and turns them into checked values. LoadScreensAssets reads the
 * text of the tips and the interface settings and passes it to the two parsers here; the
 * multipliers, sounds and sprite animations come from loaders of their own. Both parsers work
 * strictly: unknown keys and wrong types are errors, and the first fault ends the work. An error
 * names the file, the place in it and what was found, and is passed up unchanged.
 */
#include "ui/screens/screens_assets.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_json.h"
#include "engine/platform/url_opener.h"

namespace UI {

namespace {

// The path is a JSON pointer to the faulty value, such as /tips/2/text for the text of the third
// tip.
Game::TuningError Error(const std::string& file, std::string path, std::string message) {
    return Game::TuningError{file, std::move(path), std::move(message)};
}

std::string Found(const nlohmann::json& value) { return engine::CutValueForMessage(value); }

}  // namespace

Game::TuningResult<std::vector<Panels::LoadingTip>> ParseTips(std::string_view json,
                                                              const std::string& file) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(json);
    if (!parsed.value) return Error(file, "", parsed.error);
    const nlohmann::json& root = *parsed.value;
    if (!root.is_object()) return Error(file, "", "expected an object, found " + Found(root));
    // Unknown keys are looked for before the list itself, so a misspelt "tips" is reported as the
    // unknown key it is, not as a missing list.
    if (auto key = engine::UnknownKey(root, {"tips"})) {
        return Error(file, engine::PointerStep(*key), "unknown key");
    }
    if (!root.contains("tips") || !root.at("tips").is_array()) {
        return Error(file, "/tips",
                     "expected a list of tips, found " +
                         (root.contains("tips") ? Found(root.at("tips")) : std::string("none")));
    }
    // An empty list is allowed: the loading screen then shows no tip.
    const nlohmann::json& list = root.at("tips");
    std::vector<Panels::LoadingTip> tips;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/tips/" + std::to_string(i);
        if (!list[i].is_object()) {
            return Error(file, at,
                         R"(expected a tip {"phrase": ..., "text": ...}, found )" + Found(list[i]));
        }
        if (auto key = engine::UnknownKey(list[i], {"phrase", "text"})) {
            return Error(file, at + engine::PointerStep(*key), "unknown key");
        }
        Panels::LoadingTip tip;
        // Pairs each key with the member it fills, so both fields go through the same check. The
        // phrase name and the English text are both required.
        for (auto [key, out] :
             {std::pair{"phrase", &tip.phraseName}, std::pair{"text", &tip.text}}) {
            const auto field = list[i].find(key);
            // The order of the tests matters: a missing field has no value to look at, and
            // get<std::string> throws on a value that is not a string.
            if (field == list[i].end() || !field->is_string() ||
                field->get<std::string>().empty()) {
                return Error(file, at + "/" + key,
                             std::string("expected a non-empty text, found ") +
                                 (field == list[i].end() ? "none" : Found(*field)));
            }
            *out = field->get<std::string>();
        }
        tips.push_back(std::move(tip));
    }
    return tips;
}

// Every key is optional: one that is absent leaves the default of ScreensSettings in place, so an
// empty object gives the defaults. A key that is present must be valid; a bad value is an error
// and does not fall back to the default.
Game::TuningResult<ScreensSettings> ParseScreensSettings(std::string_view json,
                                                         const std::string& file) {
    engine::AssetJsonResult parsed = engine::ParseAssetJson(json);
    if (!parsed.value) return Error(file, "", parsed.error);
    const nlohmann::json& root = *parsed.value;
    if (!root.is_object()) return Error(file, "", "expected an object, found " + Found(root));
    if (auto key = engine::UnknownKey(root, {"privacyPolicyUrl", "storeUrl", "reviewLevel",
                                             "loadingHalfSeconds", "fadeType", "fadeDuration"})) {
        return Error(file, engine::PointerStep(*key), "unknown key");
    }
    ScreensSettings s;
    for (auto [key, out] :
         {std::pair{"privacyPolicyUrl", &s.privacyPolicyUrl}, std::pair{"storeUrl", &s.storeUrl}}) {
        if (!root.contains(key)) continue;
        const nlohmann::json& v = root.at(key);
        if (!v.is_string() || !engine::IsOpenableUrl(v.get<std::string>())) {
            return Error(file, std::string("/") + key,
                         "expected an http:// or https:// address, found " + Found(v));
        }
        *out = v.get<std::string>();
    }
    // Returns an error, or nullopt both when the value was stored and when the key is absent, in
    // which case out keeps its default. A loadingHalfSeconds of 60 passes and 60.5 is refused.
    auto seconds = [&](const char* key, float min, float max,
                       float& out) -> std::optional<Game::TuningError> {
        if (!root.contains(key)) return std::nullopt;
        const nlohmann::json& v = root.at(key);
        // The type is tested first because get<double> throws on a value that is not a number. The
        // comparison is made in double, before the value is narrowed to float.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min ||
            v.get<double>() > max) {
            return Error(file, std::string("/") + key,
                         "expected seconds from " + nlohmann::json(min).dump() + " to " +
                             nlohmann::json(max).dump() + ", found " + Found(v));
        }
        out = v.get<float>();
        return std::nullopt;
    };
    if (root.contains("reviewLevel")) {
        const nlohmann::json& v = root.at("reviewLevel");
        // The range is tested in long long before the value becomes an int: 4294967297 could
        // otherwise wrap to 1 and pass. A number written as 5.0 is refused, since JSON parsing
        // makes it a floating-point value.
        if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 100000) {
            return Error(file, "/reviewLevel",
                         "expected a whole level number from 1 to 100000, found " + Found(v));
        }
        s.reviewLevel = v.get<int>();
    }
    // Zero is allowed here: LoadingPanel then sets its bar straight to 50 % and, after the pause,
    // to 100 %.
    if (auto e = seconds("loadingHalfSeconds", 0.0f, 60.0f, s.loadingHalfSeconds)) return *e;
    if (auto e = seconds("fadeDuration", 0.05f, 5.0f, s.fadeDuration)) return *e;
    if (root.contains("fadeType")) {
        const nlohmann::json& v = root.at("fadeType");
        // A value that is not a string matches none of the names, so it ends in the same error as
        // an unknown name. The match is case-sensitive.
        const std::string name = v.is_string() ? v.get<std::string>() : std::string();
        using FadeType = Panels::FadePanel::FadeType;
        if (name == "VerticalFade") {
            s.fadeType = FadeType::VerticalFade;
        } else if (name == "HorizontalFade") {
            s.fadeType = FadeType::HorizontalFade;
        } else if (name == "Grow") {
            s.fadeType = FadeType::Grow;
        } else {
            return Error(file, "/fadeType",
                         "expected VerticalFade, HorizontalFade or Grow, found " + Found(v));
        }
    }
    return s;
}

// Loads the files in a fixed order and returns at the first failure, so the caller gets either the
// complete set or one error, not a partly filled set. With several broken files, only the first in
// this order is reported.
Game::TuningResult<ScreensAssets> LoadScreensAssets(const std::filesystem::path& assetsDirectory) {
    ScreensAssets assets;
    const size_t maxBytes = engine::AssetJsonLimits{}.maxFileBytes;
    const std::string tipsFile = (assetsDirectory / "tips.json").string();
    engine::AssetTextResult text = engine::ReadAssetText(tipsFile, maxBytes);
    if (!text.text) return Error(tipsFile, "", text.error);
    auto tips = ParseTips(*text.text, tipsFile);
    if (!tips) return tips.error();
    assets.tips = std::move(tips.value());

    const std::string uiFile = (assetsDirectory / "ui.json").string();
    // The tips own their strings, so the text result can be reused for the second file.
    text = engine::ReadAssetText(uiFile, maxBytes);
    if (!text.text) return Error(uiFile, "", text.error);
    auto settings = ParseScreensSettings(*text.text, uiFile);
    if (!settings) return settings.error();
    assets.settings = settings.value();

    auto multipliers = LoadRewardMultiplierTuning((assetsDirectory / "multipliers.json").string());
    if (!multipliers) return multipliers.error();
    assets.multipliers = std::move(multipliers.value());

    auto sounds = LoadSoundsAsset((assetsDirectory / "sounds.json").string());
    if (!sounds) return sounds.error();
    assets.sounds = std::move(sounds.value());

    // This loader takes the directory, not a file path as the two before it do, and finds its
    // files there itself.
    auto animations = LoadSpriteAnimations(assetsDirectory);
    if (!animations) return animations.error();
    assets.spriteAnimations = std::move(animations.value());
    return assets;
}

}  // namespace UI
