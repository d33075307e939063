// Headless simulation of trails and particles: what the renderer will draw, on game time.

#include <algorithm>
#include <cmath>

#include "platform/render/render.h"

namespace engine {

namespace {
// Steps trails and particles on the CPU and leaves the drawing to others. A trail drops its old
// points and adds new ones as its object moves. A particle system is started by Play, which emits
// the burst; Update then runs Simulate, which emits by rate, moves the particles and removes those
// past their lifetime. Both ways of emitting go through Emit, which keeps particles_ within
// maxParticles.
constexpr float kGravity = 9.81f;

// Two unit vectors perpendicular to n and to each other.
void Perpendiculars(Vector3 n, Vector3& u, Vector3& v) {
    // Crossing n with a nearly parallel vector gives almost zero, so a steep n uses the x axis
    // instead.
    Vector3 helper = std::fabs(n.y) < 0.99f ? Vector3::Up() : Vector3::Right();
    u = Vector3::Cross(helper, n).Normalized();
    v = Vector3::Cross(n, u);
}
}  // namespace

// ---------------------------------------------------------------- trail

void TrailRenderer::LateUpdate() {
    double now = gameObject().GetEngine().GetClock().time;
    // Runs before the emitting check, so a trail that has stopped emitting still fades away.
    std::erase_if(points_, [&](const TrailPoint& p) { return now - p.time > static_cast<double>(time); });
    if (!emitting) return;
    Vector3 here = transform().Position();
    // Measured from the last stored point, so slow movement adds up over frames until it is far
    // enough.
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

// ---------------------------------------------------------------- particles

Color DefaultParticleColor(ParticleKind kind) {
    switch (kind) {
        case ParticleKind::GlassShards: return {0.80f, 0.92f, 0.95f, 0.6f};
        case ParticleKind::WoodSplinters: return {0.55f, 0.38f, 0.22f, 1.0f};
        case ParticleKind::TerracottaChips: return {0.76f, 0.42f, 0.27f, 1.0f};
        case ParticleKind::Dust: return {0.70f, 0.66f, 0.58f, 0.5f};
        case ParticleKind::Feathers: return {0.95f, 0.95f, 0.92f, 1.0f};
        case ParticleKind::Blood: return {0.55f, 0.03f, 0.03f, 1.0f};
    }
    return Color::White();
}

float ParticleSystem::NextRandom() {
    // Seeded on the first draw. Zero marks the unseeded state and is also the one value xorshift
    // can never leave, hence the fallback below.
    if (rng_ == 0) {
        uint64_t seed = randomSeed != 0 ? static_cast<uint64_t>(randomSeed) : InstanceId() * 0x9E3779B97F4A7C15ull;
        rng_ = static_cast<uint32_t>(seed ^ (seed >> 32));
        if (rng_ == 0) rng_ = 0x6D2B79F5u;
    }
    // xorshift32: particles keep their own sequence so they never disturb the game's Random.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

float ParticleSystem::QualityScale() const {
    return RenderModule::Of(gameObject().GetEngine()).Quality().particleScale;
}

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    // The quality level thins bursts out, but a burst never vanishes.
    int burst = burstCount > 0 ? std::max(1, static_cast<int>(std::lround(static_cast<float>(burstCount) * QualityScale()))) : 0;
    // A burstCount of 3 at scale 0.1 rounds to 0 and is raised to 1; a burstCount of 0 stays 0,
    // and Emit ignores it.
    Emit(burst);
}

// Without clear, live particles stay and Simulate carries them to the end of their lifetime.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the free room are dropped, not put off to a later frame.
    count = std::min(count, maxParticles - ParticleCount());
    if (count <= 0) return;
    Vector3 origin = transform().Position();
    Vector3 forward = transform().Forward();
    Vector3 u, v;
    Perpendiculars(forward, u, v);
    // An angle of 60 gives 0.5, so cosT below runs from 1 down to 0.5. From 180 on the whole
    // sphere is covered; the cosine itself would rise again past that.
    float minCos = spreadAngle >= 180.0f ? -1.0f : std::cos(Mathf::Max(0.0f, spreadAngle) * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        // Uniform over the cap of the sphere within spreadAngle of forward.
        float cosT = 1.0f - NextRandom() * (1.0f - minCos);
        float sinT = std::sqrt(Mathf::Max(0.0f, 1.0f - cosT * cosT));
        float phi = NextRandom() * 2.0f * Mathf::PI;
        Vector3 dir = forward * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
        Particle p;
        p.position = origin;
        p.velocity = dir * (startSpeed * (1.0f + speedVariation * (2.0f * NextRandom() - 1.0f)));
        // Variation only shortens: a lifetime of 2 with variation 0.25 ends up between 1.5 and 2.
        // The clamp keeps it from going negative.
        p.lifetime = lifetime * (1.0f - Mathf::Clamp01(lifetimeVariation) * NextRandom());
        p.size = startSize * (1.0f + sizeVariation * (2.0f * NextRandom() - 1.0f));
        p.rotation = NextRandom() * 360.0f;
        p.angularVelocity = (2.0f * NextRandom() - 1.0f) * 180.0f;
        p.color = color;
        particles_.push_back(p);
    }
}

void ParticleSystem::OnEnable() {
    RenderModule::Of(gameObject().GetEngine()).Track(*this);
    // Each enabling starts the system afresh, since OnDisable has cleared the particles.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (auto* m = gameObject().GetEngine().GetModule<RenderModule>()) m->Untrack(*this);
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Update() { Simulate(gameObject().GetEngine().GetClock().deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (playing_ && rateOverTime > 0.0f && (loop || elapsed_ < duration)) {
        emitCarry_ += rateOverTime * QualityScale() * dt;
        // The fraction is carried over: 30 per second at a step of 1/60 and scale 1 adds 0.5 a
        // frame, so one particle comes every second frame.
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    elapsed_ += dt;

    Vector3 g{0.0f, -kGravity * gravityModifier, 0.0f};
    // Exponential, so two half steps slow a particle by the same factor as one whole step.
    float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        // Exact for constant acceleration, so a fall does not depend on the frame rate.
        p.position += p.velocity * dt + g * (0.5f * dt * dt);
        // Updated after the position, whose formula needs the velocity from the start of the step.
        p.velocity = (p.velocity + g * dt) * keep;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // A system that does not loop keeps playing until its last particle is gone, not just until
    // duration has passed.
    if (playing_ && !loop && elapsed_ >= duration && particles_.empty()) playing_ = false;
}

}  // namespace engine
