#pragma once
// LoginRewards: where the player is on the track of daily rewards ("LoginRewardsDay", the number
// claimed so far, and "LastLoginRewardClaimDate"). The first reward is ready at once; after a
// claim the next is ready once the tuned waiting time has passed (a clock set back makes the wait
// longer); after the last the track is finished for good. A claim pays through the bus at the
// screen centre (an ad skip pays nothing), reports DailyLoginRewardClaimedDay<N> to analytics and
// asks for a reminder 24 hours on (LoginRewardWhen); every start asks for one at 24 hours after
// the last claim.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/events/event.h"
#include "engine/platform/clock.h"
#include "retention/login_rewards_data.h"

class LoginRewards : public engine::Component {
public:
    static constexpr double kReminderSeconds = 86400.0;

    enum class State { Waiting, Ready, Finished };
    struct Status {
        State state = State::Waiting;
        // Whole seconds left while waiting; 0 otherwise.
        int secondsLeft = 0;
    };

    // The tuning; must outlive the component. Without one the track is empty (finished).
    const LoginRewardsData* loginRewardsData = nullptr;
    // The object the feature switch turns off; while it is off no reminder is asked for at start.
    engine::Ref<engine::GameObject> switchedBy;

    // The day count changed (a claim).
    engine::Event<> OnRewardClaimed;

    void Start() override;

    std::size_t TrackLength() const;
    // Rewards claimed so far (also the index of the next), at most the track's length.
    int Day() const;
    Status CheckStatus();
    // Pays the next reward when it is ready; false (and nothing paid) otherwise.
    bool ClaimReward();

    // The time until 24 hours after the last claim, split into hours, minutes and seconds.
    static glm::vec3 ReminderAfter(double elapsed);
    static void PayReward(const LoginReward& reward);

private:
    double ElapsedSinceClaim(engine::LocalDateTime now) const;
    bool _claimedAllRewards = false;
};

// The state dump's "loginRewards": day, ready, finished and the countdown text.
nlohmann::json LoginRewardsState(LoginRewards* rewards);
