#pragma once
// A child bashing the controls: with two fingers it finds the on-screen controls that are there right now
// and takes hits (sticks, hold buttons, buttons, puzzle pieces), pushes sticks about and holds them, holds
// buttons down, taps buttons, drags pieces onto their zones or anywhere, swipes the view, and now and then
// holds a key or pushes a named axis. Everything goes through the input script service as pointer, key and
// axis events, so the game sees what a real screen and keyboard would give it.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "dressing/Draggable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/CraneStick.h"
#include "platform/input/HoldButton.h"
#include "platform/input/Joystick.h"
#include "platform/input/KeyboardMap.h"
#include "platform/input/TwoAxisStick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"
#include "soak/PlayMeter.h"

namespace dig::test {

class Monkey {
public:
    Monkey(Runtime& rt, unsigned seed) : rt_(rt), random_(seed) {}

    /// Before each frame: starts what the free fingers and hands do next, and hands the game every event
    /// that is due by the end of the frame.
    void play(double now, float frame) {
        for (Finger& f : fingers_)
            if (now >= f.freeAt) {
                f.on.clear();
                start(f, now);
            }
        if (now >= keysFreeAt_) pressKeyOrAxis(now);
        deliver(now + frame * 0.5);
    }

    /// The scene changed under the monkey: the buttons tapped just before lead out of the level, and are
    /// not tapped again. Fingers that were down are lifted.
    void left(double now) {
        // The last tap before it is what led out (a fade may take a while).
        if (!taps_.empty() && now - taps_.back().second < kLeadsOutWithin)
            leaving_.insert(taps_.back().first);
        taps_.clear();
        // What was under way stops; only the lifts of keys and axes are kept, at once.
        std::erase_if(timeline_, [](const auto& e) {
            const auto& j = e.second;
            return !((j.contains("key") && j["key"] == "up") || (j.contains("axis") && j["value"] == 0.0f));
        });
        for (auto& e : timeline_)
            e.first = now;
        for (Finger& f : fingers_) {
            queue(now, pointer("up", f.id, f.at));
            f.on.clear();
            f.freeAt = now + 0.5;
        }
        keysFreeAt_ = now + 0.5;
        deliver(now);
    }

    /// Buttons that led out of the level; the monkey taps them no more.
    [[nodiscard]] const std::set<std::string>& leaving() const { return leaving_; }
    /// The controls a finger could work now (for looking at a level's run).
    std::vector<std::string> reachableNow() {
        std::vector<std::string> out;
        for (const Control& c : controls())
            if (reachable(*c.object)) out.push_back(c.object->path());
        return out;
    }
    /// Gestures begun: sticks, holds, job buttons, other buttons, drags, swipes.
    [[nodiscard]] const std::array<int, 6>& gestures() const { return gestures_; }

private:
    static constexpr double kLeadsOutWithin = 3.0;
    // How long a child looks at a panel before it taps it away.
    static constexpr double kLooksAt = 2.0;
    // Buttons that close a panel over the game and go back to play: a child taps them once it has seen them.
    static bool backToPlay(const GameObject& o) {
        return o.name() == "CloseButton" || o.name() == "ResumeButton";
    }
    // A job button lies on the level's own site (a hand-over's big button, Unload, the placing buttons);
    // the others are the game's own (pause, briefing, voice).
    enum class Kind { Stick, Hold, JobButton, Button, Piece, Count };

    struct Finger {
        int id;
        double freeAt = 0.0; // lifted and rested: starts the next thing
        glm::vec2 at{0.0f};
        std::string on; // the control it works until it is free
    };
    struct Control {
        GameObject* object;
        Kind kind;
        float reach; // stick radius in reference pixels
    };

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }

    static nlohmann::json pointer(const char* phase, int id, glm::vec2 p) {
        return {{"pointer", phase}, {"x", p.x}, {"y", p.y}, {"id", id}};
    }
    void queue(double at, nlohmann::json event) { timeline_.emplace_back(at, std::move(event)); }

    void deliver(double until) {
        std::stable_sort(timeline_.begin(), timeline_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        nlohmann::json due = nlohmann::json::array();
        size_t n = 0;
        // Every due event is given "now": the script applies them all in the coming frame, in order.
        for (; n < timeline_.size() && timeline_[n].first <= until; ++n) {
            nlohmann::json e = timeline_[n].second;
            e["at"] = 0.0;
            due.push_back(std::move(e));
        }
        timeline_.erase(timeline_.begin(), timeline_.begin() + static_cast<std::ptrdiff_t>(n));
        if (!due.empty()) rt_.service<InputScript>().loadJson({{"events", due}}, "monkey");
    }

    // The controls of the scene that are switched on and take input now.
    std::vector<Control> controls() const {
        std::vector<Control> out;
        for (Component* c : rt_.allComponents()) {
            if (c->removed() || !c->activeAndEnabled()) continue;
            GameObject* o = &c->object();
            if (auto* j = dynamic_cast<Joystick*>(c))
                out.push_back({o, Kind::Stick, j->radius});
            else if (auto* s = dynamic_cast<CraneStick*>(c))
                out.push_back({o, Kind::Stick, s->radius});
            else if (auto* s2 = dynamic_cast<TwoAxisStick*>(c))
                out.push_back({o, Kind::Stick, s2->radius});
            else if (auto* h = dynamic_cast<HoldButton*>(c); h && h->acceptsInput())
                out.push_back({o, Kind::Hold, 0});
            else if (auto* b = dynamic_cast<Button*>(c); b && b->acceptsInput())
                out.push_back({o, o->path().starts_with("Levels/") ? Kind::JobButton : Kind::Button, 0});
            else if (dynamic_cast<Draggable*>(c))
                out.push_back({o, Kind::Piece, 0});
        }
        // Component order follows creation, which the scene fixes; sort by path so runs match.
        std::sort(out.begin(), out.end(),
                  [](const Control& a, const Control& b) { return a.object->path() < b.object->path(); });
        return out;
    }

    // A screen point where a finger lands on `o` itself (not on a panel over it), or nothing.
    std::optional<glm::vec2> reachable(GameObject& o) {
        const RectTransform* r = o.getComponent<RectTransform>();
        if (auto* d = o.getComponent<Draggable>(); d && !d->Sprite.empty() && d->Sprite.front())
            r = d->Sprite.front()->getComponent<RectTransform>();
        if (!r) return std::nullopt;
        const UiRect rect = UiLayout::rectOf(*r);
        const auto& ui = rt_.service<UiInput>();
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The middle first, then anywhere inside: a child hits a button off centre too.
            const glm::vec2 f =
                attempt == 0 ? glm::vec2(0.5f) : glm::vec2(uniform(0.2, 0.8), uniform(0.2, 0.8));
            const glm::vec2 screen = UiLayout::canvasToScreen(rect.min + rect.size() * f);
            if (screen.x < 0.0f || screen.y < 0.0f || screen.x > Canvas::kReferenceWidth ||
                screen.y > Canvas::kReferenceHeight)
                continue;
            if (controlOf(ui.hitTest(screen)) == &o) return screen;
        }
        return std::nullopt;
    }

    bool taken(const std::string& path) const {
        return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.on == path; });
    }

    void start(Finger& f, double now) {
        const auto all = controls();
        std::set<std::string> seen;
        for (const Control& c : all) {
            if (c.kind != Kind::Button || !backToPlay(*c.object)) continue;
            const std::string path = c.object->path();
            seen.insert(path);
            const auto [it, fresh] = panelSince_.emplace(path, now);
            if (fresh || now - it->second < kLooksAt || taken(path)) continue;
            if (const auto at = reachable(*c.object)) {
                panelSince_.erase(path);
                ++gestures_[static_cast<size_t>(Kind::Button)];
                tap(f, path, *at, now);
                return;
            }
        }
        std::erase_if(panelSince_, [&](const auto& e) { return !seen.contains(e.first); });
        // How much a child goes for each kind when it is there.
        constexpr std::array<double, static_cast<size_t>(Kind::Count)> weight = {8.0, 4.0, 3.0, 0.5, 5.0};
        // A hand also rests now and then, more often when there is little to do.
        constexpr double kRest = 1.5;
        for (int attempt = 0; attempt < 6; ++attempt) {
            double total = 0.0;
            std::array<std::vector<const Control*>, static_cast<size_t>(Kind::Count)> byKind;
            for (const Control& c : all) {
                const std::string path = c.object->path();
                if (taken(path) || leaving_.contains(path)) continue;
                byKind[static_cast<size_t>(c.kind)].push_back(&c);
            }
            for (size_t k = 0; k < byKind.size(); ++k)
                if (!byKind[k].empty()) total += weight[k];
            if (total <= 0.0) break;
            double roll = uniform(0.0, total + kRest);
            if (roll > total) {
                f.freeAt = now + uniform(0.5, 2.0);
                return;
            }
            size_t kind = 0;
            for (; kind < byKind.size(); ++kind) {
                if (byKind[kind].empty()) continue;
                if ((roll -= weight[kind]) <= 0.0) break;
            }
            kind = std::min(kind, byKind.size() - 1);
            while (byKind[kind].empty())
                kind = (kind + 1) % byKind.size();
            const Control& c = *byKind[kind][pick(byKind[kind].size())];
            const auto at = reachable(*c.object);
            if (!at) continue;
            const std::string path = c.object->path();
            ++gestures_[static_cast<size_t>(c.kind)];
            switch (c.kind) {
            case Kind::Stick:
                push(f, path, *at, c.reach, now);
                return;
            case Kind::Hold:
                hold(f, path, *at, now);
                return;
            case Kind::JobButton:
            case Kind::Button:
                tap(f, path, *at, now);
                return;
            case Kind::Piece:
                drag(f, path, *at, now);
                return;
            case Kind::Count:
                break;
            }
        }
        // Nothing to work on (or nothing reachable): a swipe across the view.
        ++gestures_[5];
        swipe(f, now);
    }

    void begin(Finger& f, const std::string& path, glm::vec2 at, double now) {
        f.on = path;
        f.at = at;
        queue(now, pointer("down", f.id, at));
    }
    void moveTo(Finger& f, glm::vec2 to, double from, double seconds, int steps) {
        const glm::vec2 a = f.at;
        for (int i = 1; i <= steps; ++i)
            queue(from + seconds * i / steps,
                  pointer("move", f.id, a + (to - a) * (static_cast<float>(i) / steps)));
        f.at = to;
    }
    void end(Finger& f, double at) {
        queue(at, pointer("up", f.id, f.at));
        // The finger rests a moment before it goes for the next thing.
        f.freeAt = at + uniform(0.1, 0.8);
    }

    // A stick pushed one way, held, turned now and then, and let go. A child drives forward more than
    // anything else, and pushes crane sticks along one arm of the cross (they move only at full travel).
    void push(Finger& f, const std::string& path, glm::vec2 centre, float reach, double now) {
        begin(f, path, centre + glm::vec2(uniform(-0.15, 0.15), uniform(-0.15, 0.15)) * reach, now);
        double t = now + 0.05;
        const double until = now + uniform(1.5, 8.0);
        while (t < until) {
            double angle = uniform(0.0, 360.0);
            const double roll = uniform(0.0, 1.0);
            // Screen y grows downwards: 270 degrees is up.
            if (roll < 0.45)
                angle = 270.0 + uniform(-35.0, 35.0);
            else if (roll < 0.8)
                angle = static_cast<double>(pick(4)) * 90.0 + uniform(-10.0, 10.0);
            const float length = reach * static_cast<float>(uniform(0.6, 1.3));
            const double rad = glm::radians(angle);
            moveTo(f, centre + glm::vec2(std::cos(rad), std::sin(rad)) * length, t, 0.15, 3);
            t += 0.15 + uniform(0.8, 3.0);
        }
        end(f, std::min(t, until + 1.5));
    }

    // A hold button held for a while, the finger wobbling on it.
    void hold(Finger& f, const std::string& path, glm::vec2 at, double now) {
        begin(f, path, at, now);
        const double until = now + uniform(0.3, 3.0);
        for (double t = now + 0.3; t < until; t += 0.3)
            queue(t, pointer("move", f.id, at + glm::vec2(uniform(-4.0, 4.0), uniform(-4.0, 4.0))));
        end(f, until);
    }

    void tap(Finger& f, const std::string& path, glm::vec2 at, double now) {
        begin(f, path, at, now);
        taps_.emplace_back(path, now);
        end(f, now + uniform(0.05, 0.25));
    }

    // A piece dragged onto one of the zones, or anywhere, and let go.
    void drag(Finger& f, const std::string& path, glm::vec2 at, double now) {
        std::vector<glm::vec2> zones;
        for (Component* c : rt_.allComponents()) {
            if (c->typeInfo().name != "DropZone" || !c->activeAndEnabled()) continue;
            if (const auto* r = c->getComponent<RectTransform>())
                zones.push_back(UiLayout::canvasToScreen(UiLayout::rectOf(*r).centre()));
        }
        const glm::vec2 to =
            !zones.empty() && chance(0.7)
                ? zones[pick(zones.size())]
                : glm::vec2(uniform(0.0, Canvas::kReferenceWidth), uniform(0.0, Canvas::kReferenceHeight));
        begin(f, path, at, now);
        const double seconds = uniform(0.4, 1.2);
        moveTo(f, to, now + 0.05, seconds, 8);
        end(f, now + 0.1 + seconds);
    }

    // A finger put down anywhere and slid: the view turns, or whatever is there gets it.
    void swipe(Finger& f, double now) {
        const glm::vec2 a(uniform(0.0, Canvas::kReferenceWidth), uniform(0.0, Canvas::kReferenceHeight));
        GameObject* under = controlOf(rt_.service<UiInput>().hitTest(a));
        begin(f, under ? under->path() : "", a, now);
        if (under) taps_.emplace_back(under->path(), now);
        const double seconds = uniform(0.2, 1.0);
        moveTo(f, a + glm::vec2(uniform(-300.0, 300.0), uniform(-200.0, 200.0)), now + 0.05, seconds, 5);
        end(f, now + 0.1 + seconds);
    }

    // The other hand: a key of the desktop map held down, or a named axis pushed and let go.
    void pressKeyOrAxis(double now) {
        keysFreeAt_ = now + uniform(2.0, 8.0);
        const double until = now + uniform(0.3, 2.0);
        if (chance(0.7)) {
            std::vector<std::string> keys;
            for (const auto& b : rt_.service<KeyboardMap>().bindings()) {
                keys.push_back(b.negativeKey);
                keys.push_back(b.positiveKey);
            }
            for (const auto& b : KeyboardMap::buttonKeys())
                keys.push_back(b.key);
            if (keys.empty()) return;
            const std::string key = keys[pick(keys.size())];
            queue(now, {{"key", "down"}, {"name", key}});
            queue(until, {{"key", "up"}, {"name", key}});
            return;
        }
        std::set<std::string> names;
        for (Component* c : rt_.allComponents()) {
            if (!c->activeAndEnabled()) continue;
            c->typeInfo().forEachField([&](const FieldInfo& f) {
                if (f.kind != "string" || !(f.name == "axis" || f.name.ends_with("Axis"))) return;
                const auto v = f.write(*c);
                if (v.is_string() && !v.get<std::string>().empty()) names.insert(v.get<std::string>());
            });
        }
        if (names.empty()) return;
        const std::string name = *std::next(names.begin(), static_cast<std::ptrdiff_t>(pick(names.size())));
        const float value = std::array<float, 4>{-1.0f, -0.5f, 0.5f, 1.0f}[pick(4)];
        queue(now, {{"axis", name}, {"value", value}});
        queue(until, {{"axis", name}, {"value", 0.0f}});
    }

    Runtime& rt_;
    std::mt19937 random_;
    std::array<Finger, 2> fingers_{Finger{1, 0.0, {}, {}}, Finger{2, 0.0, {}, {}}};
    double keysFreeAt_ = 3.0;
    std::vector<std::pair<double, nlohmann::json>> timeline_;
    std::vector<std::pair<std::string, double>> taps_;
    std::set<std::string> leaving_;
    std::map<std::string, double> panelSince_; // back-to-play buttons switched on, since when
    std::array<int, 6> gestures_{};
};

} // namespace dig::test
