/*
 * Climbs from the calling object through its parents to the first AudioSource, plays the clip
 * there and stops.
 */
#include "dressing/PuzzleSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace dig {

void playPuzzleSound(const Component& from, const std::string& clip, bool& reported) {
    for (const Transform* t = &from.transform(); t; t = t->parent()) {
        if (auto* source = t->object().getComponent<AudioSource>()) {
            source->playOnce(clip);
            return;
        }
    }
    // The caller owns this flag, so how often the line appears depends on how long the caller
    // keeps it.
    if (reported) return;
    reported = true;
    from.runtime().log().write("Puzzle: no audio source at or above " + from.object().path());
}

} // namespace dig
