#include "app/shot_driver.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "aim_fixture.h"
#include "app/headless_runner.h"
#include "app/script.h"
#include "app/session.h"
#include "app/window_main.h"
#include "game/shooting/as_bullet.h"
#include "platform/app/application.h"

using namespace engine;
using game_test::AimTest;

namespace {

class Driver : public AimTest {
protected:
    app::ShotReport Shoot(std::string_view path) { return ShootAt(path); }
};

TEST_F(Driver, AimsTheWayAFingerDoesUntilTheViewAndTheBulletLineMeetTheTarget) {
    struct Case {
        const char* target;
        bool aimed;
        const char* detail;
    };
    const Case cases[] = {
        {"Targets/Bottle", true, ""},
        {"Targets/Plank", true, ""},
        {"/Targets/BoardMesh", true, ""},                             // its collider is on a child
        {"Targets/Rock", false, "the aim did not reach the object"},  // past the right bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        FreshApp();
        Play(0);
        Vector3 aimStart = Aim().Position();
        app::ShotReport r = Shoot(c.target);
        EXPECT_EQ(r.target, c.target);
        EXPECT_EQ(r.aimed, c.aimed);
        EXPECT_EQ(r.fired, c.aimed) << "an aim not reached is taken away without firing";
        EXPECT_EQ(r.detail, c.detail);
        EXPECT_GT(r.frames, 40) << "it waits for the zoom";
        EXPECT_LT(r.frames, c.aimed ? 400 : 1000);
        EXPECT_NE(Aim().Position(), aimStart) << "only the finger moved the aim";
        EXPECT_EQ(Shots(), c.aimed ? 1 : 0);
        if (!c.aimed) continue;

        // The bullet the gun made takes the line the driver checked.
        auto bullets = app->FindObjectsOfType<AS_Bullet>();
        ASSERT_EQ(bullets.size(), 1u);
        Transform& b = bullets[0]->transform();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(b.Position(), b.Forward(), hit));
        GameObject* target = Find(c.target[0] == '/' ? c.target + 1 : c.target);
        EXPECT_TRUE(&hit.collider->gameObject() == target || hit.collider->transform().IsChildOf(target->transform))
            << hit.collider->gameObject().Path();
    }
}

TEST_F(Driver, ReportsWhatItCannotShootAtWithoutTouching) {
    Play(0);
    for (const char* path : {"Targets/Nowhere", "Levels"}) {
        SCOPED_TRACE(path);
        app::ShotReport r = Shoot(path);
        EXPECT_FALSE(r.aimed);
        EXPECT_FALSE(r.fired);
        EXPECT_EQ(r.frames, 0);
        EXPECT_FALSE(Touch()->clicking);
    }
    EXPECT_EQ(
        Shoot("Targets/Nowhere").ToJson(),
        "{\"shoot\":\"Targets/Nowhere\",\"aimed\":false,\"frames\":0,\"fired\":false,\"detail\":\"no such object\"}");
    EXPECT_EQ(Shoot("Levels").detail, "the object has no collider");
}

TEST_F(Driver, AGunThatCannotStartAShotIsReported) {
    Play(0);
    UIManager::_bulletcount = 0;
    app::ShotReport r = Shoot("Targets/Bottle");
    EXPECT_FALSE(r.aimed);
    EXPECT_FALSE(r.fired);
    EXPECT_EQ(r.detail, "the gun did not get ready");
    EXPECT_FALSE(Touch()->clicking);
}

// The runner's command, through a whole headless session on the test theme; an earlier run
// may have left its shot counter in the data folder.
std::string RunShots(const std::filesystem::path& dataDir, int shotsLeftBehind) {
    app::Options options;
    options.headless = true;
    options.dataDir = dataDir.string();
    if (shotsLeftBehind > 0) {
        app::Session earlier;
        EXPECT_TRUE(earlier.Start(options));
        PlayerPrefs::SetInt("NofBulletsHiTTotally", shotsLeftBehind);
        earlier.Stop();
    }
    std::string error;
    // A returning player: the first-time instruction would keep the finger from starting a shot.
    auto script =
        app::ParseScript("pref set Isfirsttime 0\nshoot Targets/Plank\nshoot Targets/Nowhere\n", "shots", error);
    EXPECT_TRUE(script) << error;
    if (!script) return "";
    app::Session session;
    EXPECT_TRUE(session.Start(options));
    EXPECT_TRUE(app::StartLevel(session, options, 0));
    std::ostringstream lines;
    app::HeadlessRunner(session, options, lines).Run(&*script);
    session.Stop();
    return lines.str();
}

TEST(RunnerShoot, PrintsOneLinePerShotOnTheTestTheme) {
    struct Case {
        const char* what;
        int shotsLeftBehind;
    };
    const Case cases[] = {{"a fresh data folder", 0}, {"a data folder an earlier run left 500 shots in", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dataDir = std::filesystem::temp_directory_path() / ("shoot_runner_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Application::SetAssetsPath(GAME_TEST_ASSETS);
        Debug::SetQuiet(true);
        std::string out = RunShots(dataDir, c.shotsLeftBehind);
        AS_BulletHiter::OnShootEvent.Clear();
        AS_BulletHiter::OnBulletMissEvent.Clear();
        Debug::SetLogFile("");
        Debug::SetQuiet(false);
        std::filesystem::remove_all(dataDir);

        std::istringstream in(out);
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        EXPECT_EQ(first.rfind("{\"shoot\":\"Targets/Plank\",\"aimed\":true,\"frames\":", 0), 0u) << out;
        EXPECT_NE(first.find("\"fired\":true}"), std::string::npos) << out;
        EXPECT_EQ(second.rfind("{\"shoot\":\"Targets/Nowhere\",\"aimed\":false,", 0), 0u) << out;
    }
}

}  // namespace
