#pragma once
#include <string>

#include "platform/core/Component.h"

namespace dig {

/// The web addresses of one screen, as settings in its scene data.
class WebAddresses : public Component {
public:
    std::string privacyPolicy; ///< the privacy policy page
    std::string developerPage; ///< the store's page of the maker's other games
    std::string ratePage;      ///< the store's product page, for rating
};

} // namespace dig
