#include "platform/render/SpritePainter.h"

namespace dig {

namespace {
using namespace sdf;

// A cab with its window cut out.
float cab(glm::vec2 p, glm::vec2 c, glm::vec2 half) {
    return cut(box(p, c, half, 0.06f),
               box(p, c + glm::vec2(0.02f, half.y * 0.3f), half * glm::vec2(0.6f, 0.4f), 0.02f));
}

// A wheel with a hub.
float wheel(glm::vec2 p, glm::vec2 c, float r) {
    return cut(circle(p, c, r), circle(p, c, r * 0.35f));
}

float excavator(glm::vec2 p) {
    const float tracks =
        cut(box(p, {-0.25f, -0.58f}, {0.58f, 0.15f}, 0.14f), box(p, {-0.25f, -0.58f}, {0.4f, 0.04f}));
    const float house = box(p, {-0.32f, -0.25f}, {0.42f, 0.17f}, 0.05f);
    const float cabin = cab(p, {-0.5f, 0.12f}, {0.2f, 0.22f});
    const float boom = segment(p, {-0.1f, -0.15f}, {0.42f, 0.55f}, 0.08f);
    const float arm = segment(p, {0.42f, 0.55f}, {0.7f, -0.05f}, 0.065f);
    const float bucket = triangle(p, {0.55f, -0.05f}, {0.9f, -0.08f}, {0.78f, -0.4f}) - 0.02f;
    return unite(unite(unite(tracks, house), unite(cabin, boom)), unite(arm, bucket));
}

float dumpTruck(glm::vec2 p) {
    const float chassis = box(p, {0.0f, -0.32f}, {0.78f, 0.08f}, 0.03f);
    const float cabin = cab(p, {0.6f, 0.0f}, {0.2f, 0.26f});
    const float bed = triangle(p, {-0.85f, 0.35f}, {0.32f, 0.35f}, {0.2f, -0.22f}) - 0.02f;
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
    const float bucket =
        cut(box(p, {0.74f, -0.3f}, {0.13f, 0.18f}, 0.04f), box(p, {0.9f, -0.22f}, {0.1f, 0.12f}));
    return unite(unite(body, cabin), unite(wheels, unite(arm, bucket)));
}

float bulldozer(glm::vec2 p) {
    const float tracks =
        cut(box(p, {-0.15f, -0.56f}, {0.55f, 0.16f}, 0.15f), box(p, {-0.15f, -0.56f}, {0.37f, 0.04f}));
    const float body = box(p, {-0.2f, -0.22f}, {0.45f, 0.17f}, 0.05f);
    const float cabin = cab(p, {-0.3f, 0.16f}, {0.2f, 0.22f});
    const float blade = box(p, {0.66f, -0.42f}, {0.07f, 0.3f}, 0.04f);
    const float push = segment(p, {0.2f, -0.35f}, {0.62f, -0.45f}, 0.05f);
    return unite(unite(tracks, body), unite(cabin, unite(blade, push)));
}

float mixerTruck(glm::vec2 p) {
    const float chassis = box(p, {0.0f, -0.35f}, {0.78f, 0.08f}, 0.03f);
    const float wheels = unite(unite(wheel(p, {-0.52f, -0.54f}, 0.15f), wheel(p, {-0.16f, -0.54f}, 0.15f)),
                               wheel(p, {0.55f, -0.54f}, 0.15f));
    const float cabin = cab(p, {0.6f, -0.05f}, {0.18f, 0.24f});
    float drum = box(p, {-0.25f, 0.02f}, {0.45f, 0.28f}, 0.26f);
    // The spiral on the drum.
    for (float x : {-0.5f, -0.25f, 0.0f})
        drum = cut(drum, segment(p, {x - 0.06f, -0.22f}, {x + 0.1f, 0.26f}, 0.035f));
    return unite(unite(chassis, wheels), unite(cabin, drum));
}
} // namespace

std::vector<IconDefinition> machineIconCatalogue() {
    return {{"excavator", {excavator}},     {"dumpTruck", {dumpTruck}}, {"mobileCrane", {mobileCrane}},
            {"frontLoader", {frontLoader}}, {"bulldozer", {bulldozer}}, {"mixerTruck", {mixerTruck}}};
}

} // namespace dig
