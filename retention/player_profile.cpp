/*
 * Passes the name, picture and flag straight to and from PlayerPrefKeys and keeps no copy, so
 * every read asks the store again. Indices are not checked on the way in or out; ChoiceOf is the
 * separate step that tests one against a list's length.
 */
#include "retention/player_profile.h"

#include "persistence/player_pref_keys.h"

namespace Retention {

std::string PlayerProfile::Name() { return PlayerPrefKeys::GetPlayerName(); }
void PlayerProfile::SetName(const std::string& name) { PlayerPrefKeys::SetPlayerName(name); }
int PlayerProfile::PictureIndex() { return PlayerPrefKeys::GetSelectedIcon(); }
void PlayerProfile::SetPictureIndex(int index) { PlayerPrefKeys::SetSelectedIcon(index); }
int PlayerProfile::FlagIndex() { return PlayerPrefKeys::GetSelectedCountry(); }
void PlayerProfile::SetFlagIndex(int index) { PlayerPrefKeys::SetSelectedCountry(index); }

// With a count of 8, 0 to 7 are returned, while -1 and 8 give nothing; a count of 0 accepts no
// index.
std::optional<int> PlayerProfile::ChoiceOf(int stored, int count) {
    if (stored < 0 || stored >= count) return std::nullopt;
    return stored;
}

nlohmann::json ProfileState() {
    return {{"name", PlayerProfile::Name()},
            {"picture", PlayerProfile::PictureIndex()},
            {"flag", PlayerProfile::FlagIndex()}};
}

}  // namespace Retention
