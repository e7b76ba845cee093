#pragma once
// The store's rating flow, in its two steps: ask the store for what a review needs (it may
// refuse), then launch the review with it. The rating prompt's handler runs them a frame apart,
// as a store would answer later. On a desktop the review is the game's store page, opened in the
// system browser through the web opener in force; tests install the recording twin.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a granted request hands to the launch.
struct ReviewInfo {
    std::string storeUrl;
};

class Review {
public:
    virtual ~Review() = default;
    // Empty when the request fails (the flow then ends without a word to the player).
    virtual std::optional<ReviewInfo> RequestReview(const std::string& storeUrl) = 0;
    // Starts the review; its outcome is the store's and is not reported back.
    virtual void LaunchReview(const ReviewInfo& info) = 0;
};

// Grants a request for an address the web opener accepts (http:// or https://) and launches by
// opening that address with UrlOpenerService().
class DesktopReview : public Review {
public:
    std::optional<ReviewInfo> RequestReview(const std::string& storeUrl) override;
    void LaunchReview(const ReviewInfo& info) override;
};

class RecordingReview : public Review {
public:
    std::optional<ReviewInfo> RequestReview(const std::string& storeUrl) override;
    void LaunchReview(const ReviewInfo& info) override { launched.push_back(info.storeUrl); }

    bool failRequests = false;  // every request comes back as an error
    std::vector<std::string> requested;
    std::vector<std::string> launched;
};

// The service in force; a RecordingReview until another is installed.
Review& ReviewService();
std::unique_ptr<Review> SetReviewService(std::unique_ptr<Review> service);

}  // namespace engine
