#pragma once
// Loading the tuning assets: the two game-settings assets, the turret table and the zombie table.
// Every field is checked on load; a bad file comes back as one TuningError naming the file, the
// JSON path and what was expected, e.g.
//   assets/turrets.json: /gunTurrets/3/level: expected 3, found 4
// The program stops with exit code 2 on it. Nothing here throws.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "core/game_settings.h"
#include "core/turrets_data.h"
#include "core/zombies_data.h"

namespace Game {

struct TuningError {
    std::string file;     // as it was opened, e.g. "assets/turrets.json"
    std::string path;     // JSON pointer of the offending value; empty for the whole file
    std::string message;  // what was expected and what was found

    std::string ToString() const;
};

template <typename T>
class TuningResult {
public:
    TuningResult(T value) : _value(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    TuningResult(TuningError error)
        : _value(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return std::holds_alternative<T>(_value); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(_value); }
    const T& value() const { return std::get<T>(_value); }
    const TuningError& error() const { return std::get<TuningError>(_value); }

private:
    std::variant<T, TuningError> _value;
};

// A settings asset as written: the settings plus the file names of the tables it uses, which
// the bundle resolves (settings.turretsData and settings.zombiesData are still null here).
struct GameSettingsAsset {
    GameSettings settings;
    std::string turretsFile;
    std::string zombiesFile;
};

// Gun levels are stored as slot codes 0..7, so a gun table holds at most this many rows.
inline constexpr int kMaxGunTurretRows = 8;
// The spawner draws three zombie tiers.
inline constexpr int kZombieTierCount = 3;
// Far more rows than a designer writes; a table is never a way to make the game count without end.
inline constexpr int kMaxBladeTurretRows = 64;
inline constexpr int kMaxZombieRows = 64;

// Parsing from text; `file` names the source in messages.
TuningResult<TurretsData> ParseTurretsData(std::string_view json, const std::string& file);
TuningResult<ZombiesData> ParseZombiesData(std::string_view json, const std::string& file);
TuningResult<GameSettingsAsset> ParseGameSettings(std::string_view json, const std::string& file);

// The shipped assets, loaded together. Move-only: the settings point at tables it owns.
struct Tuning {
    static constexpr const char* kLevel1SettingsFile = "game_settings_level1.json";
    static constexpr const char* kLaterSettingsFile = "game_settings.json";

    std::unique_ptr<GameSettings> level1;       // in force while the saved level is 1
    std::unique_ptr<GameSettings> laterLevels;  // at every other level
    // By the file name the settings refer to.
    std::map<std::string, std::unique_ptr<TurretsData>> turretTables;
    std::map<std::string, std::unique_ptr<ZombiesData>> zombieTables;
};

// Loads game_settings_level1.json, game_settings.json and the tables they name from one folder.
TuningResult<Tuning> LoadTuning(const std::filesystem::path& assetsDirectory);
// The same with the two settings assets from `settingsDirectory` (runner levels keep their own)
// and the tables from `assetsDirectory`.
TuningResult<Tuning> LoadTuning(const std::filesystem::path& assetsDirectory,
                                const std::filesystem::path& settingsDirectory);

}  // namespace Game
