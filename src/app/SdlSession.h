#pragma once
#include <SDL.h>

namespace dig {

/// SDL's video and events for as long as a window run lasts.
struct SdlSession {
    bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() {
        if (ok) SDL_Quit();
    }
};

} // namespace dig
