// Every text of the shipped interface fits its box in every shipped language, on the screen
// shapes the game is laid out for: each page is shown, the language switched, and each drawn
// text measured at the size it is drawn.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "shipped_game.h"
#include "ui/localization/language_handler.h"
#include "ui/localization/text_reader.h"

namespace {

// Measures each text the interface draws, in each language, on three screen shapes. The test
// starts the interface scene at the shape's size, switches the language, forces the pages under
// the canvas on, waits for them to settle and then walks the draw list, measuring each text as it
// is drawn. Texts that do not fit are gathered into one message per language, so one run reports
// them together instead of stopping at the first.
struct Screen {
    int width, height;
};
// GoogleTest finds this function by its name and argument type and prints a failing parameter as
// 1280x800 instead of raw bytes.
void PrintTo(const Screen& s, std::ostream* out) { *out << s.width << "x" << s.height; }

// The reference shape, a wide phone held sideways and the squarest tablet.
constexpr Screen kScreens[] = {{1280, 800}, {2400, 1080}, {1024, 768}};

// Goes down through children that are switched off as well, since a page is drawn only when it and
// its parents are active.
void ShowEverything(engine::GameObject& go) {
    go.SetActive(true);
    engine::Transform& t = go.transform;
    for (int i = 0; i < t.ChildCount(); ++i) ShowEverything(t.GetChild(i)->gameObject());
}

// Names only the measures that failed, so a text 12 over its width reads: its path, its words in
// quotes, then "12 too wide".
std::string Describe(const engine::Text& text, const engine::TextFit& fit) {
    std::ostringstream out;
    out << text.gameObject().Path() << " \"" << text.text << "\":";
    if (fit.overWidth > 0) out << " " << fit.overWidth << " too wide";
    if (fit.overHeight > 0) out << " " << fit.overHeight << " too tall";
    if (fit.brokenWord) out << " a word broken";
    if (fit.missingGlyphs > 0) out << " " << fit.missingGlyphs << " characters the font lacks";
    return out.str();
}

class ShippedTextFit : public ::testing::TestWithParam<Screen> {};

TEST_P(ShippedTextFit, EveryPageInEveryLanguage) {
    const Screen screen = GetParam();
    shipped_test::ShippedGame game("fit_" + std::to_string(screen.width));
    // The options take effect at Restart, so they are set on the existing game first. The shapes
    // differ in width, which keeps the three names apart.
    game.options.width = screen.width;
    game.options.height = screen.height;
    game.options.scene = "UIScene";
    ASSERT_TRUE(game.Restart());
    engine::PlayerPrefs::SetInt("welcomeDone", 1);
    for (int i = 0; i < 30; ++i) game.Step();
    LanguageHandler* languages = LanguageHandler::Instance();
    ASSERT_NE(languages, nullptr);
    // Keeps the loop below from passing with few or no languages to go through.
    ASSERT_GE(Localization::TextReader::numberOfLanguages, 6);

    engine::Engine& engine = game.session.Engine();
    engine::GameObject* canvas = engine.FindByPath("Canvas");
    ASSERT_NE(canvas, nullptr);
    for (int language = 0; language < Localization::TextReader::numberOfLanguages; ++language) {
        languages->SetLanguageIndex(language);
        // Pages grow in and slide: let them come to rest before measuring.
        ShowEverything(*canvas);
        for (int i = 0; i < 120; ++i) game.Step();
        // Shown a second time because pages may switch objects off again during the first 120
        // frames.
        ShowEverything(*canvas);
        for (int i = 0; i < 120; ++i) game.Step();

        int measured = 0;
        std::vector<std::string> spills;
        // Starts from what is drawn, not from the object tree, so each text is measured with the
        // item it is drawn by. Other graphics and empty texts are passed over.
        for (const engine::UiDrawItem& item : engine::UiModule::For(engine).DrawList()) {
            auto* text = dynamic_cast<engine::Text*>(item.graphic);
            if (!text || text->text.empty()) continue;
            ++measured;
            const engine::TextFit fit = engine::MeasureTextFit(*text, item);
            if (!fit.Fits()) spills.push_back(Describe(*text, fit));
        }
        // An empty draw list would have no spills either; this count makes sure there was
        // something to measure.
        EXPECT_GT(measured, 100) << "the pages did not show";
        std::string all;
        for (const std::string& s : spills) all += "\n  " + s;
        EXPECT_TRUE(spills.empty()) << Localization::TextReader::Instance->allLanguages[language].name << " at "
                                    << screen.width << "x" << screen.height << ":" << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedTextFit, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             // Gives each instance a readable suffix such as 2400x1080 in place of
                             // an index.
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace
