#pragma once
#include <vector>

#include "earthworks/ReportOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/data/EventList.h"

namespace dig {

class ExcavatorControl;

/// The grapple's gripping tool: takes a log (tag "wood") it touches, carries it and sets it into the next
/// slot of a drop zone (tag "position1"), closing and opening the excavator's jaws; also shrinks away the
/// "destroy1" objects it touches. One counter serves both jobs: three logs or 35 touches complete the level,
/// once. `LoadFront` swings the machine's front parts to rest and lets its body go. Gripping, setting down
/// and clearing each sound on the audio source of the tool's own object.
class Hook : public Component {
public:
    bool isPick = false;                                        ///< a log is held
    EventList completion;                                       ///< kept for the scene data; nothing fires it
    Ref<GameObject> placingObject;                              ///< the log taken last
    Ref<GameObject> pickObjectPos;                              ///< kept for the scene data
    Ref<GameObject> tree;                                       ///< its local rotation is reset by LoadFront
    Ref<GameObject> objPos;                                     ///< kept for the scene data
    Ref<GameObject> excavatormachine;                           ///< the machine whose body LoadFront releases
    Ref<GameObject> cutter;                                     ///< swung by LoadFront
    Ref<ExcavatorControl> excavator;                            ///< its jaws turn here; its `picked` is read
    Ref<GameObject> dropPos;                                    ///< marker shown once a log is taken
    Ref<GameObject> topleft, topright, bottomleft, bottomright; ///< swung to rest by LoadFront
    float frontAngleMax = 0.0f, frontAngleMin = 0.0f;           ///< kept for the scene data
    int count = 0;                        ///< logs set down and "destroy1" objects touched, together
    Ref<GameObject> PARTICLE;             ///< shown while touching "destroy1" objects
    std::vector<Ref<GameObject>> objects; ///< every "destroy1" object at the start
    int totalObject = 0;                  ///< how many there were

    void started() override;
    void triggerEntered(Collider& other) override;
    void triggerStayed(Collider& other) override;
    void triggerExited(Collider& other) override;

    void LoadFront();

    [[nodiscard]] bool completionRequested() const { return called; }

private:
    void takeLog(GameObject& log);
    /// False when the drop zone has no slot for the log: the rest of the contact is skipped.
    bool setLogDown(GameObject& zone);
    void turnJaws(float left, float right);
    void playOnce(const char* clip);
    void requestCompletion();
    Routine lvlComplete();

    bool loaded = false;
    bool dropped = false;
    bool called = false;
    ReportOnce report_;
};

} // namespace dig
