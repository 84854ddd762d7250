#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace dig {

/// Screen corners where a banner can stand.
enum class BannerCorner { TopLeft, TopRight, BottomLeft };

/// Stand-in for the advertising service. This is a children's game: it shows nothing and only records
/// what the game asked for. It reports itself initialised a short while after initialise(), and an
/// interstitial that was requested becomes ready a short while later. With placeholders on, the window
/// draws labelled boxes where banners would stand (layout work only).
class AdService : public Service {
public:
    /// Real seconds from initialise() until the service reports it is ready.
    static constexpr double kInitialiseSeconds = 0.5;
    /// Real seconds from a request until an interstitial is ready.
    static constexpr double kInterstitialLoadSeconds = 1.0;

    explicit AdService(Runtime& runtime) : Service(runtime) {}

    /// Starts the initialisation (once; later calls do nothing).
    void initialise();
    [[nodiscard]] bool initialised() const { return initialised_; }

    void showBanner(BannerCorner corner);
    void hideBanner(BannerCorner corner);
    [[nodiscard]] bool bannerShown(BannerCorner corner) const { return banners_[index(corner)]; }

    /// Shows an interstitial if one is ready, else requests one.
    void showInterstitial();
    [[nodiscard]] bool interstitialReady() const { return interstitialReady_; }
    [[nodiscard]] int interstitialsShown() const { return shown_; }
    [[nodiscard]] int interstitialRequests() const { return requests_; }

    /// Every call the game made, in order ("showBanner TopLeft", "showInterstitial"...).
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }

    /// Draw labelled placeholder boxes for banners (window runs, --ad-placeholders).
    bool placeholders = false;

    /// Advances the pretend network on real time.
    void afterLateFrame() override;

private:
    static constexpr size_t index(BannerCorner c) { return static_cast<size_t>(c); }
    void note(std::string call);

    bool initialising_ = false;
    bool initialised_ = false;
    double initialiseAt_ = 0.0;
    std::array<bool, 3> banners_{};
    bool interstitialReady_ = false;
    bool interstitialLoading_ = false;
    double interstitialReadyAt_ = 0.0;
    int shown_ = 0;
    int requests_ = 0;
    std::vector<std::string> calls_;
};

/// Name of a corner as it appears in the call record.
[[nodiscard]] const char* cornerName(BannerCorner corner);

} // namespace dig
