/*
 * Checks the synthesizer's output against worked values, and the reading and writing of WAV files.
 * The synthesizer tests render tones from definitions and measure the samples: zero crossings for
 * frequency, peaks in a window for level, sums for the colour of noise. The WAV tests build files
 * byte by byte in a temporary directory, so that chosen parts can be made wrong, and read the
 * loader's complaints from the debug sink. The last test joins both halves by saving a rendered
 * clip and loading it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/audio.h"

using namespace engine;

namespace {

// Counts sign changes between neighbours, with zero taken as positive: {0.5, -0.5, -0.2, 0} gives
// 2. Starting at 1 or later keeps s[i - 1] in range.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to && i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// Peak within halfWidth seconds of the time at. The start is held at 0 because a negative float
// must not be converted to size_t, and the end is held to the size. An empty window gives 0.
float WindowPeak(const std::vector<float>& s, int rate, float at, float halfWidth) {
    size_t a = static_cast<size_t>(std::max(0.0f, at - halfWidth) * rate);
    size_t b = std::min(s.size(), static_cast<size_t>((at + halfWidth) * rate));
    float peak = 0;
    for (size_t i = a; i < b; ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// A tone at full level from first sample to last: no attack, decay or release, and a sustain level
// of 1.
ToneDef Steady(Waveform wave, float frequency, float duration) {
    ToneDef t;
    t.wave = wave;
    t.frequency = frequency;
    t.duration = duration;
    t.envelope = {0, 0, 1, 0};
    return t;
}

TEST(Synthesizer, EnvelopeRisesDecaysHoldsAndReleases) {
    // In order: attack time, decay time, sustain level, release time. In a 1 s tone the level
    // reaches 1 at 0.1 s, falls to 0.5 at 0.2 s and starts its release at 1 - 0.2 = 0.8 s.
    const EnvelopeDef env{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float t;
        float level;
    };
    const Case cases[] = {{-0.1f, 0}, {0, 0},      {0.05f, 0.5f}, {0.1f, 1},     {0.15f, 0.75f},
                          {0.2f, 0.5f}, {0.5f, 0.5f}, {0.8f, 0.5f},  {0.9f, 0.25f}, {1.0f, 0}};
    for (const auto& c : cases) EXPECT_NEAR(Synthesizer::Envelope(env, c.t, 1.0f), c.level, 1e-4f) << "t=" << c.t;
    // A tone shorter than its envelope still releases to zero from where it got to.
    EXPECT_NEAR(Synthesizer::Envelope(env, 0.05f, 0.1f), 0.5f * 0.25f, 1e-4f);
}

TEST(Synthesizer, RenderedTonesFollowTheirEnvelope) {
    ToneDef t = Steady(Waveform::Sine, 1000, 1.0f);
    t.envelope = {0.1f, 0.1f, 0.5f, 0.2f};
    t.gain = 0.8f;
    auto s = Synthesizer::Tone(t, 44100);
    ASSERT_EQ(s.size(), 44100u);
    // A 4 ms window holds four periods at 1000 Hz, so its peak shows the envelope times the gain:
    // 0.8 x 1 here, then 0.8 x 0.5 and 0.8 x 0.25.
    EXPECT_NEAR(WindowPeak(s, 44100, 0.1f, 0.002f), 0.8f, 0.02f);
    EXPECT_NEAR(WindowPeak(s, 44100, 0.5f, 0.002f), 0.4f, 0.01f);
    EXPECT_NEAR(WindowPeak(s, 44100, 0.9f, 0.002f), 0.2f, 0.01f);
    EXPECT_LT(WindowPeak(s, 44100, 0.999f, 0.001f), 0.01f);
}

TEST(Synthesizer, WaveformsHaveTheirFrequencyAndShape) {
    struct Case {
        Waveform wave;
        float frequency;
    };
    for (const auto& c : {Case{Waveform::Sine, 440}, Case{Waveform::Square, 250}, Case{Waveform::Saw, 300},
                          Case{Waveform::Triangle, 1000}}) {
        auto s = Synthesizer::Tone(Steady(c.wave, c.frequency, 1.0f), 44100);
        // A wave crosses zero twice a cycle, so 440 Hz for one second gives 880. Two either way
        // are allowed for the ends of the tone.
        EXPECT_NEAR(ZeroCrossings(s, 0, s.size()), 2 * c.frequency, 2) << static_cast<int>(c.wave);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_NEAR(peak, 1.0f, 0.01f) << static_cast<int>(c.wave);
    }
    // 100 Hz at 8000 samples a second is 80 samples a period, of which a duty cycle of 0.25 keeps
    // 20 high.
    ToneDef duty = Steady(Waveform::Square, 100, 1.0f);
    duty.dutyCycle = 0.25f;
    auto s = Synthesizer::Tone(duty, 8000);
    size_t high = 0;
    for (float v : s) high += v > 0;
    EXPECT_NEAR(static_cast<float>(high) / static_cast<float>(s.size()), 0.25f, 0.01f);
}

TEST(Synthesizer, SweepsRunExponentiallyFromStartToEndFrequency) {
    ToneDef t = Steady(Waveform::Sine, 200, 1.0f);
    t.endFrequency = 800;
    auto s = Synthesizer::Tone(t, 44100);
    // Crossings in [a, b] are twice the integral of f(t) = 200 * 4^t.
    auto expected = [](float a, float b) {
        // The integral of 200 * 4^t is 200 / ln 4 * (4^b - 4^a). Over the whole second this gives
        // about 866 crossings where a linear sweep would give 1000, so the total tells the two
        // apart.
        return 2.0f * 200.0f / std::log(4.0f) * (std::pow(4.0f, b) - std::pow(4.0f, a));
    };
    // Sample 4410 is 0.1 s and sample 39690 is 0.9 s; about 43 and 149 crossings are expected in
    // the two windows.
    EXPECT_NEAR(ZeroCrossings(s, 0, 4410), expected(0.0f, 0.1f), 2);
    EXPECT_NEAR(ZeroCrossings(s, 39690, 44100), expected(0.9f, 1.0f), 2);
    EXPECT_NEAR(ZeroCrossings(s, 0, s.size()), expected(0.0f, 1.0f), 3);
}

TEST(Synthesizer, NoiseIsRepeatableAndPinkNoiseIsDarker) {
    auto white = Synthesizer::Tone(Steady(Waveform::WhiteNoise, 0, 1.0f), 44100);
    EXPECT_EQ(white, Synthesizer::Tone(Steady(Waveform::WhiteNoise, 0, 1.0f), 44100));
    ToneDef other = Steady(Waveform::WhiteNoise, 0, 1.0f);
    other.seed = 2;
    EXPECT_NE(white, Synthesizer::Tone(other, 44100));
    auto pink = Synthesizer::Tone(Steady(Waveform::PinkNoise, 0, 1.0f), 44100);

    // Energy of the first difference over energy: 2 for white noise, far less when the
    // spectrum leans to the lows.
    auto brightness = [](const std::vector<float>& s) {
        // For independent samples with zero mean, the squared difference of two averages twice the
        // square of one, which is where the 2 comes from.
        double e = 0, d = 0, mean = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            e += s[i] * s[i];
            mean += s[i];
            if (i) d += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
        }
        // A constant offset would add to the energy but not to the differences, and so make noise
        // look darker than it is.
        EXPECT_LT(std::fabs(mean / static_cast<double>(s.size())), 0.05);
        return d / e;
    };
    EXPECT_NEAR(brightness(white), 2.0, 0.1);
    EXPECT_LT(brightness(pink), 0.5);
    for (float v : pink) ASSERT_LE(std::fabs(v), 1.0f);
}

TEST(Synthesizer, OnePoleFiltersPassTheirSideOfTheCutoff) {
    // Returns what is left of a unit sine after one filter. A one-pole filter passes about 1 /
    // sqrt(1 + r^2), with r the number of times the frequency lies beyond the cutoff: 5000 Hz
    // through a 200 Hz low-pass has r = 25 and leaves about 0.04.
    auto amplitudeAfter = [](float frequency, bool lowPass, float cutoff) {
        auto s = Synthesizer::Tone(Steady(Waveform::Sine, frequency, 0.5f), 44100);
        if (lowPass)
            Synthesizer::LowPass(s, cutoff, 44100);
        else
            Synthesizer::HighPass(s, cutoff, 44100);
        return WindowPeak(s, 44100, 0.4f, 0.05f);  // after the filter has settled
    };
    EXPECT_GT(amplitudeAfter(50, true, 2000), 0.95f);
    EXPECT_LT(amplitudeAfter(5000, true, 200), 0.1f);
    EXPECT_GT(amplitudeAfter(5000, false, 200), 0.95f);
    EXPECT_LT(amplitudeAfter(50, false, 2000), 0.1f);
}

TEST(Synthesizer, MixingConcatenationAndGain) {
    std::vector<float> a{1, 2};
    // Adds at offset 1 with gain 0.5 and lengthens the target as needed: 2 + 10 x 0.5 = 7, then 10
    // and 15 beyond its old end.
    Synthesizer::MixInto(a, {10, 20, 30}, 1, 0.5f);
    EXPECT_EQ(a, (std::vector<float>{1, 7, 10, 15}));
    EXPECT_EQ(Synthesizer::Concat({1, 2}, {3}), (std::vector<float>{1, 2, 3}));
    Synthesizer::Gain(a, 2);
    EXPECT_EQ(a, (std::vector<float>{2, 14, 20, 30}));
}

TEST(Synthesizer, RenderLaysTonesAtTheirDelaysAndScalesTheMix) {
    SoundDef def;
    def.sampleRate = 8000;
    ToneDef a = Steady(Waveform::Sine, 400, 0.3f);
    a.gain = 0.5f;
    ToneDef b = Steady(Waveform::Sine, 400, 0.25f);
    b.gain = 0.25f;
    b.delay = 0.2f;
    def.tones = {a, b};
    auto clip = Synthesizer::Render(def, "pair");
    EXPECT_EQ(clip->Name(), "pair");
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Channels(), 1);
    // The clip lasts until its latest tone ends: 0.2 + 0.25 = 0.45 s, or 3600 frames at 8000 Hz.
    EXPECT_EQ(clip->FrameCount(), 3600u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.45f);
    // The tones overlap from 0.2 to 0.3 s, so the levels are measured outside that span: a sounds
    // alone from 0.05 to 0.15 s, b alone from 0.36 to 0.44 s.
    EXPECT_NEAR(WindowPeak(clip->Samples(), 8000, 0.1f, 0.05f), 0.5f, 0.01f);
    EXPECT_NEAR(WindowPeak(clip->Samples(), 8000, 0.4f, 0.04f), 0.25f, 0.01f);

    def.normalize = true;
    def.gain = 0.8f;
    // With normalize set, the gain is the peak of the finished mix, whatever the tones add up to.
    EXPECT_NEAR(Synthesizer::Render(def, "loud")->Peak(), 0.8f, 1e-5f);

    def.normalize = false;
    // Without normalize the gain multiplies the mix, so the 0.5 tone alone would reach 2.
    def.gain = 4.0f;
    EXPECT_FLOAT_EQ(Synthesizer::Render(def, "clipped")->Peak(), 1.0f) << "the mix is clamped to -1..1";
}

// ---------------------------------------------------------------- WAV files

class WavTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("wav_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        Debug::SetQuiet(true);
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
        std::filesystem::remove_all(dir);
    }

    // What a written test file holds: its format, its samples and the faults put in it.
    struct WavLayout {
        // 1 means PCM in a WAV header.
        uint16_t format = 1;
        uint16_t channels = 1;
        uint32_t rate = 8000;
        // Changes the header fields alone; Write stores each sample in 16 bits whatever this says.
        uint16_t bits = 16;
        std::vector<int16_t> samples{0, 16384, -32768, 32767};
        bool withFormat = true;
        bool withData = true;
        std::string extraChunk;  // body of a LIST chunk before the data
        // Added to the size that the data chunk declares, with no bytes to match: 100 makes the
        // four samples claim 108 bytes where 8 follow.
        uint32_t dataSizeExtra = 0;
    };
    // Low byte first, as RIFF requires: 0x1234 is written as 34 12.
    static void Put16(std::string& o, uint16_t v) {
        o.push_back(static_cast<char>(v & 0xFF));
        o.push_back(static_cast<char>(v >> 8));
    }
    static void Put32(std::string& o, uint32_t v) {
        for (int i = 0; i < 4; ++i) o.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    // The body is built first because the RIFF header in front of it holds its length.
    std::string Write(const std::string& name, const WavLayout& wav) {
        std::string body = "WAVE";
        if (wav.withFormat) {
            body += "fmt ";
            // Size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
            Put32(body, 16);
            Put16(body, wav.format);
            Put16(body, wav.channels);
            Put32(body, wav.rate);
            // Bytes a second, followed by bytes a frame: 176400 and 4 for 16-bit stereo at 44100
            // Hz.
            Put32(body, wav.rate * wav.channels * wav.bits / 8);
            Put16(body, static_cast<uint16_t>(wav.channels * wav.bits / 8));
            Put16(body, wav.bits);
        }
        if (!wav.extraChunk.empty()) {
            body += "LIST";
            Put32(body, static_cast<uint32_t>(wav.extraChunk.size()));
            body += wav.extraChunk;
            // RIFF pads a chunk to an even length but leaves the pad out of the declared size: a
            // body of 3 bytes declares 3 and takes 4. A reader that skips just 3 would look for
            // the next chunk one byte early.
            if (wav.extraChunk.size() % 2) body.push_back('\0');
        }
        if (wav.withData) {
            body += "data";
            Put32(body, static_cast<uint32_t>(wav.samples.size() * 2) + wav.dataSizeExtra);
            for (int16_t v : wav.samples) Put16(body, static_cast<uint16_t>(v));
        }
        std::string file = "RIFF";
        // Counts what comes after this field, the WAVE tag included: 44 for the default layout,
        // whose file is 52 bytes long.
        Put32(file, static_cast<uint32_t>(body.size()));
        file += body;
        return WriteRaw(name, file);
    }
    std::string WriteRaw(const std::string& name, const std::string& bytes) {
        std::string path = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir;
    std::vector<std::string> errors;
};

TEST_F(WavTest, ReadsSixteenBitMonoAndStereo) {
    auto mono = AudioClip::LoadWav(Write("mono.wav", {}));
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->Name(), "mono");
    EXPECT_EQ(mono->SampleRate(), 8000);
    EXPECT_EQ(mono->Channels(), 1);
    // Samples are divided by 32768, so -32768 becomes exactly -1 and 32767 falls just short of 1.
    EXPECT_EQ(mono->Samples(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));
    EXPECT_FLOAT_EQ(mono->Length(), 4.0f / 8000.0f);

    WavLayout stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    stereo.extraChunk = "odd";  // an unknown chunk of odd length, padded
    auto st = AudioClip::LoadWav(Write("stereo.wav", stereo), "music");
    ASSERT_NE(st, nullptr) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(st->Name(), "music");
    EXPECT_EQ(st->Channels(), 2);
    EXPECT_EQ(st->FrameCount(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(WavTest, AnythingElseGivesOneErrorLineNamingTheFile) {
    WavLayout eightBit;
    eightBit.bits = 8;
    WavLayout floats;
    floats.format = 3;
    floats.bits = 32;
    WavLayout surround;
    surround.channels = 6;
    WavLayout noData;
    noData.withData = false;
    WavLayout noFormat;
    noFormat.withFormat = false;
    WavLayout truncated;
    truncated.dataSizeExtra = 100;
    struct Case {
        std::string path;
        const char* why;
    };
    // Building this table writes the test files, except missing.wav, which is just a path.
    const Case cases[] = {
        {Write("eight.wav", eightBit), "8-bit"},
        {Write("float.wav", floats), "not PCM"},
        {Write("surround.wav", surround), "6 channels"},
        {Write("nodata.wav", noData), "no data chunk"},
        {Write("noformat.wav", noFormat), "no format chunk"},
        {Write("truncated.wav", truncated), "runs past the end"},
        {WriteRaw("text.wav", "this is not a sound"), "not a RIFF/WAVE file"},
        {WriteRaw("empty.wav", ""), "not a RIFF/WAVE file"},
        {(dir / "missing.wav").string(), "no such file"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of one below belongs to this file.
        errors.clear();
        EXPECT_EQ(AudioClip::LoadWav(c.path), nullptr) << c.path;
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    }
}

TEST_F(WavTest, SavedClipsReadBackTheSame) {
    SoundDef def;
    def.sampleRate = 22050;
    def.tones = {Steady(Waveform::Triangle, 330, 0.2f)};
    auto clip = Synthesizer::Render(def, "tri");
    std::string path = (dir / "tri.wav").string();
    ASSERT_TRUE(clip->SaveWav(path));
    auto back = AudioClip::LoadWav(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SampleRate(), 22050);
    // Fatal on a mismatch, because the loop reads both clips with the same index.
    ASSERT_EQ(back->FrameCount(), clip->FrameCount());
    // 16-bit storage has steps of 1/32768; the tolerance is two of them.
    for (size_t i = 0; i < clip->Samples().size(); ++i)
        ASSERT_NEAR(back->Samples()[i], clip->Samples()[i], 1.0f / 16384.0f) << i;

    // SaveWav fails here because the directories do not exist. The error count of one also shows
    // that the save and load above reported nothing.
    EXPECT_FALSE(clip->SaveWav((dir / "no" / "such" / "dir.wav").string()));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
