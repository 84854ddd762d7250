#pragma once
#include <cstdint>

namespace dig {

/// What the last frame cost the GPU side, for benchmarks and the developer overlay.
struct RenderStats {
    int drawCalls = 0;       ///< every draw command, shadow pass and interface included
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    int uiUploads = 0;       ///< interface vertices sent again (0 while the interface looks the same)
    int instances = 0;       ///< meshes drawn in the main pass
    int culled = 0;          ///< renderers left out because the camera cannot see them
    int mergedRebuilds = 0;  ///< merged batches rebuilt this frame (their members moved)
    std::int64_t triangles = 0;
    std::int64_t shadowTriangles = 0; ///< triangles drawn into the shadow map
    int particles = 0;
};

} // namespace dig
