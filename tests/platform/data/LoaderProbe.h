#pragma once
// A component with one field of every kind the loader reads, for the data tests.
// Registered (with DerivedProbe) in SceneLoaderTest.cpp.
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/data/EventList.h"

namespace dig {

class LoaderProbe : public Component {
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    Ref<GameObject> target;
    Ref<LoaderProbe> peer;
    std::vector<Ref<GameObject>> items;
    EventList onFire;

    // The log shows the order of the hooks, and that references are in place before created().
    void created() override {
        runtime().log().write(object().name() + " created" + (target ? " " + target->name() : ""));
    }
    void switchedOn() override { runtime().log().write(object().name() + " on"); }

    void add(int n) { count += n; }
    void fire() { onFire.invoke(runtime().log()); }
    void hit(GameObject* o) { target = o; }
};

class DerivedProbe : public LoaderProbe {
public:
    float extra = 0.0f;
};

} // namespace dig
