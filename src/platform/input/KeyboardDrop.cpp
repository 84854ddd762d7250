#include "platform/input/KeyboardDrop.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

namespace dig {

DIG_REGISTER_TYPE(KeyboardDrop, t) {
    t.field("key", &KeyboardDrop::key);
    t.field("piece", &KeyboardDrop::piece);
}

namespace {
// The screen point a finger would put down on: the middle of the first element with a rectangle.
bool middleOf(const GameObject& o, glm::vec2& screen) {
    const auto* rect = o.getComponent<RectTransform>();
    if (!rect) return false;
    screen = UiLayout::canvasToScreen(UiLayout::rectOf(*rect).centre());
    return true;
}
} // namespace

void KeyboardDrop::frame() {
    if (key.empty()) return;
    Keyboard& keys = runtime().service<Keyboard>();
    if (!keys.wentDown(key) || keys.pressTaken(key)) return;
    GameObject* p = piece.get();
    if (!p) {
        keys.takePress(key);
        return runtime().log().write("KeyboardDrop: no piece on " + object().path());
    }
    if (!p->activeInHierarchy()) return;
    UiInput& ui = runtime().service<UiInput>();
    glm::vec2 from{0.0f}, to{0.0f};
    if (!middleOf(*p, from) || !middleOf(object(), to)) return;
    // The piece's first image may sit in the middle of its object; what counts is where a finger lands.
    const GameObject* hit = ui.hitTest(from);
    if (!hit || !hit->transform().isChildOf(p->transform())) return;
    keys.takePress(key);
    const int finger = Keyboard::kPointerId;
    ui.handle(PointerInput::Phase::Down, finger, from);
    ui.handle(PointerInput::Phase::Move, finger, glm::mix(from, to, 0.5f));
    ui.handle(PointerInput::Phase::Move, finger, to);
    ui.handle(PointerInput::Phase::Up, finger, to);
}

} // namespace dig
