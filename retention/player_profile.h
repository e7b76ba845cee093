#pragma once
// PlayerProfile: the name, picture and flag the player's leaderboard row shows, kept under
// "PlayerName", "SelectedIconIndex" and "SelectedCountryIndex" and stored on every change. The
// profile panel writes it; the leaderboard's rows read the same keys. A stored index outside the
// offered list selects nothing (the rows keep the picture they had).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Retention {

class PlayerProfile {
public:
    // The pictures and flags the game ships (sprites "avatar_0".. and "flag_0"..).
    static constexpr int kPictureCount = 8;
    static constexpr int kFlagCount = 24;

    // The stored name, or the localised "You" while none is stored.
    static std::string Name();
    // Stored as it is: any text, the empty one too.
    static void SetName(const std::string& name);
    static int PictureIndex();
    static void SetPictureIndex(int index);
    static int FlagIndex();
    static void SetFlagIndex(int index);

    // `stored` when it names one of `count` choices, else nothing.
    static std::optional<int> ChoiceOf(int stored, int count);
};

// {"name", "picture", "flag"} as stored: the state dump's "profile".
nlohmann::json ProfileState();

}  // namespace Retention
