#pragma once
// Sound: clips (synthesized from definitions or read from WAV files), a library of clips by
// name, sources that play them, and the listener with the master volume. Two backends: OpenAL
// Soft on the default device, and a null twin that plays silently for each clip's length in
// real time, so game logic that waits for a sound behaves the same with or without one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/core.h"

namespace engine {

// ---------------------------------------------------------------- clips

// Sound samples in memory: floats in -1..1, interleaved when stereo.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    const std::vector<float>& Samples() const { return samples_; }
    size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds.
    float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(sampleRate_); }
    float Peak() const;

    // Reads a 16-bit PCM WAV file, mono or stereo. Anything else gives null and one error line
    // naming the file. The clip is named after the file unless a name is given.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string name = "");
    // Writes 16-bit PCM; false (with an error line) when the file cannot be written.
    bool SaveWav(const std::string& path) const;

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// ---------------------------------------------------------------- synthesis

enum class Waveform { Sine, Square, Saw, Triangle, WhiteNoise, PinkNoise };

// Read from its name (any case) or number, written as its name.
template <>
struct FieldCodec<Waveform> : PlainCopy<Waveform> {
    static bool Read(Waveform& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const Waveform& f);
};

// Attack, decay and release in seconds; sustain is a level 0..1. The release ends the tone.
struct EnvelopeDef {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
    static void Reflect(TypeBuilder<EnvelopeDef>& t);
};

// One voice of a synthesized sound, starting `delay` seconds into it.
struct ToneDef {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;   // Hz; unused by noise
    float endFrequency = 0.0f;  // > 0: sweeps exponentially to this by the end
    float duration = 0.25f;
    float delay = 0.0f;
    float gain = 1.0f;
    float dutyCycle = 0.5f;  // square: the share of each period spent high
    EnvelopeDef envelope;
    float lowPass = 0.0f;   // one-pole cutoff in Hz; 0 is off
    float highPass = 0.0f;
    int seed = 1;           // noise
    static void Reflect(TypeBuilder<ToneDef>& t);
};

// A sound: tones mixed at their delays, then filtered and scaled; or a WAV file.
struct SoundDef {
    std::string file;  // relative to the definition file; empty to synthesize
    int sampleRate = 44100;
    std::vector<ToneDef> tones;
    float gain = 1.0f;
    float lowPass = 0.0f;
    float highPass = 0.0f;
    bool normalize = false;  // scale the mix so that its peak is `gain`
    static void Reflect(TypeBuilder<SoundDef>& t);
};

// Sample-level building blocks of the synthesized sounds, mono.
class Synthesizer {
public:
    // Raise when what Render makes of a definition changes, so clips cached before are made again.
    static constexpr int kVersion = 1;
    static std::vector<float> Tone(const ToneDef& def, int sampleRate);
    // The envelope level at t seconds into a tone of the given duration.
    static float Envelope(const EnvelopeDef& env, float t, float duration);
    static void LowPass(std::vector<float>& samples, float cutoffHz, int sampleRate);
    static void HighPass(std::vector<float>& samples, float cutoffHz, int sampleRate);
    static void Gain(std::vector<float>& samples, float gain);
    // Adds src into dst from the given sample on, growing dst as needed.
    static void MixInto(std::vector<float>& dst, const std::vector<float>& src, size_t offset, float gain = 1.0f);
    static std::vector<float> Concat(const std::vector<float>& a, const std::vector<float>& b);
    // Tones of the definition (its file is not read here), clamped to -1..1. Lengths past the
    // limits below are cut to them, so no definition makes an unbounded clip.
    static std::shared_ptr<AudioClip> Render(const SoundDef& def, std::string name);

    // The longest clip made, in seconds: a tone's delay plus duration must end within it.
    static constexpr float kMaxClipSeconds = 60.0f;
    // The most tone time one clip may synthesize, its tones' durations summed.
    static constexpr float kMaxToneSecondsPerClip = 600.0f;
    // Empty when the definition's lengths are within the limits; else the fault, naming the tone.
    static std::string CheckLengths(const SoundDef& def);
};

// How the clips of the library were made, since the process started.
struct ClipCounts {
    int synthesized = 0;  // tones rendered (and written to the cache)
    int fromCache = 0;    // read back from the data folder's cache
    int fromFiles = 0;    // WAV files read
};

// The clips of the game by name. Definitions come from JSON files of the form
// { "clipName": SoundDef, ... } (assets/sounds/*.json, read when an engine with an assets
// folder first uses audio); each clip is made as its definition is read, from the data folder's
// cache when an earlier run synthesized it, so playing a clip never makes one.
class AudioClips {
public:
    static ClipCounts Made();
    // Null, with one error line per unknown name, for a clip that does not exist or cannot be made.
    static AudioClipPtr Get(std::string_view name);
    static bool Has(std::string_view name);
    static void Add(AudioClipPtr clip);
    static void Define(std::string name, SoundDef def, std::string baseDir = "");
    // A file of definitions; a bad file or definition logs one line naming the file and the
    // clip and is skipped. False when anything was skipped.
    static bool LoadFile(const std::string& path);
    // The definitions of a file as LoadFile reads them (the same error lines), without making
    // any clip: what LoadFile would define, in file order. False when anything was skipped.
    static bool ReadDefinitionFile(const std::string& path, std::vector<std::pair<std::string, SoundDef>>& defs);
    // Every *.json file of the folder, once per folder; the number of files read.
    static int LoadFolder(const std::string& dir);
    static std::vector<std::string> Names();
    static void Clear();
};

// ---------------------------------------------------------------- sources and listener

// The kinds of sound that each have a volume of their own under the master volume.
enum class AudioGroup { Effects = 0, Music = 1 };

// Plays clips at its object. One clip at a time (`clip`), plus one-shots laid over it.
class AudioSource final : public Component {
public:
    std::string clip;  // by name in AudioClips
    AudioGroup group = AudioGroup::Effects;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // also the playback speed
    bool mute = false;
    float spatialBlend = 0.0f;  // 0: the same everywhere; above 0: positioned at the object
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool ignoreListenerPause = false;

    // A different clip stops the clip playing (one-shots play on).
    void SetClip(const std::string& name);
    void SetClip(AudioClipPtr clip);
    // The clip `clip` names, or null.
    AudioClipPtr Clip();

    // From the start; a source that is not active and enabled does not play.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over the source, leaving `clip` as it is.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    // True while the clip or a one-shot sounds (not while paused).
    bool IsPlaying() const;
    // Seconds into the clip.
    float PlaybackTime() const;
    void SetPlaybackTime(float seconds);
    // volume × its group's volume × the master volume, 0 when muted.
    float EffectiveVolume() const;

    // Plays a clip once at a point, with no source.
    static void PlayClipAtPoint(const std::string& clipName, Vector3 position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<AudioSource>& t);

private:
    friend class AudioModule;
    void StopClip();
    AudioClipPtr resolved_;
    bool paused_ = false;
};

// Where the player hears from; holds the master volume and the global pause.
class AudioListener final : public Component {
public:
    // The master volume 0..1 of the running engine, applied to every source.
    static float Volume();
    static void SetVolume(float volume);
    // The volume 0..1 of one group of sources (1 until set), applied under the master volume.
    static float GroupVolume(AudioGroup group);
    static void SetGroupVolume(AudioGroup group, float volume);
    // Holds every sound except those of sources that ignore the listener pause.
    static bool Paused();
    static void SetPause(bool paused);
};

// ---------------------------------------------------------------- the module

// What one voice is doing, for tests and state dumps.
struct VoiceState {
    std::string clip;
    std::string source;  // the object's path; empty for PlayClipAtPoint
    bool oneShot = false;
    float gain = 1;      // as sent to the backend
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    float time = 0;
};

namespace detail {
class AudioBackend;
}

// Sound of one engine: the backend, the voices of every source, the master volume and pause.
// The null backend is the default; the app asks for the device.
class AudioModule final : public EngineModule {
public:
    AudioModule();
    ~AudioModule() override;
    static AudioModule& Of(Engine& engine);

    // True: OpenAL Soft on the default device, or silence with one log line if none opens.
    // False: silence. Whatever was sounding stops. Returns whether a device is in use.
    bool UseDevice(bool device);
    bool HasDevice() const { return hasDevice_; }
    const char* BackendName() const;

    float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    float GroupVolume(AudioGroup group) const { return groupVolumes_[static_cast<size_t>(group)]; }
    // Clamped to 0..1; playing voices follow at once.
    void SetGroupVolume(AudioGroup group, float volume);
    bool ListenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);

    std::vector<VoiceState> Voices() const;

    void OnFrameStart() override;
    void OnUpdate() override;
    // A paused application is silent, whatever its sources ignore.
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioSource;
    struct Voice;

    uint32_t Start(const AudioClipPtr& clip, AudioSource* owner, bool oneShot, float scale, Vector3 position,
                   float offset);
    void StopVoices(const AudioSource& owner, bool oneShotsToo);
    Voice* MainVoice(const AudioSource& owner);
    const Voice* MainVoice(const AudioSource& owner) const;
    bool SourcePlaying(const AudioSource& owner) const;
    void Sync(Voice& v);
    void SyncAll();
    void StopAll();

    Engine* engine_ = nullptr;
    std::unique_ptr<detail::AudioBackend> backend_;
    bool hasDevice_ = false;
    float masterVolume_ = 1.0f;
    float groupVolumes_[2] = {1.0f, 1.0f};
    bool listenerPaused_ = false;
    bool applicationPaused_ = false;
    std::vector<Voice> voices_;
};

// Registers every component type of this module with its designer fields.
void RegisterAudioTypes();

}  // namespace engine
