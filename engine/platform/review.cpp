/*
 * Two ways of running the ask-then-launch flow sit behind one process-wide slot. The desktop one
 * screens the address before the web opener sees it, while the recording one only appends
 * addresses to its lists. Callers reach whichever is installed through ReviewService, and
 * SetReviewService swaps it.
 */
#include "engine/platform/review.h"

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"

namespace engine {
namespace {
std::unique_ptr<Review>& ReviewSlot() {
    static std::unique_ptr<Review> service = std::make_unique<RecordingReview>();
    return service;
}
}  // namespace

std::optional<ReviewInfo> DesktopReview::RequestReview(const std::string& storeUrl) {
    if (!IsOpenableUrl(storeUrl)) {
        Log::Warning("review: the store page address is not an http:// or https:// address");
        return std::nullopt;
    }
    return ReviewInfo{storeUrl};
}

void DesktopReview::LaunchReview(const ReviewInfo& info) {
    // A browser that does not start is the opener's warning; the review has no result to wait on.
    UrlOpenerService().Open(info.storeUrl);
}

std::optional<ReviewInfo> RecordingReview::RequestReview(const std::string& storeUrl) {
    // Noted before the failure switch is read, so refused requests are listed too.
    requested.push_back(storeUrl);
    if (failRequests) return std::nullopt;
    return ReviewInfo{storeUrl};
}

Review& ReviewService() { return *ReviewSlot(); }

std::unique_ptr<Review> SetReviewService(std::unique_ptr<Review> service) {
    // Null becomes a fresh recorder, which keeps the slot filled for ReviewService to dereference.
    if (!service) service = std::make_unique<RecordingReview>();
    // After the swap the parameter holds the former service, so the caller owns it and can
    // reinstall it.
    std::swap(service, ReviewSlot());
    return service;
}

}  // namespace engine
