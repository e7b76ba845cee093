#pragma once
// The current language and the phrase tables (assets/localisation/<Language>.json, an object of
// phrase name → text). Screens translate through LocalisationService(); a phrase without a
// translation shows the caller's fallback text.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Localisation {
public:
    // `tablesDirectory` holds the <Language>.json files; empty means no tables (fallbacks only).
    explicit Localisation(std::filesystem::path tablesDirectory = {});

    // "de_DE.UTF-8" → "German"; "C", "POSIX", empty or an unknown language → "English".
    static std::string LanguageFromCulture(std::string_view culture);
    // The device culture: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
    static std::string DeviceCulture();

    // The culture the device reports: the one set here (the --language flag stands in for the
    // device), else DeviceCulture(). Empty puts the device's own back.
    void SetReportedCulture(std::string culture) { _reportedCulture = std::move(culture); }
    std::string ReportedCulture() const;

    // On: the language follows the reported culture. Off: the language is "English".
    void SetLocalisationActive(bool active);
    // Language names are plain words ("German"); anything else is refused with a warning.
    bool SetLanguage(const std::string& language);
    const std::string& CurrentLanguage() const { return _language; }

    std::optional<std::string> Find(std::string_view phraseName) const;
    std::string Translate(std::string_view phraseName, std::string_view fallback) const;

    using Table = std::map<std::string, std::string, std::less<>>;
    struct TableResult {
        std::optional<Table> table;
        std::string error;  // "<source>: <JSON path>: <what is wrong>" when table is empty
    };
    static TableResult ParseTable(std::string_view json, const std::string& sourceName);
    // Start-up check of a tables folder: the English table must be there, and every table must
    // read and hold only phrases the English one has (a misspelt phrase would never show).
    // Returns the first problem as one line.
    static std::optional<std::string> CheckTables(const std::filesystem::path& tablesDirectory);
    // Puts a table in place of the file's one (tools, tests).
    void SetTable(const std::string& language, Table table);

private:
    void LoadTable(const std::string& language);

    std::filesystem::path _directory;
    std::string _reportedCulture;
    std::string _language = "English";
    std::map<std::string, Table, std::less<>> _tables;
};

// The service in force; until one is installed, English with no tables.
Localisation& LocalisationService();
std::unique_ptr<Localisation> SetLocalisationService(std::unique_ptr<Localisation> service);

}  // namespace engine
