/*
 * Describes side views of building machines as signed distance functions: for a point p each
 * returns the distance to the outline, negative inside. A machine is put together from simple
 * shapes, hollowed with cut() and joined with unite(), with cab() and wheel() as shared parts.
 * Coordinates stay within about -1..1 with y up, and the machines face right. No state is kept;
 * machineIconCatalogue() hands the functions out by name.
 */
#include "platform/render/SpritePainter.h"

namespace dig {

namespace {
using namespace sdf;

// A cab with its window cut out.
float cab(glm::vec2 p, glm::vec2 c, glm::vec2 half) {
    // The window scales with the cab and sits a little forward and up. For half = (0.2, 0.22) it
    // is 0.24 wide and 0.176 high, leaving 0.1 of wall behind, 0.06 in front and 0.066 above.
    return cut(box(p, c, half, 0.06f),
               box(p, c + glm::vec2(0.02f, half.y * 0.3f), half * glm::vec2(0.6f, 0.4f), 0.02f));
}

// A wheel with a hub.
float wheel(glm::vec2 p, glm::vec2 c, float r) {
    // The hole is 35% of the radius, so a wheel of 0.17 gets a hole of about 0.06.
    return cut(circle(p, c, r), circle(p, c, r * 0.35f));
}

float excavator(glm::vec2 p) {
    // The slot is cut from the tracks before anything is joined, so it cannot bite into the house
    // above.
    const float tracks =
        cut(box(p, {-0.25f, -0.58f}, {0.58f, 0.15f}, 0.14f), box(p, {-0.25f, -0.58f}, {0.4f, 0.04f}));
    const float house = box(p, {-0.32f, -0.25f}, {0.42f, 0.17f}, 0.05f);
    const float cabin = cab(p, {-0.5f, 0.12f}, {0.2f, 0.22f});
    const float boom = segment(p, {-0.1f, -0.15f}, {0.42f, 0.55f}, 0.08f);
    // Starts at the point where the boom ends, (0.42, 0.55), so the elbow closes; move both
    // together.
    const float arm = segment(p, {0.42f, 0.55f}, {0.7f, -0.05f}, 0.065f);
    // Taking 0.02 off a signed distance moves the outline out by that much, which fattens the
    // triangle and rounds its corners.
    const float bucket = triangle(p, {0.55f, -0.05f}, {0.9f, -0.08f}, {0.78f, -0.4f}) - 0.02f;
    return unite(unite(unite(tracks, house), unite(cabin, boom)), unite(arm, bucket));
}

float dumpTruck(glm::vec2 p) {
    const float chassis = box(p, {0.0f, -0.32f}, {0.78f, 0.08f}, 0.03f);
    const float cabin = cab(p, {0.6f, 0.0f}, {0.2f, 0.26f});
    // The fattened right corner ends at x = 0.34 and the cab begins at 0.4; this gap keeps the two
    // apart in the silhouette.
    const float bed = triangle(p, {-0.85f, 0.35f}, {0.32f, 0.35f}, {0.2f, -0.22f}) - 0.02f;
    // Its bottom, -0.12 - 0.12 = -0.24, is the top of the chassis, so the bed rests on the frame.
    const float bedBase = box(p, {-0.28f, -0.12f}, {0.5f, 0.12f}, 0.03f);
    const float wheels = unite(unite(wheel(p, {-0.52f, -0.52f}, 0.17f), wheel(p, {-0.12f, -0.52f}, 0.17f)),
                               wheel(p, {0.55f, -0.52f}, 0.17f));
    return unite(unite(chassis, cabin), unite(unite(bed, bedBase), wheels));
}

float mobileCrane(glm::vec2 p) {
    const float body = box(p, {-0.05f, -0.38f}, {0.75f, 0.12f}, 0.05f);
    const float wheels = unite(unite(wheel(p, {-0.55f, -0.58f}, 0.14f), wheel(p, {-0.2f, -0.58f}, 0.14f)),
                               wheel(p, {0.45f, -0.58f}, 0.14f));
    const float cabin = cab(p, {0.55f, -0.1f}, {0.17f, 0.17f});
    const float boom = segment(p, {-0.45f, -0.22f}, {0.5f, 0.78f}, 0.07f);
    // Runs from the boom tip down to the top of the hook block, 0.16 + 0.06 = 0.22; a new boom tip
    // means moving rope and hook too.
    const float rope = segment(p, {0.5f, 0.78f}, {0.5f, 0.22f}, 0.02f);
    const float hook = unite(box(p, {0.5f, 0.16f}, {0.07f, 0.06f}, 0.02f),
                             arc(p, {0.5f, 0.02f}, 0.07f, 0.025f, -3.4f, 0.2f));
    return unite(unite(body, wheels), unite(unite(cabin, boom), unite(rope, hook)));
}

float frontLoader(glm::vec2 p) {
    const float body = box(p, {-0.2f, -0.2f}, {0.45f, 0.18f}, 0.08f);
    const float cabin = cab(p, {-0.28f, 0.2f}, {0.2f, 0.24f});
    const float wheels = unite(wheel(p, {-0.45f, -0.5f}, 0.23f), wheel(p, {0.2f, -0.5f}, 0.23f));
    const float arm = segment(p, {0.05f, 0.0f}, {0.62f, -0.2f}, 0.065f);
    // The cutting box reaches past the right and top edges of the bucket, so it leaves an open
    // scoop instead of a hole: a back wall from x = 0.61 to 0.8 and a floor up to y = -0.34.
    const float bucket =
        cut(box(p, {0.74f, -0.3f}, {0.13f, 0.18f}, 0.04f), box(p, {0.9f, -0.22f}, {0.1f, 0.12f}));
    return unite(unite(body, cabin), unite(wheels, unite(arm, bucket)));
}

float bulldozer(glm::vec2 p) {
    const float tracks =
        cut(box(p, {-0.15f, -0.56f}, {0.55f, 0.16f}, 0.15f), box(p, {-0.15f, -0.56f}, {0.37f, 0.04f}));
    const float body = box(p, {-0.2f, -0.22f}, {0.45f, 0.17f}, 0.05f);
    const float cabin = cab(p, {-0.3f, 0.16f}, {0.2f, 0.22f});
    // The blade reaches down to -0.42 - 0.3 = -0.72, the same ground line as the tracks.
    const float blade = box(p, {0.66f, -0.42f}, {0.07f, 0.3f}, 0.04f);
    const float push = segment(p, {0.2f, -0.35f}, {0.62f, -0.45f}, 0.05f);
    return unite(unite(tracks, body), unite(cabin, unite(blade, push)));
}

float mixerTruck(glm::vec2 p) {
    const float chassis = box(p, {0.0f, -0.35f}, {0.78f, 0.08f}, 0.03f);
    const float wheels = unite(unite(wheel(p, {-0.52f, -0.54f}, 0.15f), wheel(p, {-0.16f, -0.54f}, 0.15f)),
                               wheel(p, {0.55f, -0.54f}, 0.15f));
    const float cabin = cab(p, {0.6f, -0.05f}, {0.18f, 0.24f});
    // Not const, since the loop cuts one groove after another: x = -0.5 gives a groove from
    // (-0.56, -0.22) to (-0.4, 0.26). Cutting before the join keeps the grooves out of the chassis
    // and cab.
    float drum = box(p, {-0.25f, 0.02f}, {0.45f, 0.28f}, 0.26f);
    // The spiral on the drum.
    for (float x : {-0.5f, -0.25f, 0.0f})
        drum = cut(drum, segment(p, {x - 0.06f, -0.22f}, {x + 0.1f, 0.26f}, 0.035f));
    return unite(unite(chassis, wheels), unite(cabin, drum));
}

// The excavator's arm ends in a claw of two curved tines instead of a bucket.
float grappleExcavator(glm::vec2 p) {
    const float tracks =
        cut(box(p, {-0.25f, -0.58f}, {0.58f, 0.15f}, 0.14f), box(p, {-0.25f, -0.58f}, {0.4f, 0.04f}));
    const float house = box(p, {-0.32f, -0.25f}, {0.42f, 0.17f}, 0.05f);
    const float cabin = cab(p, {-0.5f, 0.12f}, {0.2f, 0.22f});
    const float boom = segment(p, {-0.1f, -0.15f}, {0.42f, 0.55f}, 0.08f);
    const float arm = segment(p, {0.42f, 0.55f}, {0.66f, 0.08f}, 0.065f);
    const float head = box(p, {0.66f, 0.02f}, {0.12f, 0.06f}, 0.03f);
    // Each tine bends out and back in under the head; the right one mirrors the left about the arm.
    auto tine = [](glm::vec2 q) {
        return unite(segment(q, {0.6f, 0.0f}, {0.47f, -0.22f}, 0.045f), segment(q, {0.47f, -0.22f}, {0.56f, -0.42f}, 0.045f));
    };
    // 1.32 is twice the arm's end at x = 0.66, so the left tip at 0.56 is mirrored to 0.76. If the
    // claw moves sideways, this number has to change with arm, head and log.
    const float claw = unite(tine(p), tine(glm::vec2(1.32f - p.x, p.y)));
    const float log = box(p, {0.66f, -0.3f}, {0.3f, 0.07f}, 0.07f);
    return unite(unite(unite(tracks, house), unite(cabin, boom)), unite(unite(arm, head), unite(claw, log)));
}

// A tractor unit pulling a long low trailer with two pillars lying on it.
float trailerTruck(glm::vec2 p) {
    const float cabin = cab(p, {0.7f, -0.08f}, {0.17f, 0.26f});
    const float chassis = box(p, {0.55f, -0.36f}, {0.33f, 0.07f}, 0.03f);
    const float bed = box(p, {-0.3f, -0.3f}, {0.62f, 0.05f}, 0.02f);
    // Overlaps both the trailer bed and the tractor's chassis, tying the two into one outline.
    const float neck = box(p, {0.34f, -0.25f}, {0.1f, 0.06f}, 0.02f);
    // The corner radius equals the half height, which makes the pillar ends fully round.
    const float pillars = unite(box(p, {-0.3f, -0.16f}, {0.56f, 0.08f}, 0.08f),
                                box(p, {-0.3f, 0.0f}, {0.5f, 0.08f}, 0.08f));
    const float wheels = unite(unite(wheel(p, {-0.72f, -0.5f}, 0.13f), wheel(p, {-0.45f, -0.5f}, 0.13f)),
                               unite(wheel(p, {0.4f, -0.5f}, 0.13f), wheel(p, {0.72f, -0.5f}, 0.13f)));
    return unite(unite(unite(cabin, chassis), unite(bed, neck)), unite(pillars, wheels));
}

// A lattice mast, the jib across the top with its counterweight, the cab under it, the hook on its rope.
float towerCrane(glm::vec2 p) {
    // Moves the mast, its braces and the foot only; jib, cab and hook have coordinates of their
    // own.
    const float mastX = -0.3f;
    // The mast is hollowed before the braces are added; cutting afterwards would remove them
    // again.
    float mast = cut(box(p, {mastX, -0.18f}, {0.12f, 0.72f}), box(p, {mastX, -0.18f}, {0.07f, 0.67f}));
    // The step equals the height of a brace, so each starts level with the top of the last: -0.85
    // to -0.58, then -0.58 to -0.31.
    for (float y = -0.85f; y < 0.5f; y += 0.27f)
        mast = unite(mast, segment(p, {mastX - 0.1f, y}, {mastX + 0.1f, y + 0.27f}, 0.025f));
    // A smaller triangle cut from a larger one leaves a frame for the jib.
    const float jib = cut(triangle(p, {-0.55f, 0.58f}, {0.95f, 0.58f}, {-0.3f, 0.82f}) - 0.01f,
                          triangle(p, {-0.38f, 0.62f}, {0.62f, 0.62f}, {-0.3f, 0.74f}));
    const float chord = box(p, {0.2f, 0.58f}, {0.75f, 0.035f});
    const float counterJib = box(p, {-0.68f, 0.58f}, {0.26f, 0.035f});
    const float weight = box(p, {-0.78f, 0.46f}, {0.12f, 0.12f}, 0.02f);
    const float cabin = box(p, {-0.17f, 0.46f}, {0.1f, 0.09f}, 0.03f);
    const float trolley = box(p, {0.5f, 0.52f}, {0.07f, 0.04f});
    // Trolley, rope and hook share x = 0.5 and have to move along the jib together.
    const float rope = segment(p, {0.5f, 0.5f}, {0.5f, -0.02f}, 0.018f);
    const float hook = unite(box(p, {0.5f, -0.06f}, {0.06f, 0.05f}, 0.02f),
                             arc(p, {0.5f, -0.19f}, 0.06f, 0.022f, -3.4f, 0.2f));
    const float foot = box(p, {mastX, -0.9f}, {0.3f, 0.05f}, 0.02f);
    return unite(unite(unite(mast, unite(jib, chord)), unite(counterJib, weight)),
                 unite(unite(cabin, trolley), unite(unite(rope, hook), foot)));
}

// A truck with its boom unfolded up and over the cab and the hose hanging from the tip.
float concretePump(glm::vec2 p) {
    const float chassis = box(p, {0.0f, -0.35f}, {0.8f, 0.08f}, 0.03f);
    const float wheels = unite(unite(wheel(p, {-0.55f, -0.54f}, 0.15f), wheel(p, {-0.2f, -0.54f}, 0.15f)),
                               wheel(p, {0.58f, -0.54f}, 0.15f));
    const float cabin = cab(p, {0.62f, -0.05f}, {0.17f, 0.24f});
    const float turret = box(p, {-0.3f, -0.16f}, {0.2f, 0.12f}, 0.04f);
    const float legs = unite(segment(p, {-0.75f, -0.3f}, {-0.85f, -0.62f}, 0.035f),
                             segment(p, {0.2f, -0.3f}, {0.28f, -0.62f}, 0.035f));
    // Three sections joined end to end at shared points, each thinner than the one before; the
    // hose starts at the last point, (0.84, 0.56).
    const float boom = unite(unite(segment(p, {-0.35f, -0.1f}, {-0.12f, 0.58f}, 0.055f),
                                   segment(p, {-0.12f, 0.58f}, {0.5f, 0.78f}, 0.045f)),
                             segment(p, {0.5f, 0.78f}, {0.84f, 0.56f}, 0.04f));
    const float hose = segment(p, {0.84f, 0.56f}, {0.86f, 0.3f}, 0.025f);
    return unite(unite(unite(chassis, wheels), unite(cabin, turret)), unite(unite(legs, boom), hose));
}

// A hand pallet jack under a pallet with a crate on it, its handle leaning back.
float palletJack(glm::vec2 p) {
    const float forks = box(p, {0.15f, -0.58f}, {0.6f, 0.05f}, 0.03f);
    const float pump = box(p, {-0.5f, -0.48f}, {0.1f, 0.15f}, 0.03f);
    const float handle = segment(p, {-0.5f, -0.38f}, {-0.75f, 0.42f}, 0.04f);
    const float grip = ring(p, {-0.79f, 0.55f}, 0.11f, 0.035f);
    const float wheels = unite(wheel(p, {-0.5f, -0.7f}, 0.1f), circle(p, {0.68f, -0.67f}, 0.06f));
    // The two fork openings are joined first, so a single cut takes both out of the pallet.
    const float pallet = cut(box(p, {0.2f, -0.44f}, {0.52f, 0.07f}, 0.01f),
                             unite(box(p, {-0.05f, -0.47f}, {0.12f, 0.035f}), box(p, {0.45f, -0.47f}, {0.12f, 0.035f})));
    // Two crossing diagonals, centred on the crate at (0.2, -0.05), are cut out as its bracing.
    const float crate = cut(box(p, {0.2f, -0.05f}, {0.42f, 0.3f}, 0.03f),
                            unite(segment(p, {-0.12f, -0.25f}, {0.52f, 0.15f}, 0.03f),
                                  segment(p, {-0.12f, 0.15f}, {0.52f, -0.25f}, 0.03f)));
    return unite(unite(unite(forks, pump), unite(handle, grip)), unite(wheels, unite(pallet, crate)));
}
} // namespace

// The icon functions are local to this source, so a new one can be reached from outside only once
// it has an entry here.
std::vector<IconDefinition> machineIconCatalogue() {
    return {{"excavator", {excavator}},
            {"grappleExcavator", {grappleExcavator}},
            {"dumpTruck", {dumpTruck}},
            {"trailerTruck", {trailerTruck}},
            {"mobileCrane", {mobileCrane}},
            {"towerCrane", {towerCrane}},
            {"frontLoader", {frontLoader}},
            {"bulldozer", {bulldozer}},
            {"mixerTruck", {mixerTruck}},
            {"concretePump", {concretePump}},
            {"palletJack", {palletJack}}};
}

} // namespace dig
