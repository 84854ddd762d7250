#pragma once
#include "platform/core/Component.h"

namespace dig {

/// The privacy consent screen: passed at once once accepted, otherwise shown until the player agrees.
class PrivacyPolicy : public Component {
public:
    void created() override;

    /// Accepts the notice and goes on to the splash screen.
    void Agree();
    /// Opens the privacy policy page (behind the parental gate).
    void PrivacyBtn();
    /// Quits the app.
    void CloseApp();
};

} // namespace dig
