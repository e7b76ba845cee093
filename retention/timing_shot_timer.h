#pragma once
// TimingShotTimer: when the timing shot may be played again, kept as the date of the last play in
// the save ("LastMiniGameDate") and read through the clock service, so it counts real time across
// restarts and ignores the game's time scale. A fresh save may play at once. A stored text that
// is no date, or a date more than a year ahead of the clock, is damage: it is dropped with a
// warning and the shot is available. A date a little ahead (the clock was set back) restarts the
// wait from now, so setting the clock back never locks the shot for longer than one wait.
#include <optional>

#include "engine/platform/clock.h"
#include "retention/mini_game_data.h"

namespace Retention {

class TimingShotTimer {
public:
    static constexpr const char* kLastPlayedKey = "LastMiniGameDate";

    // Whole seconds until the next play, 0 when it may be played now; never above one wait.
    static int SecondsLeft(const MiniGameData& data, engine::LocalDateTime now);
    static bool IsAvailable(const MiniGameData& data, engine::LocalDateTime now) {
        return SecondsLeft(data, now) <= 0;
    }
    // When it may be played again; none when it may be played now.
    static std::optional<engine::LocalDateTime> NextAvailable(const MiniGameData& data,
                                                              engine::LocalDateTime now);
    // A play starts the wait.
    static void MarkPlayed(engine::LocalDateTime now);

private:
    static std::optional<engine::LocalDateTime> LastPlayed(engine::LocalDateTime now);
};

}  // namespace Retention
