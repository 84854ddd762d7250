#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Service.h"

namespace dig {

/// Opens web addresses in the desktop's browser. Only http and https addresses are opened, by starting the
/// desktop's opener directly (no shell) with the address as its one argument, or in the browser build in a
/// new tab of the browser; headless runs only log the request. Game code reaches this through the parental
/// gate, never directly.
class WebPages : public Service {
public:
    explicit WebPages(Runtime& runtime) : Service(runtime) {}

    /// True for an http:// or https:// address with a host and no spaces or control characters.
    [[nodiscard]] static bool isOpenable(std::string_view url);
    /// Opens the address (window runs) or logs it (headless). Refuses, with one log line, anything that is
    /// not openable. Returns true when the request went out.
    bool open(std::string_view url);
    /// Addresses requested in this run, in order.
    [[nodiscard]] const std::vector<std::string>& requested() const { return requested_; }

private:
    void launchOpener(const std::string& url);
    std::vector<std::string> requested_;
};

} // namespace dig
