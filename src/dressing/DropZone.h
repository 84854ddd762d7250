#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerReceiver.h"

namespace dig {

/// A target of the picture puzzle. A piece named like `dragObj` dropped here shows the finished part with
/// a short shake and a snap through the puzzle's audio source, hides the piece and the zone, and counts one
/// task on the progress bar; any other piece is only noted in `fieldname` and slides home.
class DropZone : public Component, public PointerReceiver {
public:
    std::string fieldname;                ///< name of the last piece dropped here
    Ref<GameObject> dragObj;              ///< the piece that belongs here (matched by name)
    std::vector<Ref<GameObject>> sprites; ///< carried for the scene; unused
    Ref<GameObject> activeObject;         ///< the finished part
    Ref<GameObject> hand;                 ///< hint hand image
    int handAnimCount = 0;                ///< hint sweeps done

    void droppedOn(const PointerEvent& e) override;

    /// The hint: the hand sweeps right five times in all, then hides.
    void AnimateHand();
    /// Tells the scene's level run controller that the level is complete.
    void Levelcomplete();

private:
    bool silentReported_ = false;
};

} // namespace dig
