/*
 * Routes a pointer to a single listener for the length of its press: down() asks the listeners in
 * priority order and notes the taker's id in owner_, and move() and up() look that id up again.
 * Ids are kept instead of addresses because sorting, adding and removing shift the entries of
 * listeners_.
 */
#include "platform/input/PointerInput.h"

#include <algorithm>

namespace dig {

int PointerInput::addHandler(int priority, Handler h) {
    const int id = nextId_++;
    listeners_.push_back({id, priority, std::move(h)});
    // Stable, so listeners of equal priority are asked in the order they were added.
    std::stable_sort(listeners_.begin(), listeners_.end(),
                     [](const Listener& a, const Listener& b) { return a.priority < b.priority; });
    return id;
}

void PointerInput::removeHandler(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    std::erase_if(owner_, [id](const auto& p) { return p.second == id; });
}

PointerInput::Listener* PointerInput::find(int id) {
    for (auto& l : listeners_)
        if (l.id == id) return &l;
    return nullptr;
}

void PointerInput::down(int pointerId, glm::vec2 position) {
    if (active_.count(pointerId)) up(pointerId, position); // a lost lift ends the old press first
    active_[pointerId] = position;
    // Copy: a listener may add or remove listeners.
    const std::vector<Listener> asked = listeners_;
    for (const auto& l : asked)
        if (l.handler(Phase::Down, pointerId, position)) {
            owner_[pointerId] = l.id;
            return;
        }
}

void PointerInput::move(int pointerId, glm::vec2 position) {
    if (!active_.count(pointerId)) return;
    active_[pointerId] = position;
    auto it = owner_.find(pointerId);
    if (it == owner_.end()) return;
    if (Listener* l = find(it->second)) {
        // Copied because the handler may add or remove listeners, which could destroy the stored
        // function while it runs.
        const Handler h = l->handler;
        h(Phase::Move, pointerId, position);
    }
}

void PointerInput::up(int pointerId, glm::vec2 position) {
    active_.erase(pointerId);
    auto it = owner_.find(pointerId);
    if (it == owner_.end()) return;
    const int owner = it->second;
    // Ownership ends before the call, so a press begun inside the handler keeps its new owner.
    owner_.erase(it);
    if (Listener* l = find(owner)) {
        const Handler h = l->handler;
        h(Phase::Up, pointerId, position);
    }
}

} // namespace dig
