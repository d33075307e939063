// Clips, WAV files and the synthesizer.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>

#include "platform/audio/audio.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to uint32_t before its shift, since a top byte of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
// Low byte first whatever the machine's own order, as WAV requires: 44100 (0xAC44) goes out as 44
// AC 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The file name without folder and last extension: "sounds/door.open.wav" gives "door.open". A
// name whose only dot comes first, such as ".wav", is kept whole, so the stem is not empty.
std::string StemOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.rfind('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::shared_ptr<AudioClip> WavError(const std::string& path, const std::string& why) {
    Debug::LogError("audio: cannot read '" + path + "': " + why);
    return nullptr;
}

// A small generator of its own, so synthesized sounds never touch the game's Random.
struct Noise {
    // Must never be zero: the shifts and xors in Next turn zero into zero, and the noise would
    // stay at one constant value. Seed 0 therefore starts from a fixed constant.
    uint32_t state;
    explicit Noise(int seed) : state(seed != 0 ? static_cast<uint32_t>(seed) * 2654435761u : 0x9E3779B9u) {
        if (state == 0) state = 0x9E3779B9u;
    }
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly. They run from 0 to 16777215, so the result goes
        // from -1 to just under 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

}  // namespace

// ---------------------------------------------------------------- clip

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    // FrameCount and Length divide by these two values, so neither may be zero.
    assert(sampleRate_ > 0 && (channels_ == 1 || channels_ == 2));
    // Drops a trailing partial frame, so that stereo samples stay in pairs: 5 samples with 2
    // channels become 4.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

// Walks the chunks of the file, remembering the format and where the samples lie, and judges them
// only after the walk. The two chunks may therefore come in either order, with unknown chunks
// between them skipped. If a kind appears twice, the last one counts.
std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string name) {
    std::string file, why;
    if (!ReadWholeFile(path, kMaxAudioFileBytes, file, why)) return WavError(path, why);
    std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(file.data()), file.size());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return WavError(path, "not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored. The condition also keeps
    // the subtraction in the size check below from wrapping around.
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        size_t size = U32(chunk + 4);
        size_t body = pos + 8;
        if (size > bytes.size() - body)
            return WavError(path, "chunk '" + std::string(chunk, chunk + 4) + "' runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return WavError(path, "format chunk too short");
            format = U16(bytes.data() + body);
            channels = U16(bytes.data() + body + 2);
            rate = U32(bytes.data() + body + 4);
            bits = U16(bytes.data() + body + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = size;
        }
        // Chunks are padded to an even length.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) return WavError(path, "no format chunk");
    if (format != 1) return WavError(path, "format " + std::to_string(format) + " is not PCM; only 16-bit PCM is read");
    if (bits != 16) return WavError(path, std::to_string(bits) + "-bit samples; only 16-bit PCM is read");
    if (channels != 1 && channels != 2)
        return WavError(path, std::to_string(channels) + " channels; only mono and stereo are read");
    if (rate == 0 || rate > 384000) return WavError(path, "sample rate " + std::to_string(rate));
    if (!data) return WavError(path, "no data chunk");

    // Whole 16-bit samples, then whole frames: 7 data bytes make 3 samples, and in stereo 2 of
    // them are kept. An empty data chunk gives a clip without samples.
    size_t count = dataSize / 2;
    count -= count % channels;
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<float>(static_cast<int16_t>(U16(data + 2 * i))) / 32768.0f;
    if (name.empty()) name = StemOf(path);
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate), channels, std::move(samples));
}

// Builds the whole file in memory, a 44-byte header and then the samples, and writes it in one go.
// The order of the Put calls is the file layout.
bool AudioClip::SaveWav(const std::string& path) const {
    std::string out;
    uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * 2);
    out += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8
    // of the data chunk's header, then the samples. The samples take an even number of bytes, so
    // no padding is needed.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels_));
    Put32(out, static_cast<uint32_t>(sampleRate_));
    Put32(out, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    Put16(out, static_cast<uint16_t>(channels_ * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float s : samples_) {
        float c = std::clamp(s, -1.0f, 1.0f);
        // Scaled by 32767 so that +1 fits an int16_t; -1 becomes -32767. LoadWav divides by 32768,
        // so a saved and reloaded clip comes back very slightly quieter.
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(c * 32767.0f))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        Debug::LogError("audio: cannot write '" + path + "'");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- synthesizer

float Synthesizer::Envelope(const EnvelopeDef& env, float t, float duration) {
    if (t < 0.0f || t >= duration) return 0.0f;
    float a = std::max(0.0f, env.attack), d = std::max(0.0f, env.decay), r = std::max(0.0f, env.release);
    float s = Mathf::Clamp01(env.sustain);
    float level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1.0f - (1.0f - s) * (t - a) / d;
    else
        level = s;
    // The release scales whatever level the tone has reached, so short tones still end at zero.
    float left = duration - t;
    // For the default envelope in a 0.25 s tone, 0.05 s remain at t = 0.2, so the sustain of 0.7
    // is halved to 0.35.
    if (r > 0.0f && left < r) level *= left / r;
    return level;
}

namespace {
// A length in seconds as the synthesizer uses it: within 0..kMaxClipSeconds, NaN as 0.
float BoundedSeconds(float s) {
    // Infinity becomes 0 as well, not the maximum, because the finite test comes before the clamp.
    return std::isfinite(s) ? std::clamp(s, 0.0f, Synthesizer::kMaxClipSeconds) : 0.0f;
}

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
    return buf;
}
}  // namespace

// Returns the first fault found, in tone order. Ten tones of 60 s reach exactly 600 s and pass; an
// eleventh is reported as tone 10, since tones are numbered from 0.
std::string Synthesizer::CheckLengths(const SoundDef& def) {
    double total = 0;
    for (size_t i = 0; i < def.tones.size(); ++i) {
        const ToneDef& t = def.tones[i];
        const std::string tone = "tone " + std::to_string(i) + ": ";
        const std::string limit = " s is outside 0.." + Seconds(kMaxClipSeconds) + " s";
        // Written as a negated range test so that NaN, which fails every comparison, is reported
        // too.
        if (!(t.duration >= 0.0f && t.duration <= kMaxClipSeconds))
            return tone + "'duration' " + Seconds(t.duration) + limit;
        if (!(t.delay >= 0.0f && t.delay <= kMaxClipSeconds)) return tone + "'delay' " + Seconds(t.delay) + limit;
        if (t.delay + t.duration > kMaxClipSeconds)
            return tone + "ends at " + Seconds(t.delay + t.duration) + " s, past the " + Seconds(kMaxClipSeconds) +
                   " s a clip may last";
        total += static_cast<double>(t.duration);
        if (total > static_cast<double>(kMaxToneSecondsPerClip))
            return tone + "the tones last more than " + Seconds(kMaxToneSecondsPerClip) + " s together";
    }
    return "";
}

// Makes each sample from the waveform at the current phase, times gain and envelope, then filters
// the finished tone. The phase counts periods and stays within 0..1. At 44100 Hz a 0.25 s tone has
// 11025 samples; a duration of zero gives an empty result.
std::vector<float> Synthesizer::Tone(const ToneDef& input, int sampleRate) {
    ToneDef def = input;
    def.duration = BoundedSeconds(def.duration);
    size_t n = static_cast<size_t>(std::max(0.0f, std::round(def.duration * static_cast<float>(sampleRate))));
    std::vector<float> out(n);
    const float dt = 1.0f / static_cast<float>(sampleRate);
    // Both frequencies must be above zero, because the sweep divides by one and raises their ratio
    // to a power.
    const bool sweep = def.endFrequency > 0.0f && def.frequency > 0.0f && def.endFrequency != def.frequency;
    const float ratio = sweep ? def.endFrequency / def.frequency : 1.0f;
    Noise noise(def.seed);
    // The pink noise filter's memory, which has to carry over from one sample to the next and so
    // lives outside the loop.
    float b0 = 0, b1 = 0, b2 = 0;
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) * dt;
        float v = 0.0f;
        float p = static_cast<float>(phase);
        switch (def.wave) {
            case Waveform::Sine: v = std::sin(kTwoPi * p); break;
            case Waveform::Square: v = p < Mathf::Clamp01(def.dutyCycle) ? 1.0f : -1.0f; break;
            case Waveform::Saw: v = 2.0f * p - 1.0f; break;
            case Waveform::Triangle: {
                // Shifted a quarter period so that it starts at zero, rising, like the sine.
                float q = p + 0.25f;
                q -= std::floor(q);
                // At p = 0, q is 0.25 and v is 0; a quarter period later q is 0.5 and v reaches
                // its peak of 1.
                v = 1.0f - 4.0f * std::fabs(q - 0.5f);
                break;
            }
            case Waveform::WhiteNoise: v = noise.Next(); break;
            case Waveform::PinkNoise: {
                // Three-pole approximation of a -3 dB/octave slope.
                float w = noise.Next();
                b0 = 0.99765f * b0 + w * 0.0990460f;
                b1 = 0.96300f * b1 + w * 0.2965164f;
                b2 = 0.57000f * b2 + w * 1.0526913f;
                v = std::clamp((b0 + b1 + b2 + w * 0.1848f) * 0.25f, -1.0f, 1.0f);
                break;
            }
        }
        out[i] = v * def.gain * Envelope(def.envelope, t, def.duration);
        // Equal times multiply the frequency by equal factors: from 440 to 880 Hz, the halfway
        // point is 440 * sqrt(2), about 622 Hz, not 660.
        float f = sweep ? def.frequency * std::pow(ratio, t / def.duration) : def.frequency;
        // Adding up steps, rather than computing frequency times time, keeps the wave free of
        // jumps while the frequency changes. Dropping whole periods keeps the phase small, so its
        // conversion to float stays precise.
        phase += static_cast<double>(f) * dt;
        phase -= std::floor(phase);
    }
    if (def.lowPass > 0.0f) LowPass(out, def.lowPass, sampleRate);
    if (def.highPass > 0.0f) HighPass(out, def.highPass, sampleRate);
    return out;
}

// Each output moves a fixed share of the way towards the input, starting from silence. For 1000 Hz
// at 44100 Hz the share is about 0.13. A cutoff of 0 or less leaves the samples alone, which
// Render relies on when it calls this unconditionally.
void Synthesizer::LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    if (cutoffHz <= 0.0f) return;
    float a = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(sampleRate));
    float y = 0.0f;
    for (float& s : samples) {
        y += a * (s - y);
        s = y;
    }
}

void Synthesizer::HighPass(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    if (cutoffHz <= 0.0f) return;
    float rc = 1.0f / (kTwoPi * cutoffHz);
    float dt = 1.0f / static_cast<float>(sampleRate);
    float alpha = rc / (rc + dt);
    float prevIn = 0.0f, prevOut = 0.0f;
    for (float& s : samples) {
        // Passes on changes of the input and lets a constant level fade by alpha per sample. The
        // input has to be kept before s is overwritten, as the filter works in place.
        float out = alpha * (prevOut + s - prevIn);
        prevIn = s;
        prevOut = out;
        s = out;
    }
}

void Synthesizer::Gain(std::vector<float>& samples, float gain) {
    for (float& s : samples) s *= gain;
}

// Sums are not limited here and may leave -1..1; Render clamps once, after all tones are in.
// Adding 2 samples at offset 3 to a 4-sample buffer grows it to 5, and any gap is filled with
// silence.
void Synthesizer::MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

std::vector<float> Synthesizer::Concat(const std::vector<float>& a, const std::vector<float>& b) {
    std::vector<float> out;
    out.reserve(a.size() + b.size());
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Mixes the tones, filters the mix, then scales and clamps it. The peak is measured after the
// filters because they change it. The sample rate is forced into 8000..192000, and the clip is
// always mono.
std::shared_ptr<AudioClip> Synthesizer::Render(const SoundDef& def, std::string name) {
    int rate = std::clamp(def.sampleRate, 8000, 192000);
    std::vector<float> mix;
    float toneSeconds = 0.0f;
    for (const ToneDef& tone : def.tones) {
        // Past the limits a definition made in code is cut short; files are checked as read.
        float delay = BoundedSeconds(tone.delay);
        ToneDef cut = tone;
        // A delay of 50 s leaves a 20 s tone only 10 s, so it ends at the 60 s limit.
        cut.duration = std::min(BoundedSeconds(tone.duration), kMaxClipSeconds - delay);
        toneSeconds += cut.duration;
        // The tone that crosses the limit is left out whole, along with all tones after it.
        if (toneSeconds > kMaxToneSecondsPerClip) break;
        auto offset = static_cast<size_t>(std::max(0.0f, std::round(delay * static_cast<float>(rate))));
        MixInto(mix, Tone(cut, rate), offset);
    }
    LowPass(mix, def.lowPass, rate);
    HighPass(mix, def.highPass, rate);
    float scale = def.gain;
    if (def.normalize) {
        float peak = 0.0f;
        for (float s : mix) peak = std::max(peak, std::fabs(s));
        // A peak of 0.5 with a gain of 0.8 gives a scale of 1.6. A silent or empty mix has no peak
        // to divide by and stays silent.
        scale = peak > 0.0f ? def.gain / peak : 0.0f;
    }
    for (float& s : mix) s = std::clamp(s * scale, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(std::move(name), rate, 1, std::move(mix));
}

}  // namespace engine
