#pragma once
// A site for the hauling tests: the earthworks site (level stored first, run controller, tracker) plus a
// task progress bar, a follow camera, and machines that are just objects with a vehicle controller.
#include <string>

#include "earthworks/EarthworksSite.h"
#include "flow/ProgressBar.h"
#include "platform/camera/FollowCamera.h"
#include "platform/physics/VehicleController.h"
#include "platform/ui/Image.h"

namespace dig::test {

struct HaulingSite : EarthworksSite {
    ProgressBar* bar = nullptr;
    FollowCamera* camera = nullptr;

    explicit HaulingSite(int level) : EarthworksSite(level) {
        GameObject& barObject = make("ProgressBar");
        bar = &barObject.addComponent<ProgressBar>();
        bar->totalObjects = 10; // never reached here: only the count matters
        bar->progressCount = &make("Count", &barObject).addComponent<Text>();
        bar->fillImage = &make("Fill", &barObject).addComponent<Image>();
        camera = &make("Camera").addComponent<FollowCamera>();
    }

    /// A machine that can be handed over to: an object with a vehicle controller whose driving is off.
    GameObject& machine(const std::string& name) {
        GameObject& o = make(name);
        o.addComponent<VehicleController>().driverCanControl = false;
        return o;
    }
    static bool driving(const GameObject& o) { return o.getComponent<VehicleController>()->driverCanControl; }
};

} // namespace dig::test
