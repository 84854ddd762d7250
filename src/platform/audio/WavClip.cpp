/*
 * Lets SDL decode the file and convert it to mono 16-bit in the machine's byte order, then copies
 * the result into a clip. The rate is the same on both sides, so nothing is resampled.
 */
#include "platform/audio/WavClip.h"

#include <SDL.h>

#include <cstring>
#include <memory>

namespace dig {

std::optional<SynthClip> loadWavClip(const std::filesystem::path& file, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &raw, &length)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq) < 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // SDL converts in place and may need more room than the input, hence the multiplied size.
    std::vector<Uint8> bytes(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(bytes.data(), raw, length);
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // SDL fills len_cvt only when it converts. For example, 1000 bytes of 8-bit mono become 2000
    // bytes, or 1000 samples.
    const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    SynthClip clip;
    clip.sampleRate = spec.freq;
    clip.samples.resize(converted / sizeof(std::int16_t));
    if (clip.samples.empty()) {
        error = "no samples";
        return std::nullopt;
    }
    std::memcpy(clip.samples.data(), bytes.data(), clip.samples.size() * sizeof(std::int16_t));
    return clip;
}

} // namespace dig
