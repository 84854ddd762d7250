#include "platform/ui/UiInput.h"

#include <functional>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace dig {

namespace {

PointerReceiver* receiverOn(const GameObject& o, bool forDrags) {
    for (const auto& c : o.components()) {
        if (c->removed() || !c->activeAndEnabled()) continue;
        if (auto* r = dynamic_cast<PointerReceiver*>(c.get()); r && (!forDrags || r->receivesDrags())) return r;
    }
    return nullptr;
}

// Nearest object from `o` up the parent chain with a receiver; `o` itself when there is none.
GameObject* routeFrom(GameObject& o, bool forDrags) {
    for (Transform* t = &o.transform(); t; t = t->parent())
        if (receiverOn(t->object(), forDrags)) return &t->object();
    return &o;
}

// An element with an image takes hits as its image's hit-test flag says (a dragged piece switches it off
// so that the zone under it gets the drop); one without takes them when it carries a receiver.
bool takesHits(const GameObject& o) {
    if (!o.getComponent<RectTransform>()) return false;
    if (const auto* img = o.getComponent<Image>(); img && img->activeAndEnabled()) return img->raycastTarget;
    return receiverOn(o, false) != nullptr;
}

bool raycastsBlocked(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (const auto* g = t->object().getComponent<CanvasGroup>(); g && g->activeAndEnabled() && !g->blocksRaycasts)
            return true;
    return false;
}

int sortOrderOf(const GameObject& o) {
    const auto* c = o.getComponentInParent<Canvas>();
    return c ? c->sortOrder : 0;
}

bool isAtOrUnder(const GameObject* o, const GameObject* ancestor) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->object() == ancestor) return true;
    return false;
}

void deliver(GameObject* target, const PointerEvent& e, void (Component::*hook)(const PointerEvent&)) {
    if (!target) return;
    std::vector<Ref<Component>> listeners;
    for (const auto& c : target->components()) listeners.emplace_back(c.get());
    for (auto& r : listeners)
        if (Component* c = r.get(); c && c->activeAndEnabled()) (c->*hook)(e);
}

} // namespace

UiInput::UiInput(Runtime& runtime) : Service(runtime) {
    // The interface is asked first; a pointer that lands on no element goes on to the camera rig.
    runtime.service<PointerInput>().addHandler(
        0, [this](PointerInput::Phase phase, int id, glm::vec2 at) { return handle(phase, id, at); });
}

// The pointer service was made first, so it goes first when the runtime ends; nothing to undo here.
UiInput::~UiInput() = default;

GameObject* UiInput::hitTest(glm::vec2 screen) const {
    const glm::vec2 at = UiLayout::screenToCanvas(screen);
    GameObject* best = nullptr;
    int bestOrder = 0;
    runtime().visitAll(false, [&](const GameObject& o) {
        if (!takesHits(o) || raycastsBlocked(o)) return true;
        if (!UiLayout::rectOf(*o.getComponent<RectTransform>()).contains(at)) return true;
        const int order = sortOrderOf(o);
        // Later in hierarchy order is drawn on top, so it wins a tie.
        if (!best || order >= bestOrder) {
            best = const_cast<GameObject*>(&o);
            bestOrder = order;
        }
        return true;
    });
    return best;
}

bool UiInput::handle(PointerInput::Phase phase, int pointerId, glm::vec2 screen) {
    switch (phase) {
    case PointerInput::Phase::Down: down(pointerId, screen); break;
    case PointerInput::Phase::Move: move(pointerId, screen); break;
    case PointerInput::Phase::Up: up(pointerId, screen); break;
    }
    return presses_.count(pointerId) > 0;
}

void UiInput::down(int id, glm::vec2 screen) {
    if (presses_.count(id)) up(id, screen); // a lost lift: end the old press first
    GameObject* hit = hitTest(screen);
    if (!hit) return;
    Press p;
    p.pressed = routeFrom(*hit, false);
    p.dragged = routeFrom(*hit, true);
    if (p.dragged.get() == hit && !receiverOn(*hit, true)) p.dragged = p.pressed;
    p.pressAt = p.last = screen;
    presses_[id] = p;
    PointerEvent e{id, screen, screen, {0.0f, 0.0f}, p.pressed.get(), nullptr};
    deliver(p.pressed.get(), e, &Component::pointerPressed);
}

void UiInput::move(int id, glm::vec2 screen) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press& p = it->second;
    const glm::vec2 delta = screen - p.last;
    p.last = screen;
    PointerEvent e{id, screen, p.pressAt, delta, p.dragged.get(), p.dragged.get()};
    if (!p.sliding) {
        if (glm::length(screen - p.pressAt) <= kSlideThreshold) return;
        p.sliding = true;
        e.delta = screen - p.pressAt;
        deliver(p.dragged.get(), e, &Component::dragStarted);
        return;
    }
    deliver(p.dragged.get(), e, &Component::dragged);
}

void UiInput::up(int id, glm::vec2 screen) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    const Press p = it->second;
    presses_.erase(it);
    PointerEvent e{id, screen, p.pressAt, screen - p.last, p.pressed.get(), nullptr};
    deliver(p.pressed.get(), e, &Component::pointerReleased);
    if (p.sliding) {
        PointerEvent d{id, screen, p.pressAt, screen - p.last, p.dragged.get(), p.dragged.get()};
        deliver(p.dragged.get(), d, &Component::dragEnded);
        // The drop goes to the element under the pointer, or to the nearest receiver above it.
        if (GameObject* hit = hitTest(screen)) {
            GameObject* under = routeFrom(*hit, false);
            if (under != p.dragged.get()) {
                d.target = under;
                deliver(under, d, &Component::droppedOn);
            }
        }
        return;
    }
    GameObject* under = hitTest(screen);
    if (p.pressed && isAtOrUnder(under, p.pressed.get())) {
        e.target = p.pressed.get();
        deliver(p.pressed.get(), e, &Component::pointerClicked);
    }
}

} // namespace dig
