#pragma once
#include "platform/core/Object.h"
#include "platform/data/FieldTraits.h"

namespace dig {

/// An effect that a structure copies where something hits: the object to copy and how long a copy lives.
/// Both lifetimes (about) 0 means the copy stays.
struct EffectInfo {
    float MinLifeTime = 0.0f; ///< seconds
    float MaxLifeTime = 0.0f; ///< seconds
    Ref<GameObject>
        EffectObject; ///< the effect to copy (a particle burst, usually switched off in the scene)
};

/// Scene data: {"MinLifeTime": s, "MaxLifeTime": s, "EffectObject": object path}; every key is optional.
template <> struct FieldTraits<EffectInfo> {
    static constexpr const char* kind = "effect";
    static void read(EffectInfo& v, const nlohmann::json& j, ReadContext& c);
    static nlohmann::json write(const EffectInfo& v);
    static bool assign(EffectInfo&, const Value&) { return false; }
    static void copy(EffectInfo& d, const EffectInfo& s, const RefRemap& remap);
    static int empty(const EffectInfo& v) { return v.EffectObject ? 0 : 1; }
};

} // namespace dig
