// The silent twin of the device: each voice plays for its clip's length divided by its pitch,
// in the real time the engine reports, so game logic that waits for a sound keeps working.

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/detail/audio_backend.h"

namespace engine::detail {

namespace {

// Keeps a clock for each voice and forgets the voice when it ends, so being in voices_ is what
// active means. Calls with an unknown id do nothing.
class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }

    uint32_t Start(const AudioClipPtr& clip, const VoiceParams& params, float offsetSeconds, bool paused) override {
        uint32_t id = next_++;
        double length = clip->Length();
        // A clip with nothing in it has finished as soon as it starts.
        if (length <= 0.0 || offsetSeconds >= length) return id;
        voices_[id] = {clip, params, std::max(0.0, static_cast<double>(offsetSeconds)), paused};
        return id;
    }

    void SetParams(uint32_t voice, const VoiceParams& params) override {
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
    }
    void SetPaused(uint32_t voice, bool paused) override {
        if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
    }
    void Seek(uint32_t voice, float seconds) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            double length = it->second.clip->Length();
            it->second.time = std::clamp(static_cast<double>(seconds), 0.0, length);
            // Seeking to the end finishes a voice that does not loop; a looping one stays and
            // wraps at the next Advance.
            if (it->second.time >= length && !it->second.params.loop) voices_.erase(it);
        }
    }
    void Stop(uint32_t voice) override { voices_.erase(voice); }
    bool IsActive(uint32_t voice) const override { return voices_.contains(voice); }
    float Time(uint32_t voice) const override {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0.0f : static_cast<float>(it->second.time);
    }

    void Advance(float realSeconds) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            // Half a second at pitch 2 moves the voice one second through its clip.
            if (!v.paused) v.time += static_cast<double>(realSeconds) * v.params.pitch;
            double length = v.clip->Length();
            if (v.time >= length) {
                if (!v.params.loop) {
                    // erase returns the next voice, so the increment below must be skipped.
                    it = voices_.erase(it);
                    continue;
                }
                // Keeps the overshoot: 2.5 seconds into a 1 second loop becomes 0.5. The length is
                // above 0 here, as Start does not store empty clips.
                v.time = std::fmod(v.time, length);
            }
            ++it;
        }
    }

    void SetListener(Vector3, Quaternion) override {}

private:
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        // A double, so that adding many small frame times loses little.
        double time = 0;
        bool paused = false;
    };
    std::unordered_map<uint32_t, Voice> voices_;
    uint32_t next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace engine::detail
