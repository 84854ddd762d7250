/*
 * Describes the interface icons as signed distance functions and lists them by name. Small
 * primitives give the distance from a point to an edge, negative inside; unite and cut join them
 * by taking a minimum or maximum, and an icon is one such expression evaluated per sample point.
 * Moving, turning or mirroring a picture is done by changing the point before the shape sees it,
 * so the picture moves the opposite way. iconCatalogue wraps the functions into strips of one or
 * more pictures and appends the machine icons.
 */
#include "platform/render/SpritePainter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace dig {

namespace sdf {

float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

// The box is shrunk by round and the result grown again by the same amount, so the outer size
// stays half. With half (0.5, 0.1) and round 0.05, a point 0.5 to the right of the centre gives q
// = (0.05, -0.05) and a distance of 0.05 - 0.05 = 0. Keep round no larger than the smaller half
// side.
float box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(round);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Projects p onto the line and clamps to the stroke, which gives the round ends. The two ends
    // must differ, or this divides zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float triangle(glm::vec2 p, glm::vec2 p0, glm::vec2 p1, glm::vec2 p2) {
    const glm::vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    const glm::vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    const glm::vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    const glm::vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    const glm::vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    // Sign of the winding, so the corners may be given in either order.
    const float s = (e0.x * e2.y - e0.y * e2.x) < 0.0f ? -1.0f : 1.0f;
    // The minimum is taken per component: x ends as the smallest squared distance to an edge, y as
    // the smallest side value, which is positive only when the point is inside all three edges.
    const glm::vec2 d = glm::min(glm::min(glm::vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                          glm::vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                                 glm::vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y < 0.0f ? -1.0f : 1.0f);
}

float ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) { return std::abs(glm::length(p - c) - r) - halfWidth; }

float arc(glm::vec2 p, glm::vec2 c, float r, float halfWidth, float from, float to) {
    const glm::vec2 d = p - c;
    // atan2 gives -pi to pi, and the loop lifts the angle until it is at least from. For a stroke
    // from 0.5 to 5.2, straight down is -1.571, becomes 4.712 and counts as on the stroke. Keep
    // from at -pi or above, since angles are never lowered.
    float a = std::atan2(d.y, d.x);
    while (a < from) a += glm::two_pi<float>();
    if (a <= to) return std::abs(glm::length(d) - r) - halfWidth;
    // Outside the sweep the distance is taken to the nearer end point, which gives round caps.
    const glm::vec2 e0 = c + r * glm::vec2(std::cos(from), std::sin(from));
    const glm::vec2 e1 = c + r * glm::vec2(std::cos(to), std::sin(to));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

} // namespace sdf

namespace {
using namespace sdf;
constexpr float kPi = 3.14159265f;

// Turns the point counter-clockwise, so a shape sampled with the result appears turned clockwise:
// rotate(p, pi / 2) takes (0.7, 0) to (0, 0.7), which makes arrowUp point right.
glm::vec2 rotate(glm::vec2 p, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float star(glm::vec2 p, float r, float inner) {
    // k1 and k2 are unit normals of mirror lines. The folds below bring every point into the 36
    // degree wedge beside the top tip, so a single edge describes all five points.
    const glm::vec2 k1(0.809016994f, -0.587785252f);
    const glm::vec2 k2(-k1.x, k1.y);
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    // Puts the tip at the origin. The edge runs from there along ba to the notch, which lies at
    // inner times r from the centre.
    p.y -= r;
    const glm::vec2 ba = inner * glm::vec2(-k1.y, k1.x) - glm::vec2(0, 1);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    return glm::length(p - ba * h) * ((p.y * ba.x - p.x * ba.y) < 0.0f ? -1.0f : 1.0f);
}

// An arrow along +y: a triangle head on a rounded shaft.
float arrowUp(glm::vec2 p) {
    // Subtracting a constant grows a shape and rounds its corners: the head's tip at 0.72 reaches
    // 0.78.
    return unite(triangle(p, {-0.62f, 0.05f}, {0.62f, 0.05f}, {0.0f, 0.72f}) - 0.06f,
                 box(p, {0.0f, -0.3f}, {0.2f, 0.42f}, 0.08f));
}

float curvedArrow(glm::vec2 p, bool clockwise) {
    // The shape below has its head on the right pointing down, which is clockwise, so the other
    // direction is its mirror image.
    if (!clockwise) p.x = -p.x;
    const float body = arc(p, {0, 0}, 0.52f, 0.13f, 0.5f, 5.2f);
    const glm::vec2 tip = 0.52f * glm::vec2(std::cos(0.5f), std::sin(0.5f));
    const float head = triangle(p, tip + glm::vec2(-0.32f, 0.05f), tip + glm::vec2(0.3f, 0.12f), tip + glm::vec2(0.08f, -0.38f));
    return unite(body, head - 0.03f);
}

float hand(glm::vec2 p, float press) {
    // press shortens the finger from its tip and leaves the rest alone; the second picture in the
    // catalogue also lowers the whole hand by 0.06.
    const float finger = segment(p, {-0.12f, 0.05f}, {-0.12f, 0.72f - press}, 0.14f);
    const float palm = box(p, {0.05f, -0.32f}, {0.36f, 0.34f}, 0.2f);
    const float knuckles = unite(segment(p, {0.08f, -0.05f}, {0.08f, 0.12f}, 0.12f),
                                 segment(p, {0.3f, -0.1f}, {0.3f, 0.06f}, 0.11f));
    const float thumb = segment(p, {-0.28f, -0.3f}, {-0.55f, -0.05f}, 0.12f);
    const float wrist = box(p, {0.05f, -0.7f}, {0.26f, 0.12f}, 0.05f);
    return unite(unite(unite(finger, palm), unite(knuckles, thumb)), wrist);
}

float grapple(glm::vec2 p, float close) {
    const float bar = box(p, {0, 0.55f}, {0.5f, 0.1f}, 0.05f);
    const float rod = box(p, {0, 0.78f}, {0.08f, 0.16f}, 0.03f);
    // close runs from 0 (open) to 1 (shut) and brings the jaw centres from 0.42 to 0.16 off the
    // middle. The arms use the same spread, so they stay joined to the jaws.
    const float spread = 0.42f - close * 0.26f;
    const float left = arc(p, {-spread, -0.1f}, 0.45f, 0.1f, 2.4f, 4.9f - close * 0.4f);
    // Sampled with x mirrored, so that both jaws come from the same arc.
    const float right = arc(glm::vec2(-p.x, p.y), {-spread, -0.1f}, 0.45f, 0.1f, 2.4f, 4.9f - close * 0.4f);
    const float armL = segment(p, {-0.3f, 0.5f}, {-spread - 0.3f, 0.2f}, 0.09f);
    const float armR = segment(p, {0.3f, 0.5f}, {spread + 0.3f, 0.2f}, 0.09f);
    return unite(unite(unite(bar, rod), unite(left, right)), unite(armL, armR));
}

float fourArrows(glm::vec2 p, float reach) {
    float d = 1e9f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 q = rotate(p, glm::half_pi<float>() * static_cast<float>(i));
        d = unite(d, triangle(q, {-0.26f, reach}, {0.26f, reach}, {0.0f, reach + 0.3f}) - 0.04f);
    }
    return unite(d, circle(p, {0, 0}, 0.2f));
}

float gear(glm::vec2 p) {
    float d = circle(p, {0, 0}, 0.55f);
    for (int i = 0; i < 8; ++i) {
        // Each tooth spans 0.5 to 0.82 from the centre and overlaps the 0.55 disc, so no gap shows
        // between them.
        const glm::vec2 q = rotate(p, glm::pi<float>() / 4.0f * static_cast<float>(i));
        d = unite(d, box(q, {0.0f, 0.66f}, {0.13f, 0.16f}, 0.04f));
    }
    return cut(d, circle(p, {0, 0}, 0.22f));
}

float lock(glm::vec2 p) {
    const float shackle = arc(p, {0, 0.12f}, 0.34f, 0.1f, 0.0f, glm::pi<float>());
    // The legs carry the shackle's ends down to -0.07, below the body's top at 0.07, so the parts
    // join.
    const float legs = unite(box(p, {-0.34f, 0.05f}, {0.1f, 0.12f}), box(p, {0.34f, 0.05f}, {0.1f, 0.12f}));
    const float body = box(p, {0, -0.35f}, {0.55f, 0.42f}, 0.1f);
    const float hole = unite(circle(p, {0, -0.27f}, 0.11f), box(p, {0, -0.45f}, {0.05f, 0.14f}));
    return unite(unite(shackle, legs), cut(body, hole));
}

float home(glm::vec2 p) {
    const float roof = triangle(p, {-0.8f, 0.05f}, {0.8f, 0.05f}, {0.0f, 0.78f}) - 0.05f;
    const float body = box(p, {0, -0.38f}, {0.52f, 0.42f}, 0.06f);
    // The door reaches down to -0.8, the same as the body, so the cut is open at the bottom.
    const float door = box(p, {0, -0.52f}, {0.15f, 0.28f}, 0.05f);
    return cut(unite(roof, body), door);
}

float trophy(glm::vec2 p) {
    const float cup = cut(box(p, {0, 0.3f}, {0.45f, 0.4f}, 0.25f), box(p, {0, 0.8f}, {0.6f, 0.1f}));
    const float handles = unite(ring(p, {-0.48f, 0.35f}, 0.18f, 0.06f), ring(p, {0.48f, 0.35f}, 0.18f, 0.06f));
    const float stem = box(p, {0, -0.25f}, {0.08f, 0.2f});
    const float base = box(p, {0, -0.58f}, {0.4f, 0.14f}, 0.05f);
    return unite(unite(cup, handles), unite(stem, base));
}

float shield(glm::vec2 p) {
    const float top = box(p, {0, 0.25f}, {0.55f, 0.45f}, 0.12f);
    const float point = triangle(p, {-0.55f, 0.05f}, {0.55f, 0.05f}, {0.0f, -0.8f}) - 0.04f;
    const float tick = unite(segment(p, {-0.25f, 0.05f}, {-0.05f, -0.15f}, 0.08f),
                             segment(p, {-0.05f, -0.15f}, {0.3f, 0.35f}, 0.08f));
    return cut(unite(top, point), tick);
}

float speaker(glm::vec2 p) {
    const float body = unite(box(p, {-0.52f, 0}, {0.16f, 0.2f}, 0.04f),
                             triangle(p, {-0.5f, 0.0f}, {-0.05f, 0.5f}, {-0.05f, -0.5f}) - 0.03f);
    return unite(body, unite(arc(p, {-0.1f, 0}, 0.32f, 0.07f, -0.8f, 0.8f), arc(p, {-0.1f, 0}, 0.6f, 0.07f, -0.8f, 0.8f)));
}

float speakerOff(glm::vec2 p) {
    // Same body as in speaker, so the picture does not shift when one icon replaces the other;
    // keep the two alike.
    const float body = unite(box(p, {-0.52f, 0}, {0.16f, 0.2f}, 0.04f),
                             triangle(p, {-0.5f, 0.0f}, {-0.05f, 0.5f}, {-0.05f, -0.5f}) - 0.03f);
    return unite(body, unite(segment(p, {0.15f, -0.3f}, {0.65f, 0.3f}, 0.08f), segment(p, {0.15f, 0.3f}, {0.65f, -0.3f}, 0.08f)));
}

// Faces for the end of a job: eyes and mouth are holes, so a dark disc behind the face shows through them.
float face(glm::vec2 p, float mouth) {
    const float head = circle(p, {0, 0}, 0.86f);
    const float eyes = unite(box(p, {-0.3f, 0.22f}, {0.09f, 0.15f}, 0.09f), box(p, {0.3f, 0.22f}, {0.09f, 0.15f}, 0.09f));
    return cut(head, unite(eyes, mouth));
}

float happyFace(glm::vec2 p) {
    // The sweep from 3.55 to 5.87 is centred on 4.71, straight down, so the mouth curves as a
    // smile.
    return face(p, arc(p, {0, 0.02f}, 0.46f, 0.08f, 3.55f, 5.87f));
}

// Not sad, just surprised: round eyes and a small round mouth.
float oopsFace(glm::vec2 p) {
    const float brows = unite(segment(p, {-0.42f, 0.52f}, {-0.2f, 0.6f}, 0.045f), segment(p, {0.2f, 0.6f}, {0.42f, 0.52f}, 0.045f));
    return cut(face(p, circle(p, {0.0f, -0.38f}, 0.15f)), brows);
}

float exitDoor(glm::vec2 p) {
    const float frame = cut(box(p, {-0.2f, 0}, {0.42f, 0.72f}, 0.06f), box(p, {-0.2f, 0}, {0.28f, 0.58f}, 0.03f));
    const float arrow = unite(box(p, {0.32f, 0}, {0.3f, 0.1f}),
                              triangle(p, {0.55f, 0.28f}, {0.55f, -0.28f}, {0.88f, 0.0f}) - 0.02f);
    return unite(frame, arrow);
}
} // namespace

// The order here is the order of the cells in the atlas and of the entries in the baked file.
// Loading compares names and picture counts with this list, so adding, renaming or reordering
// icons means baking the sheet again.
std::vector<IconDefinition> iconCatalogue() {
    std::vector<IconDefinition> icons = {
        {"play", {[](glm::vec2 p) { return triangle(p, {-0.42f, -0.62f}, {-0.42f, 0.62f}, {0.62f, 0.0f}) - 0.08f; }}},
        {"pause", {[](glm::vec2 p) { return unite(box(p, {-0.3f, 0}, {0.16f, 0.6f}, 0.08f), box(p, {0.3f, 0}, {0.16f, 0.6f}, 0.08f)); }}},
        {"home", {home}},
        {"replay", {[](glm::vec2 p) { return curvedArrow(p, false); }}},
        {"next", {[](glm::vec2 p) {
             return unite(triangle(p, {-0.6f, -0.55f}, {-0.6f, 0.55f}, {0.2f, 0.0f}) - 0.06f,
                          box(p, {0.45f, 0}, {0.13f, 0.58f}, 0.06f));
         }}},
        {"back", {[](glm::vec2 p) { return arrowUp(rotate(p, -kPi / 2.0f)); }}},
        {"arrowUp", {arrowUp}},
        {"arrowDown", {[](glm::vec2 p) { return arrowUp(rotate(p, kPi)); }}},
        {"arrowLeft", {[](glm::vec2 p) { return arrowUp(rotate(p, -kPi / 2.0f)); }}},
        {"arrowRight", {[](glm::vec2 p) { return arrowUp(rotate(p, kPi / 2.0f)); }}},
        {"rotateLeft", {[](glm::vec2 p) { return curvedArrow(p, false); }}},
        {"rotateRight", {[](glm::vec2 p) { return curvedArrow(p, true); }}},
        {"lock", {lock}},
        {"star", {[](glm::vec2 p) { return star(p + glm::vec2(0, 0.06f), 0.85f, 0.45f) - 0.04f; }}},
        {"starEmpty", {[](glm::vec2 p) { return std::abs(star(p + glm::vec2(0, 0.06f), 0.8f, 0.45f)) - 0.07f; }}},
        {"check", {[](glm::vec2 p) {
             return unite(segment(p, {-0.55f, 0.0f}, {-0.15f, -0.42f}, 0.15f), segment(p, {-0.15f, -0.42f}, {0.6f, 0.5f}, 0.15f));
         }}},
        {"cross", {[](glm::vec2 p) {
             return unite(segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.15f), segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.15f));
         }}},
        {"gear", {gear}},
        {"info", {[](glm::vec2 p) {
             return cut(circle(p, {0, 0}, 0.8f), unite(circle(p, {0, 0.38f}, 0.12f), box(p, {0, -0.15f}, {0.1f, 0.33f}, 0.04f)));
         }}},
        {"exit", {exitDoor}},
        {"speaker", {speaker}},
        {"speakerOff", {speakerOff}},
        {"shield", {shield}},
        {"trophy", {trophy}},
        {"happyFace", {happyFace}},
        {"oopsFace", {oopsFace}},
        {"plus", {[](glm::vec2 p) { return unite(box(p, {0, 0}, {0.6f, 0.15f}, 0.08f), box(p, {0, 0}, {0.15f, 0.6f}, 0.08f)); }}},
        {"minus", {[](glm::vec2 p) { return box(p, {0, 0}, {0.6f, 0.15f}, 0.08f); }}},
        {"knob", {[](glm::vec2 p) { return circle(p, {0, 0}, 0.9f); }}, true},
        {"joystickBase", {[](glm::vec2 p) { return unite(ring(p, {0, 0}, 0.83f, 0.08f), fourArrows(p, 0.42f)); }}},
        {"hand", {[](glm::vec2 p) { return hand(p, 0.0f); }, [](glm::vec2 p) { return hand(p + glm::vec2(0, 0.06f), 0.2f); }}},
        {"grapple", {[](glm::vec2 p) { return grapple(p, 0.0f); }, [](glm::vec2 p) { return grapple(p, 1.0f); }}},
        {"simple", {[](glm::vec2 p) { return fourArrows(p, 0.35f); }, [](glm::vec2 p) { return fourArrows(p, 0.45f); }}},
    };
    // Names must stay unique across both lists, since the sheet stores sprites by name and a later
    // one replaces an earlier one.
    for (auto& machine : machineIconCatalogue()) icons.push_back(std::move(machine));
    return icons;
}

} // namespace dig
