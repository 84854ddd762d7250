#include "platform/input/KeyboardMap.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/core/Runtime.h"
#include "platform/input/CraneStick.h"
#include "platform/input/HoldButton.h"
#include "platform/input/InputAxes.h"
#include "platform/input/Joystick.h"
#include "platform/input/Keyboard.h"
#include "platform/input/TwoAxisStick.h"

namespace dig {

KeyboardMap::KeyboardMap(Runtime& runtime) : Service(runtime), bindings_(defaults()) {}

std::vector<KeyboardMap::Binding> KeyboardMap::defaults() {
    return {
        {"Vertical", "S", "W", "drive forward and back"},
        {"Vertical", "Down", "Up", ""},
        {"Horizontal", "A", "D", "steer right and left"},
        {"Horizontal", "Left", "Right", ""},
        {"execBody", "J", "L", "turn the digger"},
        {"execLBow", "K", "I", "boom up and down"},
        {"execArm", "U", "O", "arm out and in"},
        {"execHand", "N", "M", "bucket out and in"},
        {"SCranRotateHor", "J", "L", "turn the tower crane"},
        {"SCranRotateVer", "K", "I", "trolley out and in"},
        {"MobilerCranRH", "J", "L", "turn the crane"},
        {"MobilerCraneRV", "K", "I", "boom up and down"},
        {"MobilerCraneLH", "U", "O", "boom in and out"},
        {"MobilerCraneLV", "N", "M", "hook up and down"},
    };
}

std::vector<KeyboardMap::ButtonKey> KeyboardMap::buttonKeys() {
    return {{"Space", "unload the mixer, unfold the pump, send the crane's loads"}};
}

void KeyboardMap::setBindings(std::vector<Binding> bindings) { bindings_ = std::move(bindings); }

std::vector<std::string> KeyboardMap::helpLines() const {
    // One line per key pair, naming every job the pair does; the key that moves the axis up comes first,
    // and so does its word.
    std::vector<std::pair<std::string, std::string>> lines;
    for (const Binding& b : bindings_) {
        if (b.meaning.empty()) continue;
        const std::string keys = b.positiveKey + " / " + b.negativeKey;
        auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == keys; });
        if (it == lines.end()) lines.emplace_back(keys, b.meaning);
        else if (it->second.find(b.meaning) == std::string::npos) it->second += ", " + b.meaning;
    }
    std::vector<std::string> out;
    for (const auto& [keys, meaning] : lines) out.push_back(keys + "  " + meaning);
    for (const ButtonKey& b : buttonKeys()) out.push_back(b.key + "  " + b.meaning);
    out.emplace_back("Arrow keys  drive and steer");
    out.emplace_back("F11  full screen");
    return out;
}

namespace {
// Axes named by the on-screen controls, and the ones whose control is on the screen now.
struct ControlAxes {
    std::set<std::string, std::less<>> named;
    std::set<std::string, std::less<>> shown;
    void add(const Component& c, const std::string& axis) {
        if (axis.empty()) return;
        named.insert(axis);
        if (c.activeAndEnabled()) shown.insert(axis);
    }
};

ControlAxes controlAxes(const Runtime& rt) {
    ControlAxes out;
    for (const Component* c : rt.allComponents()) {
        if (c->removed()) continue;
        if (const auto* j = dynamic_cast<const Joystick*>(c)) {
            out.add(*c, j->horizontalAxis);
            out.add(*c, j->verticalAxis);
        } else if (const auto* s = dynamic_cast<const TwoAxisStick*>(c)) {
            out.add(*c, s->horizontalAxis);
            out.add(*c, s->verticalAxis);
        } else if (const auto* k = dynamic_cast<const CraneStick*>(c)) {
            out.add(*c, k->horizontalAxis);
            out.add(*c, k->verticalAxis);
        } else if (const auto* h = dynamic_cast<const HoldButton*>(c)) {
            out.add(*c, h->axis);
        }
    }
    return out;
}
} // namespace

void KeyboardMap::sampleInput() {
    const Keyboard& keys = runtime().service<Keyboard>();
    std::map<std::string, float, std::less<>> held;
    for (const Binding& b : bindings_) {
        float v = 0.0f;
        if (keys.isDown(b.positiveKey)) v += 1.0f;
        if (keys.isDown(b.negativeKey)) v -= 1.0f;
        if (keys.isDown(b.positiveKey) || keys.isDown(b.negativeKey)) held[b.axis] += v;
    }
    if (!held.empty()) {
        // Keys work what a finger could work: an axis with on-screen controls follows its keys only while one
        // of them is shown, so the keys that turn the pump leave the parked digger's arm alone. An axis that
        // no control names (a scene without on-screen controls) always follows them.
        const ControlAxes controls = controlAxes(runtime());
        std::erase_if(held, [&](const auto& h) { return controls.named.count(h.first) && !controls.shown.count(h.first); });
    }
    auto& axes = runtime().service<InputAxes>();
    for (const std::string& a : drivenAxes_)
        if (!held.count(a)) axes.setAxis(a, 0.0f);
    drivenAxes_.clear();
    for (const auto& [axis, v] : held) {
        axes.setAxis(axis, std::clamp(v, -1.0f, 1.0f));
        drivenAxes_.push_back(axis);
    }
}

} // namespace dig
