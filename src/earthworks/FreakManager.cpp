/*
 * Copies six named input axes into the state fields of two cranes, once per frame. Nothing is
 * remembered between frames, so an axis back at 0 overwrites the last direction with 0.
 */
#include "earthworks/FreakManager.h"

#include "lifting/CranController.h"
#include "lifting/MobileTowerCrane.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/InputAxes.h"

namespace dig {

int FreakManager::directionOf(float axisValue) {
    // The cast drops the fraction: 0.99 and -0.99 both give 0, and 1.0 gives 1. The function of
    // the same name in joints rounds instead, so 0.6 gives 1 there but 0 here.
    return static_cast<int>(axisValue);
}

// A crane that the scene left out is skipped; the other one is still fed.
void FreakManager::frame() {
    const InputAxes& axes = runtime().service<InputAxes>();
    if (CranController* crane = Crane.get()) {
        crane->StateRotatPart = directionOf(axes.axis("SCranRotateHor"));
        crane->StateScroll = directionOf(axes.axis("SCranRotateVer"));
    }
    if (MobileTowerCrane* tower = mobilerTowerCrane.get()) {
        tower->StateBody = directionOf(axes.axis("MobilerCranRH"));
        tower->StateLBow = directionOf(axes.axis("MobilerCraneRV"));
        tower->StateExtexShrink = directionOf(axes.axis("MobilerCraneLH"));
        tower->DownUpStat = directionOf(axes.axis("MobilerCraneLV"));
    }
}

DIG_REGISTER_TYPE(FreakManager, t) {
    t.optionalField("Crane", &FreakManager::Crane);
    t.optionalField("mobilerTowerCrane", &FreakManager::mobilerTowerCrane);
}

} // namespace dig
