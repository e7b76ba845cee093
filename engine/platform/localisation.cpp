/*
 * Finds the text of a phrase in the current language, reading each language's table from a JSON
 * file named after it. A culture such as the device's is mapped to a language name, SetLanguage
 * makes that current and loads its table, and Find and Translate look only in that table. Tables
 * stay in memory once loaded, and a missing or broken file leaves an empty one, so play goes on
 * with fallback texts. CheckTables is the strict counterpart, returning the first fault it meets
 * as a message.
 */
#include "engine/platform/localisation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/asset_json.h"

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
// Several codes may share a language: nb, nn and no all lead to Norwegian. The names double as
// table file names.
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

// The word becomes part of a file name in LoadTable, so letters only: no slash or dot can lead the
// path out of the tables folder.
bool IsPlainWord(const std::string& text) {
    if (text.empty() || text.size() > 40) return false;
    return std::ranges::all_of(
        text, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

std::string LibraryTypeName(const nlohmann::json& value) { return value.type_name(); }

// A phrase name is a short identifier written by a designer.
constexpr size_t kMaxPhraseNameChars = 100;
}  // namespace

Localisation::Localisation(std::filesystem::path tablesDirectory)
    : _directory(std::move(tablesDirectory)) {
    LoadTable(_language);
}

std::string Localisation::LanguageFromCulture(std::string_view culture) {
    // Only the part before the first separator counts: "pt_BR.UTF-8" is cut at 2, giving "pt" and
    // so Portuguese. Without a separator the whole string is the code.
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
        // A variable that is set but empty counts as unset and the next one is asked; LC_ALL comes
        // first because it overrides the others.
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
        // The previous language and its table stay in force after a refusal.
        return false;
    }
    _language = language;
    // The result is true even when no table was found; the language is then current with all its
    // texts falling back.
    LoadTable(language);
    return true;
}

std::optional<std::string> Localisation::Find(std::string_view phraseName) const {
    auto table = _tables.find(_language);
    // Happens when no tables folder was given, since LoadTable then adds nothing.
    if (table == _tables.end()) return std::nullopt;
    auto it = table->second.find(phraseName);
    if (it == table->second.end()) return std::nullopt;
    return it->second;
}

std::string Localisation::Translate(std::string_view phraseName, std::string_view fallback) const {
    // Only a missing phrase uses the fallback; one whose text is empty in the table is returned
    // empty.
    if (std::optional<std::string> text = Find(phraseName)) return *text;
    return std::string(fallback);
}

// All or nothing: the first bad entry rejects the whole table. The error names the source and the
// entry, so a designer can find it.
Localisation::TableResult Localisation::ParseTable(std::string_view json,
                                                   const std::string& sourceName) {
    AssetJsonResult parsed = ParseAssetJson(json);
    if (!parsed.value) return {std::nullopt, sourceName + ": " + parsed.error};
    const nlohmann::json& root = *parsed.value;
    if (!root.is_object()) {
        return {std::nullopt, sourceName + ": /: expected an object of phrase texts, found " +
                                  LibraryTypeName(root)};
    }
    Table table;
    for (const auto& [name, text] : root.items()) {
        // The size counts bytes, so letters outside ASCII use up more than one of the 100.
        if (name.empty() || name.size() > kMaxPhraseNameChars) {
            return {std::nullopt, sourceName + ": " + PointerStep(name) +
                                      ": expected a phrase name of 1 to " +
                                      std::to_string(kMaxPhraseNameChars) + " characters"};
        }
        if (!text.is_string()) {
            return {std::nullopt, sourceName + ": " + PointerStep(name) +
                                      ": expected a string, found " + LibraryTypeName(text)};
        }
        table.emplace(name, text.get<std::string>());
    }
    return {std::move(table), {}};
}

namespace {
Localisation::TableResult ReadTableFile(const std::filesystem::path& file) {
    AssetTextResult text = ReadAssetText(file, AssetJsonLimits{}.maxFileBytes);
    if (!text.text) return {std::nullopt, file.string() + ": " + text.error};
    return Localisation::ParseTable(*text.text, file.string());
}
}  // namespace

// English is the reference. A phrase in another table that English lacks is an error, while a
// phrase missing from a translation is not reported.
std::optional<std::string> Localisation::CheckTables(const std::filesystem::path& tablesDirectory) {
    const std::filesystem::path englishFile = tablesDirectory / "English.json";
    TableResult english = ReadTableFile(englishFile);
    if (!english.table) return english.error;
    std::error_code ec;
    std::filesystem::directory_iterator it(tablesDirectory, ec);
    if (ec) return tablesDirectory.string() + ": expected a readable folder of tables";
    std::vector<std::filesystem::path> files;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return tablesDirectory.string() + ": expected a readable folder of tables";
        // English was read above and would only be compared with itself.
        if (it->path().extension() == ".json" && it->path() != englishFile) {
            files.push_back(it->path());
        }
    }
    // Folder order is unspecified; sorting makes the same set of files report the same first error
    // everywhere.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        TableResult table = ReadTableFile(file);
        if (!table.table) return table.error;
        for (const auto& [name, text] : *table.table) {
            if (!english.table->contains(name)) {
                return file.string() + ": " + PointerStep(name) +
                       ": unknown phrase (not in English.json)";
            }
        }
    }
    return std::nullopt;
}

void Localisation::SetTable(const std::string& language, Table table) {
    // Replaces a table already held, and LoadTable will not read the file over it later.
    _tables.insert_or_assign(language, std::move(table));
}

void Localisation::LoadTable(const std::string& language) {
    // A language is loaded at most once, so edits to its file do not show while this object lives.
    if (_directory.empty() || _tables.contains(language)) return;
    std::filesystem::path file = _directory / (language + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Info("no localisation table for ", language, " (", file.string(),
                  "); texts show their fallbacks");
        // The empty table marks the language as tried, so switching back to it neither looks for
        // the file nor logs again.
        _tables.emplace(language, Table{});
        return;
    }
    TableResult result = ReadTableFile(file);
    if (!result.table) {
        Log::Error(result.error, "; texts show their fallbacks");
        _tables.emplace(language, Table{});
        return;
    }
    _tables.emplace(language, std::move(*result.table));
}

Localisation& LocalisationService() { return *LocalisationSlot(); }

std::unique_ptr<Localisation> SetLocalisationService(std::unique_ptr<Localisation> service) {
    // Null means back to a default object, which keeps the reference from LocalisationService
    // valid to form at any time.
    if (!service) service = std::make_unique<Localisation>();
    // The old service is handed back instead of destroyed here; references taken from it last only
    // as long as the caller keeps it.
    std::swap(service, LocalisationSlot());
    return service;
}

}  // namespace engine
