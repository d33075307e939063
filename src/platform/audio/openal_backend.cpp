// Voices on the default OpenAL device. OpenAL is right-handed, the engine left-handed: z
// flips on the way in. The device follows ALSOFT_DRIVERS as the app set it.

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/detail/audio_backend.h"

namespace engine::detail {

namespace {

// Enough for every sound a scene makes at once; beyond it new voices do not start.
constexpr size_t kMaxSources = 64;

void ToAl(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Gives each voice an OpenAL source from a pool and each clip one buffer, shared by all voices
// that play it. Sources and buffers are kept for reuse until the backend is destroyed.
class OpenAlBackend final : public AudioBackend {
public:
    // Takes over the device and the context, which must already be current, since the al calls act
    // on the current context.
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    // The order matters. Release detaches each source's buffer and puts the source in the pool, so
    // one call deletes them all; buffers can go only once no source uses them, and the context
    // must stop being current before it is destroyed.
    ~OpenAlBackend() override {
        for (auto& [id, v] : voices_) Release(v.source);
        if (!freeSources_.empty()) alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    const char* Name() const override { return "openal"; }

    uint32_t Start(const AudioClipPtr& clip, const VoiceParams& params, float offsetSeconds, bool paused) override {
        ALuint buffer = BufferOf(clip);
        if (buffer == 0) return 0;
        ALuint source = AcquireSource();
        if (source == 0) return 0;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(source, params);
        alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, offsetSeconds));
        alSourcePlay(source);
        // Pausing has an effect only on a playing source, so a voice that begins held is started
        // first.
        if (paused) alSourcePause(source);
        uint32_t id = next_++;
        voices_[id] = {source, clip};
        return id;
    }

    void SetParams(uint32_t voice, const VoiceParams& params) override {
        if (auto it = voices_.find(voice); it != voices_.end()) Apply(it->second.source, params);
    }

    void SetPaused(uint32_t voice, bool paused) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        // The state is checked because alSourcePlay on a finished source would start it again from
        // the beginning.
        ALint state = StateOf(it->second.source);
        if (paused && state == AL_PLAYING) alSourcePause(it->second.source);
        if (!paused && state == AL_PAUSED) alSourcePlay(it->second.source);
    }

    void Seek(uint32_t voice, float seconds) override {
        if (auto it = voices_.find(voice); it != voices_.end())
            alSourcef(it->second.source, AL_SEC_OFFSET, std::min(seconds, it->second.clip->Length()));
    }

    void Stop(uint32_t voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        Release(it->second.source);
        voices_.erase(it);
    }

    bool IsActive(uint32_t voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        ALint state = StateOf(it->second.source);
        // A source that has stopped or was never played counts as finished.
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    float Time(uint32_t voice) const override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return 0.0f;
        ALfloat t = 0;
        alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
        return t;
    }

    // The device keeps its own time; this only hands finished sources back to the pool.
    void Advance(float) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (StateOf(it->second.source) == AL_STOPPED) {
                Release(it->second.source);
                // The module may still hold this id; it then sees IsActive return false and drops
                // its own record, and its Stop finds nothing left to do.
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void SetListener(Vector3 position, Quaternion rotation) override {
        ALfloat p[3];
        ToAl(position, p);
        alListenerfv(AL_POSITION, p);
        // OpenAL takes the forward direction and then the up direction as six numbers in a row;
        // both are flipped like positions.
        ALfloat orientation[6];
        ToAl(rotation * Vector3::Forward(), orientation);
        ToAl(rotation * Vector3::Up(), orientation + 3);
        alListenerfv(AL_ORIENTATION, orientation);
    }

private:
    struct Voice {
        ALuint source;
        AudioClipPtr clip;
    };
    struct Buffer {
        AudioClipPtr clip;  // kept so that the address is never reused by another clip
        ALuint buffer;
    };

    static ALint StateOf(ALuint source) {
        // Starts as stopped, so a query that fails reads as a finished voice.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    // Sets every parameter each time, because a source from the pool still carries the settings of
    // its last voice.
    static void Apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_GAIN, p.gain);
        alSourcef(source, AL_PITCH, p.pitch);
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            ALfloat pos[3];
            ToAl(p.position, pos);
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(source, AL_POSITION, pos);
            // Held above zero because OpenAL's distance formula divides by the reference distance.
            alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
            // Never below the minimum distance, so the range cannot turn inside out.
            alSourcef(source, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
        } else {
            // At the listener: heard the same wherever it is.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            // The position is relative to the listener here, so one left from a spatial voice
            // would be heard as an offset.
            alSource3f(source, AL_POSITION, 0, 0, 0);
        }
    }

    // Returns the clip's buffer, converting the samples to 16 bits on first use only, or 0 when
    // OpenAL refuses. A failure is not remembered, so the next start tries again.
    ALuint BufferOf(const AudioClipPtr& clip) {
        if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.buffer;
        std::vector<ALshort> pcm(clip->Samples().size());
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<ALshort>(std::lrint(std::clamp(clip->Samples()[i], -1.0f, 1.0f) * 32767.0f));
        // Clears any earlier error, so the check below speaks only of alGenBuffers.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers_[clip.get()] = {clip, buffer};
        return buffer;
    }

    // Reuses a returned source before making a new one, and gives 0 when the limit is reached or
    // OpenAL has no more.
    ALuint AcquireSource() {
        if (!freeSources_.empty()) {
            ALuint s = freeSources_.back();
            freeSources_.pop_back();
            return s;
        }
        // The pool is empty at this point, so every source made so far belongs to a voice and the
        // count of voices is the count of sources.
        if (voices_.size() >= kMaxSources) return 0;
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        return alGetError() == AL_NO_ERROR ? s : 0;
    }

    // Stops the source before detaching its buffer, since OpenAL refuses to change the buffer of a
    // playing source, and then returns it to the pool.
    void Release(ALuint source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        freeSources_.push_back(source);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<uint32_t, Voice> voices_;
    std::vector<ALuint> freeSources_;
    // Keyed by the clip's address, so two clips with the same name get separate buffers.
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    uint32_t next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlBackend() {
    // A null name asks for the default device.
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Either step can fail, so whatever was opened is closed again before giving up.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine::detail
