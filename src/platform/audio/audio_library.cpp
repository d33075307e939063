// The clip library, the definition files it reads, and the designer fields of this module.

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/audio/audio.h"
#include "platform/audio/detail/clip_making.h"

namespace engine {

namespace {

// The order must match the numeric values of Waveform: Read casts an index in this table to the
// enum, and Write indexes the table with the enum's value.
constexpr std::array<std::string_view, 6> kWaveNames{"Sine", "Square", "Saw", "Triangle", "WhiteNoise", "PinkNoise"};

// Definition files hold no object references.
class NoReferences final : public FieldContext {
public:
    void DeferReference(std::string, std::function<bool(GameObject*, std::string&)>) override {}
};

// Null when the clip could not be made, which was said once when it was defined.
using Entry = AudioClipPtr;

// What the static functions of AudioClips share. A name whose clip is null still counts as
// defined: Has says true and Get returns null without calling it missing. The transparent
// comparison lets both look up a string_view without building a string.
struct Library {
    std::map<std::string, Entry, std::less<>> entries;
    // Names Get has already complained about, so a lookup repeated every frame logs once; only
    // Clear forgets them.
    std::set<std::string, std::less<>> reportedMissing;
    std::set<std::string> loadedFolders;
};

// Made on first use, so it is ready whichever caller comes first. Nothing locks the containers, so
// the library must not be changed while another thread uses it.
Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

// Takes a name in any letter case or the whole number of its place in the table: "saw" and 2 both
// give Saw, while 2.5, -1 and 6 end in the error. On failure f keeps its value.
bool FieldCodec<Waveform>::Read(Waveform& f, const DataValue& v, FieldContext&, std::string& err) {
    if (v.IsString())
        for (size_t i = 0; i < kWaveNames.size(); ++i)
            if (EqualsIgnoreCase(v.AsString(), kWaveNames[i])) {
                f = static_cast<Waveform>(i);
                return true;
            }
    // The range is tested before the cast below, and NaN fails these comparisons, so only 0 to 5
    // get through.
    if (v.IsNumber() && v.AsNumber() >= 0 && v.AsNumber() < static_cast<double>(kWaveNames.size()) &&
        v.AsNumber() == std::floor(v.AsNumber())) {
        f = static_cast<Waveform>(static_cast<int>(v.AsNumber()));
        return true;
    }
    err = ExpectedError("one of Sine, Square, Saw, Triangle, WhiteNoise, PinkNoise", v);
    return false;
}

// A value beyond the table is written as its number instead of reading past the end of the array.
DataValue FieldCodec<Waveform>::Write(const Waveform& f) {
    auto i = static_cast<size_t>(f);
    return i < kWaveNames.size() ? DataValue(std::string(kWaveNames[i])) : DataValue(static_cast<int>(i));
}

void EnvelopeDef::Reflect(TypeBuilder<EnvelopeDef>& t) {
    t.Field("attack", &EnvelopeDef::attack)
        .Field("decay", &EnvelopeDef::decay)
        .Field("sustain", &EnvelopeDef::sustain)
        .Field("release", &EnvelopeDef::release);
}

void ToneDef::Reflect(TypeBuilder<ToneDef>& t) {
    t.Field("wave", &ToneDef::wave)
        .Field("frequency", &ToneDef::frequency)
        .Field("endFrequency", &ToneDef::endFrequency)
        .Field("duration", &ToneDef::duration)
        .Field("delay", &ToneDef::delay)
        .Field("gain", &ToneDef::gain)
        .Field("dutyCycle", &ToneDef::dutyCycle)
        .Field("envelope", &ToneDef::envelope)
        .Field("lowPass", &ToneDef::lowPass)
        .Field("highPass", &ToneDef::highPass)
        .Field("seed", &ToneDef::seed);
}

void SoundDef::Reflect(TypeBuilder<SoundDef>& t) {
    t.Field("file", &SoundDef::file)
        .Field("sampleRate", &SoundDef::sampleRate)
        .Field("tones", &SoundDef::tones)
        .Field("gain", &SoundDef::gain)
        .Field("lowPass", &SoundDef::lowPass)
        .Field("highPass", &SoundDef::highPass)
        .Field("normalize", &SoundDef::normalize);
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    using S = AudioSource;
    t.Field("clip", &S::clip)
        .Field("playOnAwake", &S::playOnAwake)
        .Field("loop", &S::loop)
        .Field("volume", &S::volume)
        .Field("pitch", &S::pitch)
        .Field("mute", &S::mute)
        .Field("spatialBlend", &S::spatialBlend)
        .Field("minDistance", &S::minDistance)
        .Field("maxDistance", &S::maxDistance)
        .Field("ignoreListenerPause", &S::ignoreListenerPause)
        .Method("Play", &S::Play)
        .Method("Stop", &S::Stop)
        .Method("Pause", &S::Pause)
        .Method("UnPause", &S::UnPause);
}

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<AudioListener>("AudioListener");
}

// ---------------------------------------------------------------- library

AudioClipPtr AudioClips::Get(std::string_view name) {
    Library& lib = Lib();
    auto it = lib.entries.find(name);
    if (it == lib.entries.end()) {
        // insert reports true in second only the first time a name goes in, which keeps the log to
        // one line per name.
        if (lib.reportedMissing.insert(std::string(name)).second)
            Debug::LogError("audio: no clip named '" + std::string(name) + "'");
        return nullptr;
    }
    // Null here means the name was defined but its clip could not be made, so callers must test
    // the result in both cases.
    return it->second;
}

ClipCounts AudioClips::Made() { return detail::MadeCounts(); }

bool AudioClips::Has(std::string_view name) { return Lib().entries.contains(name); }

// Replaces a clip of the same name. Voices already playing hold their own pointer and go on with
// the old clip, and so does a source that has already resolved that name, since AudioSource::Clip
// compares names only.
void AudioClips::Add(AudioClipPtr clip) {
    if (!clip) return;
    std::string name = clip->Name();
    Lib().entries[std::move(name)] = std::move(clip);
}

namespace {
// Stores the clips in job order, so the last of several jobs with one name wins, and stores null
// for a clip that failed. The jobs are left with their names and clips moved out.
void DefineAll(std::vector<detail::ClipJob>& jobs) {
    detail::MakeClips(jobs);
    for (detail::ClipJob& job : jobs) Lib().entries[std::move(job.name)] = std::move(job.clip);
}
}  // namespace

// Makes the clip before returning and replaces an entry of the same name. A definition that is too
// long is reported but still made here, whereas ReadDefinitions skips it.
void AudioClips::Define(std::string name, SoundDef def, std::string baseDir) {
    if (std::string why = Synthesizer::CheckLengths(def); !why.empty())
        Debug::LogError("audio: clip '" + name + "': " + why + "; cut to the limit");
    std::vector<detail::ClipJob> jobs(1);
    jobs[0].name = std::move(name);
    jobs[0].def = std::move(def);
    jobs[0].baseDir = std::move(baseDir);
    DefineAll(jobs);
}

namespace {
// The definitions of a file as jobs; false when anything was skipped (said in a line each).
bool ReadDefinitions(const std::string& path, std::vector<detail::ClipJob>& jobs) {
    std::string text, err;
    if (!ReadWholeFile(path, kMaxSoundDefinitionBytes, text, err)) {
        Debug::LogError("audio: cannot read sound definitions '" + path + "': " + err);
        return false;
    }
    // An empty err is the sign of a good parse below, so nothing may be left over from the file
    // read.
    err.clear();
    DataValue doc = DataValue::Parse(text, &err);
    if (!err.empty() || !doc.IsObject()) {
        // Valid JSON of another kind, such as an array, leaves err empty, so the message is
        // supplied here.
        Debug::LogError("audio: " + path + ": " + (err.empty() ? "expected {\"clipName\": {definition}, ...}" : err));
        return false;
    }
    // Relative sound files are resolved against the definition file's own folder: "a/b/x.json"
    // gives "a/b".
    std::string baseDir = std::filesystem::path(path).parent_path().string();
    NoReferences ctx;
    bool ok = true;
    for (const auto& [name, value] : doc.AsObject()) {
        // A new record for each clip, so a field left out gets its default and not the previous
        // clip's value.
        SoundDef def;
        if (!ReadRecord(&def, RecordFields<SoundDef>(), value, ctx, err)) {
            Debug::LogError("audio: " + path + ": clip '" + name + "': " + err);
            ok = false;
            continue;
        }
        // Either one is enough. When both are given, MakeClips loads the file and the tones go
        // unused.
        if (def.file.empty() && def.tones.empty()) {
            Debug::LogError("audio: " + path + ": clip '" + name + "' has neither a file nor tones");
            ok = false;
            continue;
        }
        if (std::string why = Synthesizer::CheckLengths(def); !why.empty()) {
            Debug::LogError("audio: " + path + ": clip '" + name + "': " + why);
            ok = false;
            continue;
        }
        // Appended to what the caller has, which lets LoadFolder gather several files into one
        // batch.
        jobs.push_back({name, std::move(def), baseDir, nullptr});
    }
    return ok;
}
}  // namespace

// Reads definitions without making clips or touching the library. The good ones are appended even
// when the result is false, and their file paths stay as written, since the base folder is
// dropped.
bool AudioClips::ReadDefinitionFile(const std::string& path, std::vector<std::pair<std::string, SoundDef>>& defs) {
    std::vector<detail::ClipJob> jobs;
    bool ok = ReadDefinitions(path, jobs);
    for (detail::ClipJob& job : jobs) defs.emplace_back(std::move(job.name), std::move(job.def));
    return ok;
}

// Defines whatever could be read, even when it returns false. Unlike LoadFolder it keeps no record
// of the path, so each call reads the file again.
bool AudioClips::LoadFile(const std::string& path) {
    std::vector<detail::ClipJob> jobs;
    bool ok = ReadDefinitions(path, jobs);
    DefineAll(jobs);
    return ok;
}

// Loads a folder once until Clear. The result is the number of definition files found, not of
// clips made, and counts files that were rejected; a repeated call gives 0.
int AudioClips::LoadFolder(const std::string& dir) {
    Library& lib = Lib();
    std::error_code ec;
    // The canonical form makes "sounds" and "sounds/../sounds" one key; if it cannot be had, the
    // path as given serves.
    std::string key = std::filesystem::weakly_canonical(dir, ec).string();
    if (ec) key = dir;
    // Entered before anything is read, so a folder that is missing or partly bad is not tried
    // again until Clear.
    if (!lib.loadedFolders.insert(key).second) return 0;
    std::vector<std::filesystem::path> files;
    // The error-code forms throughout: a folder that changes or fails while listed is no exception.
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so one entry whose type cannot be read is passed over without ending
        // the listing.
        std::error_code typeError;
        if (it->path().extension() == ".json" && it->is_regular_file(typeError)) files.push_back(it->path());
    }
    // Sorted, so a name defined twice resolves the same way on every machine.
    std::sort(files.begin(), files.end());
    // All the folder's clips made together, so their synthesis shares the threads.
    std::vector<detail::ClipJob> jobs;
    // The result can be dropped because each skipped definition has already been logged.
    for (const auto& f : files) ReadDefinitions(f.string(), jobs);
    DefineAll(jobs);
    return static_cast<int>(files.size());
}

// In sorted order, as the map keeps them, and including names whose clip is null.
std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> out;
    for (const auto& [name, e] : Lib().entries) out.push_back(name);
    return out;
}

// Forgets the folders and reported names too, so folders can be loaded again and missing names are
// logged anew. Clips still held by voices or sources live on through their own pointers.
void AudioClips::Clear() {
    Library& lib = Lib();
    lib.entries.clear();
    lib.reportedMissing.clear();
    lib.loadedFolders.clear();
}

}  // namespace engine
