// Reading and writing the small records of the breakable structures' scene data.
#include "demolition/AdjacencyInfo.h"
#include "demolition/EffectInfo.h"
#include "demolition/FracturedChunk.h"

namespace dig {

namespace {
// A missing key leaves `out` untouched, so the value it already had stands. The key is pushed for
// the duration of the read so that a failure inside a nested value is reported with its place;
// each push needs its pop.
template <class T> void readKey(T& out, const nlohmann::json& j, const char* key, ReadContext& c) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    c.push(key);
    FieldTraits<T>::read(out, *it, c);
    c.pop();
}

// The offending key is pushed before failing, so the report points at that key and not at the
// object around it.
void refuseUnknownKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const char* expected,
                       ReadContext& c) {
    for (const auto& item : j.items()) {
        bool known = false;
        for (const char* k : keys)
            known = known || item.key() == k;
        if (!known) {
            c.push(item.key());
            c.fail(expected);
        }
    }
}
} // namespace

void FieldTraits<AdjacencyInfo>::read(AdjacencyInfo& v, const nlohmann::json& j, ReadContext& c) {
    if (!j.is_object()) c.fail("a neighbour object");
    // Checked before any field is read: a misspelt key such as "farea" would otherwise look like
    // an absent fArea and quietly leave the old value.
    refuseUnknownKeys(j, {"chunk", "fArea"}, "one of chunk, fArea", c);
    readKey(v.chunk, j, "chunk", c);
    readKey(v.fArea, j, "fArea", c);
}

// Emits the same two names that read accepts. A new field has to be added to the accepted list,
// the read, the write and the copy together.
nlohmann::json FieldTraits<AdjacencyInfo>::write(const AdjacencyInfo& v) {
    nlohmann::json j;
    j["chunk"] = FieldTraits<Ref<FracturedChunk>>::write(v.chunk);
    j["fArea"] = v.fArea;
    return j;
}

void FieldTraits<AdjacencyInfo>::copy(AdjacencyInfo& d, const AdjacencyInfo& s, const RefRemap& remap) {
    d.fArea = s.fArea;
    // The reference goes through its own trait with the remap, where a plain assignment would
    // ignore the remap.
    FieldTraits<Ref<FracturedChunk>>::copy(d.chunk, s.chunk, remap);
}

void FieldTraits<EffectInfo>::read(EffectInfo& v, const nlohmann::json& j, ReadContext& c) {
    if (!j.is_object()) c.fail("an effect object");
    refuseUnknownKeys(j, {"MinLifeTime", "MaxLifeTime", "EffectObject"},
                      "one of MinLifeTime, MaxLifeTime, EffectObject", c);
    readKey(v.MinLifeTime, j, "MinLifeTime", c);
    readKey(v.MaxLifeTime, j, "MaxLifeTime", c);
    readKey(v.EffectObject, j, "EffectObject", c);
}

nlohmann::json FieldTraits<EffectInfo>::write(const EffectInfo& v) {
    nlohmann::json j;
    j["MinLifeTime"] = v.MinLifeTime;
    j["MaxLifeTime"] = v.MaxLifeTime;
    j["EffectObject"] = FieldTraits<Ref<GameObject>>::write(v.EffectObject);
    return j;
}

void FieldTraits<EffectInfo>::copy(EffectInfo& d, const EffectInfo& s, const RefRemap& remap) {
    d.MinLifeTime = s.MinLifeTime;
    d.MaxLifeTime = s.MaxLifeTime;
    FieldTraits<Ref<GameObject>>::copy(d.EffectObject, s.EffectObject, remap);
}

} // namespace dig
