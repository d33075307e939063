#include "app/shot_driver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/shooting/as_bullet.h"
#include "game/shooting/gun_controller.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

// The first collider on the ray belongs to the target; where it was met goes to at.
bool Meets(const engine::Ray& ray, const engine::GameObject& target, Vector3* at = nullptr) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::Infinity)) return false;
    engine::GameObject* go = hit.collider ? &hit.collider->gameObject() : nullptr;
    if (!go || (go != &target && !go->transform.IsChildOf(target.transform))) return false;
    if (at) *at = hit.point;
    return true;
}

// Where the gun puts a bullet: the bottom-left corner of the camera's near plane (a little
// nearer), for a view of the given field of view.
Vector3 Muzzle(const engine::Camera& cam, float fieldOfView) {
    float depth = cam.nearClipPlane - 0.1f;
    float half = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    Vector3 local{-half * cam.Aspect() * depth, -half * depth, depth};
    return cam.transform().Position() + cam.transform().Rotation() * local;
}

// The view through the screen centre meets the target, and so does the bullet's line, which
// goes for the point the view met. The gun fires a frame after the lift, when the view has
// begun to widen, which moves the corner the bullet starts from: the line is checked for the
// view as it is and for one half as wide again. A travelling target is met where it will be
// in the frames from the lift to the bullet's decision: moving the lines back by its travel
// meets it where it is now.
bool OnTarget(const engine::Camera& cam, const engine::GameObject& target, Vector3 travelPerFrame, int leadFrames) {
    const engine::ViewRay view = cam.ViewportPointToRay({0.5f, 0.5f, 0.0f});
    for (int k = std::max(0, leadFrames - 1); k <= leadFrames; ++k) {
        const Vector3 back = travelPerFrame * -static_cast<float>(k);
        Vector3 point;
        if (!Meets(engine::Ray(view.origin + back, view.direction), target, &point)) return false;
        for (float fov : {cam.fieldOfView, std::min(cam.fieldOfView * 1.5f, 179.0f)}) {
            const Vector3 from = Muzzle(cam, fov) + back;
            if (!Meets(engine::Ray(from, (point - from).Normalized()), target)) return false;
        }
    }
    return true;
}

const engine::Collider* FirstCollider(const engine::GameObject& target) {
    for (const engine::Collider* c : target.GetComponentsInChildren<engine::Collider>())
        if (c->Enabled() && !c->isTrigger) return c;
    return nullptr;
}

Vector3 Centre(const engine::Collider& c) { return c.transform().TransformPoint(c.center); }

// Where the target's collider appears, relative to the screen centre, in screen widths both
// ways: a finger moved a screen width turns the aim as far as one moved a screen height.
Vector2 AimError(const engine::Camera& cam, const engine::Collider& collider) {
    Vector3 at = cam.WorldToViewportPoint(collider.transform().TransformPoint(collider.center));
    if (at.z <= 0.0f) return {at.x < 0.5f ? 0.5f : -0.5f, 0.0f};
    return {at.x - 0.5f, (at.y - 0.5f) / cam.Aspect()};
}

// How far the view has turned since it looked along lastForward, in screen widths both ways.
Vector2 Turned(const engine::Camera& cam, Vector3 lastForward) {
    Vector3 was = cam.WorldToViewportPoint(cam.transform().Position() + lastForward * 100.0f);
    return {0.5f - was.x, (0.5f - was.y) / cam.Aspect()};
}

std::vector<engine::Ref<AS_Bullet>> Bullets(engine::Engine& e) {
    std::vector<engine::Ref<AS_Bullet>> out;
    for (AS_Bullet* b : e.FindObjectsOfType<AS_Bullet>()) out.emplace_back(b);
    return out;
}

// A bullet alive now that was not among the earlier ones.
bool NewBullet(engine::Engine& e, const std::vector<engine::Ref<AS_Bullet>>& earlier) {
    for (AS_Bullet* b : e.FindObjectsOfType<AS_Bullet>())
        if (std::none_of(earlier.begin(), earlier.end(), [b](const auto& r) { return r.Get() == b; })) return true;
    return false;
}

bool GunReady(engine::Engine& e) {
    const GunController* rig = e.FindObjectOfType<GunController>();
    return rig && rig->gunState() == GunController::GunState::Ready;
}

Vector2 ScreenSize() {
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

}  // namespace

ShotReport ShotDriver::Shoot(std::string_view path, const ShotOptions& options) {
    ShotReport report;
    report.target = std::string(path);
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    engine::Ref<engine::GameObject> target(engine_.FindByPath(path));
    if (!target) {
        report.detail = "no such object";
        return report;
    }
    if (!FirstCollider(*target)) {
        report.detail = "the object has no collider";
        return report;
    }
    if (!engine_.FindObjectOfType<GunController>()) {
        report.detail = "no gun rig";
        return report;
    }

    // Watch the target for a frame, then put the finger down on the side away from where the
    // aim will have to go, so the drag has room: towards the target and along with its travel.
    Vector2 size = ScreenSize();
    Vector2 start{0.5f, 0.5f};  // viewport units, bottom-left origin
    if (const engine::Camera* cam = engine::Camera::main()) {
        Vector2 before = AimError(*cam, *FirstCollider(*target));
        step_();
        cam = engine::Camera::main();
        const engine::Collider* collider = target ? FirstCollider(*target) : nullptr;
        if (cam && collider) {
            Vector2 e = AimError(*cam, *collider);
            Vector2 to = e + (e - before) * static_cast<float>(options.watchFrames);
            start = {0.5f - std::clamp(to.x * 3.0f, -0.35f, 0.35f), 0.5f - std::clamp(to.y * 3.0f, -0.3f, 0.3f)};
        }
    }
    // Script positions are pixels from the top-left.
    Vector2 finger{start.x * size.x, (1.0f - start.y) * size.y};
    auto frame = [&] {
        step_();
        ++report.frames;
    };

    input_.TouchDown(finger.x, finger.y, options.finger);
    frame();
    while (!GunReady(engine_) && report.frames <= options.readyFrames) frame();

    if (!GunReady(engine_)) {
        report.detail = "the gun did not get ready";
    } else {
        int wiggle = 1;
        // Two loops, as a steady hand works: the view should turn towards the target, and along
        // with it while it travels; the finger pushes until the view turns that fast. What the
        // finger needs to keep a travelling view turning builds up in its own pace.
        Vector2 pace, lastError;
        Vector3 lastForward, lastCentre;
        for (int i = 0; i < options.aimFrames; ++i) {
            const engine::Camera* cam = engine::Camera::main();
            const engine::Collider* collider = target ? FirstCollider(*target) : nullptr;
            if (!cam || !collider) {
                report.detail = !cam ? "no main camera" : "the target is gone";
                break;
            }
            const Vector3 centre = Centre(*collider);
            const Vector3 moved = centre - lastCentre;
            lastCentre = centre;
            // The first frame only learns where the target is, so its travel is known from the next.
            if (i > 0 && OnTarget(*cam, *target, moved, options.leadFrames)) {
                report.aimed = true;
                break;
            }
            Vector2 e = AimError(*cam, *collider);
            Vector2 turn = i > 0 ? Turned(*cam, lastForward) : Vector2{};
            Vector2 travel = i > 0 ? e - lastError + turn : Vector2{};
            lastError = e;
            lastForward = cam->transform().Forward();
            Vector2 slip = e * options.gain + travel - turn;
            // A finger held at the edge of the screen learns nothing from what it cannot do.
            if (finger.x > 0.03f * size.x && finger.x < 0.9f * size.x)
                pace.x = std::clamp(pace.x + options.follow * slip.x, -options.maxPace, options.maxPace);
            if (finger.y > 0.02f * size.y && finger.y < 0.98f * size.y)
                pace.y = std::clamp(pace.y + options.follow * slip.y, -options.maxPace, options.maxPace);
            Vector2 push{std::clamp(options.push * slip.x + pace.x, -options.maxMove, options.maxMove),
                         std::clamp(options.push * slip.y + pace.y, -options.maxMove, options.maxMove)};
            Vector2 move{push.x * size.x, -push.y * size.y};
            // A drag with no sideways part moves nothing, so the finger never holds still sideways.
            if (std::fabs(move.x) < 0.05f) move.x += 0.1f * static_cast<float>(wiggle = -wiggle);
            finger.x = std::clamp(finger.x + move.x, 0.03f * size.x, 0.9f * size.x);
            finger.y = std::clamp(finger.y + move.y, 0.02f * size.y, 0.98f * size.y);
            input_.TouchMove(finger.x, finger.y, options.finger);
            frame();
        }
        if (!report.aimed && report.detail.empty()) report.detail = "the aim did not reach the object";
    }

    // A finger taken away fires nothing; only a reached aim is lifted to fire.
    std::vector<engine::Ref<AS_Bullet>> earlier = Bullets(engine_);
    if (report.aimed)
        input_.TouchUp(options.finger);
    else
        input_.TouchCancel(options.finger);
    frame();
    step_();  // the frame in which the gun takes the fire request
    // The bullet itself: a shot counter kept in the store may still hold an earlier run's value.
    report.fired = NewBullet(engine_, earlier);
    return report;
}

std::string ShotReport::ToJson() const {
    engine::DataValue out = engine::DataValue::MakeObject();
    out.Set("shoot", engine::DataValue(target));
    out.Set("aimed", engine::DataValue(aimed));
    out.Set("frames", engine::DataValue(frames));
    out.Set("fired", engine::DataValue(fired));
    if (!detail.empty()) out.Set("detail", engine::DataValue(detail));
    return out.ToJson();
}

}  // namespace app
