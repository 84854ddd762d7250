#include "dressing/MoveOfset.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/render/MeshRenderer.h"

namespace dig {

void MoveOfset::started() {
    rend = getComponent<MeshRenderer>();
    if (!rend) runtime().log().write("MoveOfset: no MeshRenderer on " + object().path());
}

// The renderer's own offset: other renderers sharing the material keep theirs.
void MoveOfset::frame() {
    MeshRenderer* r = rend.get();
    if (!r) return;
    r->setMainTextureOffset({static_cast<float>(runtime().time().time()) * scrollSpeed, 0.0f});
}

DIG_REGISTER_TYPE(MoveOfset, t) {
    t.field("scrollSpeed", &MoveOfset::scrollSpeed);
    t.optionalField("rend", &MoveOfset::rend);
}

} // namespace dig
