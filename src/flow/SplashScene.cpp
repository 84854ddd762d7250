/*
 * Runs the splash as one routine that starts the bar's tween, waits, and then asks for the menu
 * scene. The timer and not the tween decides when to move on, so an unset bar does not hold up the
 * menu.
 */
#include "flow/SplashScene.h"

#include "flow/SceneRefs.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"

namespace dig {

namespace {
constexpr float kFillSeconds = 2.0f;
constexpr double kMenuAfterSeconds = 2.5;
constexpr const char* kMenuScene = "MainMenu";
} // namespace

void SplashScene::started() { startRoutine(run()); }

Routine SplashScene::run() {
    if (Image* bar = fill.get()) runtime().tweens().fill(*bar, 1.0f, kFillSeconds);
    else reportUnset(*this, "fill");
    // Counted from the start of the fill, so the full bar stays visible for about 2.5 - 2.0 = 0.5
    // s.
    co_await wait(kMenuAfterSeconds);
    (void)runtime().scenes().loadInBackground(kMenuScene);
}

DIG_REGISTER_TYPE(SplashScene, t) { t.field("fill", &SplashScene::fill); }

} // namespace dig
