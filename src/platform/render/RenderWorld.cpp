/*
 * Keeps lists of what is switched on and turns the renderer list into poses and visibility for the
 * frame. Components enter and leave through add() and remove(); gather() then picks the main
 * camera, rebuilds its frustum and refills the item list. The lists hold plain pointers and own
 * nothing, so an object has to be removed before it is destroyed.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sky.h"

namespace dig {

namespace {
template <class T> void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T> void removeItem(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
} // namespace

void RenderWorld::add(MeshRenderer& r) { addOnce(renderers_, r); }
void RenderWorld::remove(MeshRenderer& r) {
    removeItem(renderers_, r);
    // A renderer switched off mid-frame must not be drawn from the gathered list.
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const DrawItem& d) { return d.renderer == &r; }),
                 items_.end());
    r.setVisible(false);
}
void RenderWorld::add(Camera& c) { addOnce(cameras_, c); }
void RenderWorld::remove(Camera& c) { removeItem(cameras_, c); }
void RenderWorld::add(Light& l) { addOnce(lights_, l); }
void RenderWorld::remove(Light& l) { removeItem(lights_, l); }
void RenderWorld::add(Sky& s) { addOnce(skies_, s); }
void RenderWorld::remove(Sky& s) { removeItem(skies_, s); }

Camera* RenderWorld::mainCamera() const {
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera on a tie: depths 0, 5, 5 give the second one.
    for (Camera* c : cameras_)
        if (!best || c->depth > best->depth) best = c;
    return best;
}

void RenderWorld::afterLateFrame() { gather(); }

void RenderWorld::gather() {
    items_.clear();
    items_.reserve(renderers_.size());
    Camera* cam = mainCamera();
    // Without a camera the frustum keeps its last value, and the test of cam below marks the items
    // as not visible.
    if (cam) frustum_ = Frustum(cam->projectionMatrix(aspect_) * cam->viewMatrix());
    for (MeshRenderer* r : renderers_) {
        if (!r->mesh()) continue;
        DrawItem d;
        d.renderer = r;
        d.world = r->transform().worldMatrix();
        d.bounds = r->worldBounds();
        d.visible = cam && frustum_.intersects(d.bounds);
        r->setVisible(d.visible);
        items_.push_back(d);
    }
}

} // namespace dig
