#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

/// Lets a key drag a picture piece onto the drop zone on its object, for desktop players: when `key` goes
/// down while the zone is shown and a finger could reach the middle of its piece (`piece`), a finger is put
/// down there, slid onto the zone's middle and lifted, through the interface's own pointer path. One press
/// places one piece.
class KeyboardDrop : public Component {
public:
    std::string key;      ///< key name as the keyboard reports it ("Return")
    Ref<GameObject> piece; ///< the piece that belongs on this zone

    void frame() override;
};

} // namespace dig
