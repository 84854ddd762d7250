/*
 * Simulates loading with due times: a request stores the moment it will be finished, and
 * afterLateFrame() changes the state once the unscaled clock reaches it. Nothing becomes ready
 * unless that method keeps being called. Requests also leave a line in the call record through
 * note().
 */
#include "platform/services/AdService.h"

#include "platform/core/Runtime.h"

namespace dig {

namespace {
// The record is for tests and layout checks; a long session must not grow it without end.
constexpr size_t kMaxRecordedCalls = 1000;
} // namespace

const char* cornerName(BannerCorner corner) {
    switch (corner) {
    case BannerCorner::TopLeft: return "TopLeft";
    case BannerCorner::TopRight: return "TopRight";
    case BannerCorner::BottomLeft: return "BottomLeft";
    }
    return "?";
}

void AdService::note(std::string call) {
    if (calls_.size() >= kMaxRecordedCalls) calls_.erase(calls_.begin());
    calls_.push_back(std::move(call));
}

void AdService::initialise() {
    // A repeated call must not push the due time back; it is not recorded either.
    if (initialising_ || initialised_) return;
    initialising_ = true;
    initialiseAt_ = runtime().time().unscaledTime() + kInitialiseSeconds;
    note("initialise");
}

void AdService::showBanner(BannerCorner corner) {
    banners_[index(corner)] = true;
    note(std::string("showBanner ") + cornerName(corner));
}

void AdService::hideBanner(BannerCorner corner) {
    banners_[index(corner)] = false;
    note(std::string("hideBanner ") + cornerName(corner));
}

void AdService::showInterstitial() {
    note("showInterstitial");
    // Showing uses up the ready interstitial and does not request another; the next call does
    // that.
    if (interstitialReady_) {
        interstitialReady_ = false;
        ++shown_;
        return;
    }
    // A call during loading is recorded, but neither counts as a request nor moves the due time.
    if (interstitialLoading_) return;
    interstitialLoading_ = true;
    interstitialReadyAt_ = runtime().time().unscaledTime() + kInterstitialLoadSeconds;
    ++requests_;
}

void AdService::afterLateFrame() {
    const double now = runtime().time().unscaledTime();
    // The small tolerance keeps floating-point rounding from delaying the change by a frame.
    if (initialising_ && now + 1e-9 >= initialiseAt_) {
        initialising_ = false;
        initialised_ = true;
    }
    if (interstitialLoading_ && now + 1e-9 >= interstitialReadyAt_) {
        interstitialLoading_ = false;
        interstitialReady_ = true;
    }
}

} // namespace dig
