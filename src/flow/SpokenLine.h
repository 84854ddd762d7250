#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class AudioSource;

/// Says a line each time its object comes on screen: `line`, or when that is empty the text of the Text on
/// the same object (read a frame later, so a panel that fills its text as it opens is read filled).
class SpokenLine : public Component {
public:
    std::string line; ///< what is said; empty says the object's own text

    void switchedOn() override;
    void frame() override;

    /// Says the line now (a button that repeats it).
    void Speak();

private:
    Ref<AudioSource> voice_;
    bool pending_ = false;
};

} // namespace dig
