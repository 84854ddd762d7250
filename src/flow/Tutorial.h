#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The tutorial: a series of steps, each a user-interface element and a gesture hint shown together. A step
/// is left by tapping its card or by using the control it shows: pushing one of its axes for a moment, or
/// making its watched object appear or go (the pause panel). After the last step, or on Skip, it marks the
/// tutorial done and reloads through the loading screen.
class Tutorial : public Component {
public:
    std::vector<Ref<GameObject>> uiElements;      ///< the element of each step
    std::vector<Ref<GameObject>> gesture;         ///< the hint of each step; its length is the number of steps
    int i = 0;                                    ///< the current step
    std::vector<std::string> advanceAxes;         ///< per step: axis names, space separated; "" watches none
    std::vector<Ref<GameObject>> advanceOnChange; ///< per step: an object whose showing or hiding ends the step
    float useSeconds = 0.8f;                      ///< seconds an axis must be pushed before the step counts as done

    void started() override;
    void frame() override;

    /// Leaves the current step for the next one; the last step ends the tutorial.
    void Increment();
    /// Ends the tutorial at once.
    void Skip();

private:
    void showStep(bool on);
    [[nodiscard]] bool axisPushed() const;
    [[nodiscard]] GameObject* watchedObject() const;

    int watchedStep_ = -1;    ///< the step whose watch was set up
    bool watchedShown_ = false; ///< whether its watched object was on screen when the step began
    float usedFor_ = 0.0f;    ///< seconds its axes have been pushed
    bool leaving_ = false;    ///< the loading screen was asked for
};

} // namespace dig
