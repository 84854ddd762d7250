/*
 * Reads layer pairs from scene data, and hands gravity and a layer matrix to the physics world
 * when the component is switched on or apply is called.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/physics/PhysicsWorld.h"

namespace dig {

void FieldTraits<LayerPair>::read(LayerPair& v, const nlohmann::json& j, ReadContext& c) {
    const char* expected = "a pair of layers [a, b], each 0..31";
    if (!j.is_array() || j.size() != 2) c.fail(expected);
    int layers[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
        // The index is pushed so that a failure inside this element is reported with its position.
        c.push(std::to_string(i));
        FieldTraits<int>::read(layers[i], j[i], c);
        if (layers[i] < 0 || layers[i] >= LayerMatrix::layerCount) c.fail(expected);
        c.pop();
    }
    v = {layers[0], layers[1]};
}

void PhysicsSettings::switchedOn() { apply(); }

void PhysicsSettings::apply() {
    PhysicsWorld& world = runtime().service<PhysicsWorld>();
    // Starts from a new matrix, so a pair taken off the list is not carried over from an earlier
    // call.
    LayerMatrix layers;
    for (const LayerPair& p : ignoredLayerPairs) layers.set(p.a, p.b, false);
    world.setLayers(layers);
    world.setGravity(gravity);
}

DIG_REGISTER_TYPE(PhysicsSettings, t) {
    t.field("gravity", &PhysicsSettings::gravity, {-1000, 1000});
    t.field("ignoredLayerPairs", &PhysicsSettings::ignoredLayerPairs);
    t.method("apply", &PhysicsSettings::apply);
}

} // namespace dig
