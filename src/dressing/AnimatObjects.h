#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Material;
class MeshRenderer;

/// Attention cues: a blink that swaps the object's material between `mat2` and `mat1` every 0.2 s while
/// `blinking` is on (it always ends on `mat1`), a pulse of a pointing area, and a bobbing marker.
class AnimatObjects : public Component {
public:
    bool blinking = true;            ///< the blink loop runs while this is on
    Ref<Material> mat1;              ///< normal look
    Ref<Material> mat2;              ///< highlight
    bool animatPointingArea = false; ///< run the pulse
    Ref<GameObject> anayEmptyObject; ///< carried for the scene; unused
    Ref<GameObject> animateArea;     ///< the pointing area that pulses
    float animateValue = 0.8f;       ///< small uniform scale of the pulse
    bool animatUpDown = false;       ///< run the bob
    Ref<GameObject> animateObject;   ///< the object that bobs
    float moveValue = 0.44f;         ///< top local height of the bob

    void started() override;

    /// One blink cycle (mat2 for 0.2 s, then mat1 for 0.2 s), repeated while `blinking` is on.
    void BlinkingObject();

private:
    void pulse();
    void bob();
    void show(const Ref<Material>& material, const char* field);

    Ref<MeshRenderer> blinkObject;
    float xValue = 1.0f, zValue = 1.0f, yValue = 1.0f;
};

} // namespace dig
