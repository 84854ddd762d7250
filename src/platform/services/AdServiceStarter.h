#pragma once
#include "platform/core/Component.h"

namespace dig {

/// The advertising service's own component, placed in the start scene. It survives every scene load,
/// starts the service, and once the service reports it is initialised loads the scene that follows the
/// start scene in the build order.
class AdServiceStarter : public Component {
public:
    void created() override;
    void started() override;
    void frame() override;

private:
    int startSceneIndex_ = -1;
    bool movedOn_ = false;
};

} // namespace dig
