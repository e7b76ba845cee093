#pragma once
// The wheel's rules apart from its screen: which sector an end angle lands in, how many coins a
// gift flies, the wait between free spins and its countdown text, and the last spin's date as
// the save holds it (a date that cannot be right is taken as now and rewritten).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/clock.h"
#include "retention/wheel_of_fortune_data.h"

namespace Retention {

class WheelOfFortune {
public:
    // A stored date further ahead of the clock than this is damage, not a clock set back.
    static constexpr int kMaxDaysAhead = 365;

    struct Countdown {
        bool free = false;
        std::string text;  // empty when free
    };

    // The sector an end angle (any number of rounds) stops on: the last sector whose start lies
    // strictly below the angle modulo 360; an angle on a start belongs to the sector before it.
    static int SectorAt(const std::vector<int>& angles, float resultAngle);
    // Coins that fly for a gift: a third of the amount, at least 5 and at most 30.
    static int CoinCount(int amount);
    // hours × 3600 + minutes × 60 + seconds, in single precision as the timer has always had it.
    static float PeriodSeconds(glm::vec3 freeSpinTime);
    // Ready within a second; otherwise "2h 3m" from an hour on, else "59m 59s".
    static Countdown CountdownAt(double secondsLeft);
    static double SecondsLeft(glm::vec3 freeSpinTime, engine::LocalDateTime lastSpin,
                              engine::LocalDateTime now);
    // An angle in degrees brought into [0, 360).
    static float Normalised(float degrees);

    // The stored date of the last spin (three days back on a fresh save, so the first spin is
    // free). Text that is no date, or a date more than a year ahead of the clock, reads as now
    // and is written back, with a warning.
    static engine::LocalDateTime LastSpin(engine::LocalDateTime now);
};

}  // namespace Retention
