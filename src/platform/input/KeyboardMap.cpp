#include "platform/input/KeyboardMap.h"

#include <algorithm>
#include <map>

#include "platform/core/Runtime.h"
#include "platform/input/InputAxes.h"
#include "platform/input/Keyboard.h"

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

void KeyboardMap::sampleInput() {
    const Keyboard& keys = runtime().service<Keyboard>();
    std::map<std::string, float, std::less<>> held;
    for (const Binding& b : bindings_) {
        float v = 0.0f;
        if (keys.isDown(b.positiveKey)) v += 1.0f;
        if (keys.isDown(b.negativeKey)) v -= 1.0f;
        if (keys.isDown(b.positiveKey) || keys.isDown(b.negativeKey)) held[b.axis] += v;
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
