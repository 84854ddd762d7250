/*
 * Reads, writes and copies the scene data of one vehicle wheel. Reading first rejects unknown
 * keys, then takes each known key through readKey(), which leaves the present value alone where a
 * key is absent, so defaults survive. Writing gives back the same six keys that reading accepts.
 */
#include "platform/physics/VehicleWheel.h"

namespace dig {

namespace {
template <class T>
void readKey(T& out, const nlohmann::json& j, const char* key, ReadContext& c, const FieldRange* range = nullptr) {
    // The key stays pushed on the context during both the read and the range check, so push and
    // pop must remain paired around them.
    const auto it = j.find(key);
    if (it == j.end()) return;
    c.push(key);
    FieldTraits<T>::read(out, *it, c);
    // The check works on the value written back as JSON, which lets one range serve a single float
    // and a vector alike.
    if (range) range->check(FieldTraits<T>::write(out), c);
    c.pop();
}

// A wheel of radius 0 divides by zero in the raycast; metres either way.
constexpr FieldRange wheelRadius{0.02, 10.0};
constexpr FieldRange restLength{0.0, 10.0};
constexpr FieldRange wheelPosition{-1000.0, 1000.0};
} // namespace

void FieldTraits<VehicleWheel>::read(VehicleWheel& v, const nlohmann::json& j, ReadContext& c) {
    if (!j.is_object()) c.fail("a wheel object");
    // A new wheel field must be added here, to the message below, to the readKey() calls and to
    // write().
    static const char* const keys[] = {"position", "radius", "suspensionRestLength", "steer", "drive", "visual"};
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) {
            c.push(key);
            c.fail("one of position, radius, suspensionRestLength, steer, drive, visual");
        }
    }
    readKey(v.position, j, "position", c, &wheelPosition);
    readKey(v.radius, j, "radius", c, &wheelRadius);
    readKey(v.suspensionRestLength, j, "suspensionRestLength", c, &restLength);
    readKey(v.steer, j, "steer", c);
    readKey(v.drive, j, "drive", c);
    readKey(v.visual, j, "visual", c);
}

nlohmann::json FieldTraits<VehicleWheel>::write(const VehicleWheel& v) {
    nlohmann::json j;
    j["position"] = FieldTraits<glm::vec3>::write(v.position);
    j["radius"] = v.radius;
    j["suspensionRestLength"] = v.suspensionRestLength;
    j["steer"] = v.steer;
    j["drive"] = v.drive;
    j["visual"] = FieldTraits<Ref<GameObject>>::write(v.visual);
    return j;
}

void FieldTraits<VehicleWheel>::copy(VehicleWheel& d, const VehicleWheel& s, const RefRemap& remap) {
    d = s;
    // This must follow the whole assignment, which would otherwise overwrite the remapped
    // reference with the source's own.
    FieldTraits<Ref<GameObject>>::copy(d.visual, s.visual, remap);
}

} // namespace dig
