#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Buildozer;

/// On the bulldozer's bucket trigger: knows which piles ("PickAble") the bucket touches, so that the scoop button
/// can ask the bulldozer to scoop the one in front of it. Shows the scoop button while a pile is in reach and the
/// bucket is empty and idle, and the tip button while the bucket holds a load.
class PileReach : public Component {
public:
    Ref<Buildozer> buildozer;    ///< the bulldozer that scoops
    Ref<GameObject> scoopButton; ///< shown while a pile can be scooped
    Ref<GameObject> tipButton;   ///< shown while the bucket holds a load

    void frame() override;
    void triggerEntered(Collider& other) override;
    void triggerExited(Collider& other) override;

    /// Scoops the first pile in reach, if any.
    void Scoop();
    /// The pile a scoop would take now, or nullptr.
    [[nodiscard]] GameObject* pileInReach() const;

private:
    std::vector<Ref<GameObject>> inReach_; // in the order they were touched
};

} // namespace dig
