/*
 * Drives the ad service on the test runtime's clock, without a real ad network. One test follows
 * an interstitial from request through loading to display and then switches a banner on and off.
 * The other loads a scene holding the starter component and checks when it moves on to the next
 * scene.
 */
#include <gtest/gtest.h>

#include "platform/services/AdService.h"
#include "platform/services/AdServiceStarter.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

using test::TestRuntime;

TEST(AdvertisingStandIn, InterstitialsAreRequestedFirstAndShownOnceReady) {
    TestRuntime t;
    AdService& ads = t.runtime().service<AdService>();
    // With nothing loaded, showing only starts a request; the caller has to ask again once it is
    // ready.
    ads.showInterstitial();
    EXPECT_EQ(ads.interstitialRequests(), 1);
    EXPECT_EQ(ads.interstitialsShown(), 0);
    ads.showInterstitial(); // still loading: no second request
    EXPECT_EQ(ads.interstitialRequests(), 1);
    t.seconds(AdService::kInterstitialLoadSeconds + 0.05);
    EXPECT_TRUE(ads.interstitialReady());
    ads.showInterstitial();
    EXPECT_EQ(ads.interstitialsShown(), 1);
    // Showing uses up the loaded ad.
    EXPECT_FALSE(ads.interstitialReady());

    ads.showBanner(BannerCorner::TopRight);
    EXPECT_TRUE(ads.bannerShown(BannerCorner::TopRight));
    EXPECT_FALSE(ads.bannerShown(BannerCorner::TopLeft));
    ads.hideBanner(BannerCorner::TopRight);
    EXPECT_FALSE(ads.bannerShown(BannerCorner::TopRight));
    EXPECT_EQ(ads.calls().back(), "hideBanner TopRight");
}

TEST(AdvertisingStandIn, ItsComponentSurvivesSceneLoadsAndMovesOnOnceInitialised) {
    TestRuntime t;
    std::vector<SceneManager::Entry> order;
    order.push_back({"Start", t.writeFile("scenes/start.json", R"({"name": "Start", "objects": [
        {"name": "Advertising", "components": [{"type": "AdServiceStarter"}]}]})")});
    order.push_back({"Next", t.writeFile("scenes/next.json", R"({"name": "Next", "objects": []})")});
    t.runtime().scenes().setBuildOrder(order);
    t.runtime().scenes().switchNow(0);
    // Checked 0.1 seconds before the initialise time and again 0.1 seconds after it, which
    // brackets the moment of the switch.
    t.seconds(AdService::kInitialiseSeconds - 0.1);
    EXPECT_EQ(t.runtime().scenes().activeName(), "Start");
    t.seconds(0.2);
    EXPECT_EQ(t.runtime().scenes().activeName(), "Next");
    // Found in the persistent scene, so leaving Start did not destroy it.
    EXPECT_NE(t.runtime().persistentScene().findPath("Advertising"), nullptr);
    t.seconds(2.0);
    EXPECT_EQ(t.runtime().scenes().activeName(), "Next") << "it moves on only once";
}

} // namespace
} // namespace dig
