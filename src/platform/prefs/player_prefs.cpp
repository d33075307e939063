// PlayerPrefs, the static face of the current store, and the module that commits it every frame.

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace engine {

// ---- PlayerPrefs ----

namespace {
// Forwards the static preference calls to whichever store is current, and commits a store at fixed
// points of the game's life. Reads look the store up directly and fall back to the caller's
// default, while writes go through a helper that also reports a missing store. This flag limits
// that report to one line until a write finds a store again. The module either owns a store and
// makes it current, or borrows one and only commits it.
bool droppedWriteReported = false;

// Gives null when no store is current, and the caller then drops its write.
PreferenceStore* Writable() {
    PreferenceStore* s = PreferenceStore::Current();
    if (s) {
        droppedWriteReported = false;
    } else if (!droppedWriteReported) {
        droppedWriteReported = true;
        Debug::LogError("prefs: no preference store is open; preference writes are dropped");
    }
    return s;
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) {
    PreferenceStore* s = PreferenceStore::Current();
    return s ? s->GetInt(key, def) : def;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
    PreferenceStore* s = PreferenceStore::Current();
    return s ? s->GetFloat(key, def) : def;
}

std::string PlayerPrefs::GetString(const std::string& key, std::string def) {
    PreferenceStore* s = PreferenceStore::Current();
    return s ? s->GetString(key, std::move(def)) : def;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (PreferenceStore* s = Writable()) s->SetInt(key, value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (PreferenceStore* s = Writable()) s->SetFloat(key, value);
}

void PlayerPrefs::SetString(const std::string& key, std::string value) {
    if (PreferenceStore* s = Writable()) s->SetString(key, std::move(value));
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PreferenceStore* s = PreferenceStore::Current();
    return s && s->HasKey(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (PreferenceStore* s = Writable()) s->DeleteKey(key);
}

void PlayerPrefs::Save() {
    // Does not go through Writable, so saving without a store logs nothing and leaves the flag
    // alone.
    if (PreferenceStore* s = PreferenceStore::Current()) s->Commit();
}

// ---- PreferenceModule ----

PreferenceModule::PreferenceModule(std::string path)
    : owned_(std::make_unique<PreferenceStore>(std::move(path))), store_(owned_.get()) {
    PreferenceStore::SetCurrent(store_);
}

// Only a pointer is kept, so the borrowed store must outlive the module.
PreferenceModule::PreferenceModule(PreferenceStore& store) : store_(&store) {}

// Destroying owned_ commits its last changes and clears the current store if it is still this one.
PreferenceModule::~PreferenceModule() = default;

// The frame only hands its changes over; pause and quit wait, as the game may be gone next.
void PreferenceModule::OnFrameEnd() { store_->CommitInBackground(); }

void PreferenceModule::OnApplicationPause(bool paused) {
    if (paused) store_->Commit();
}

void PreferenceModule::OnApplicationQuit() { store_->Commit(); }

}  // namespace engine
