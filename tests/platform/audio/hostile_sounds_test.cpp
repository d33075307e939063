// Hostile sound definitions and audio files: each gives one error line naming the file and the
// fault, the clips loaded before stay, and no length asks the synthesizer for more than it makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostile_files.h"
#include "platform/audio/audio.h"

using namespace engine;
using namespace testing_support;

namespace {

// Every test starts with one good clip loaded, so it can check that a refused file leaves earlier
// clips alone. Only error lines are kept, so ordinary log lines do not upset the counts.
class HostileSounds : public ::testing::Test {
protected:
    void SetUp() override {
        AudioClips::Clear();
        Debug::SetQuiet(true);
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        WriteText((dir.path / "good.json").string(), R"({"good": {"sampleRate": 8000, "tones": [{"duration": 0.05}]}})");
        // Loaded after the sink is set, so a fault here would be captured too.
        ASSERT_TRUE(AudioClips::LoadFile((dir.path / "good.json").string()));
    }
    void TearDown() override {
        // The sink writes into this fixture's list, so it has to go before the fixture does.
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
        AudioClips::Clear();
    }
    // One clip whose single tone has the given fields.
    static std::string OneTone(const std::string& fields) {
        // The given fields land in the second tone, after a valid one of 0.01 s. Messages must
        // therefore say "tone 1", which shows that tones are counted from 0 and that the faulty
        // one is named.
        return R"({"bad": {"sampleRate": 8000, "tones": [{"duration": 0.01}, {)" + fields + "}]}}";
    }

    ScratchDir dir{"hostile_sounds"};
    std::vector<std::string> errors;
};

TEST_F(HostileSounds, DefinitionFilesGiveOneLineNamingTheFileAndTheFault) {
    // Each entry pairs what is put at the path with text the error must contain. The first nests
    // 255 arrays inside two objects, 257 levels against a cap of 256. The delay of 40 s and
    // duration of 30 s are each within 0..60, and only their sum of 70 is at fault.
    const std::pair<Placement, const char*> cases[] = {
        {Text("JSON just past the depth cap", R"({"bad": {"tones": )" + NestedArrays(DataValue::kMaxDepth - 1) + "}}"),
         "nesting deeper than 256 levels"},
        {Text("100000 open brackets", std::string(100000, '[')), "nesting deeper than 256 levels"},
        {Text("a number out of range", OneTone(R"("gain": 1e999)")), "number overflow parsing '1e999'"},
        {Text("invalid UTF-8", "{\"b\xff\": {\"tones\": [{}]}}"), "ill-formed UTF-8"},
        {Text("a duration of 1e9 s", OneTone(R"("duration": 1e9)")), "clip 'bad': tone 1: 'duration' 1e+09 s is outside 0..60 s"},
        {Text("a delay of 1e9 s", OneTone(R"("delay": 1e9)")), "clip 'bad': tone 1: 'delay' 1e+09 s is outside 0..60 s"},
        {Text("a negative duration", OneTone(R"("duration": -1)")), "clip 'bad': tone 1: 'duration' -1 s is outside"},
        {Text("a tone ending past a minute", OneTone(R"("delay": 40, "duration": 30)")),
         "clip 'bad': tone 1: ends at 70 s, past the 60 s a clip may last"},
        {Text("too much tone time together",
              R"({"bad": {"tones": [)" + [] {
                  // Eleven tones of 60 s, each allowed by itself. The first ten add up to exactly
                  // 600 s, which still passes, so the fault falls on the eleventh, tone 10.
                  std::string tones;
                  for (int i = 0; i < 11; ++i) tones += std::string(i ? "," : "") + R"({"duration": 60})";
                  return tones;
              }() + "]}}"),
         "clip 'bad': tone 10: the tones last more than 600 s together"},
        {Fifo(), "a FIFO, not a regular file"},
        {LinkToDevZero(), "a character device, not a regular file"},
        {Sparse(64 * kMiB + 1), "larger than the 64 MiB allowed"},
    };
    const std::string file = (dir.path / "bad.json").string();
    for (const auto& [put, mustMention] : cases) {
        errors.clear();
        put.make(file);
        EXPECT_FALSE(AudioClips::LoadFile(file)) << put.what;
        // Exactly one line, so a fault is not reported again by an outer step of the load.
        ASSERT_EQ(errors.size(), 1u) << put.what;
        EXPECT_NE(errors[0].find(file), std::string::npos) << put.what << ": " << errors[0];
        EXPECT_NE(errors[0].find(mustMention), std::string::npos) << put.what << ": " << errors[0];
        // A refused definition must not leave its name behind in the library.
        EXPECT_FALSE(AudioClips::Has("bad")) << put.what;
        EXPECT_NE(AudioClips::Get("good"), nullptr) << put.what;
    }
    // At the limits a clip is made.
    errors.clear();
    // 0.5 + 59.5 is exactly 60, so the limit itself is allowed. The clip's length is the latest
    // end of its tones and not their sum, so the 0.01 s tone adds nothing.
    WriteText(file, OneTone(R"("delay": 0.5, "duration": 59.5)"));
    EXPECT_TRUE(AudioClips::LoadFile(file)) << (errors.empty() ? "" : errors[0]);
    ASSERT_NE(AudioClips::Get("bad"), nullptr);
    EXPECT_FLOAT_EQ(AudioClips::Get("bad")->Length(), 60.0f);
}

TEST_F(HostileSounds, AudioFilesThatAreNotRegularOrTooLargeAreRefusedWithOneLine) {
    const std::pair<Placement, const char*> cases[] = {
        {Fifo(), "a FIFO, not a regular file"},
        {LinkToDevZero(), "a character device, not a regular file"},
        {Sparse(64 * kMiB + 1), "larger than the 64 MiB allowed"},
    };
    const std::string wav = (dir.path / "sound.wav").string();
    const std::string defs = (dir.path / "files.json").string();
    for (const auto& [put, mustMention] : cases) {
        errors.clear();
        put.make(wav);
        // The definition is valid and only the audio file it names is at fault. Loading it again
        // on each pass makes the library look at the new file.
        WriteText(defs, R"({"sound": {"file": "sound.wav"}})");
        AudioClips::LoadFile(defs);
        EXPECT_EQ(AudioClips::Get("sound"), nullptr) << put.what;
        // Counts the load and the Get together, so the fault may be reported by one of them but
        // not by both.
        ASSERT_EQ(errors.size(), 1u) << put.what;
        EXPECT_NE(errors[0].find(wav), std::string::npos) << put.what << ": " << errors[0];
        EXPECT_NE(errors[0].find(mustMention), std::string::npos) << put.what << ": " << errors[0];
        EXPECT_NE(AudioClips::Get("good"), nullptr) << put.what;
    }
    // "/dev/zero" named directly.
    errors.clear();
    // An absolute path is taken as it stands and not joined to the definition's folder, as the
    // error text below shows.
    WriteText(defs, R"({"zero": {"file": "/dev/zero"}})");
    AudioClips::LoadFile(defs);
    EXPECT_EQ(AudioClips::Get("zero"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'/dev/zero': a character device"), std::string::npos) << errors[0];
}

TEST_F(HostileSounds, DefinitionsMadeInCodeAreCutToTheLimits) {
    SoundDef def;
    def.sampleRate = 8000;
    ToneDef tone;
    // With a delay of 30 s only 30 s remain for the tone. Cutting the duration to 60 s alone would
    // let it end at 90 s, so the cut must take the delay into account.
    tone.duration = 1e9f;
    tone.delay = 30.0f;
    def.tones = {tone};
    errors.clear();
    AudioClips::Define("huge", def);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("clip 'huge': tone 0: 'duration' 1e+09 s"), std::string::npos) << errors[0];
    // Unlike a definition read from a file, one made in code is shortened and kept, with one line
    // to say so.
    ASSERT_NE(AudioClips::Get("huge"), nullptr);
    EXPECT_FLOAT_EQ(AudioClips::Get("huge")->Length(), Synthesizer::kMaxClipSeconds);
    // Rendering directly is cut the same way, without a line.
    tone.delay = 1e9f;
    tone.duration = 1.0f;
    // The definition holds its own copy of the tone, so the changed one has to be assigned again.
    def.tones = {tone};
    // Here the delay is the excessive part. Uncut, 1e9 s at 8000 samples a second would be 8e12
    // samples, so the limit must hold before the buffer is sized.
    EXPECT_LE(Synthesizer::Render(def, "late")->Length(), Synthesizer::kMaxClipSeconds);
}

}  // namespace
