#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Image;
class AsyncSceneLoad;

/// The loading screen: loads the gameplay scene in the background while a timed bar fills over 9 s and a
/// second bar follows the load; the new scene comes in behind a black cover once both are done.
class Loading : public Component {
public:
    Ref<dig::Image> Image;      ///< follows the background load's progress
    Ref<dig::Image> fill;       ///< the timed bar
    Ref<dig::Image> blackImage; ///< black cover, switched on just before the new scene shows
    bool start = false;
    std::string level;          ///< name of the scene to load
    int id = 1;

    void started() override;
    void physicsStep() override;

    /// One poll of the load's progress.
    void _Loading();
    /// Lets the background load switch scenes.
    void activation();
    /// Shows the black cover.
    void onblackscreen();

    /// The timed bar has finished / the load has reached its ready point (both cleared once acted on).
    [[nodiscard]] bool timedBarDone() const { return allow1; }
    [[nodiscard]] bool loadReady() const { return allow2; }

private:
    void beginLoad();

    std::shared_ptr<AsyncSceneLoad> async;
    float n = 0.0f;
    int value = 0;
    bool allow1 = false;
    bool allow2 = false;
};

} // namespace dig
