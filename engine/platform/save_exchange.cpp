/*
 * Moves a save between its SQLite tables and a JSON document, in both directions. Export folds the
 * save's log into the database, then reads the rows with its own queries and sets aside those a
 * document could not carry. The way back runs through Validate, which Parse applies to fresh text
 * and Import applies again before it touches the save. Import then writes through the two stores
 * rather than with SQL of its own, inside one direct action on the shared SaveFile. Problems
 * travel as strings, and an empty string means there is none.
 */
#include "engine/platform/save_exchange.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/core/utf8.h"
#include "engine/platform/asset_json.h"
#include "engine/platform/sqlite_preference_store.h"
#include "engine/platform/sqlite_serialization_store.h"
#include "engine/platform/sqlite_statement.h"

namespace engine {
namespace {
using nlohmann::json;

// The type column of the preference table (see SqlitePreferenceStore).
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;

// Quotes a value with its JSON type for an error line, such as: number 2147483648. Text over 40
// bytes keeps its first 37 and gains three dots, so a huge nested value cannot flood the message.
std::string Describe(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(value.type_name()) + " " + text;
}

// Returns the first problem found in one preference entry, led by its path, or an empty string.
// The order matters: operator[] on a const json must not be asked for a missing member, so each
// contains() comes before the read, and the key is known to be a string before the float branch
// quotes it.
std::string CheckPref(const json& entry, const std::string& at) {
    if (!entry.is_object()) return at + ": expected an object, found " + Describe(entry);
    if (!entry.contains("key") || !entry["key"].is_string() ||
        entry["key"].get<std::string>().empty()) {
        return at + "/key: expected a non-empty string";
    }
    if (!entry.contains("type") || !entry["type"].is_string()) {
        return at + R"(/type: expected "int", "float" or "string")";
    }
    if (!entry.contains("value")) return at + "/value: missing";
    const std::string type = entry["type"].get<std::string>();
    const json& value = entry["value"];
    if (type == "int") {
        // The parser keeps non-negative whole numbers as unsigned, so those are compared as
        // unsigned. Read as a signed 64-bit number, 18446744073709551615 would turn into -1 and
        // pass. 2147483647 is taken and 2147483648 refused; 1.0 is refused too, because JSON holds
        // it as a floating-point number.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                              : value.is_number_integer() &&
                                    value.get<std::int64_t>() >= INT32_MIN &&
                                    value.get<std::int64_t>() <= INT32_MAX;
        if (!fits) {
            return at + "/value: expected a whole number that fits an int, found " +
                   Describe(value);
        }
    } else if (type == "float") {
        // The game never stores a number that is not finite (the wallet and every counter refuse
        // one), so an import would drop it; the whole document is refused instead, naming it.
        if (value.is_string() && (value == "nan" || value == "inf" || value == "-inf")) {
            return at + "/value: \"" + entry["key"].get<std::string>() + "\" holds " +
                   value.get<std::string>() +
                   ", which is not a number the game keeps; give it a finite number";
        }
        // Whole numbers pass here as well, so 3 is a valid float value. 1e39 is a valid double but
        // lies beyond the largest float, and Import's cast to float could not represent it.
        if (!value.is_number() ||
            std::fabs(value.get<double>()) > std::numeric_limits<float>::max()) {
            return at + "/value: expected a number in the range of a float, found " +
                   Describe(value);
        }
    } else if (type == "string") {
        if (!value.is_string()) return at + "/value: expected a string, found " + Describe(value);
    } else {
        return at + R"(/type: expected "int", "float" or "string", found )" +
               Describe(entry["type"]);
    }
    return {};
}

}  // namespace

json SaveExchange::Export(SaveFile& file, std::vector<std::string>& skipped) {
    file.Fold();  // the rows are read from the database
    json document = {{"format", kFormat}, {"prefs", json::array()}, {"serialized", json::array()}};
    // Sorting by key gives the same content the same order in every export, which keeps two
    // documents comparable.
    SqliteStatement prefs(file.Handle(), "SELECT key, type, value FROM prefs ORDER BY key");
    while (prefs.Ok() && prefs.Step() == SQLITE_ROW) {
        const std::string key = prefs.ColumnText(0);
        const int type = sqlite3_column_int(prefs.Get(), 1);
        // The storage class is read before the value, since SQLite leaves sqlite3_column_type
        // undefined once a column has been converted.
        const int column = sqlite3_column_type(prefs.Get(), 2);
        // nlohmann::json throws when it dumps a string that is not UTF-8, so one such row would
        // cost the whole document; it is left out here instead.
        if (!IsUtf8(key) || (column == SQLITE_TEXT && !IsUtf8(prefs.ColumnText(2)))) {
            skipped.push_back("preference \"" + PrintableText(key) + "\" (not UTF-8 text)");
            continue;
        }
        json entry = {{"key", key}};
        if (type == kInt && column == SQLITE_INTEGER) {
            entry["type"] = "int";
            entry["value"] = static_cast<int>(sqlite3_column_int64(prefs.Get(), 2));
        } else if (type == kFloat && column == SQLITE_FLOAT) {
            entry["type"] = "float";
            // Widening to JSON's double is exact, so the cast in Import gives back the same float.
            entry["value"] = static_cast<float>(sqlite3_column_double(prefs.Get(), 2));
        } else if (type == kFloat && column == SQLITE_INTEGER) {
            // A float row stored as an integer holds the float's bit pattern in its low 32 bits:
            // 1065353216 is 0x3F800000, which reads as 1.0. A pattern can also spell infinity or
            // NaN, which the finite check below catches.
            entry["type"] = "float";
            entry["value"] =
                std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(prefs.Get(), 2)));
        } else if (type == kString && column == SQLITE_TEXT) {
            entry["type"] = "string";
            entry["value"] = prefs.ColumnText(2);
        } else {
            // Reached when the type number and the storage class disagree, when the type is
            // unknown, or when the value is NULL or a blob.
            skipped.push_back("preference \"" + key + "\" (an unreadable value)");
            continue;
        }
        // An import refuses a value that is not a finite number, so the export does not make one.
        if (entry["value"].is_number_float() && !std::isfinite(entry["value"].get<double>())) {
            skipped.push_back("preference \"" + key + "\" (not a finite number)");
            continue;
        }
        document["prefs"].push_back(std::move(entry));
    }
    SqliteStatement serialized(file.Handle(), "SELECT key, json FROM serialized ORDER BY key");
    while (serialized.Ok() && serialized.Step() == SQLITE_ROW) {
        const std::string key = serialized.ColumnText(0);
        const std::string text = serialized.ColumnText(1);
        // JSON readers stop at a zero byte, so the text after one is checked by no parse.
        if (!IsUtf8(key) || !IsUtf8(text) || text.find('\0') != std::string::npos ||
            !json::accept(text)) {
            skipped.push_back("saved value \"" + PrintableText(key) + "\" (not valid JSON)");
            continue;
        }
        // The JSON travels as a string, not as a nested value, so its spacing, member order and
        // number spelling come back unchanged.
        document["serialized"].push_back({{"key", key}, {"json", text}});
    }
    return document;
}

std::string SaveExchange::Validate(const json& document) {
    if (!document.is_object()) return "/: expected an object, found " + Describe(document);
    if (!document.contains("format") || !document["format"].is_number_integer()) {
        return "/format: expected the format number";
    }
    const auto format = document["format"].get<std::int64_t>();
    // Checked before the tables, so a document with a later layout is reported as too new rather
    // than as malformed.
    if (format > kFormat) {
        return "/format: written by a newer version of the game (format " + std::to_string(format) +
               "; this one reads format " + std::to_string(kFormat) + " and older)";
    }
    if (format < 1) return "/format: expected 1, found " + std::to_string(format);
    for (const char* table : {"prefs", "serialized"}) {
        if (!document.contains(table) || !document[table].is_array()) {
            return std::string("/") + table + ": expected a list";
        }
    }
    std::set<std::string> keys;
    for (size_t i = 0; i < document["prefs"].size(); ++i) {
        const std::string at = "/prefs/" + std::to_string(i);
        if (std::string problem = CheckPref(document["prefs"][i], at); !problem.empty())
            return problem;
        // The path names the second occurrence: keys a, b, a give /prefs/2/key. CheckPref has
        // already shown that the key is a string.
        if (!keys.insert(document["prefs"][i]["key"].get<std::string>()).second) {
            return at + "/key: \"" + document["prefs"][i]["key"].get<std::string>() +
                   "\" appears twice";
        }
    }
    // The two lists fill separate tables, so one key may stand in both.
    keys.clear();
    for (size_t i = 0; i < document["serialized"].size(); ++i) {
        const std::string at = "/serialized/" + std::to_string(i);
        const json& entry = document["serialized"][i];
        if (!entry.is_object()) return at + ": expected an object, found " + Describe(entry);
        if (!entry.contains("key") || !entry["key"].is_string() ||
            entry["key"].get<std::string>().empty()) {
            return at + "/key: expected a non-empty string";
        }
        if (!entry.contains("json") || !entry["json"].is_string() ||
            !json::accept(entry["json"].get<std::string>())) {
            return at + "/json: expected the text of a JSON value";
        }
        if (!keys.insert(entry["key"].get<std::string>()).second) {
            return at + "/key: \"" + entry["key"].get<std::string>() + "\" appears twice";
        }
    }
    return {};
}

// Gives either a document or a non-empty problem. Validate's line is passed on as it is because it
// already begins with a path.
SaveExchange::Parsed SaveExchange::Parse(std::string_view text) {
    const AssetJsonLimits limits{kMaxDocumentBytes, 16, std::size_t{1} << 20};
    AssetJsonResult parsed = ParseAssetJson(text, limits);
    if (!parsed.value) return {std::nullopt, "not valid JSON (" + parsed.error + ")"};
    if (std::string problem = Validate(*parsed.value); !problem.empty())
        return {std::nullopt, problem};
    return {std::move(parsed.value), {}};
}

std::string SaveExchange::Import(const std::shared_ptr<SaveFile>& file, const json& document) {
    // The unguarded reads below rely on this check, and the document may not have come from Parse.
    if (std::string problem = Validate(document); !problem.empty()) return problem;
    // This must come before the action begins: inside one, Backup() only notes the request and
    // returns true, and the copy would be made after the commit, from the new content.
    if (!file->Backup()) return "the current save could not be backed up, so it was left as it is";
    SqlitePreferenceStore prefs(file);
    SqliteSerializationStore serialized(file);
    if (!file->BeginDirectAction()) return "the save refused the new content; it is as it was";
    // Clearing first removes keys the document lacks. The deletions share the transaction with the
    // writes below, so a rollback undoes them too.
    prefs.DeleteAll();
    serialized.DeleteAll();
    for (const json& entry : document["prefs"]) {
        const std::string key = entry["key"].get<std::string>();
        const std::string type = entry["type"].get<std::string>();
        if (type == "int") {
            // Validate has bounded the number to the range of an int, so the cast loses nothing.
            prefs.SetInt(key, static_cast<int>(entry["value"].get<std::int64_t>()));
        } else if (type == "float") {
            prefs.SetFloat(key, static_cast<float>(entry["value"].get<double>()));
        } else {
            prefs.SetString(key, entry["value"].get<std::string>());
        }
    }
    for (const json& entry : document["serialized"]) {
        serialized.Save(entry["key"].get<std::string>(), entry["json"].get<std::string>());
    }
    if (!file->EndAction()) return "the save refused the new content; it is as it was";
    return {};
}

}  // namespace engine
