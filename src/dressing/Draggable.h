#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerReceiver.h"

namespace dig {

/// A picture piece that follows the pointer while dragged. Its first image stops taking pointer hits for
/// the drag, so the zone under the pointer gets the drop; released anywhere a zone did not take it, the
/// piece slides home over 0.5 s and takes hits again when it arrives. Taking a piece up pops and letting it
/// go where no zone takes it sounds a soft note, through the puzzle's audio source.
class Draggable : public Component, public PointerReceiver {
public:
    float speed = 0.0f;                  ///< carried for the scene; unused
    std::vector<Ref<GameObject>> Sprite; ///< the piece's images; the first one moves
    glm::vec3 pos1{0.0f};                ///< home: the first image's anchored position when the piece starts
    glm::vec3 lastpos{0.0f};             ///< pointer position of the last drag move
    bool event_true = false;             ///< a drag is moving
    bool dragend = false;                ///< the last drag has ended
    bool rightplace = false;             ///< a released piece stays where it is

    [[nodiscard]] bool receivesDrags() const override { return true; }

    void started() override;
    void dragStarted(const PointerEvent& e) override;
    void dragged(const PointerEvent& e) override;
    void dragEnded(const PointerEvent& e) override;

    /// Puts `obj` back at home at once.
    void returntoposition(GameObject* obj);
    /// Destroys `gb`.
    void destroy(GameObject* gb);
    void RemovingExtraSprites(GameObject* gb);
    void scaledown(GameObject* gb);
    void Bake();

private:
    [[nodiscard]] GameObject* firstImage();
    void placeAt(GameObject& image, glm::vec2 screen);
    void setHitTest(GameObject& image, bool on);
    Routine soundMissed();

    bool silentReported_ = false;
};

} // namespace dig
