#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/fwd.h"

namespace dig {

/// Reads references that a machine uses on every physics step. An empty one is logged once
/// ("<Type>: <field> is not set") and its step skipped; repeating the line every step would flood the log.
class AudioSource;

class ReportOnce {
public:
    /// The target of `ref`, or nullptr after the one log line for `field`.
    template <class T> [[nodiscard]] T* get(const Component& owner, const Ref<T>& ref, std::string_view field) {
        if (T* t = ref.get()) return t;
        missing(owner, field);
        return nullptr;
    }
    /// Logs `line` the first time it is asked for.
    void say(const Component& owner, const std::string& line);
    /// Logs "<Type>: <field> is not set" the first time it is asked for `field`.
    void missing(const Component& owner, std::string_view field);
    /// The audio source on the owner's own object, or nullptr after the one line
    /// "<Type>: <path> has no audio source": a machine without one works on in silence.
    [[nodiscard]] AudioSource* ownSource(const Component& owner);
    /// Plays `clip` once on the owner's own audio source (see ownSource).
    void playOnce(const Component& owner, const std::string& clip);

private:
    std::vector<std::string> said_;
};

} // namespace dig
