/*
 * Replays a key press as a whole tap on the object's components. frame checks that the key went
 * down, that no control has taken the press and that the button is reachable, then sends pressed,
 * released and clicked in separate passes. Each pass checks every component again, because an
 * earlier handler may have removed it or switched it off.
 */
#include "platform/input/KeyboardButton.h"

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

namespace dig {

DIG_REGISTER_TYPE(KeyboardButton, t) {
    t.field("key", &KeyboardButton::key);
}

bool KeyboardButton::reachable() const {
    const Button* b = getComponent<Button>();
    if (!b || !b->acceptsInput()) return false;
    const auto* rect = b->getComponent<RectTransform>();
    if (!rect) return false;
    // What a finger on the middle would hit: a panel drawn over the button keeps the key from it too.
    const glm::vec2 middle = UiLayout::canvasToScreen(UiLayout::rectOf(*rect).centre());
    const GameObject* hit = runtime().service<UiInput>().hitTest(middle);
    return hit && hit->transform().isChildOf(b->object().transform());
}

void KeyboardButton::frame() {
    if (key.empty()) return;
    Keyboard& keys = runtime().service<Keyboard>();
    if (!keys.wentDown(key) || keys.pressTaken(key) || !reachable()) return;
    // Taken before the handlers run, so a button that one of them reveals cannot answer the same
    // press.
    keys.takePress(key);
    GameObject& o = object();
    Ref<GameObject> still(&o);
    PointerEvent e;
    e.pointerId = Keyboard::kPointerId;
    e.target = &o;
    // Copy the list: a handler may add or remove components.
    std::vector<Ref<Component>> comps;
    for (const auto& c : o.components()) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->activeAndEnabled()) c->pointerPressed(e);
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->activeAndEnabled()) c->pointerReleased(e);
    // The press or release may have destroyed or hidden the object, and then no click follows.
    if (!still || !still->activeInHierarchy()) return;
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->activeAndEnabled()) c->pointerClicked(e);
}

} // namespace dig
