#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>

namespace dig {

namespace {
constexpr float kTau = 6.28318530718f;
constexpr float kRate = static_cast<float>(ClipSynth::kSampleRate);
// Peak level of every clip, leaving room for several sounds at once.
constexpr float kLoudness = 0.8f;

struct Sound {
    const char* name;
    float seconds;
    bool loops;
    std::array<const char*, 5> keywords;
    std::vector<float> (*recipe)(int samples);
};

// A small deterministic noise source.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next() { // -1..1
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass filter.
struct LowPass {
    float a, y = 0.0f;
    explicit LowPass(float cutoffHz) : a(1.0f - std::exp(-kTau * cutoffHz / kRate)) {}
    float operator()(float x) { return y += a * (x - y); }
};

float envelope(float t, float attack, float length) {
    if (t < attack) return t / attack;
    return std::max(0.0f, 1.0f - (t - attack) / std::max(length - attack, 1e-4f));
}

std::vector<float> engine(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(1);
    LowPass rumble(180.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // 36 firing pulses a second over a 72 Hz hum: whole cycles in one second, so it loops cleanly.
        const float firing = std::pow(0.5f + 0.5f * std::sin(kTau * 36.0f * t), 6.0f);
        const float hum = 0.6f * std::sin(kTau * 72.0f * t) + 0.3f * std::sin(kTau * 144.0f * t) +
                          0.15f * std::sin(kTau * 216.0f * t);
        out[static_cast<size_t>(i)] = 0.55f * hum * (0.5f + 0.5f * firing) + 0.5f * rumble(noise.next()) * firing;
    }
    return out;
}

std::vector<float> click(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        out[static_cast<size_t>(i)] = std::sin(kTau * 1800.0f * t) * std::exp(-t * 90.0f) +
                                      0.5f * std::sin(kTau * 900.0f * t) * std::exp(-t * 60.0f);
    }
    return out;
}

std::vector<float> sand(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(3), grains(4);
    LowPass soft(1400.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A hiss with little grains ticking in it; the swell repeats twice per loop.
        const float grain = grains.next() > 0.985f ? grains.next() : 0.0f;
        const float swell = 0.75f + 0.25f * std::sin(kTau * t);
        out[static_cast<size_t>(i)] = swell * (0.7f * soft(noise.next()) + 0.6f * grain);
    }
    return out;
}

std::vector<float> water(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(5), bubbles(6);
    LowPass wash(500.0f);
    float bubbleStart = -1.0f, bubblePitch = 400.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (bubbles.next() > 0.9993f && t < 1.9f) {
            bubbleStart = t;
            bubblePitch = 300.0f + 250.0f * (bubbles.next() + 1.0f);
        }
        float bubble = 0.0f;
        if (bubbleStart >= 0.0f) {
            const float bt = t - bubbleStart;
            // A bubble rings upwards in pitch as it closes.
            bubble = std::sin(kTau * bubblePitch * bt * (1.0f + 3.0f * bt)) * std::exp(-bt * 30.0f);
        }
        const float swell = 0.7f + 0.3f * std::sin(kTau * 0.5f * t);
        out[static_cast<size_t>(i)] = 0.6f * swell * wash(noise.next()) + 0.5f * bubble;
    }
    return out;
}

std::vector<float> crash(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(7);
    LowPass body(900.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float thump = std::sin(kTau * (70.0f - 30.0f * t) * t) * std::exp(-t * 7.0f);
        const float debris = body(noise.next()) * std::exp(-t * 4.0f) * (1.0f + 0.5f * std::sin(kTau * 13.0f * t));
        out[static_cast<size_t>(i)] = 0.8f * thump + 0.9f * debris;
    }
    return out;
}

std::vector<float> cheer(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    // A rising major arpeggio, then the chord held, with a sparkle on top.
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    Noise sparkle(8);
    LowPass airy(3000.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float start = 0.15f * static_cast<float>(k);
            if (t < start) continue;
            const float nt = t - start;
            const float env = envelope(nt, 0.01f, 2.4f - start) * std::exp(-nt * 0.9f);
            v += env * (std::sin(kTau * notes[k] * nt) + 0.3f * std::sin(kTau * 2.0f * notes[k] * nt));
        }
        const float shimmer = airy(sparkle.next()) * 0.25f * std::max(0.0f, std::sin(kTau * 6.0f * t)) *
                              std::exp(-t * 0.8f);
        out[static_cast<size_t>(i)] = 0.28f * v + shimmer;
    }
    return out;
}

std::vector<float> rain(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(9), drops(10);
    LowPass hush(2500.0f);
    float dropAt = -1.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (drops.next() > 0.998f) dropAt = t;
        const float drop = dropAt >= 0.0f ? std::exp(-(t - dropAt) * 400.0f) * noise.next() : 0.0f;
        out[static_cast<size_t>(i)] = 0.45f * hush(noise.next()) + 0.6f * drop;
    }
    return out;
}

// A brick or a stone landing: a short dull thump with a dry click on top.
std::vector<float> knock(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(11);
    LowPass dull(1400.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float thump = std::sin(kTau * (180.0f - 260.0f * t) * t) * std::exp(-t * 28.0f);
        const float click = dull(noise.next()) * std::exp(-t * 60.0f);
        out[static_cast<size_t>(i)] = 0.9f * thump + 0.8f * click;
    }
    return out;
}

// An electric crane motor: a whine over gear teeth, whole cycles in a second so that it loops cleanly.
std::vector<float> whirr(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(12);
    LowPass hiss(2000.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float whine = 0.6f * std::sin(kTau * 330.0f * t) + 0.3f * std::sin(kTau * 660.0f * t) +
                            0.15f * std::sin(kTau * 990.0f * t);
        const float teeth = 0.75f + 0.25f * std::sin(kTau * 24.0f * t);
        out[static_cast<size_t>(i)] = whine * teeth + 0.2f * hiss(noise.next());
    }
    return out;
}

// The reversing beeper: half a second of a soft round tone, half a second of quiet.
std::vector<float> beep(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float on = std::clamp(std::min(t / 0.02f, (0.45f - t) / 0.03f), 0.0f, 1.0f);
        out[static_cast<size_t>(i)] = on * (std::sin(kTau * 1000.0f * t) + 0.2f * std::sin(kTau * 2000.0f * t));
    }
    return out;
}

// Steel dragged through gravel: gritty noise with little catches, settling in pitch.
std::vector<float> scrape(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(13), catches(14);
    LowPass low(3200.0f), lower(700.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float grit = low(noise.next()) - lower(noise.next());
        const float catchy = catches.next() > 0.97f ? 1.6f : 1.0f;
        const float ring = 0.25f * std::sin(kTau * (900.0f - 500.0f * t) * t);
        out[static_cast<size_t>(i)] = envelope(t, 0.03f, 0.5f) * (grit * catchy + ring);
    }
    return out;
}

// A bucket dipping into water: a wash that darkens as it falls, with two bubbles.
std::vector<float> slosh(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(15);
    LowPass wash(1500.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        wash.a = 1.0f - std::exp(-kTau * (1500.0f - 2000.0f * t) / kRate);
        float bubbles = 0.0f;
        for (float at : {0.12f, 0.3f}) {
            const float bt = t - at;
            if (bt > 0.0f) bubbles += std::sin(kTau * 500.0f * bt * (1.0f + 4.0f * bt)) * std::exp(-bt * 25.0f);
        }
        out[static_cast<size_t>(i)] = envelope(t, 0.01f, 0.6f) * wash(noise.next()) + 0.4f * bubbles;
    }
    return out;
}

// A kind "uh-oh" when something went wrong: two soft notes stepping down, the second one sagging.
std::vector<float> oops(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const bool first = t < 0.32f;
        const float nt = first ? t : t - 0.32f;
        const float pitch = first ? 440.0f : 349.0f - 40.0f * nt;
        phase += kTau * pitch / kRate;
        const float env = first ? envelope(nt, 0.03f, 0.3f) : envelope(nt, 0.04f, 0.58f);
        out[static_cast<size_t>(i)] = env * (std::sin(phase) + 0.25f * std::sin(2.0f * phase));
    }
    return out;
}

// A big stone sliding off a tipped bucket: a low grinding rumble that grows as it goes and stops when it
// drops clear.
std::vector<float> slide(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(16), bumps(17);
    LowPass grind(600.0f), body(140.0f);
    float bumpAt = -1.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (bumps.next() > 0.9992f) bumpAt = t;
        const float bump = bumpAt >= 0.0f ? std::exp(-(t - bumpAt) * 50.0f) : 0.0f;
        const float swell = std::clamp(t / 0.6f, 0.0f, 1.0f) * std::clamp((1.0f - t) / 0.15f, 0.0f, 1.0f);
        const float rumble = grind(noise.next()) + 1.5f * body(noise.next());
        out[static_cast<size_t>(i)] = swell * rumble * (1.0f + 1.5f * bump);
    }
    return out;
}

// A heavy stone settling in its place: a deep thud that sinks in pitch, with a short crunch of grit.
std::vector<float> thump(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(18);
    LowPass crunch(900.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float deep = std::sin(kTau * (95.0f - 60.0f * t) * t) * std::exp(-t * 9.0f);
        const float grit = crunch(noise.next()) * std::exp(-t * 35.0f);
        out[static_cast<size_t>(i)] = std::min(1.0f, t / 0.004f) * (deep + 0.7f * grit);
    }
    return out;
}

// Something picked up: a bright bubble-like pop that jumps up in pitch.
std::vector<float> pop(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTau * (500.0f + 2600.0f * std::min(t, 0.08f)) / kRate;
        out[static_cast<size_t>(i)] = envelope(t, 0.005f, 0.25f) * std::exp(-t * 10.0f) * std::sin(phase);
    }
    return out;
}

// A small hydraulic pump lifting forks: a low hum with soft pump strokes, whole cycles in a second so that
// it loops cleanly.
std::vector<float> hydraulic(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(19);
    LowPass oil(400.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float hum = 0.6f * std::sin(kTau * 110.0f * t) + 0.3f * std::sin(kTau * 220.0f * t) +
                          0.1f * std::sin(kTau * 330.0f * t);
        const float strokes = 0.7f + 0.3f * std::pow(0.5f + 0.5f * std::sin(kTau * 8.0f * t), 4.0f);
        out[static_cast<size_t>(i)] = hum * strokes + 0.3f * oil(noise.next());
    }
    return out;
}

// A load taken by a hook or forks: two quick soft knocks of steel on steel with a short, dull ring.
std::vector<float> clunk(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(20);
    LowPass dull(1200.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (const auto& [at, level] : {std::pair{0.0f, 1.0f}, std::pair{0.07f, 0.7f}}) {
            const float ht = t - at;
            if (ht < 0.0f) continue;
            const float thud = std::sin(kTau * 160.0f * ht) * std::exp(-ht * 30.0f);
            const float ring = (0.35f * std::sin(kTau * 690.0f * ht) + 0.2f * std::sin(kTau * 1130.0f * ht)) *
                               std::exp(-ht * 18.0f);
            v += level * (thud + ring);
        }
        const float tick = dull(noise.next()) * std::exp(-t * 80.0f);
        out[static_cast<size_t>(i)] = std::min(1.0f, t / 0.003f) * (v + 0.5f * tick);
    }
    return out;
}

// A block set in its place: a round wooden tock with a clear pitch, so that a row of them can make a tune.
std::vector<float> tock(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(21);
    LowPass soft(2500.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float body = std::sin(kTau * 620.0f * t) * std::exp(-t * 32.0f) +
                           0.3f * std::sin(kTau * 1670.0f * t) * std::exp(-t * 70.0f);
        const float tap = soft(noise.next()) * std::exp(-t * 200.0f);
        out[static_cast<size_t>(i)] = std::min(1.0f, t / 0.002f) * (body + 0.4f * tap);
    }
    return out;
}

// A piece that fits: a small click, then two bright bell notes stepping up.
std::vector<float> snap(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    Noise noise(22);
    LowPass soft(3000.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0.4f * soft(noise.next()) * std::exp(-t * 250.0f);
        for (const auto& [at, pitch] : {std::pair{0.03f, 784.0f}, std::pair{0.16f, 1175.0f}}) {
            const float nt = t - at;
            if (nt < 0.0f) continue;
            v += 0.5f * std::min(1.0f, nt / 0.005f) * std::exp(-nt * 7.0f) *
                 (std::sin(kTau * pitch * nt) + 0.25f * std::sin(kTau * 2.0f * pitch * nt));
        }
        out[static_cast<size_t>(i)] = v;
    }
    return out;
}

// A piece let go in the wrong place: a soft round note gliding down, friendly rather than a buzz.
std::vector<float> bloop(int n) {
    std::vector<float> out(static_cast<size_t>(n));
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTau * (520.0f - 560.0f * std::min(t, 0.4f)) / kRate;
        // Dying away from its start, so that it sounds softer than the snap of a piece that fits.
        out[static_cast<size_t>(i)] = envelope(t, 0.02f, 0.45f) * std::exp(-t * 10.0f) *
                                      (std::sin(phase) + 0.15f * std::sin(2.0f * phase));
    }
    return out;
}

// Lengths of the loops are whole numbers of every repeating part, so the seams do not click.
// The first sound with a matching keyword wins, so "CraneMotor" whirrs rather than rumbles.
constexpr std::array<Sound, 21> sounds = {{
    {"whirr", 1.0f, true, {"whirr", "crane", "winch", "slew", "hoist"}, whirr},
    {"beep", 1.0f, true, {"beep", "reverse", "backup", nullptr, nullptr}, beep},
    {"scrape", 0.5f, false, {"scrape", "scoop", "grind", nullptr, nullptr}, scrape},
    {"slosh", 0.6f, false, {"slosh", "plop", "gulp", nullptr, nullptr}, slosh},
    {"oops", 0.9f, false, {"oops", "uhoh", "fail", "gameover", "lose"}, oops},
    {"engine", 1.0f, true, {"engine", "motor", "rumble", "drive", nullptr}, engine},
    {"click", 0.08f, false, {"click", "btn", "button", "tap", nullptr}, click},
    {"sand", 2.0f, true, {"sand", "dig", "pour", "soil", "rise"}, sand},
    {"water", 2.0f, true, {"water", "splash", "pond", "bubble", nullptr}, water},
    {"crash", 0.9f, false, {"crash", "hit", "break", "bang", "explo"}, crash},
    {"cheer", 2.4f, false, {"cheer", "win", "complet", "congrat", "success"}, cheer},
    {"rain", 3.0f, true, {"rain", nullptr, nullptr, nullptr, nullptr}, rain},
    {"knock", 0.22f, false, {"knock", "thud", "rubble", "clack", nullptr}, knock},
    {"slide", 1.0f, false, {"slide", "tumble", nullptr, nullptr, nullptr}, slide},
    {"thump", 0.5f, false, {"thump", "settle", nullptr, nullptr, nullptr}, thump},
    {"pop", 0.25f, false, {"pop", "collect", "pickup", nullptr, nullptr}, pop},
    {"hydraulic", 1.0f, true, {"hydraul", "fork", "lift", nullptr, nullptr}, hydraulic},
    {"clunk", 0.35f, false, {"clunk", "clank", "latch", "hitch", nullptr}, clunk},
    {"tock", 0.2f, false, {"tock", "block", nullptr, nullptr, nullptr}, tock},
    {"snap", 0.6f, false, {"snap", "chime", nullptr, nullptr, nullptr}, snap},
    {"bloop", 0.45f, false, {"bloop", "boing", "plonk", nullptr, nullptr}, bloop},
}};

const Sound* find(std::string_view clipName) {
    std::string lower(clipName);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const Sound& s : sounds)
        for (const char* k : s.keywords)
            if (k && lower.find(k) != std::string::npos) return &s;
    return nullptr;
}
} // namespace

std::optional<std::string> ClipSynth::soundFor(std::string_view clipName) {
    const Sound* s = find(clipName);
    if (!s) return std::nullopt;
    return std::string(s->name);
}

float ClipSynth::secondsOf(std::string_view clipName) {
    const Sound* s = find(clipName);
    return s ? s->seconds : 0.0f;
}

std::optional<SynthClip> ClipSynth::make(std::string_view clipName) {
    const Sound* s = find(clipName);
    if (!s) return std::nullopt;
    const int n = static_cast<int>(std::lround(s->seconds * kRate));
    std::vector<float> v = s->recipe(n);
    // Fade the ends of one-shots so they never click, then bring every sound to a common loudness.
    const int fade = std::min(n / 4, static_cast<int>(0.004f * kRate));
    if (!s->loops)
        for (int i = 0; i < fade; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(fade);
            v[static_cast<size_t>(i)] *= k;
            v[static_cast<size_t>(n - 1 - i)] *= k;
        }
    float peak = 1e-6f;
    for (float x : v) peak = std::max(peak, std::abs(x));
    SynthClip clip;
    clip.sampleRate = kSampleRate;
    clip.loops = s->loops;
    clip.samples.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float x = v[static_cast<size_t>(i)] / peak * kLoudness;
        clip.samples[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
    }
    return clip;
}

} // namespace dig
