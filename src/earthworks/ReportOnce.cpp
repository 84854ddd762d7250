/*
 * Writes each distinct log line once per ReportOnce object, and plays clips on the owner's audio
 * source. say() and missing() search said_ before they write; playOnce() gets its source from
 * ownSource(), which reports a lack through say().
 */
#include "earthworks/ReportOnce.h"

#include <algorithm>

#include "flow/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace dig {

void ReportOnce::say(const Component& owner, const std::string& line) {
    if (std::find(said_.begin(), said_.end(), line) != said_.end()) return;
    said_.push_back(line);
    owner.runtime().log().write(line);
}

AudioSource* ReportOnce::ownSource(const Component& owner) {
    if (auto* source = owner.object().getComponent<AudioSource>()) return source;
    say(owner, owner.typeInfo().name + ": " + owner.object().path() + " has no audio source");
    return nullptr;
}

void ReportOnce::playOnce(const Component& owner, const std::string& clip) {
    if (AudioSource* source = ownSource(owner)) source->playOnce(clip);
}

void ReportOnce::missing(const Component& owner, std::string_view field) {
    // The prefix keeps field keys apart from the whole lines that say() stores in the same list.
    const std::string key = "unset:" + std::string(field);
    if (std::find(said_.begin(), said_.end(), key) != said_.end()) return;
    said_.push_back(key);
    reportUnset(owner, field);
}

} // namespace dig
