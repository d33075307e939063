/*
 * Exercises the process-wide clip library through the ways a clip gets into it: folders and files
 * of definitions, audio files they name, and clips added or defined in code. Each route ends in a
 * lookup by name, and the tests then check the clip's length, peak or samples and count the errors
 * logged. The fixture empties the library around every test, collects error lines only and
 * supplies a scratch folder for files written on the spot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/audio.h"

using namespace engine;

namespace {

class ClipLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        AudioClips::Clear();
        dir = std::filesystem::temp_directory_path() / ("clip_library_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        Debug::SetQuiet(true);
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink writes into this fixture's list, so it is removed before the fixture goes away.
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
        std::filesystem::remove_all(dir);
        AudioClips::Clear();
    }
    // Replaces any file of that name. The temporary stream is closed by the end of its statement,
    // so the returned path can be read at once.
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path dir;
    std::vector<std::string> errors;
};

TEST_F(ClipLibrary, DefinitionFilesFillTheLibraryAndClipsAreMadeOnFirstUse) {
    // The macro must be a string literal, since it is joined to "/sounds" at compile time. The
    // result does not count clips: it is 1 although three names come from the folder.
    EXPECT_EQ(AudioClips::LoadFolder(AUDIO_TEST_ASSETS "/sounds"), 1);
    EXPECT_EQ(AudioClips::LoadFolder(AUDIO_TEST_ASSETS "/sounds"), 0) << "a folder is read once";
    EXPECT_EQ(AudioClips::Names(), (std::vector<std::string>{"test_beep", "test_shot", "test_twice"}));

    AudioClipPtr beep = AudioClips::Get("test_beep");
    ASSERT_NE(beep, nullptr);
    // Compares pointers, so an equal copy would not pass.
    EXPECT_EQ(beep, AudioClips::Get("test_beep")) << "made once, then shared";
    EXPECT_EQ(beep->Name(), "test_beep");
    EXPECT_EQ(beep->SampleRate(), 8000);
    EXPECT_FLOAT_EQ(beep->Length(), 0.5f);
    EXPECT_NEAR(beep->Peak(), 1.0f, 1e-3f);

    AudioClipPtr shot = AudioClips::Get("test_shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->Length(), 0.3f, 1e-4f);
    EXPECT_NEAR(shot->Peak(), 0.9f, 1e-5f) << "normalized to its gain";

    AudioClipPtr twice = AudioClips::Get("test_twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_NEAR(twice->Length(), 0.3f, 1e-4f);
    float middle = 0;
    // Takes the largest absolute value over samples 900 to 1499, so a single nonzero sample
    // between the tones would fail the check.
    for (size_t i = 900; i < 1500; ++i) middle = std::max(middle, std::fabs(twice->Samples()[i]));
    EXPECT_EQ(middle, 0.0f) << "silence between the two delayed tones";
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClipLibrary, AnUnknownNameIsReportedOnce) {
    EXPECT_EQ(AudioClips::Get("nothing"), nullptr);
    // The repeat is the point: the library has to remember that it already reported this name.
    EXPECT_EQ(AudioClips::Get("nothing"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'nothing'"), std::string::npos);
}

TEST_F(ClipLibrary, ABadDefinitionIsSkippedWithOneLineAndTheRestLoad) {
    // One sound definition among three faulty ones. The load returns false if any is bad, yet the
    // good one still enters the library.
    std::string path = WriteFile("mixed.json", R"({
        "good": { "tones": [ { "duration": 0.1 } ] },
        "typo": { "tones": [ { "durration": 0.1 } ] },
        "wrongWave": { "tones": [ { "wave": "Kazoo" } ] },
        "empty": { }
    })");
    EXPECT_FALSE(AudioClips::LoadFile(path));
    ASSERT_EQ(errors.size(), 3u);
    // Wants file, clip and detail in the same line, so a message that blames the wrong clip does
    // not pass. The order of the lines does not matter.
    auto reported = [&](const char* clip, const char* detail) {
        for (const auto& e : errors)
            if (e.find("mixed.json") != std::string::npos && e.find(clip) != std::string::npos &&
                e.find(detail) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(reported("'typo'", "unknown field 'durration'"));
    EXPECT_TRUE(reported("'wrongWave'", "\"Kazoo\""));
    EXPECT_TRUE(reported("'empty'", "neither a file nor tones"));
    EXPECT_TRUE(AudioClips::Has("good"));
    EXPECT_FALSE(AudioClips::Has("typo"));
    EXPECT_NEAR(AudioClips::Get("good")->Length(), 0.1f, 1e-4f);

    errors.clear();
    // The text stops before the value, so the file cannot be parsed at all and gives one line for
    // the whole file instead of one per clip.
    EXPECT_FALSE(AudioClips::LoadFile(WriteFile("broken.json", "{ \"a\": ")));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.json"), std::string::npos);
}

TEST_F(ClipLibrary, FileClipsAreReadBesideTheirDefinition) {
    // 800 samples at 8000 a second last 0.1 s. The clip is called "src" here but must come back as
    // "tick", the name in the definition. The path there is relative to the definition file, not
    // to the working directory.
    AudioClip("src", 8000, 1, std::vector<float>(800, 0.25f)).SaveWav((dir / "tick.wav").string());
    std::string path = WriteFile("files.json", R"({ "tick": { "file": "tick.wav" }, "gone": { "file": "gone.wav" } })");
    // True although gone.wav does not exist: a missing audio file does not fail the load as a bad
    // definition does.
    ASSERT_TRUE(AudioClips::LoadFile(path));
    AudioClipPtr tick = AudioClips::Get("tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->Name(), "tick");
    EXPECT_FLOAT_EQ(tick->Length(), 0.1f);
    EXPECT_EQ(AudioClips::Get("gone"), nullptr);
    EXPECT_EQ(AudioClips::Get("gone"), nullptr);
    ASSERT_EQ(errors.size(), 1u) << "a missing file is reported once";
    EXPECT_NE(errors[0].find("gone.wav"), std::string::npos);
}

TEST_F(ClipLibrary, ClipsMadeInCodeCanBeAddedByName) {
    // No name is passed, so the clip is filed under its own, "made". Its 8000 samples at 8000 a
    // second give the length of 1 s.
    AudioClips::Add(std::make_shared<AudioClip>("made", 8000, 1, std::vector<float>(8000)));
    ASSERT_TRUE(AudioClips::Has("made"));
    EXPECT_FLOAT_EQ(AudioClips::Get("made")->Length(), 1.0f);
    SoundDef def;
    // Adds one tone with every field at its default, which is where the 0.25 s below comes from.
    def.tones.resize(1);
    AudioClips::Define("defined", def);
    EXPECT_FLOAT_EQ(AudioClips::Get("defined")->Length(), 0.25f) << "the default tone lasts a quarter second";
}

TEST_F(ClipLibrary, AnEngineWithAnAssetsFolderReadsItsSounds) {
    Engine engine(AUDIO_TEST_ASSETS);
    EXPECT_FALSE(AudioClips::Has("test_beep"));
    // Creating the engine read no sounds, as the check above shows. Asking for its audio module is
    // what loads them from the assets folder.
    AudioModule::Of(engine);
    EXPECT_TRUE(AudioClips::Has("test_beep"));
}

}  // namespace
