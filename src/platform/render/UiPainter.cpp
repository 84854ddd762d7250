/*
 * Walks the active canvases and writes their images and texts into a UiBatch as quads. paint()
 * stores the frame's settings in members, sorts the canvases and calls paintObject on each root;
 * that recurses through the children, handing down a Look with the accumulated alpha and press
 * scaling. For each object the image goes in before the text and the children follow, so later
 * quads cover earlier ones. Ad placeholders are added last, above everything else.
 */
#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/core/Runtime.h"
#include "platform/input/HoldButton.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/TextLayout.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAnimator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace dig {

namespace {
// Looks of controls and shapes, in canvas units or factors.
constexpr float kPressedDarken = 0.85f;
constexpr float kFadedAlpha = 0.7f;
constexpr float kFadedSaturation = 0.45f;
// Corner radius as a share of the short side, capped by kRoundedMax.
constexpr float kRoundedShare = 0.25f;
constexpr float kRoundedMax = 28.0f;
constexpr float kPanelRim = 6.0f;
constexpr float kRimDarken = 0.72f;
constexpr float kLipShare = 0.1f;
constexpr float kLipMin = 4.0f;
constexpr float kLipMax = 10.0f;
// Ring thickness as a share of the ring's radius.
constexpr float kRingShare = 0.14f;
constexpr glm::vec2 kBannerSize{320.0f, 50.0f};

// Null unless the component exists and is active and enabled, so callers need one check only.
template <class T> const T* enabledOn(const GameObject& o) {
    const T* c = o.getComponent<T>();
    return c && c->activeAndEnabled() ? c : nullptr;
}

// The colour of a control that takes no input: washed out (its alpha fades through the look).
glm::vec4 faded(glm::vec4 c) {
    // Mixes each channel with the weighted brightness: pure red has luma 0.3 and becomes (0.615,
    // 0.165, 0.165).
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {glm::mix(glm::vec3(luma), glm::vec3(c), kFadedSaturation), c.a};
}

glm::vec4 darker(glm::vec4 c, float k) { return {glm::vec3(c) * k, c.a}; }

float rotationOf(const GameObject& o) {
    float z = o.transform().eulerAngles().z;
    // Brings angles into -180..180, so 350 degrees becomes -10.
    if (z > 180.0f) z -= 360.0f;
    return glm::radians(z);
}
} // namespace

// The font may be null; text is then left out and shapes are still drawn.
UiPainter::UiPainter(const SpriteSheet& sprites, const FontAtlas* font) : sprites_(sprites), font_(font) {}

void UiPainter::paint(Runtime& runtime, float unitsPerPixel, UiBatch& out, glm::vec2 bars) {
    unitsPerPixel_ = unitsPerPixel;
    // Negative bars become zero, so a background can only grow by them.
    bars_ = glm::max(bars, glm::vec2(0.0f));
    log_ = &runtime.log();
    std::vector<Canvas*> canvases;
    for (Canvas* c : runtime.findObjectsOfType<Canvas>())
        if (c->activeAndEnabled()) canvases.push_back(c);
    // The stable sort keeps canvases with equal sortOrder in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    // Each canvas starts from a fresh Look, so a nested canvas inherits neither fading nor press
    // scaling from the objects around it.
    for (Canvas* c : canvases) paintObject(c->object(), Look{}, out);
    paintAdPlaceholders(runtime, out);
}

// Look is taken by value: changes reach this object's children but not its siblings.
void UiPainter::paintObject(const GameObject& o, Look look, UiBatch& out) {
    if (!o.activeInHierarchy()) return;
    if (const auto* g = enabledOn<CanvasGroup>(o)) look.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    // Alpha only ever shrinks on the way down, so a fully transparent object hides its whole
    // subtree.
    if (look.alpha <= 0.0f) return;
    if (const auto* rt = o.getComponent<RectTransform>()) {
        UiRect r = UiLayout::rectOf(*rt);
        // Applies the ancestors' press scaling, kept as p * scale + pivot, to the plain layout
        // rectangle.
        r.min = r.min * look.scale + look.pivot;
        r.max = r.max * look.scale + look.pivot;
        bool pressed = false, fadedLook = false;
        // An object may carry a Button and a HoldButton: either one held counts as pressed, and
        // either one refusing input fades it.
        if (const auto* b = enabledOn<Button>(o)) {
            pressed = b->held();
            fadedLook = !b->acceptsInput();
        }
        if (const auto* h = enabledOn<HoldButton>(o)) {
            pressed = pressed || h->held();
            fadedLook = fadedLook || !h->acceptsInput();
        }
        if (pressed) {
            // Everything on the control shrinks about its centre, the moment the finger lands.
            const glm::vec2 c = r.centre();
            look.scale *= kPressedScale;
            // Folds "shrink about c" into the existing map, so nested presses combine. With a
            // factor of 0.9 and c at 100, pivot becomes 10: 100 stays at 100 and 200 moves to 190.
            look.pivot = look.pivot * kPressedScale + c * (1.0f - kPressedScale);
            r.min = c + (r.min - c) * kPressedScale;
            r.max = c + (r.max - c) * kPressedScale;
        }
        // The children inherit this alpha; the washed-out colour applies only to this object's own
        // image.
        if (fadedLook) look.alpha *= kFadedAlpha;
        paintImage(o, r, look, pressed, fadedLook, out);
        paintText(o, r, look, out);
    }
    // Children are visited even when this object has no RectTransform and so draws nothing itself.
    for (const Transform* child : o.transform().children()) {
        const GameObject& c = child->object();
        // Skipped even if that canvas is disabled; paint() leaves out disabled canvases, so its
        // subtree then does not appear.
        if (c.getComponent<Canvas>()) continue; // drawn in its own turn
        paintObject(c, look, out);
    }
}

void UiPainter::paintImage(const GameObject& o, const UiRect& r, const Look& look, bool pressed, bool fadedLook,
                           UiBatch& out) {
    const Image* img = enabledOn<Image>(o);
    if (!img) return;
    // A control's plain picture is drawn as a rounded button face, big and friendly to fingers.
    const bool control = enabledOn<Button>(o) || enabledOn<HoldButton>(o);
    const SpriteInfo* info = sprites_.find(img->sprite.empty() && control ? std::string_view("button") : img->sprite);
    if (!info) {
        // insert() reports true only the first time, so an unknown sprite is logged once per name,
        // not every frame or for every object.
        if (reportedSprites_.insert(img->sprite).second && log_)
            log_->write("Image on " + o.path() + ": unknown sprite " + img->sprite);
        // The sheet has to contain "rounded", since info is dereferenced below.
        info = sprites_.find("rounded");
    }
    glm::vec4 color = fadedLook ? faded(img->color) : img->color;
    if (pressed) color = darker(color, kPressedDarken);
    color.a *= look.alpha;

    UiQuad q;
    q.min = r.min;
    q.max = r.max;
    q.color = color;
    q.rotation = rotationOf(o);
    // A full image keeps fillMethod 0, which means no partial fill.
    if (img->fillAmount < 1.0f) {
        q.fillMethod = img->fillMethod == Image::FillMethod::Horizontal ? 1
                       : img->fillMethod == Image::FillMethod::Vertical ? 2
                                                                         : 3;
        q.fillAmount = std::max(img->fillAmount, 0.0f);
    }
    const glm::vec2 size = r.size();
    const float shortSide = std::min(size.x, size.y);
    using K = SpriteInfo::Kind;
    switch (info->kind) {
    case K::Plain:
        // A plain image that spans the whole reference layout on an axis is widened by the bars on
        // that axis, so a background also covers the margins outside the layout. Rotated or partly
        // filled images keep their exact rectangle.
        if (q.rotation == 0.0f && q.fillMethod == 0) {
            const glm::vec2 layout(Canvas::kReferenceWidth, Canvas::kReferenceHeight);
            for (int axis = 0; axis < 2; ++axis)
                if (q.min[axis] <= 0.0f && q.max[axis] >= layout[axis]) {
                    q.min[axis] -= bars_[axis];
                    q.max[axis] += bars_[axis];
                }
        }
        out.add(q);
        break;
    case K::Rounded:
        q.radius = std::min(shortSide * kRoundedShare, kRoundedMax);
        out.add(q);
        break;
    case K::Panel: {
        // The rim is a darker quad of full size with the face inset on top. The face's radius
        // shrinks by the same inset so that the curves stay parallel: a short side of 200 gives
        // radius 36 outside and 30 inside at scale 1.
        q.radius = std::min(shortSide * kRoundedShare, kRoundedMax + 8.0f);
        UiQuad rim = q;
        rim.color = darker(color, kRimDarken);
        out.add(rim);
        q.min += glm::vec2(kPanelRim * look.scale);
        q.max -= glm::vec2(kPanelRim * look.scale);
        q.radius = std::max(q.radius - kPanelRim * look.scale, 0.0f);
        out.add(q);
        break;
    }
    case K::Button: {
        // A darker lip below the face; a press sinks the face onto it.
        q.radius = std::min(shortSide * kRoundedShare, kRoundedMax);
        // At height 100 the lip is 10, which is also its cap for taller buttons. At rest the face
        // covers 10..100; pressed it covers 3..93, so it slides down without changing height.
        const float lip = std::clamp(size.y * kLipShare, kLipMin, kLipMax);
        UiQuad base = q;
        base.color = darker(color, kRimDarken);
        out.add(base);
        q.min.y += pressed ? lip * 0.3f : lip;
        q.max.y -= pressed ? lip * 0.7f : 0.0f;
        out.add(q);
        break;
    }
    case K::Circle:
    case K::Ring: {
        // Uses the largest centred square, so an oblong rectangle still gives a true circle. A
        // ring 100 across gets a border of 7.
        const glm::vec2 c = r.centre();
        q.min = c - glm::vec2(shortSide * 0.5f);
        q.max = c + glm::vec2(shortSide * 0.5f);
        q.radius = shortSide * 0.5f;
        if (info->kind == K::Ring) q.border = shortSide * 0.5f * kRingShare;
        out.add(q);
        break;
    }
    case K::Pill:
        q.radius = shortSide * 0.5f;
        out.add(q);
        break;
    case K::Icon: {
        int frame = 0;
        if (const auto* anim = enabledOn<SpriteAnimator>(o)) frame = anim->currentFrame();
        q.mode = UiQuad::Picture;
        // The modulo wraps an animation that counts past the end: frame 6 of 4 shows frame 2. It
        // needs at least one entry in frames.
        q.uv = info->frames[static_cast<size_t>(frame) % info->frames.size()];
        out.add(q);
        break;
    }
    }
}

void UiPainter::paintText(const GameObject& o, const UiRect& r, const Look& look, UiBatch& out) {
    const Text* t = enabledOn<Text>(o);
    if (!t || !font_ || t->text.empty()) return;
    const glm::vec3 scale = o.transform().lossyScale();
    TextStyle style;
    // The rectangle already includes the press scaling, so the font size takes look.scale as well
    // to shrink with it.
    style.fontSize = t->fontSize * std::abs(scale.y) * look.scale;
    style.color = t->color;
    style.alignment = t->alignment;
    style.visibleCharacters = t->visibleCharacters;
    style.richText = t->richText;
    if (style.fontSize <= 0.0f) return;
    // kOnEdge is a byte value; dividing by 255 gives the 0..1 range a sampled texture has.
    const float edge = static_cast<float>(FontAtlas::kOnEdge) / 255.0f;
    for (const PlacedGlyph& g : layoutText(*font_, t->text, style, r.min, r.max)) {
        UiQuad q;
        q.min = g.min;
        q.max = g.max;
        q.uv = g.uv;
        // Tag colours replace the text colour per glyph, so the inherited fade is applied here and
        // not in the style.
        q.color = {glm::vec3(g.color), g.color.a * look.alpha};
        q.mode = UiQuad::Letter;
        q.edge = edge;
        // Smooth over about one screen pixel of the letter's outline.
        const float pixelsPerBakePixel = g.scale / std::max(unitsPerPixel_, 1e-4f);
        // The field changes more slowly per screen pixel as letters grow, so the band narrows. The
        // clamp stops it from vanishing on huge letters or swallowing tiny ones.
        q.smoothing = std::clamp(0.7f * FontAtlas::distancePerPixel() / pixelsPerBakePixel, 0.01f, 0.4f);
        out.add(q);
    }
}

void UiPainter::paintAdPlaceholders(Runtime& runtime, UiBatch& out) {
    const auto* ads = runtime.findService<AdService>();
    if (!ads || !ads->placeholders) return;
    const float w = Canvas::kReferenceWidth, h = Canvas::kReferenceHeight;
    for (BannerCorner c : {BannerCorner::TopLeft, BannerCorner::TopRight, BannerCorner::BottomLeft}) {
        if (!ads->bannerShown(c)) continue;
        UiQuad q;
        // y points up, so the bottom corner sits at 0 and the top ones at h minus the banner
        // height.
        q.min = {c == BannerCorner::TopRight ? w - kBannerSize.x : 0.0f, c == BannerCorner::BottomLeft ? 0.0f : h - kBannerSize.y};
        q.max = q.min + kBannerSize;
        q.color = {0.2f, 0.2f, 0.2f, 0.55f};
        q.radius = 6.0f;
        out.add(q);
        // Without a font the box is still drawn, just without its label.
        if (!font_) continue;
        TextStyle style;
        style.fontSize = 22.0f;
        style.color = {1, 1, 1, 0.9f};
        // Row 1, column 1: the label is centred both ways.
        style.alignment = 4;
        for (const PlacedGlyph& g : layoutText(*font_, std::string("banner ") + cornerName(c), style, q.min, q.max)) {
            UiQuad l;
            l.min = g.min;
            l.max = g.max;
            l.uv = g.uv;
            l.color = g.color;
            l.mode = UiQuad::Letter;
            l.edge = static_cast<float>(FontAtlas::kOnEdge) / 255.0f;
            // The same edge width as in paintText with the division rearranged; g.scale is above
            // zero because the font size is fixed at 22.
            l.smoothing = std::clamp(0.7f * FontAtlas::distancePerPixel() * unitsPerPixel_ / g.scale, 0.01f, 0.4f);
            out.add(l);
        }
    }
}

} // namespace dig
