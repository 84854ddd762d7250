#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Service.h"

namespace dig {

class AudioSource;

/// Plays the audio model through OpenAL Soft: every AudioSource's clip (looped or once, volume, pitch,
/// from its object's position when spatial), one-shots, the listener on the camera, the global pause.
/// Clips come from the clip synthesiser, spoken lines from the voice folder. Without a sound device, and in
/// headless runs, it stays silent and reports nothing.
class OpenAlOutput : public Service {
public:
    /// Opens the default sound device (none in headless runs); silent when there is none.
    explicit OpenAlOutput(Runtime& runtime);
    ~OpenAlOutput() override;

    /// True when a device opened and sound can be heard.
    [[nodiscard]] bool hasDevice() const { return device_ != nullptr; }
    /// Brings the played sounds in line with the model (after the cameras moved).
    void afterLateFrame() override;
    /// Loudness of everything, 0..1.
    void setMasterVolume(float v);
    /// Loudness of everything, 0..1.
    [[nodiscard]] float masterVolume() const { return master_; }
    /// Sources sounding now (for tests).
    [[nodiscard]] int playingVoices() const;

private:
    struct Voice {
        Ref<AudioSource> source;
        unsigned al = 0;
        std::string clip;
        int seenPlays = 0;
        double seenStart = -1.0;
    };
    unsigned buffer(const std::string& clip);
    unsigned freeOneShot();
    void place(unsigned al, const AudioSource& s);
    void sync(Voice& v, AudioSource& s, bool paused);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::map<std::string, unsigned> buffers_;
    std::map<const AudioSource*, Voice> voices_;
    std::vector<unsigned> oneShots_;
    bool paused_ = false;
    float master_ = 1.0f;
    size_t nextSteal_ = 0;
};

} // namespace dig
