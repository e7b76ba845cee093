#include "engine/platform/localisation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {
std::unique_ptr<Localisation>& LocalisationSlot() {
    static std::unique_ptr<Localisation> service = std::make_unique<Localisation>();
    return service;
}

struct LanguageCode {
    const char* code;
    const char* language;
};
constexpr LanguageCode kLanguages[] = {
    {"ar", "Arabic"},     {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},    {"fi", "Finnish"},
    {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
    {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},
    {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

bool IsPlainWord(const std::string& text) {
    if (text.empty() || text.size() > 40) return false;
    return std::ranges::all_of(
        text, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

std::string JsonTypeName(const nlohmann::json& value) { return value.type_name(); }

// A phrase name as a JSON pointer step ("/" and "~" escaped).
std::string PointerStep(const std::string& key) {
    std::string out = "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}
}  // namespace

Localisation::Localisation(std::filesystem::path tablesDirectory)
    : _directory(std::move(tablesDirectory)) {
    LoadTable(_language);
}

std::string Localisation::LanguageFromCulture(std::string_view culture) {
    size_t end = culture.find_first_of("_.@-");
    std::string code(culture.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const LanguageCode& entry : kLanguages) {
        if (code == entry.code) return entry.language;
    }
    // "C" and "POSIX" land here too: they name no language.
    return "English";
}

std::string Localisation::DeviceCulture() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

std::string Localisation::ReportedCulture() const {
    return _reportedCulture.empty() ? DeviceCulture() : _reportedCulture;
}

void Localisation::SetLocalisationActive(bool active) {
    SetLanguage(active ? LanguageFromCulture(ReportedCulture()) : std::string("English"));
}

bool Localisation::SetLanguage(const std::string& language) {
    if (!IsPlainWord(language)) {
        Log::Warning("language \"", language.substr(0, 40), "\" refused: a language is one word");
        return false;
    }
    _language = language;
    LoadTable(language);
    return true;
}

std::optional<std::string> Localisation::Find(std::string_view phraseName) const {
    auto table = _tables.find(_language);
    if (table == _tables.end()) return std::nullopt;
    auto it = table->second.find(phraseName);
    if (it == table->second.end()) return std::nullopt;
    return it->second;
}

std::string Localisation::Translate(std::string_view phraseName, std::string_view fallback) const {
    if (std::optional<std::string> text = Find(phraseName)) return *text;
    return std::string(fallback);
}

Localisation::TableResult Localisation::ParseTable(std::string_view json,
                                                   const std::string& sourceName) {
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) return {std::nullopt, sourceName + ": not valid JSON"};
    if (!root.is_object()) {
        return {std::nullopt, sourceName + ": /: expected an object of phrase texts, found " +
                                  JsonTypeName(root)};
    }
    Table table;
    for (const auto& [name, text] : root.items()) {
        if (!text.is_string()) {
            return {std::nullopt, sourceName + ": " + PointerStep(name) +
                                      ": expected a string, found " + JsonTypeName(text)};
        }
        table.emplace(name, text.get<std::string>());
    }
    return {std::move(table), {}};
}

void Localisation::SetTable(const std::string& language, Table table) {
    _tables.insert_or_assign(language, std::move(table));
}

void Localisation::LoadTable(const std::string& language) {
    if (_directory.empty() || _tables.contains(language)) return;
    std::filesystem::path file = _directory / (language + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Info("no localisation table for ", language, " (", file.string(),
                  "); texts show their fallbacks");
        _tables.emplace(language, Table{});
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    TableResult result = ParseTable(text.str(), file.string());
    if (!result.table) {
        Log::Error(result.error, "; texts show their fallbacks");
        _tables.emplace(language, Table{});
        return;
    }
    _tables.emplace(language, std::move(*result.table));
}

Localisation& LocalisationService() { return *LocalisationSlot(); }

std::unique_ptr<Localisation> SetLocalisationService(std::unique_ptr<Localisation> service) {
    if (!service) service = std::make_unique<Localisation>();
    std::swap(service, LocalisationSlot());
    return service;
}

}  // namespace engine
