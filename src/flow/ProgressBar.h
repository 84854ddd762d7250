#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Image;
class Text;

/// The task progress bar: counts finished tasks of a level, animates a fill image and a percentage text,
/// and asks the level run controller to complete the level once the count reaches the total.
class ProgressBar : public Component {
public:
    Ref<GameObject> progressBar;
    Ref<GameObject> allControls;    ///< switched off when level 11 reaches its total
    Ref<GameObject> craneConstrols; ///< switched off when level 11 reaches its total
    Ref<Text> progressCount;        ///< percentage text
    Ref<Image> fillImage;           ///< the bar, fill amount 0..1
    int totalObjects = 0;           ///< tasks in the level, at least 1

    void started() override;

    /// Reports one finished task; the level counts as done at `completeValue` percent (callers pass 100).
    void Progress(int completeValue);
    /// Tells the scene's level run controller that the level is complete (called by name after a delay).
    void WaitInComplete();

    [[nodiscard]] int tasksDone() const { return currCount; }
    [[nodiscard]] float percentDone() const { return percentage; }

private:
    float percentage = 0.0f;
    int currCount = 0;
};

} // namespace dig
