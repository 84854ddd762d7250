/*
 * Reports each switch on or off to the runtime's AudioSystem, which keeps the listeners; the type
 * registers no fields.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"

namespace dig {

void AudioListener::switchedOn() { runtime().service<AudioSystem>().listenerChanged(*this, true); }
void AudioListener::switchedOff() { runtime().service<AudioSystem>().listenerChanged(*this, false); }

DIG_REGISTER_TYPE(AudioListener, t) {}

} // namespace dig
