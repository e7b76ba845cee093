#pragma once
// The player pictures ("avatar_0".."avatar_7") and the country flags ("flag_0".."flag_23") the
// profile offers and the leaderboard's rows show, painted by the game. Registered once by the
// screens' sprite set-up; a second call changes nothing.
#include <string>

namespace UI {

void RegisterProfileArt();

std::string AvatarSprite(int index);
std::string FlagSprite(int index);

}  // namespace UI
