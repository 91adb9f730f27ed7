/*
 * Turns named clips into backend sounds: a SoundSource hands over its clip, volume and object, and
 * Audio works out the gain.
 */
#include "platform/audio.h"

#include "platform/engine.h"
#include "platform/game_object.h"

#include <algorithm>

namespace platform {

void Audio::play(std::string_view clip, float volume, const GameObject* source) {
    if (clip.empty())
        return;
    // Recorded before the gain is known, so a muted play still shows in the records.
    if (_engine.recording())
        _engine.records().sounds.push_back({std::string(clip), volume, _listenerVolume,
                                            source ? source->name() : std::string(),
                                            _engine.time().frameCount()});
    // Volume 0.5 with a listener volume of 5 gives 2.5, played at 1.
    float gain = std::clamp(volume * _listenerVolume, 0.0f, 1.0f);
    if (gain > 0)
        _engine.backend().playSound(std::string(clip), gain);
}

void SoundSource::play() {
    if (!enabled() || clip.empty())
        return;
    audio().play(clip, volume, &gameObject());
}

void SoundSource::playOneShot(std::string_view otherClip) {
    if (!enabled() || otherClip.empty())
        return;
    audio().play(otherClip, volume, &gameObject());
}

}  // namespace platform
