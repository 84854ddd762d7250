#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// The tutorial: a series of steps, each a user-interface element and a gesture hint shown together. After
/// the last step, or on Skip, it marks the tutorial done and reloads through the loading screen.
class Tutorial : public Component {
public:
    std::vector<Ref<GameObject>> uiElements; ///< the element of each step
    std::vector<Ref<GameObject>> gesture;    ///< the hint of each step; its length is the number of steps
    int i = 0;                               ///< the current step

    void started() override;

    /// Leaves the current step for the next one; the last step ends the tutorial.
    void Increment();
    /// Ends the tutorial at once.
    void Skip();

private:
    void showStep(bool on);
};

} // namespace dig
