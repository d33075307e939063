// The shipped translation table: every language the system can name, and no text left out; and
// the shipped game following the player's language.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "services/bridge/stack_manager.h"
#include "services/bridge/vantry_lib_handler.h"
#include "shipped_game.h"
#include "ui/localization/text_reader.h"

namespace {

// Checks the translation table itself, then the running game that uses it. The table test takes
// the first language as the reference and looks up each of its keys in all the others. The game
// tests set the desktop's locale before constructing the game, because the first start reads it,
// and then compare label texts after enough frames for the menu to appear. The second test also
// carries a choice made on the language page through a scene load and a restart.
TEST(ShippedLanguages, EveryKeyHasATextInEveryLanguage) {
    std::string text, error;
    ASSERT_TRUE(engine::ReadWholeFile(std::string(SHIPPED_ASSETS) + "/localization/MultiLanguageData.txt",
                                      Localization::TextReader::kMaxFileBytes, text, error))
        << error;
    auto languages = Localization::ParseLanguages(text);
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages[0].name, "ENGLISH");
    std::set<std::string> names;
    for (const auto& language : languages) names.insert(language.name);
    for (const char* wanted : {"SPANISH", "FRENCH", "GERMAN", "PORTUGUESE", "RUSSIAN"})
        EXPECT_TRUE(names.count(wanted)) << wanted;
    for (const auto& [key, english] : languages[0].keyValuePair) {
        EXPECT_EQ(english, key);  // the key is the English text the services pass
        for (const auto& language : languages) {
            auto it = language.keyValuePair.find(key);
            EXPECT_TRUE(it != language.keyValuePair.end() && !it->second.empty())
                << language.name << " has no text for " << key;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- the shipped game in a language

namespace {

const std::string kPlayLabel = "Canvas/MainMenu/Centre/PlayButton/Label";
const std::string kLanguagePage = "Canvas/LanguagePage";

// The desktop's language for one test: the first start reads it.
class ScopedLocale {
public:
    // All three variables are cleared first, since LC_ALL and LC_MESSAGES take precedence over
    // LANG and would hide the value under test.
    explicit ScopedLocale(const char* value) {
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(var);
            saved_.emplace_back(var, old ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(var);
        }
        ::setenv("LANG", value, 1);
    }
    ~ScopedLocale() {
        for (const auto& [var, old] : saved_) old ? ::setenv(var, old->c_str(), 1) : ::unsetenv(var);
    }

private:
    // An empty optional means the variable was unset, which the destructor restores by unsetting
    // it, not by writing an empty string. The names point to literals, so keeping the pointers is
    // enough.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class ShippedLanguage : public ::testing::Test {
protected:
    // Expects a game already constructed by the test. The preference is written before the first
    // frame is stepped, so the start-up scene finds it set.
    void Launch() {
        ASSERT_TRUE(game->started);
        engine::PlayerPrefs::SetInt("welcomeDone", 1);
        Steps(660);  // the start-up, then the loading screen's ten seconds
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) game->Step();
    }
    engine::GameObject* Find(const std::string& path) { return game->session.Engine().FindByPath(path); }
    std::string TextOf(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        // The path goes into the result, so a failed comparison names the object that was missing
        // or had no text.
        return text ? text->text : "(no text at " + path + ")";
    }
    // Steps one frame after the click, so the callers can check its effect straight away.
    void Press(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        engine::UiClickResult r = engine::EventSystem::Click(*go);
        ASSERT_TRUE(r.Ok()) << path << ": " << r.Describe();
        game->Step();
    }
    // Counts the back-key records that belong to the language page; records of other pages are
    // ignored.
    size_t LanguageRecords() {
        StackManager* stack = VantryLibHandler_Vantry::Instance->StackManager.Get();
        return static_cast<size_t>(std::count_if(stack->pages.begin(), stack->pages.end(),
                                                 [](const CallMethod& r) { return r.parameter == "LanguageSelection"; }));
    }

    // Left empty until the test has set its locale, because the constructor already starts the
    // session.
    std::unique_ptr<shipped_test::ShippedGame> game;
};

TEST_F(ShippedLanguage, AFirstStartFollowsTheDesktopsLanguage) {
    struct Case {
        const char* locale;
        const char* play;
        // The language index expected in the preferences, or nullopt when the key must be absent.
        std::optional<int> stored;
    };
    // A known locale stores its index, 3 for German. An unknown one shows English but stores
    // nothing, while C shows English and stores 0.
    for (const Case& c : {Case{"de_DE.UTF-8", "SPIELEN", 3}, Case{"xx_XX.UTF-8", "PLAY", std::nullopt},
                          Case{"C", "PLAY", 0}}) {
        SCOPED_TRACE(c.locale);
        ScopedLocale locale(c.locale);
        game = std::make_unique<shipped_test::ShippedGame>("lang_first");
        Launch();
        EXPECT_EQ(TextOf(kPlayLabel), c.play);
        // Checked apart from the value, because a stored 0 and a missing key both show English.
        EXPECT_EQ(engine::PlayerPrefs::HasKey("LanguageIndex"), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(engine::PlayerPrefs::GetInt("LanguageIndex"), *c.stored);
        }
        // The next pass builds its game before the assignment would destroy the old one, and both
        // use the same folder name. Without this reset the new game would clear the folder under a
        // running session.
        game.reset();
    }
}

TEST_F(ShippedLanguage, ThePagePicksALanguageThatStaysThroughLevelsAndRestarts) {
    ScopedLocale locale("en_GB.UTF-8");
    game = std::make_unique<shipped_test::ShippedGame>("lang_page");
    Launch();
    ASSERT_EQ(TextOf(kPlayLabel), "PLAY");

    // Opened twice without closing: one back-key record.
    Find(kLanguagePage)->SetActive(true);
    Find(kLanguagePage)->SetActive(false);
    Find(kLanguagePage)->SetActive(true);
    Steps(60);
    EXPECT_EQ(LanguageRecords(), 1u);
    Press(kLanguagePage + "/Card/Board/Language5");
    EXPECT_EQ(TextOf(kPlayLabel), "ИГРАТЬ");
    EXPECT_EQ(TextOf(kLanguagePage + "/Card/Header"), "ЯЗЫК");
    for (int i = 0; i < 6; ++i) {
        auto* image = Find(kLanguagePage + "/Card/Board/Language" + std::to_string(i))->GetComponent<engine::Image>();
        // The indexes start at 0, so the sixth button is the one pressed above; the other five
        // must have the plain sprite.
        EXPECT_EQ(image->sprite, i == 5 ? "button_chosen" : "button") << i;
    }
    engine::ScriptedInput keys(game->session.Engine().GetOrAddModule<engine::InputModule>());
    keys.Key(engine::KeyCode::Escape);
    Steps(2);
    EXPECT_FALSE(Find(kLanguagePage)->ActiveSelf()) << "the back key closes the page";
    EXPECT_EQ(LanguageRecords(), 0u);
    EXPECT_TRUE(Find("Canvas/MainMenu")->ActiveInHierarchy()) << "and only the page";

    // A level scene's texts: those showing when it loads are filled in by the refresh after the
    // load, those shown later as they show.
    engine::SceneManager::LoadScene("Mode1");
    Steps(30);
    EXPECT_EQ(TextOf("ScopeCanvas/ZoomSlider/Label"), "ЗУМ");
    Find("ScopeCanvas/HoldHint")->SetActive(true);
    // No frame is stepped after the activation, so the text has to be filled in while the object
    // becomes active.
    EXPECT_EQ(TextOf("ScopeCanvas/HoldHint/Text"), "Удерживай, пока прицел не замрёт");

    // The locale is still en_GB here, so Russian after the restart can only come from the choice
    // kept in the data folder.
    ASSERT_TRUE(game->Restart());
    Steps(660);
    EXPECT_EQ(TextOf(kPlayLabel), "ИГРАТЬ");
}

}  // namespace
