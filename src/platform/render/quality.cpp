// The quality levels, the render module's choice among them, and the dynamic resolution
// controller the GL backend feeds with its frame times.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/render.h"

namespace engine {

namespace {

// Index = level. The software rasterizer's default is "Low": see ARCHITECTURE.md.
const std::vector<QualityLevel> kLevels = {
    {"Fastest", 0.5f, 0.5f, ShadowQuality::Off, 512, 0.0f, 0.25f, SkyDetail::Gradient, false},
    {"Fast", 0.5f, 0.75f, ShadowQuality::Off, 512, 0.0f, 0.5f, SkyDetail::TexturedClouds, false},
    {"Low", 0.5f, 1.0f, ShadowQuality::Hard, 1024, 120.0f, 0.5f, SkyDetail::TexturedClouds, false},
    {"Medium", 0.7f, 1.0f, ShadowQuality::Soft, 2048, 160.0f, 0.75f, SkyDetail::TexturedClouds, true},
    {"High", 1.0f, 1.0f, ShadowQuality::Soft, 2048, 160.0f, 1.0f, SkyDetail::ProceduralClouds, true},
};

// The nearest end wins for an index outside the table: -3 gives 0 and 9 gives 4. Quality() indexes
// without a check, so each write to qualityLevel_ goes through this.
int ClampLevel(int index) { return std::clamp(index, 0, static_cast<int>(kLevels.size()) - 1); }

// Rounds to the nearest whole step, so 0.73 becomes 15 steps, 0.75. Equal step counts give
// identical floats, which lets the controller compare scales with == and !=.
float Quantize(float scale) { return std::round(scale / DynamicResolution::kStep) * DynamicResolution::kStep; }

}  // namespace

// ---------------------------------------------------------------- QualitySettings

const std::vector<QualityLevel>& QualitySettings::Levels() { return kLevels; }

std::vector<std::string> QualitySettings::Names() {
    std::vector<std::string> names;
    for (const QualityLevel& l : kLevels) names.emplace_back(l.name);
    return names;
}

int QualitySettings::GetQualityLevel() { return RenderModule::Of(Engine::Current()).QualityLevelIndex(); }
void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    RenderModule::Of(Engine::Current()).SetQualityLevel(index, applyExpensiveChanges);
}
const QualityLevel& QualitySettings::Current() { return RenderModule::Of(Engine::Current()).Quality(); }
float QualitySettings::ParticleScale() { return Current().particleScale; }
// Comes from the backend, not the level's table entry; a backend that doesn't override it reports
// 1.
float QualitySettings::ResolutionScale() { return RenderModule::Of(Engine::Current()).Backend().ResolutionScale(); }
float QualitySettings::TargetFrameTime() { return RenderModule::Of(Engine::Current()).TargetFrameTime(); }
void QualitySettings::SetTargetFrameTime(float seconds) { RenderModule::Of(Engine::Current()).SetTargetFrameTime(seconds); }

// ---------------------------------------------------------------- the module's level

void RenderModule::SetQualityLevel(int index, bool applyExpensiveChanges) {
    qualityLevel_ = ClampLevel(index);
    // Keeps ApplyStartQuality from replacing this level with the backend's suggestion.
    qualityChosen_ = true;
    if (applyExpensiveChanges) appliedShadowMapSize_ = kLevels[static_cast<size_t>(qualityLevel_)].shadowMapSize;
}

const QualityLevel& RenderModule::Quality() const { return kLevels[static_cast<size_t>(qualityLevel_)]; }

// Zero and negative targets become one millisecond.
void RenderModule::SetTargetFrameTime(float seconds) { targetFrameTime_ = std::clamp(seconds, 1.0f / 1000.0f, 1.0f); }

void RenderModule::ApplyStartQuality() {
    // The environment wins even over a level already set; its value is a level number, clamped
    // like any other.
    if (const char* env = std::getenv("STEADYAIM_QUALITY"); env && *env) {
        SetQualityLevel(std::atoi(env));
        return;
    }
    int suggested = backend_->SuggestedQualityLevel();
    if (qualityChosen_ || suggested < 0) return;
    // Assigned directly, so a suggested level doesn't count as chosen.
    qualityLevel_ = ClampLevel(suggested);
    appliedShadowMapSize_ = Quality().shadowMapSize;
}

// ---------------------------------------------------------------- DynamicResolution

void DynamicResolution::SetRange(float minimum, float maximum) {
    min_ = Quantize(std::clamp(minimum, kFloor, 1.0f));
    // Clamped against the finished min_, so a maximum below the minimum collapses to a fixed
    // scale.
    max_ = Quantize(std::clamp(maximum, min_, 1.0f));
    if (!ranged_) {
        ranged_ = true;
        scale_ = max_;
        window_.clear();
        return;
    }
    // A scale that still fits keeps its collected frame times.
    if (scale_ < min_ || scale_ > max_) MoveTo(std::clamp(scale_, min_, max_));
}

void DynamicResolution::MoveTo(float scale) {
    scale = std::clamp(Quantize(scale), min_, max_);
    if (scale != scale_) window_.clear();  // the old times belong to the old scale
    scale_ = scale;
}

float DynamicResolution::AddFrame(float frameMs) {
    if (!ranged_) SetRange(min_, max_);
    // A fixed range needs no timing; the negated test rejects NaN as well as negative times.
    if (min_ == max_ || !(frameMs >= 0.0f)) return scale_;
    window_.push_back(frameMs);
    if (static_cast<int>(window_.size()) < kSettleFrames) return scale_;
    // nth_element reorders its input, while window_ must stay in arrival order for the oldest time
    // to be dropped below.
    std::vector<float> sorted = window_;
    std::nth_element(sorted.begin(), sorted.begin() + kSettleFrames / 2, sorted.end());
    float median = sorted[kSettleFrames / 2];
    window_.erase(window_.begin());
    // Only judged frames count down: the seven that refill the window after a drop return earlier,
    // so the scale can rise on the 127th frame at the soonest.
    if (hold_ > 0) --hold_;
    if (median > targetMs_ * kOverBudget && scale_ > min_) {
        // Time goes mostly with the pixels, the square of the scale: aim under the target.
        float aimed = scale_ * std::sqrt(targetMs_ * kAim / median);
        // With a 16.67 ms target, a 20 ms median at scale 1 aims at sqrt(13.33 / 20) = 0.816,
        // which MoveTo rounds to 0.80 if the range allows.
        MoveTo(std::min(aimed, scale_ - kStep));
        hold_ = kHoldAfterDrop;
    } else if (median < targetMs_ * kUnderBudget && scale_ < max_ && hold_ == 0) {
        // Even from 0.50 to 0.55 the pixels grow by 1.21, taking 70 % of the target to about 85 %,
        // still under the 92 % that forces a drop.
        MoveTo(scale_ + kStep);
    }
    return scale_;
}

}  // namespace engine
