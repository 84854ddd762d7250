/*
 * Tests visibility culling and the bounding boxes it relies on. The frustum test puts unit boxes
 * around the view volume, with several straddling a plane, because a box that is partly inside
 * must be kept. The bounds test checks a transformed box both ways: large enough to hold the
 * corners and no larger than needed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Frustum.h"

namespace dig {
namespace {

// A camera at the origin looking down -Z (GL view space), 90° wide, 1..100 m.
Frustum frontView() { return Frustum(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f)); }

Bounds unitBoxAt(glm::vec3 c) { return {c - glm::vec3(0.5f), c + glm::vec3(0.5f)}; }

TEST(Frustum, KeepsWhatCanBeSeenAndDropsTheRest) {
    const Frustum f = frontView();
    // At 90 degrees the side plane lies at |x| = |z|. The box at x = 10.4 spans 9.9 to 10.9
    // against a limit near 10, so its inner part is visible. The near case spans z = -0.3 to -1.3
    // across the plane at -1, and the far case -99.2 to -100.2 across -100.
    struct Case {
        glm::vec3 centre;
        bool seen;
        const char* what;
    } cases[] = {
        {{0, 0, -10}, true, "straight ahead"},
        {{0, 0, 10}, false, "behind"},
        {{0, 0, -150}, false, "beyond the far plane"},
        {{0, 0, -0.8f}, true, "reaching through the near plane"},
        {{30, 0, -10}, false, "far to the side"},
        {{10.4f, 0, -10}, true, "straddling the side plane"},
        {{0, 0, -99.7f}, true, "straddling the far plane"},
    };
    for (const Case& c : cases) EXPECT_EQ(f.intersects(unitBoxAt(c.centre)), c.seen) << c.what;
}

TEST(Bounds, TransformedBoxHoldsTheRotatedCorners) {
    const Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // Read from right to left: scale, then rotate, then move. The box is 2 m long before it turns,
    // which is what the expected width below depends on.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), {10, 0, 0}) *
                        glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), {0, 1, 0}) *
                        glm::scale(glm::mat4(1.0f), {2, 1, 1});
    const Bounds b = unit.transformed(m);
    // Every corner of the moved box lies inside, and the box is no bigger than it must be.
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the sign on each axis, so 0 to 7 visits every corner; i = 5
        // gives (0.5, -0.5, 0.5).
        const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(p[k], b.min[k] - 1e-4f);
            EXPECT_LE(p[k], b.max[k] + 1e-4f);
        }
    }
    // That is 1.5 * 0.7071 = 1.06, so the box should end near x = 11.06. The corner checks alone
    // would also accept a box that is far too big.
    const float half = (2.0f * 0.5f + 1.0f * 0.5f) * std::sqrt(0.5f); // |cos|·2·0.5 + |sin|·1·0.5
    EXPECT_NEAR(b.max.x - 10.0f, half, 1e-4f);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-4f);
}

} // namespace
} // namespace dig
