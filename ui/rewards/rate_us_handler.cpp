/*
 * Listens for OnStartReview on the rating panel and answers it with a routine that requests a
 * store review for storeUrl and launches it one frame later.
 */
#include "ui/rewards/rate_us_handler.h"

#include "engine/platform/review.h"

namespace UI {

void RateUsHandler::Start() {
    if (RateUsPanel* p = panel.Get()) {
        p->OnStartReview.Subscribe(this, &RateUsHandler::StartReviewProcess);
        _subscribed = true;
    }
}

void RateUsHandler::OnDestroy() {
    if (!_subscribed) return;
    if (RateUsPanel* p = panel.Get())
        p->OnStartReview.Unsubscribe(this, &RateUsHandler::StartReviewProcess);
}

void RateUsHandler::StartReviewProcess() { engine::StartRoutine(*this, ReviewFlow()); }

engine::Routine RateUsHandler::ReviewFlow() {
    // Kept as a local of the coroutine, so the answer is still there after the wait below.
    const std::optional<engine::ReviewInfo> info = engine::ReviewService().RequestReview(storeUrl);
    // The store answers later, never within the tap that asked.
    co_await engine::NextFrame{};
    if (!info) co_return;
    engine::ReviewService().LaunchReview(*info);
    co_await engine::NextFrame{};
}

}  // namespace UI
