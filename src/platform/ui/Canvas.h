#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Root of a user interface laid out in the reference layout (1280×720 canvas units, origin bottom-left,
/// y up). Elements under it are RectTransforms; canvases with a higher sort order are drawn over and take
/// pointer hits before lower ones.
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    int sortOrder = 0;

    /// Makes sure pointers reach the interface.
    void created() override;
};

} // namespace dig
