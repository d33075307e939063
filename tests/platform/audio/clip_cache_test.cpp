// Clips are made when their definitions are read, from the data folder's cache once a run has
// synthesized them; a changed definition or a spoilt file makes its clip again, and playing
// never makes one.

#include <fstream>

#include "cache_fixture.h"
#include "platform/audio/audio.h"

using namespace engine;

namespace {

// The clip library is process-wide, so it is emptied before and after each test. The definitions
// live in a folder of their own, apart from the cache files under test.
class ClipCache : public CacheFolderTest {
protected:
    void SetUp() override {
        CacheFolderTest::SetUp();
        RegisterAudioTypes();
        AudioClips::Clear();
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("clip_cache_defs_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        AudioClips::Clear();
        std::filesystem::remove_all(dir);
        CacheFolderTest::TearDown();
    }
    // Only the beep's frequency varies, spliced in as a bare JSON number. The hiss has the same
    // definition every time, so it shows whether an unchanged clip is left alone.
    std::string Definitions(const std::string& beepFrequency) {
        std::string path = (dir / "defs.json").string();
        std::ofstream(path) << R"({ "beep": { "sampleRate": 8000, "tones": [ { "frequency": )" << beepFrequency
                            << R"(, "duration": 0.2 } ] },
                                "hiss": { "sampleRate": 8000, "tones": [ { "wave": "WhiteNoise", "duration": 0.1 } ] } })";
        return path;
    }
    // Reads the file afresh, as a new run would; what was made since.
    ClipCounts Load(const std::string& path) {
        // Without this the clips of the previous load would still be in memory, and the cache
        // would not be put to use.
        AudioClips::Clear();
        // Taken after the clear, and only differences are returned, so clips made by earlier loads
        // or tests do not count.
        ClipCounts before = AudioClips::Made();
        EXPECT_TRUE(AudioClips::LoadFile(path));
        ClipCounts after = AudioClips::Made();
        return {after.synthesized - before.synthesized, after.fromCache - before.fromCache,
                after.fromFiles - before.fromFiles};
    }

    std::filesystem::path dir;
};

TEST_F(ClipCache, ASecondRunReadsTheClipsTheFirstSynthesized) {
    std::string defs = Definitions("440");
    ClipCounts first = Load(defs);
    EXPECT_EQ(first.synthesized, 2);
    EXPECT_EQ(first.fromCache, 0);
    // Copies, because the next Load empties the library.
    std::vector<float> beep = AudioClips::Get("beep")->Samples(), hiss = AudioClips::Get("hiss")->Samples();

    ClipCounts second = Load(defs);
    EXPECT_EQ(second.synthesized, 0);
    EXPECT_EQ(second.fromCache, 2);
    AudioClipPtr cached = AudioClips::Get("beep");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->Name(), "beep");
    EXPECT_EQ(cached->SampleRate(), 8000);
    // Exact comparison of floats: the cache has to give back each sample unchanged, not merely
    // close.
    EXPECT_EQ(cached->Samples(), beep);
    EXPECT_EQ(AudioClips::Get("hiss")->Samples(), hiss);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ClipCache, AChangedDefinitionMakesOnlyItsClipAgainWithOneLine) {
    Load(Definitions("440"));
    std::vector<float> old = AudioClips::Get("beep")->Samples();
    // Drops whatever the first load logged, so the counts below belong to the changed definition
    // alone.
    lines.clear();
    ClipCounts changed = Load(Definitions("880"));
    EXPECT_EQ(changed.synthesized, 1);
    EXPECT_EQ(changed.fromCache, 1);
    EXPECT_NE(AudioClips::Get("beep")->Samples(), old);
    EXPECT_EQ(LinesNaming("sound_beep.bin").size(), 1u);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(Load(Definitions("880")).fromCache, 2) << "the remade clip was cached in its place";
}

TEST_F(ClipCache, ASpoiltFileIsMadeAgainWithOneLineNamingIt) {
    std::string defs = Definitions("440");
    Load(defs);
    std::vector<float> beep = AudioClips::Get("beep")->Samples();
    auto size = std::filesystem::file_size(CachePath("sound_beep.bin"));
    // Cuts the end off the beep's file only, so the hiss still comes from the cache. The
    // subtraction is unsigned and relies on the file being longer than 40 bytes.
    std::filesystem::resize_file(CachePath("sound_beep.bin"), size - 40);
    lines.clear();
    ClipCounts again = Load(defs);
    EXPECT_EQ(again.synthesized, 1);
    EXPECT_EQ(again.fromCache, 1);
    // Synthesis must be repeatable: the same definition gives the same samples when made again.
    EXPECT_EQ(AudioClips::Get("beep")->Samples(), beep);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(LinesNaming("sound_beep.bin").size(), 1u);
    EXPECT_EQ(Load(defs).fromCache, 2);
}

TEST_F(ClipCache, PlayingTheShippedSoundsMakesNoClip) {
    Engine engine(SHIPPED_ASSETS);
    AudioModule::Of(engine);
    std::vector<std::string> names = AudioClips::Names();
    ASSERT_FALSE(names.empty());
    // Taken once the audio module has read the shipped definitions, so only what playing makes
    // would show up as a difference.
    ClipCounts loaded = AudioClips::Made();
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    // Leaves the explicit calls below as the only thing that starts a sound.
    source->playOnAwake = false;
    for (const std::string& n : names) {
        // The clip is asked for by name in each way a game can play it, since any of these lookups
        // might make one.
        source->SetClip(n);
        source->Play();
        source->PlayOneShot(n);
        AudioSource::PlayClipAtPoint(n, {1, 2, 3});
        engine.Step(1.0f / 60.0f);
        // Guards against a hollow pass: if nothing had started, the unchanged counts below would
        // prove nothing.
        EXPECT_TRUE(source->IsPlaying()) << n;
    }
    ClipCounts played = AudioClips::Made();
    EXPECT_EQ(played.synthesized, loaded.synthesized);
    EXPECT_EQ(played.fromCache, loaded.fromCache);
    EXPECT_EQ(played.fromFiles, loaded.fromFiles);
}

}  // namespace
