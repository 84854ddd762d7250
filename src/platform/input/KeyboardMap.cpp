#include "platform/input/KeyboardMap.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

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
    return {{"Space", "unload the mixer, start the pump, tip the truck, place the load"},
            {"E / Q", "scoop and tip with the bulldozer"},
            {"P", "place the next set"}};
}

void KeyboardMap::setBindings(std::vector<Binding> bindings) { bindings_ = std::move(bindings); }

namespace {
// "TurnLeft" -> "turn left", "Place2" -> "place": what an on-screen button does, from its name.
std::string wordsOf(const std::string& name) {
    std::string out;
    for (char ch : name) {
        if (std::isdigit(static_cast<unsigned char>(ch))) continue;
        if (std::isupper(static_cast<unsigned char>(ch))) {
            if (!out.empty()) out += ' ';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        } else {
            out += ch;
        }
    }
    return out;
}

// Adds "keys  meaning" to `lines`, or the meaning to the line of the same keys.
void addLine(std::vector<std::pair<std::string, std::string>>& lines, const std::string& keys,
             const std::string& meaning) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == keys; });
    if (it == lines.end()) lines.emplace_back(keys, meaning);
    else if (it->second.find(meaning) == std::string::npos) it->second += ", " + meaning;
}

bool isControl(const Component* c) {
    return dynamic_cast<const Joystick*>(c) || dynamic_cast<const TwoAxisStick*>(c) ||
           dynamic_cast<const CraneStick*>(c) || dynamic_cast<const HoldButton*>(c);
}
} // namespace

void KeyboardMap::refreshControlList() const {
    // Controls come with scenes and prefabs: look again only when the number of components changed.
    const auto& all = runtime().allComponents();
    if (all.size() == componentsSeen_) return;
    componentsSeen_ = all.size();
    controls_.clear();
    for (Component* c : all)
        if (!c->removed() && isControl(c)) controls_.emplace_back(c);
}

KeyboardMap::Controls KeyboardMap::controlsNow() const {
    refreshControlList();
    Controls out;
    auto add = [&](const Component& c, const std::string& axis) {
        if (axis.empty()) return;
        out.named.insert(axis);
        if (c.activeAndEnabled()) out.shown.insert(axis);
    };
    for (const Ref<Component>& r : controls_) {
        const Component* c = r.get();
        if (!c || c->removed()) continue;
        if (const auto* j = dynamic_cast<const Joystick*>(c)) {
            add(*c, j->horizontalAxis);
            add(*c, j->verticalAxis);
        } else if (const auto* s = dynamic_cast<const TwoAxisStick*>(c)) {
            add(*c, s->horizontalAxis);
            add(*c, s->verticalAxis);
        } else if (const auto* k = dynamic_cast<const CraneStick*>(c)) {
            add(*c, k->horizontalAxis);
            add(*c, k->verticalAxis);
        } else if (const auto* h = dynamic_cast<const HoldButton*>(c)) {
            add(*c, h->axis);
            if (!h->key.empty() && h->activeAndEnabled()) out.keyButtons.emplace_back(const_cast<HoldButton*>(h));
        }
    }
    return out;
}

void KeyboardMap::afterLateFrame() {
    // For the help only: a look every few frames is enough and keeps the frame cheap.
    if (framed_ && ++framesSinceLook_ < kFramesBetweenLooks) return;
    framesSinceLook_ = 0;
    lastFrame_ = controlsNow();
    framed_ = true;
}

std::vector<std::string> KeyboardMap::helpLines() const {
    const Controls controls = framed_ ? lastFrame_ : controlsNow();
    // With on-screen controls in the scene, the help names the keys of the ones on the screen now, so that
    // the list fits and says what the keys do in this job; without any, it names every key.
    const bool all = controls.named.empty();
    // One line per key pair, naming every job the pair does; the key that moves the axis up comes first,
    // and so does its word.
    std::vector<std::pair<std::string, std::string>> lines;
    bool drive = all;
    for (const Binding& b : bindings_) {
        if (!all && !controls.shown.count(b.axis)) continue;
        if (b.axis == "Vertical" || b.axis == "Horizontal") drive = true;
        if (b.meaning.empty() || (!all && (b.axis == "Vertical" || b.axis == "Horizontal"))) continue;
        addLine(lines, b.positiveKey + " / " + b.negativeKey, b.meaning);
    }
    // Hold buttons on the screen, two of one panel to a line ("J / L  turn left, turn right").
    std::vector<const HoldButton*> buttons;
    for (const Ref<HoldButton>& h : controls.keyButtons)
        if (h) buttons.push_back(h.get());
    for (size_t i = 0; i < buttons.size(); ++i) {
        const HoldButton& h = *buttons[i];
        const HoldButton* next = i + 1 < buttons.size() ? buttons[i + 1] : nullptr;
        if (next && next->transform().parent() == h.transform().parent() && next->key != h.key) {
            addLine(lines, h.key + " / " + next->key, wordsOf(h.object().name()) + ", " + wordsOf(next->object().name()));
            ++i;
        } else {
            addLine(lines, h.key, wordsOf(h.object().name()));
        }
    }
    std::vector<std::string> out;
    if (drive && !all) out.emplace_back("W A S D or arrow keys  drive and steer");
    for (const auto& [keys, meaning] : lines) out.push_back(keys + "  " + meaning);
    if (all) {
        for (const ButtonKey& b : buttonKeys()) out.push_back(b.key + "  " + b.meaning);
        out.emplace_back("Arrow keys  drive and steer");
    }
    for (const std::string& line : tapKeyLines()) out.push_back(line);
    out.emplace_back("F11  full screen");
    return out;
}

std::vector<std::string> KeyboardMap::tapKeyLines() {
    return {"Return  go on, next level    Escape  pause, play on", "H  the job again    R  put the machine back"};
}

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
        const Controls controls = controlsNow();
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
