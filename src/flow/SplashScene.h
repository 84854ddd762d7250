#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Image;

/// The splash screen: fills a bar over 2 s, then after 2.5 s loads the main menu in the background and
/// shows it when ready.
class SplashScene : public Component {
public:
    Ref<Image> fill;

    void started() override;

private:
    Routine run();
};

} // namespace dig
