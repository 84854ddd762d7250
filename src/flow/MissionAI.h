#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/EventList.h"

namespace dig {

class Image;
class Text;
class GameManager;

/// The mission tracker: puts the player's vehicle at the level's start pose, switches level objects on and
/// off, and shows the level's progress as a fill bar and a percentage computed from the machines' counters.
/// In the demolition levels it also asks for completion. Callers reach it through the registered `instance`.
///
/// `ec`, `hk` and `fl` name the objects of the excavator, the hook and the front loader; the tracker reads
/// the registered counter fields `count` (and `count1`) of the first component there that has them.
class MissionAI : public Component {
public:
    Ref<Image> fill;                    ///< progress bar image
    Ref<Text> pe;                       ///< progress percentage text
    Ref<GameObject> palyer;             ///< the player's vehicle
    Ref<GameObject> levelPos;           ///< the level's start pose
    Ref<GameManager> gm;                ///< receives the completion call
    Ref<GameObject> ec;                 ///< excavator (its `count`)
    Ref<GameObject> hk;                 ///< hook (its `count`)
    Ref<GameObject> fl;                 ///< front loader (its `count` and `count1`)
    float damageValue = 0.0f;           ///< progress per loose structure chunk
    std::vector<Ref<GameObject>> levelObjects; ///< switched on at start
    std::vector<Ref<GameObject>> offObjects;   ///< switched off at start
    EventList atAnimEnd;                ///< declared for scene data; nothing fires it

    /// The tracker registered in a runtime; nullptr when none is registered or its scene went away.
    /// The registration lives as long as the runtime, so each run (and each test) starts without one.
    [[nodiscard]] static MissionAI* registered(Runtime& runtime);

    void started() override;

    /// Recomputes and shows the progress of the current level.
    void UpdateMe();
    /// UpdateMe of the tracker registered in `runtime`; does nothing when none is registered.
    static void updateRegistered(Runtime& runtime);

    /// Progress shown now, 0..1.
    [[nodiscard]] float progress() const { return value; }
    /// The tracker has asked for completion.
    [[nodiscard]] bool completionRequested() const { return complete; }

private:
    void show(float v, bool completes);
    [[nodiscard]] bool readCounter(const Ref<GameObject>& source, const char* sourceName, const char* counter,
                                   float& out) const;
    Routine completeAfterDelay();

    float value = 0.0f;
    bool complete = false;
};

} // namespace dig
