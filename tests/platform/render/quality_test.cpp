// The quality levels (what each one sets, how the module picks and applies one) and the
// dynamic resolution controller, frame times in and scales out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render.h"

using namespace engine;

namespace {

// ---------------------------------------------------------------- the level table

struct LevelRow {
    // Position in QualitySettings::Levels(), and also the number that SetQualityLevel takes.
    int index;
    const char* name;
    float minScale, maxScale;
    ShadowQuality shadows;
    int shadowMapSize;
    float particleScale;
    SkyDetail sky;
    bool trilinear;
};

TEST(QualityLevels, EachLevelSetsItsScaleRangeShadowsParticlesAndSky) {
    const std::vector<LevelRow> rows = {
        {0, "Fastest", 0.5f, 0.5f, ShadowQuality::Off, 512, 0.25f, SkyDetail::Gradient, false},
        {1, "Fast", 0.5f, 0.75f, ShadowQuality::Off, 512, 0.5f, SkyDetail::TexturedClouds, false},
        {2, "Low", 0.5f, 1.0f, ShadowQuality::Hard, 1024, 0.5f, SkyDetail::TexturedClouds, false},
        {3, "Medium", 0.7f, 1.0f, ShadowQuality::Soft, 2048, 0.75f, SkyDetail::TexturedClouds, true},
        {4, "High", 1.0f, 1.0f, ShadowQuality::Soft, 2048, 1.0f, SkyDetail::ProceduralClouds, true},
    };
    const auto& levels = QualitySettings::Levels();
    // Stops the test on a mismatch, because the loop below indexes the levels by the row's number.
    ASSERT_EQ(levels.size(), rows.size());
    for (const LevelRow& r : rows) {
        SCOPED_TRACE(r.name);
        const QualityLevel& l = levels[static_cast<size_t>(r.index)];
        EXPECT_STREQ(l.name, r.name);
        EXPECT_FLOAT_EQ(l.minResolutionScale, r.minScale);
        EXPECT_FLOAT_EQ(l.maxResolutionScale, r.maxScale);
        EXPECT_EQ(l.shadows, r.shadows);
        EXPECT_EQ(l.shadowMapSize, r.shadowMapSize);
        EXPECT_FLOAT_EQ(l.particleScale, r.particleScale);
        EXPECT_EQ(l.sky, r.sky);
        EXPECT_EQ(l.trilinearFiltering, r.trilinear);
        // A level whose minimum lay below the floor would promise a scale that the controller
        // refuses to use.
        EXPECT_GE(l.minResolutionScale, DynamicResolution::kFloor) << "never below half scale";
        EXPECT_LE(l.minResolutionScale, l.maxResolutionScale);
    }
    // The names come in index order, and the constants below are tied to the same order. Inserting
    // or moving a level therefore means changing all three together.
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Fastest", "Fast", "Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::kLow, 2);
    EXPECT_EQ(QualitySettings::kMedium, 3);
    EXPECT_EQ(QualitySettings::kHigh, 4);
}

// A backend that only suggests a level, like the GL one on a software rasterizer.
class SuggestingBackend final : public RenderBackend {
public:
    explicit SuggestingBackend(int level) : level_(level) {}
    void BeginFrame() override {}
    // Copies the frame, so a test can still read what was sent after the step has returned.
    void Render(const RenderFrame& frame) override { last = frame; }
    void EndFrame() override {}
    bool Screenshot(const std::string&) override { return false; }
    int SuggestedQualityLevel() const override { return level_; }
    RenderFrame last;

private:
    int level_;
};

class QualitySettingsTest : public ::testing::Test {
protected:
    // A value left in the shell would decide the level for every test here. The engine member
    // already exists at this point, which is early enough because the variable is read later, as
    // the start-up test below relies on.
    void SetUp() override { unsetenv("STEADYAIM_QUALITY"); }
    Engine engine;
    RenderModule& Module() { return RenderModule::Of(engine); }
};

TEST_F(QualitySettingsTest, StartsHighWithoutABackendThatSuggestsAnother) {
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kHigh);
    EXPECT_STREQ(QualitySettings::Current().name, "High");
    EXPECT_FALSE(Module().QualityLevelChosen());
}

TEST_F(QualitySettingsTest, TakesTheBackendsSuggestionUntilALevelIsSet) {
    Module().SetBackend(std::make_unique<SuggestingBackend>(QualitySettings::kLow));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kLow);
    // The level's shadow map size is in force along with the suggestion, without waiting for a
    // step.
    EXPECT_EQ(Module().AppliedShadowMapSize(), 1024);

    QualitySettings::SetQualityLevel(QualitySettings::kMedium, true);
    // Suggests the lowest level after one has been set by hand. Swapping the backend must not undo
    // that choice.
    Module().SetBackend(std::make_unique<SuggestingBackend>(QualitySettings::kFastest));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kMedium) << "a chosen level stays";
}

TEST_F(QualitySettingsTest, TheEnvironmentSetsTheLevelAtStartUp) {
    // Names Fast while the backend suggests High, so the result shows which of the two wins.
    setenv("STEADYAIM_QUALITY", "1", 1);
    Module().SetBackend(std::make_unique<SuggestingBackend>(QualitySettings::kHigh));
    // Cleared before the check because the variable belongs to the whole process. The level has
    // been taken by now and does not change with it.
    unsetenv("STEADYAIM_QUALITY");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kFast);
}

TEST_F(QualitySettingsTest, OutOfRangeIndicesAreClamped) {
    // Out of range on both sides: -3 becomes 0 and 99 becomes the last level, 4.
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kHigh);
}

TEST_F(QualitySettingsTest, TheFrameCarriesTheLevelAndTheShadowMapWaitsForExpensiveChanges) {
    // The module owns the backend. This plain pointer is only for reading the recorded frame and
    // is valid as long as the backend stays installed.
    auto* backend = new SuggestingBackend(-1);
    Module().SetBackend(std::unique_ptr<RenderBackend>(backend));
    QualitySettings::SetQualityLevel(QualitySettings::kLow, true);
    engine.Step(1.0f / 60.0f);
    EXPECT_STREQ(backend->last.quality.name, "Low");
    EXPECT_EQ(backend->last.shadowMapSize, 1024);
    EXPECT_FLOAT_EQ(backend->last.targetFrameMs, 1000.0f / 60.0f);

    // The second argument says whether expensive changes may be applied. With false the frame
    // reports High, whose map is 2048, yet keeps the 1024 that Low allocated.
    QualitySettings::SetQualityLevel(QualitySettings::kHigh, false);
    engine.Step(1.0f / 60.0f);
    EXPECT_STREQ(backend->last.quality.name, "High") << "the cheap changes apply at once";
    EXPECT_EQ(backend->last.shadowMapSize, 1024) << "the map keeps its size";
    // High is already the current level, so this call must not return early as a change to the
    // same level: it is what lets the postponed map size through.
    QualitySettings::SetQualityLevel(QualitySettings::kHigh, true);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(backend->last.shadowMapSize, 2048);
}

TEST_F(QualitySettingsTest, ParticleBurstsAndRatesFollowTheLevelsParticleScale) {
    struct Case {
        int level;
        int burst, expected;
    };
    // Bursts are multiplied by the level's scale: 20 * 0.75 = 15 on Medium and 20 * 0.25 = 5 on
    // Fastest. The last case gives 1 * 0.25, which would vanish if rounded, but a burst of one
    // still shows one particle.
    for (Case c : {Case{QualitySettings::kHigh, 20, 20}, Case{QualitySettings::kMedium, 20, 15},
                   Case{QualitySettings::kLow, 20, 10}, Case{QualitySettings::kFastest, 20, 5},
                   Case{QualitySettings::kFastest, 1, 1}}) {
        QualitySettings::SetQualityLevel(c.level);
        GameObject* go = GameObject::Create("Burst");
        auto* ps = go->AddComponent<ParticleSystem>();
        // Adding the component has already played it with its default fields, so this setting
        // comes too late to prevent that first burst. Stop(true) below clears it, and the count
        // starts from zero.
        ps->playOnAwake = false;
        ps->burstCount = c.burst;
        ps->lifetime = 10;
        ps->Stop(true);  // the burst it played when added
        ps->Play();
        EXPECT_EQ(ps->ParticleCount(), c.expected) << QualitySettings::Current().name << " burst " << c.burst;
        ps->Emit(4);
        EXPECT_EQ(ps->ParticleCount(), c.expected + 4) << "Emit gives what it is asked";
        go->SetActive(false);
    }
    QualitySettings::SetQualityLevel(QualitySettings::kLow);
    GameObject* go = GameObject::Create("Stream");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->burstCount = 0;
    // On Low, 60 per second becomes 30, and the loop runs for one second. Duration and lifetime
    // are both ten seconds, so no particle expires and the live count equals the number emitted.
    // The tolerance of one covers a fraction carried between frames.
    ps->rateOverTime = 60;
    ps->duration = 10;
    ps->lifetime = 10;
    ps->Stop(true);
    ps->Play();
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_NEAR(ps->ParticleCount(), 30, 1) << "half the rate on Low";
    EXPECT_FLOAT_EQ(QualitySettings::ParticleScale(), 0.5f);
}

// ---------------------------------------------------------------- the dynamic resolution

constexpr float kTarget = 1000.0f / 60.0f;

// Frames whose time goes with the pixels: `fullMs` at scale 1, plus a fixed part.
float CostAt(float scale, float fullMs, float fixedMs = 0) { return fixedMs + (fullMs - fixedMs) * scale * scale; }

// Runs `frames` frames of the cost model; the scales chosen, one per frame.
std::vector<float> RunFrames(DynamicResolution& d, int frames, float fullMs, float fixedMs = 0) {
    std::vector<float> scales;
    // Closes the loop: the scale chosen after one frame sets the cost of the next. With fullMs 30
    // and fixedMs 2, a scale of 0.5 costs 2 + 28 * 0.25 = 9 ms.
    for (int i = 0; i < frames; ++i) scales.push_back(d.AddFrame(CostAt(d.Scale(), fullMs, fixedMs)));
    return scales;
}

int Changes(const std::vector<float>& scales) {
    int n = 0;
    // Compares neighbours only, so an empty or single-entry list gives 0, and a move made on the
    // very first frame does not show.
    for (size_t i = 1; i < scales.size(); ++i) n += scales[i] != scales[i - 1];
    return n;
}

TEST(DynamicResolution, StartsAtTheTopOfItsRangeAndHoldsWhileFramesFitTheTarget) {
    DynamicResolution d(kTarget);
    d.SetRange(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(d.Scale(), 1.0f);
    // 14 ms fits into the 16.67 ms target, and the scale is already at its maximum, so there is no
    // reason to move either way.
    std::vector<float> scales = RunFrames(d, 300, 14.0f);
    EXPECT_EQ(Changes(scales), 0);
    EXPECT_FLOAT_EQ(d.Scale(), 1.0f);
}

TEST(DynamicResolution, FallsUntilFramesFitThenHoldsWithoutOscillating) {
    for (float full : {20.0f, 30.0f, 40.0f, 60.0f}) {
        SCOPED_TRACE(full);
        DynamicResolution d(kTarget);
        d.SetRange(0.5f, 1.0f);
        std::vector<float> scales = RunFrames(d, 600, full, 2.0f);
        // Two hundred frames are allowed for settling. The remaining four hundred must then hold
        // this exact value.
        float settled = scales[200];
        EXPECT_LT(settled, 1.0f);
        // At the floor the controller has nowhere lower to go, so fitting the budget is required
        // only above it.
        if (settled > 0.5f) {
            EXPECT_LE(CostAt(settled, full, 2.0f), kTarget * DynamicResolution::kOverBudget + 1e-3f) << "fits once settled";
        }
        for (size_t i = 200; i < scales.size(); ++i) ASSERT_FLOAT_EQ(scales[i], settled) << "frame " << i;
        EXPECT_LE(Changes(scales), 3) << "a few steps down, never back and forth";
        for (size_t i = 1; i < scales.size(); ++i) EXPECT_LE(scales[i], scales[i - 1]) << "only falls on a steady load";
    }
}

TEST(DynamicResolution, NeverGoesBelowHalfScaleNorOutsideItsRange) {
    DynamicResolution d(kTarget);
    // Asks for less than the floor allows; the minimum is raised to 0.5. At 200 ms even that scale
    // costs 50 ms, so the load keeps pushing against the limit.
    d.SetRange(0.2f, 1.0f);
    EXPECT_FLOAT_EQ(d.Minimum(), 0.5f) << "the floor is half scale";
    std::vector<float> scales = RunFrames(d, 300, 200.0f);
    for (float s : scales) EXPECT_GE(s, 0.5f);
    EXPECT_FLOAT_EQ(d.Scale(), 0.5f);

    DynamicResolution narrow(kTarget);
    narrow.SetRange(0.7f, 0.9f);
    EXPECT_FLOAT_EQ(narrow.Scale(), 0.9f);
    for (float s : RunFrames(narrow, 300, 200.0f)) EXPECT_GE(s, 0.7f - 1e-6f);
    // Continues with the same controller, now at a trivial load, so the upper limit gets the same
    // pressure as the lower one did.
    for (float s : RunFrames(narrow, 600, 1.0f)) EXPECT_LE(s, 0.9f + 1e-6f);
    narrow.SetRange(0.5f, 0.6f);
    EXPECT_LE(narrow.Scale(), 0.6f + 1e-6f) << "a narrower range pulls the scale in";
}

TEST(DynamicResolution, RisesStepByStepWhenTheLoadDropsButNotRightAfterAFall) {
    DynamicResolution d(kTarget);
    d.SetRange(0.5f, 1.0f);
    while (d.Scale() == 1.0f) d.AddFrame(60.0f);
    // The loop ends at the first change, so this value is the result of a single move. The ideal
    // scale would be sqrt(16.67 / 60), about 0.53, and the floor costs 60 * 0.25 = 15 ms, which
    // fits.
    ASSERT_FLOAT_EQ(d.Scale(), 0.5f) << "a heavy load goes to the floor in one step";
    // The load drops to a third: frames at half scale take about 5 ms.
    std::vector<float> scales = RunFrames(d, DynamicResolution::kHoldAfterDrop - 10, 20.0f);
    // The run stops ten frames short of the hold period. Frames this cheap would otherwise already
    // justify a rise.
    EXPECT_FLOAT_EQ(scales.back(), 0.5f) << "holds for a while after falling";
    scales = RunFrames(d, 2000, 20.0f);
    for (size_t i = 1; i < scales.size(); ++i)
        EXPECT_LE(scales[i] - scales[i - 1], DynamicResolution::kStep + 1e-4f) << "one step at a time";
    // At 20 ms for full scale, 0.7 costs only 9.8 ms, so a controller that stopped there would
    // waste budget. The next check bounds the climb from above.
    EXPECT_GT(d.Scale(), 0.7f);
    EXPECT_LE(CostAt(d.Scale(), 20.0f), kTarget * DynamicResolution::kOverBudget);
    float top = d.Scale();
    for (float s : RunFrames(d, 600, 20.0f)) EXPECT_FLOAT_EQ(s, top) << "settled";
}

TEST(DynamicResolution, OneSlowFrameOrTwoDoNotMoveIt) {
    DynamicResolution d(kTarget);
    d.SetRange(0.5f, 1.0f);
    RunFrames(d, 50, 12.0f);
    // Every tenth frame takes 80 ms, which brings the mean to 18.8 ms, above the target. A
    // controller that followed the plain average would drop here; this one has to ignore isolated
    // spikes.
    for (int i = 0; i < 100; ++i) d.AddFrame(i % 10 == 0 ? 80.0f : 12.0f);
    EXPECT_FLOAT_EQ(d.Scale(), 1.0f);
}

TEST(DynamicResolution, AFixedRangeNeverMoves) {
    DynamicResolution d(kTarget);
    // With minimum and maximum equal, even 90 ms frames leave the controller no other scale to
    // choose.
    d.SetRange(1.0f, 1.0f);
    for (float s : RunFrames(d, 200, 90.0f)) EXPECT_FLOAT_EQ(s, 1.0f);
}

}  // namespace
