#pragma once
// A component with one field of every kind the loader reads and methods that event lists and input scripts
// can reach, for the fuzz targets (each target is its own program and includes this once).
#include "platform/core/Component.h" // defines Component before GameObject.h needs it

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

enum class FuzzMode { Idle, Busy };

// One field of every kind the loader reads, and methods that event lists can reach.
class FuzzProbe : public Component {
public:
    int number = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string text;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    FuzzMode mode = FuzzMode::Idle;
    Ref<GameObject> target;
    Ref<FuzzProbe> peer;
    std::vector<Ref<GameObject>> items;
    std::vector<int> numbers;
    EventList onStart;

    void started() override { onStart.invoke(runtime().log()); }
    void poke(int n) { number += n; }
    void toggle() { object().setActive(!object().activeSelf()); }
    void aim(GameObject* o) { target = o; }
    void fire() { onStart.invoke(runtime().log()); }
};

DIG_REGISTER_TYPE(FuzzProbe, t) {
    t.field("number", &FuzzProbe::number);
    t.field("speed", &FuzzProbe::speed);
    t.field("flag", &FuzzProbe::flag);
    t.field("text", &FuzzProbe::text);
    t.field("size", &FuzzProbe::size);
    t.field("offset", &FuzzProbe::offset);
    t.field("colour", &FuzzProbe::colour);
    t.field("turn", &FuzzProbe::turn);
    t.field("mode", &FuzzProbe::mode);
    t.field("target", &FuzzProbe::target);
    t.field("peer", &FuzzProbe::peer);
    t.field("items", &FuzzProbe::items);
    t.field("numbers", &FuzzProbe::numbers);
    t.field("onStart", &FuzzProbe::onStart);
    t.method("poke", &FuzzProbe::poke);
    t.method("toggle", &FuzzProbe::toggle);
    t.method("aim", &FuzzProbe::aim);
    t.method("fire", &FuzzProbe::fire);
}

} // namespace dig
