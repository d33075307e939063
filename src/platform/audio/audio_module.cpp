// Sources, the listener and the module that keeps their voices in step with the backend.

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/audio.h"
#include "platform/audio/detail/audio_backend.h"

namespace engine {

namespace {
// Sync holds a source's pitch within these bounds, so zero or a negative pitch plays at 0.01 and
// the voice still moves on.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 4.0f;
}  // namespace

// The module's record of one backend voice. The fields sent and paused mirror what the backend was
// last told, so Sync passes on changes only. A null owner marks a voice at a fixed point.
struct AudioModule::Voice {
    // Stays 0 until the backend accepts the voice, which is how Sync knows there is nothing to
    // update yet.
    uint32_t id = 0;
    AudioClipPtr clip;
    // Sources stop their voices when disabled or destroyed, so this never dangles.
    AudioSource* owner = nullptr;
    bool oneShot = false;
    float scale = 1.0f;  // one-shot volume scale, or the volume of a voice at a point
    Vector3 position;    // a voice at a point
    detail::VoiceParams sent;
    bool paused = false;
};

// ---------------------------------------------------------------- module

AudioModule::AudioModule() : backend_(detail::MakeNullAudioBackend()) {}
// Defined here, where Voice and AudioBackend are complete types, as destroying the voices and the
// backend requires.
AudioModule::~AudioModule() = default;

// The first call for an engine binds it and loads the "sounds" folder of its assets. Code that
// looks up a clip by name must therefore call this before AudioClips::Get, or the name may not be
// defined yet.
AudioModule& AudioModule::Of(Engine& engine) {
    AudioModule& m = engine.GetOrAddModule<AudioModule>();
    if (!m.engine_) {
        m.engine_ = &engine;
        if (!engine.AssetsDir().empty()) {
            std::error_code ec;
            std::string sounds = engine.AssetsDir() + "/sounds";
            if (std::filesystem::is_directory(sounds, ec)) AudioClips::LoadFolder(sounds);
        }
    }
    return m;
}

// Swaps the backend and returns true only when a device was opened; otherwise the silent one takes
// over. Voices playing at the time are ended, not carried across.
bool AudioModule::UseDevice(bool device) {
    // Must come before backend_ is replaced, since voice ids mean something only to the backend
    // that gave them out.
    StopAll();
    hasDevice_ = false;
    if (device) {
        if (auto b = detail::MakeOpenAlBackend()) {
            backend_ = std::move(b);
            hasDevice_ = true;
            return true;
        }
        Debug::Log("audio: no sound device, running silent");
    }
    backend_ = detail::MakeNullAudioBackend();
    return false;
}

const char* AudioModule::BackendName() const { return backend_->Name(); }

void AudioModule::SetMasterVolume(float volume) {
    masterVolume_ = Mathf::Clamp01(volume);
    SyncAll();
}

// Values are held to 0..1, and NaN counts as full volume so that it never reaches a gain. The
// group is used directly as an index, so it must be a real member of the enum.
void AudioModule::SetGroupVolume(AudioGroup group, float volume) {
    float& slot = groupVolumes_[static_cast<size_t>(group)];
    const float clamped = std::isnan(volume) ? 1.0f : Mathf::Clamp01(volume);
    if (slot == clamped) return;
    slot = clamped;
    SyncAll();
}

void AudioModule::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    SyncAll();
}

// Returns the backend's voice id, or 0 when the clip cannot play, in which case no record is kept.
// While the listener or the application is paused the voice is created already held.
uint32_t AudioModule::Start(const AudioClipPtr& clip, AudioSource* owner, bool oneShot, float scale, Vector3 position,
                            float offset) {
    Voice v;
    v.clip = clip;
    v.owner = owner;
    v.oneShot = oneShot;
    v.scale = scale;
    v.position = position;
    // With the id still 0 this only fills in sent and paused, which the backend then starts with.
    Sync(v);
    v.id = backend_->Start(clip, v.sent, offset, v.paused);
    if (v.id == 0) return 0;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// Works out what a voice should sound like now from its source, the volumes and the three kinds of
// pause, and tells the backend only what differs from last time.
void AudioModule::Sync(Voice& v) {
    detail::VoiceParams p;
    bool held = listenerPaused_;
    if (AudioSource* s = v.owner) {
        // For example, an effective volume of 0.5 and a one-shot scale of 0.5 give a gain of 0.25.
        p.gain = s->EffectiveVolume() * (v.oneShot ? v.scale : 1.0f);
        p.pitch = std::clamp(s->pitch, kMinPitch, kMaxPitch);
        // One-shots ignore the source's loop setting, or they would never finish.
        p.loop = !v.oneShot && s->loop;
        // The blend acts as a switch: 0.1 is placed in space just as fully as 1.
        p.spatial = s->spatialBlend > 0.0f;
        p.position = s->transform().Position();
        p.minDistance = s->minDistance;
        p.maxDistance = s->maxDistance;
        // The source's own pause always holds its voices, one-shots included; the listener's pause
        // can be opted out of, but the application's pause, added below, cannot.
        held = s->paused_ || (listenerPaused_ && !s->ignoreListenerPause);
    } else {
        // A voice at a point has no source to ask, so it belongs to the Effects group and keeps
        // the default pitch and distances.
        p.gain = v.scale * GroupVolume(AudioGroup::Effects) * masterVolume_;
        p.spatial = true;
        p.position = v.position;
    }
    // Clamped after multiplying, so a scale above 1 can make up for a low volume: 0.3 times 2
    // gives 0.6, while 0.8 times 2 stops at 1.
    p.gain = Mathf::Clamp01(p.gain);
    held = held || applicationPaused_;
    if (v.id != 0) {
        if (!(p == v.sent)) backend_->SetParams(v.id, p);
        if (held != v.paused) backend_->SetPaused(v.id, held);
    }
    v.sent = p;
    v.paused = held;
}

void AudioModule::SyncAll() {
    for (Voice& v : voices_) Sync(v);
}

// Ends the source's main voice, and its one-shots only when asked. Play and SetClip leave
// one-shots ringing; AudioSource::Stop does not.
void AudioModule::StopVoices(const AudioSource& owner, bool oneShotsToo) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner != &owner || (v.oneShot && !oneShotsToo)) return false;
        backend_->Stop(v.id);
        return true;
    });
}

void AudioModule::StopAll() {
    for (const Voice& v : voices_) backend_->Stop(v.id);
    voices_.clear();
}

// There is at most one, because Play stops the old main voice before it starts another. The
// pointer leads into voices_, so it must not be kept past a start or stop.
AudioModule::Voice* AudioModule::MainVoice(const AudioSource& owner) {
    for (Voice& v : voices_)
        if (v.owner == &owner && !v.oneShot) return &v;
    return nullptr;
}

const AudioModule::Voice* AudioModule::MainVoice(const AudioSource& owner) const {
    for (const Voice& v : voices_)
        if (v.owner == &owner && !v.oneShot) return &v;
    return nullptr;
}

// Counts one-shots too, and voices that are held, since a paused voice is still active in the
// backend.
bool AudioModule::SourcePlaying(const AudioSource& owner) const {
    for (const Voice& v : voices_)
        if (v.owner == &owner && backend_->IsActive(v.id)) return true;
    return false;
}

std::vector<VoiceState> AudioModule::Voices() const {
    std::vector<VoiceState> out;
    for (const Voice& v : voices_) {
        // A voice that has finished stays in voices_ until the next OnUpdate, so it is left out
        // here.
        if (!backend_->IsActive(v.id)) continue;
        VoiceState s;
        s.clip = v.clip->Name();
        s.source = v.owner ? v.owner->gameObject().Path() : "";
        s.oneShot = v.oneShot;
        s.gain = v.sent.gain;
        s.pitch = v.sent.pitch;
        s.loop = v.sent.loop;
        s.paused = v.paused;
        s.time = backend_->Time(v.id);
        out.push_back(std::move(s));
    }
    return out;
}

void AudioModule::OnFrameStart() {
    // The time since the last frame is what the voices have played: real time, unscaled.
    if (engine_) backend_->Advance(engine_->GetClock().unscaledDeltaTime);
}

void AudioModule::OnApplicationPause(bool paused) {
    applicationPaused_ = paused;
    SyncAll();
}

// Drops finished voices first, then those whose source has changed clip, and brings the remaining
// ones up to date last, so no work goes into voices about to be removed.
void AudioModule::OnUpdate() {
    std::erase_if(voices_, [&](const Voice& v) {
        if (backend_->IsActive(v.id)) return false;
        // The backend may still hold resources for a voice that ended by itself, such as an OpenAL
        // source, and this gives them back.
        backend_->Stop(v.id);
        return true;
    });
    // A clip assigned straight to the field stops the source, as SetClip does.
    std::erase_if(voices_, [&](const Voice& v) {
        // One-shots and voices at a point are passed over, because their clip did not come from
        // the field.
        if (!v.owner || v.oneShot || v.owner->clip == v.clip->Name()) return false;
        backend_->Stop(v.id);
        return true;
    });
    // Volume, pitch, position and the like can change without a call to the module, so this pass
    // each frame is what makes such changes heard.
    SyncAll();
    if (hasDevice_ && engine_)
        if (AudioListener* l = engine_->FindObjectOfType<AudioListener>(); l && l->Enabled())
            backend_->SetListener(l->transform().Position(), l->transform().Rotation());
}

// ---------------------------------------------------------------- source

void AudioSource::SetClip(const std::string& name) {
    // Setting the same name again leaves the sound playing.
    if (name == clip) return;
    StopClip();
    clip = name;
}

// Takes the clip itself, which need not be in the library, as Clip returns resolved_ while the
// names agree. Null clears the source.
void AudioSource::SetClip(AudioClipPtr newClip) {
    std::string name = newClip ? newClip->Name() : std::string();
    // The pointers are compared as well, since two different clips may share a name.
    if (name != clip || newClip != resolved_) StopClip();
    clip = std::move(name);
    resolved_ = std::move(newClip);
}

void AudioSource::StopClip() {
    // GetModule rather than Of: without a module there are no voices to stop, so none is created
    // for this.
    if (AudioModule* m = gameObject().GetEngine().GetModule<AudioModule>()) m->StopVoices(*this, false);
}

AudioClipPtr AudioSource::Clip() {
    if (clip.empty()) return nullptr;
    // Looked up again only when the name has changed or the last lookup gave nothing, so a clip
    // defined later is still found.
    if (!resolved_ || resolved_->Name() != clip) {
        // The module reads the assets' sound definitions when it is first made.
        AudioModule::Of(gameObject().GetEngine());
        resolved_ = AudioClips::Get(clip);
    }
    return resolved_;
}

// Starts the clip from the beginning, ending the previous main voice and any pause. If the clip
// cannot be found, the old voice has stopped all the same.
void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    AudioModule& m = AudioModule::Of(gameObject().GetEngine());
    m.StopVoices(*this, false);
    paused_ = false;
    AudioClipPtr c = Clip();
    if (!c) return;
    m.Start(c, this, false, 1.0f, {}, 0.0f);
}

// Ends the one-shots as well and clears the pause, so one-shots started later are not held.
void AudioSource::Stop() {
    paused_ = false;
    if (AudioModule* m = gameObject().GetEngine().GetModule<AudioModule>()) m->StopVoices(*this, true);
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    // Holds the voices at once instead of at the next OnUpdate.
    if (AudioModule* m = gameObject().GetEngine().GetModule<AudioModule>()) m->SyncAll();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioModule* m = gameObject().GetEngine().GetModule<AudioModule>()) m->SyncAll();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    // Called for its effect: the first call loads the sound definitions that the lookup below
    // relies on.
    AudioModule::Of(gameObject().GetEngine());
    PlayOneShot(AudioClips::Get(clipName), volumeScale);
}

// Adds a voice beside those already playing. It does not clear a pause as Play does, so on a
// paused source the new voice waits for UnPause.
void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    AudioModule::Of(gameObject().GetEngine()).Start(oneShot, this, true, std::max(0.0f, volumeScale), {}, 0.0f);
}

// False while the source itself is paused, but true for a voice held only by the listener's or the
// application's pause.
bool AudioSource::IsPlaying() const {
    if (paused_) return false;
    const AudioModule* m = gameObject().GetEngine().GetModule<AudioModule>();
    return m && m->SourcePlaying(*this);
}

float AudioSource::PlaybackTime() const {
    const AudioModule* m = gameObject().GetEngine().GetModule<AudioModule>();
    const AudioModule::Voice* v = m ? m->MainVoice(*this) : nullptr;
    return v ? m->backend_->Time(v->id) : 0.0f;
}

// Moves the main voice only and does nothing when there is none; negative times become 0.
void AudioSource::SetPlaybackTime(float seconds) {
    AudioModule* m = gameObject().GetEngine().GetModule<AudioModule>();
    if (AudioModule::Voice* v = m ? m->MainVoice(*this) : nullptr) m->backend_->Seek(v->id, std::max(0.0f, seconds));
}

// The source's volume times its group's and the master: 0.5, 0.8 and 0.5 give 0.2. Without a
// module the last two count as 1.
float AudioSource::EffectiveVolume() const {
    if (mute) return 0.0f;
    const AudioModule* m = gameObject().GetEngine().GetModule<AudioModule>();
    return Mathf::Clamp01(volume) * (m ? m->GroupVolume(group) * m->MasterVolume() : 1.0f);
}

// Plays without a source, so no source can stop or pause it; it ends by itself or with StopAll.
// The listener's pause still holds it.
void AudioSource::PlayClipAtPoint(const std::string& clipName, Vector3 position, float volume) {
    AudioModule& m = AudioModule::Of(Engine::Current());
    AudioClipPtr c = AudioClips::Get(clipName);
    if (!c) return;
    m.Start(c, nullptr, true, std::max(0.0f, volume), position, 0.0f);
}

void AudioSource::OnEnable() {
    // Runs on every enabling, not just the first, and OnDisable has stopped the source in between,
    // so the clip starts over.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// ---------------------------------------------------------------- listener

float AudioListener::Volume() { return AudioModule::Of(Engine::Current()).MasterVolume(); }
void AudioListener::SetVolume(float volume) { AudioModule::Of(Engine::Current()).SetMasterVolume(volume); }
float AudioListener::GroupVolume(AudioGroup group) { return AudioModule::Of(Engine::Current()).GroupVolume(group); }
void AudioListener::SetGroupVolume(AudioGroup group, float volume) {
    AudioModule::Of(Engine::Current()).SetGroupVolume(group, volume);
}
bool AudioListener::Paused() { return AudioModule::Of(Engine::Current()).ListenerPaused(); }
void AudioListener::SetPause(bool paused) { AudioModule::Of(Engine::Current()).SetListenerPaused(paused); }

}  // namespace engine
