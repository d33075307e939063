// The test theme scene rendered offscreen the way the game runs it: the session starts the
// level like the level picker, the runner's script takes the screenshot.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/headless_runner.h"
#include "app/script.h"
#include "app/window_main.h"
#include "platform/app/application.h"
#include "platform/core/core.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render.h"

namespace {
// Channel means on a scale of 0 to 1.
struct Rgb {
    float r, g, b;
};

// Averages the pixels of a rectangle given in fractions of the image, row 0 being the top. The far
// edges are exclusive: on the 640 x 400 shot the sky call covers columns 64 to 319 and rows 8 to
// 59. The rectangle has to hold at least one pixel, or the final division is by zero.
Rgb Mean(const engine::RgbaImage& img, float x0, float y0, float x1, float y1) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            // Red sits in the low byte, then green, then blue; the top byte is left out.
            uint32_t p = img.At(x, y);
            r += (p & 0xFF) / 255.0;
            g += ((p >> 8) & 0xFF) / 255.0;
            b += ((p >> 16) & 0xFF) / 255.0;
            ++n;
        }
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)};
}

TEST(ThemeRender, TheTestLevelShowsSkyGroundAndItsTargets) {
    // SDL reads this when its video starts, so it has to be set before the session starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto dir = std::filesystem::temp_directory_path() / ("theme_render_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::Application::SetAssetsPath(GAME_TEST_ASSETS);
    engine::Debug::SetQuiet(true);

    app::Options options;
    options.headless = true;
    options.width = 640;
    options.height = 400;
    options.dataDir = (dir / "data").string();
    app::Session session;
    ASSERT_TRUE(session.Start(options));
    // The null backend draws no picture to judge, so the test ends here as skipped, not failed.
    if (dynamic_cast<engine::NullRenderBackend*>(&engine::RenderModule::Of(session.Engine()).Backend()))
        GTEST_SKIP() << "no GL context here";
    // The first-time instruction would cover the view.
    engine::PlayerPrefs::SetInt("Isfirsttime", 0);
    ASSERT_TRUE(app::StartLevel(session, options, 1));

    std::string shot = (dir / "theme.png").string();
    std::string error;
    auto script = app::ParseScript("frames 10\nscreenshot " + shot + "\n", "render", error);
    ASSERT_TRUE(script) << error;
    std::ostringstream out;
    app::HeadlessRunner(session, options, out).Run(&*script);
    session.Stop();
    engine::Debug::SetQuiet(false);

    engine::RgbaImage img = engine::ReadPng(shot);
    // This has to stop the test: an empty image would leave Mean with no pixels to divide by.
    ASSERT_EQ(img.width, 640) << "no screenshot at " << shot;
    Rgb sky = Mean(img, 0.1f, 0.02f, 0.5f, 0.15f);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "no blue sky at the top";
    Rgb ground = Mean(img, 0.1f, 0.85f, 0.6f, 0.98f);
    EXPECT_GT(ground.g, ground.b) << "no ground at the bottom";

    // The targets stand on the horizon: the band around it is not a plain gradient.
    float sum = 0, sum2 = 0;
    int n = 0;
    for (int y = static_cast<int>(0.35f * img.height); y < static_cast<int>(0.5f * img.height); ++y)
        for (int x = static_cast<int>(0.3f * img.width); x < static_cast<int>(0.7f * img.width); ++x) {
            uint32_t p = img.At(x, y);
            float l = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / (3 * 255.0f);
            sum += l;
            sum2 += l * l;
            ++n;
        }
    // The standard deviation of the brightness, as the root of the mean square minus the squared
    // mean. A flat band gives 0; half the pixels at 0.4 and half at 0.6 give sqrt(0.26 - 0.25) =
    // 0.1, which passes.
    EXPECT_GT(std::sqrt(sum2 / n - (sum / n) * (sum / n)), 0.05f) << "nothing drawn on the range";
    std::filesystem::remove_all(dir);
}
}  // namespace
