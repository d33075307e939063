#pragma once
// What the audio module asks of a sound backend: voices that play clips. Internal to the
// audio module and its tests; game code uses AudioSource.

#include <cstdint>
#include <memory>

#include "platform/audio/audio.h"

namespace engine::detail {

struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;
    Vector3 position;  // world space, when spatial
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool operator==(const VoiceParams&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // A voice id, or 0 when the clip cannot play.
    virtual uint32_t Start(const AudioClipPtr& clip, const VoiceParams& params, float offsetSeconds, bool paused) = 0;
    virtual void SetParams(uint32_t voice, const VoiceParams& params) = 0;
    virtual void SetPaused(uint32_t voice, bool paused) = 0;
    virtual void Seek(uint32_t voice, float seconds) = 0;
    virtual void Stop(uint32_t voice) = 0;
    // Sounding or paused; false once it has finished or been stopped.
    virtual bool IsActive(uint32_t voice) const = 0;
    // Seconds into the clip.
    virtual float Time(uint32_t voice) const = 0;
    // Real seconds passed since the last call.
    virtual void Advance(float realSeconds) = 0;
    virtual void SetListener(Vector3 position, Quaternion rotation) = 0;
};

std::unique_ptr<AudioBackend> MakeNullAudioBackend();
// Null when no device or context opens.
std::unique_ptr<AudioBackend> MakeOpenAlBackend();

}  // namespace engine::detail
