#pragma once
#include "platform/core/Component.h"

namespace dig {

/// Keeps its object alive across scene loads. Only the first such object of the app run survives; every
/// later one, in any scene, destroys itself when created.
class DontDestroyOnLoad : public Component {
public:
    void created() override;

    /// The shared flag `created`: a persistent object has been kept in this app run.
    [[nodiscard]] static bool isCreated(Runtime& runtime);
};

} // namespace dig
