#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Text;

/// Writes the keyboard map into a Text when switched on (the pause panel shows it to desktop players).
class KeyboardMapText : public Component {
public:
    Ref<Text> text; ///< empty: the Text on the same object

    void switchedOn() override;
};

} // namespace dig
