// What a player sees of a finishing shot in the shipped game, played with real touches: the
// bullet large in the close-up with its own target ahead, the break seen close up; and what a
// finishing shot does to the animals of the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/shot_driver.h"
#include "game/play/ui_manager.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/gun_controller.h"
#include "game/targets/enemy.h"
#include "game/targets/g_status.h"
#include "game/targets/targets_behaviour.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/nav/nav.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "shipped_game.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

// The bullet must read as a bullet: this long on a 1280x800 screen.
constexpr float kReadablePixels = 12.0f;
constexpr float kSeenShare = 0.6f;

// The camera that draws last, over the others.
Camera* OnScreen() {
    std::vector<Camera*> cams = Camera::AllCameras();
    return cams.empty() ? nullptr : cams.back();
}

bool InView(const Camera& cam, Vector3 world) {
    Vector3 v = cam.WorldToViewportPoint(world);
    return v.z > cam.nearClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// The screen length of the drawn bullet, its nose to its base; 0 when it is not in view.
float BulletPixels(const Camera& cam, const AS_Bullet& bullet) {
    const GameObject* model = bullet.Bult.Get();
    if (!model) return 0.0f;
    const engine::Transform& t = model->transform;
    Vector3 nose = t.TransformPoint({0, 0, 0.056f}), base = t.TransformPoint({0, 0, -0.056f});
    Vector3 mid = t.Position();
    if (!InView(cam, mid)) return 0.0f;
    Vector3 a = cam.WorldToScreenPoint(nose), b = cam.WorldToScreenPoint(base);
    // Seen from behind the bullet is its round base: the width counts as its size then.
    float across = 0.0236f / std::max(0.01f, Vector3::Distance(cam.transform().Position(), mid)) *
                   static_cast<float>(engine::Screen::Height()) / (2.0f * std::tan(cam.fieldOfView * 0.5f * 3.14159265f / 180.0f));
    return std::max(std::hypot(a.x - b.x, a.y - b.y), across);
}

struct ShotSeen {
    int frames = 0;        // from the decision to contact
    int bulletSeen = 0;    // of those, the bullet in view and readable
    int targetAhead = 0;   // of those, the decided target in view
    int breakFrames = 0;   // frames after contact with the target close up in view
    bool finishing = false;
};

class Played {
public:
    explicit Played(int level, const std::string& name) : game(name, level) {
        engine::Random::InitState(20261223u + static_cast<uint32_t>(level));
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);
        game.Step();
        input = std::make_unique<engine::ScriptedInput>(game.session.Input());
    }
    engine::Engine& E() { return game.session.Engine(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step();
    }
    GunController* Gun() {
        GameObject* rig = E().FindByPath("KitControlls/Player/ViewCamera/GunRig");
        return rig ? rig->GetComponent<GunController>() : nullptr;
    }

    // One shot with real touches, watching every frame until the gun is lowered and a second more.
    ShotSeen Shoot(const std::string& path) {
        ShotSeen seen;
        engine::Ref<AS_Bullet> bullet;
        engine::Ref<GameObject> target;
        bool contact = false;
        int afterContact = 0;
        auto watch = [&] {
            game.Step();
            if (!bullet)
                for (AS_Bullet* b : E().FindObjectsOfType<AS_Bullet>())
                    if (b->FinalShotHit && !b->RunHit) bullet.Reset(b);  // this shot's, still crawling
            if (!bullet || contact) {
                if (contact && ++afterContact <= 30 && target) {
                    Camera* cam = OnScreen();
                    if (cam && InView(*cam, target->transform.Position()) &&
                        Vector3::Distance(cam->transform().Position(), target->transform.Position()) < 4.0f)
                        ++seen.breakFrames;
                }
                return;
            }
            seen.finishing = true;
            if (!target && !bullet->hittobj.empty()) target.Reset(bullet->hittobj[0].Get());
            if (bullet->RunHit) {
                contact = true;
                return;
            }
            ++seen.frames;
            Camera* cam = OnScreen();
            if (!cam) return;
            if (BulletPixels(*cam, *bullet) >= kReadablePixels) ++seen.bulletSeen;
            if (target && InView(*cam, target->transform.Position())) ++seen.targetAhead;
        };
        app::ShotDriver driver(E(), *input, watch);
        driver.Shoot(path);
        for (int i = 0; i < 1800 && Gun() && Gun()->stateOfGun != GunController::GunState::Idle; ++i) watch();
        for (int i = 0; i < 90; ++i) watch();
        return seen;
    }

    shipped_test::ShippedGame game;
    std::unique_ptr<engine::ScriptedInput> input;
};

// The targets of the running level that are not animals, best first, as a player aims.
std::vector<std::string> TargetsBestFirst(engine::Engine& e) {
    std::vector<std::pair<int, std::string>> found;
    for (TargetsBehaviour* t : e.FindObjectsOfType<TargetsBehaviour>())
        if (!t->gameObject().GetComponentInParent<Enemy>()) found.emplace_back(t->scoreOnThisObject, t->gameObject().Path());
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

// A countryside and a desert level played to the third star: every finishing shot, the third
// star's after earlier ones, shows its bullet large with its own target ahead, and the break
// close up.
TEST(FinishingShot, ShowsTheBulletLargeWithItsOwnTargetAheadAndTheBreakCloseUp) {
    for (int level : {2, 16}) {
        Played play(level, "finishing_" + std::to_string(level));
        ASSERT_TRUE(play.game.started);
        int finishing = 0;
        for (const std::string& path : TargetsBestFirst(play.E())) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + path);
            if (UIManager::instanceRef->iswon || UIManager::_bulletcount <= 0) break;
            ShotSeen seen = play.Shoot(path);
            if (!seen.finishing) continue;
            ++finishing;
            ASSERT_GT(seen.frames, 0);
            EXPECT_GE(seen.bulletSeen, static_cast<int>(kSeenShare * static_cast<float>(seen.frames)))
                << seen.bulletSeen << " of " << seen.frames << " frames";
            EXPECT_GE(seen.targetAhead, static_cast<int>(0.9f * static_cast<float>(seen.frames)))
                << seen.targetAhead << " of " << seen.frames << " frames";
            EXPECT_GE(seen.breakFrames, 20) << "the break is seen close up after contact";
        }
        EXPECT_GE(finishing, 2) << "an earlier finishing shot and the third star's";
        EXPECT_TRUE(UIManager::instanceRef->iswon);
    }
}

std::vector<Enemy*> Animals(engine::Engine& e) { return e.FindObjectsOfType<Enemy>(); }

TEST(FinishingShot, ABottleShotLeavesTheAlertedHerdFleeing) {
    Played play(7, "herd_bottle");
    ASSERT_TRUE(play.game.started);
    // Past the eight seconds after which a fired shot alerts the herd.
    play.Step(static_cast<int>(8.5f / play.game.options.dt));
    std::string bottle;
    for (TargetsBehaviour* t : play.E().FindObjectsOfType<TargetsBehaviour>())
        if (!t->gameObject().GetComponentInParent<Enemy>()) bottle = t->gameObject().Path();
    ASSERT_FALSE(bottle.empty());
    ShotSeen seen = play.Shoot(bottle);
    ASSERT_TRUE(seen.finishing);
    play.Step(static_cast<int>(2.0f / play.game.options.dt));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CanlevelFail"), 0);
    int fleeing = 0;
    for (Enemy* animal : Animals(play.E())) {
        auto* agent = animal->GetComponent<engine::NavMeshAgent>();
        if (animal->AnimalAlerted && agent && agent->Enabled()) ++fleeing;
    }
    EXPECT_GT(fleeing, 0) << "the alerted herd runs on after a bottle";
}

TEST(FinishingShot, AHeadShotDownsTheAnimalWhichFallsAndScoresOnce) {
    Played play(7, "herd_head");
    ASSERT_TRUE(play.game.started);
    std::vector<Enemy*> animals = Animals(play.E());
    ASSERT_FALSE(animals.empty());
    GameObject& deer = animals.front()->gameObject();
    engine::Ref<GameObject> deerRef(&deer);
    std::string head;
    for (TargetsBehaviour* zone : deer.GetComponentsInChildren<TargetsBehaviour>())
        if (zone->gameObject().CompareTag("Head")) head = zone->gameObject().Path();
    ASSERT_FALSE(head.empty());
    const int before = UIManager::instanceRef->tempscore;
    ShotSeen seen = play.Shoot(head);
    ASSERT_TRUE(seen.finishing);
    ASSERT_TRUE(deerRef);
    const int after = UIManager::instanceRef->tempscore;
    EXPECT_GT(after, before);
    auto* health = deer.GetComponent<gStatus>();
    EXPECT_LE(health->hp, 0);
    EXPECT_TRUE(health->AnimalisDead);
    EXPECT_LT(Vector3::Dot(deer.transform.Up(), Vector3::Up()), 0.3f) << "it lies on its side";
    for (engine::BoxCollider* box : deer.GetComponentsInChildren<engine::BoxCollider>(true))
        EXPECT_FALSE(box->Enabled()) << box->gameObject().Name();
    // Another shot at where the head was scores nothing.
    if (UIManager::_bulletcount > 0 && !UIManager::instanceRef->iswon) {
        play.Shoot(head);
        EXPECT_EQ(UIManager::instanceRef->tempscore, after);
    }
}

TEST(FinishingShot, AMissNeverLeavesAFrameWithoutACamera) {
    Played play(0, "miss_camera");
    ASSERT_TRUE(play.game.started);
    play.input->TouchDown(640, 400);
    play.Step();
    for (int i = 0; i < 200 && play.Gun()->stateOfGun != GunController::GunState::Ready; ++i) play.Step();
    ASSERT_EQ(play.Gun()->stateOfGun, GunController::GunState::Ready);
    // Up into the empty sky.
    for (int i = 1; i <= 40; ++i) {
        play.input->TouchMove(640, 400 - 6.0f * static_cast<float>(i));
        play.Step();
    }
    play.input->TouchUp();
    int dark = 0;
    for (int i = 0; i < 120; ++i) {
        play.Step();
        if (Camera::AllCameras().empty()) ++dark;
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NofBulletsHiTTotally"), 1) << "the shot was fired";
    EXPECT_EQ(dark, 0);
}

}  // namespace
