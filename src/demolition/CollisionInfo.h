#pragma once
#include "platform/core/Object.h"
#include "platform/physics/Collision.h"

namespace dig {

class FracturedChunk;

/// The record a structure hands to the scene's call-by-name hooks for a hit: which chunk, the runtime's
/// contact data, whether this is the chunk that was hit, and a flag the receiver sets to keep the chunk on.
struct CollisionInfo {
    Ref<FracturedChunk> chunk;
    Collision collisionInfo;
    bool bIsMain = false;               ///< the hit chunk, not one breaking loose with it
    bool bCancelCollisionEvent = false; ///< set by a receiver: this chunk stays attached
};

} // namespace dig
