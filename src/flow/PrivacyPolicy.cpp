/*
 * Holds the app at the consent notice until the stored agreement is 1, then loads the splash
 * scene. A returning player passes through created without pressing anything; a new one goes on
 * through Agree or leaves through CloseApp.
 */
#include "flow/PrivacyPolicy.h"

#include "flow/Preferences.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/services/AppExit.h"
#include "platform/services/ParentalGate.h"
#include "platform/services/WebAddresses.h"

namespace dig {

namespace {
constexpr const char* kSplashScene = "SplashScene";
} // namespace

void PrivacyPolicy::created() {
    // Any value but 1 shows the notice, including an absent key or no active store.
    if (readStoredInt(kAgreedKey) != 1) {
        object().setActive(true);
        return;
    }
    // Hidden first, since the scene switch waits for the end of the frame.
    object().setActive(false);
    runtime().scenes().load(kSplashScene);
}

void PrivacyPolicy::Agree() {
    writeStoredInt(kAgreedKey, 1);
    runtime().scenes().load(kSplashScene);
}

void PrivacyPolicy::PrivacyBtn() {
    const auto* addresses = runtime().findObjectOfType<WebAddresses>();
    // Without addresses the press is only logged, and the notice stays open for an answer.
    if (!addresses) {
        runtime().log().write("PrivacyPolicy: the scene has no web addresses");
        return;
    }
    ParentalGate::openThroughGate(*this, addresses->privacyPolicy);
}

void PrivacyPolicy::CloseApp() { runtime().service<AppExit>().quit(); }

DIG_REGISTER_TYPE(PrivacyPolicy, t) {
    t.method("Agree", &PrivacyPolicy::Agree);
    t.method("PrivacyBtn", &PrivacyPolicy::PrivacyBtn);
    t.method("CloseApp", &PrivacyPolicy::CloseApp);
}

} // namespace dig
