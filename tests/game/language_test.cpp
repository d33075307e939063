// The translation table, the current language and the observers that follow it.

#include <array>
#include <cstdlib>
#include <optional>

#include "game_fixture.h"
#include "services/text_lookup.h"
#include "ui/localization/language_handler.h"
#include "ui/localization/observers.h"
#include "ui/localization/text_reader.h"

namespace game_test {
namespace {

using Localization::ParseLanguages;

// One table text, one lookup in it and the answer wanted. `language` counts the columns after the
// key column from zero, so in "K\tEn\tDe" the value 1 picks De. An empty `expected` string means
// the cell is there but blank, which is a different answer from nullopt.
struct ParseCase {
    const char* what;
    const char* text;
    size_t language;
    const char* key;
    std::optional<std::string> expected;  // nullopt: the language has no text for the key
};

TEST(TranslationTable, DamagedLinesReadSafely) {
    const ParseCase cases[] = {
        {"a full line", "K\tEn\tDe\nPlay\tPlay\tSpielen\n", 1, "Play", "Spielen"},
        {"a short line leaves the later languages out", "K\tEn\tDe\nPlay\tPlay\n", 1, "Play", std::nullopt},
        {"a key alone", "K\tEn\tDe\nPlay\n", 0, "Play", std::nullopt},
        {"a carriage return stays out of the last cell", "K\tEn\tDe\r\nPlay\tPlay\tSpielen\r\n", 1, "Play", "Spielen"},
        {"a blank line is no key", "K\tEn\n\n\t\nPlay\tPlay\n", 0, "", std::nullopt},
        {"the first line of a key wins", "K\tEn\nPlay\tFirst\nPlay\tSecond\n", 0, "Play", "First"},
        {"extra cells are ignored", "K\tEn\nPlay\tPlay\tExtra\tMore\n", 0, "Play", "Play"},
        {"an empty cell is an empty text", "K\tEn\tDe\nPlay\t\tSpielen\n", 0, "Play", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto languages = ParseLanguages(c.text);
        // Stops the case before the indexing below if the header gave too few languages; reading
        // past the end would be undefined.
        ASSERT_GT(languages.size(), c.language);
        const auto& texts = languages[c.language].keyValuePair;
        auto it = texts.find(c.key);
        // A missing text has to be absent from the map, not stored as "". The row "Play\tPlay" has
        // no entry for De, while "Play\t\tSpielen" has an entry for En that holds an empty string.
        if (c.expected) {
            ASSERT_NE(it, texts.end());
            EXPECT_EQ(it->second, *c.expected);
        } else {
            EXPECT_EQ(it, texts.end());
        }
    }
}

// The first header cell belongs to the key column and yields no language, so three cells give two
// names. " german " loses its spaces and the carriage return before it is compared. A header with
// no tab has the key cell alone, so the result is empty even when rows follow it.
TEST(TranslationTable, HeaderNamesAreUpperCasedAndTrimmed) {
    auto languages = ParseLanguages("KEY\tEnglish\t german \r\n");
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].name, "ENGLISH");
    EXPECT_EQ(languages[1].name, "GERMAN");
    EXPECT_TRUE(ParseLanguages("").empty());
    EXPECT_TRUE(ParseLanguages("KEY only\nPlay\tPlay\n").empty());
}

// Sets the locale variables for one test and puts back what was there.
class LocaleGuard {
public:
    // Sets all three variables, because LC_ALL overrides LC_MESSAGES and LC_MESSAGES overrides
    // LANG; a value left over from the host could otherwise win. The old value is copied into a
    // string before setenv runs, since the pointer from getenv may not stay valid after the
    // environment changes.
    explicit LocaleGuard(const char* locale) {
        for (size_t i = 0; i < kVars.size(); ++i) {
            const char* old = std::getenv(kVars[i]);
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
            setenv(kVars[i], locale, 1);
        }
    }
    // A variable that did not exist is removed again, not set to "", so that code checking for its
    // presence sees the same environment as before.
    ~LocaleGuard() {
        for (size_t i = 0; i < kVars.size(); ++i)
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
    }
    // A copy would restore the variables a second time, possibly after another guard has changed
    // them.
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    static constexpr std::array<const char*, 3> kVars = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Holds the old values in the order of kVars; nullopt marks a variable that was not set.
    std::array<std::optional<std::string>, 3> saved_;
};

// Counts what it is told, to see how often the observers are refreshed.
class CountingObserver : public Observer {
public:
    // Public so that a test can zero it after its set-up and count just the refreshes that follow.
    int told = 0;
    void OnLanguageChanged(const std::string&) override { ++told; }
};

// Base for the tests that need a running app. A test normally stores "LanguageIndex" first, then
// starts the languages, adds observers and triggers a refresh through the handler, a scene load or
// UpdateLanguageText.
class LanguageTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::TypeRegistry::Register<CountingObserver>("CountingObserver");
        OpenInterface();
    }

    // The game's persistent language object; its first frame chooses the start language.
    LanguageHandler* StartLanguages() {
        engine::GameObject* go = app->CreateObject("Languages");
        engine::Component::DontDestroyOnLoad(go);
        go->AddComponent<Localization::TextReader>();
        auto* handler = go->AddComponent<LanguageHandler>();
        // The start language is settled in this frame, so a stored index or a locale has to be in
        // place before StartLanguages is called.
        Step();
        return handler;
    }

    // The object outlives a scene load, so component pointers taken from it can still be read
    // after LoadNow.
    engine::GameObject* Persistent(const std::string& name) {
        engine::GameObject* go = app->CreateObject(name);
        engine::Component::DontDestroyOnLoad(go);
        return go;
    }

    // Puts the observer and the component it drives on one object and returns the driven component
    // for the checks. The sprite list runs parallel to the languages: index 0 shows "a", 1 shows
    // "b" and 2 shows "c".
    template <class Obs, class Target>
    Target* AddSpriteObserver(const std::string& name) {
        auto* go = Persistent(name);
        auto* target = go->AddComponent<Target>();
        auto* o = go->AddComponent<Obs>();
        o->key = "Play";
        o->targetImg = target;
        o->sourceSprites = {"a", "b", "c"};
        return target;
    }

    // One observer of every kind, all on the key "Play" and the sprites a/b/c.
    struct Shown {
        engine::TextMesh* textMesh;
        engine::Text* uiText;
        // Driven by the same observer type as uiText, but on an object that carries a TextMesh and
        // no Text.
        engine::TextMesh* uiTextOnMesh;
        engine::TextMesh* textMesh3D;
        engine::Image* image;
        engine::SpriteRenderer* sprite;
    };
    // The objects are active while they are built, so each observer is enabled before its key is
    // set. The wanted text therefore appears with a later refresh, not on return from here.
    Shown AddEveryObserver() {
        Shown s{};
        {
            auto* go = Persistent("TextObs");
            s.textMesh = go->AddComponent<engine::TextMesh>();
            auto* o = go->AddComponent<TextObserver>();
            o->key = "Play";
            o->textHolder = s.textMesh;
        }
        {
            auto* go = Persistent("UITextObs");
            s.uiText = go->AddComponent<engine::Text>();
            // No text holder is assigned here, unlike for TextObserver; the checks pass only if
            // this observer finds the text component on its own object.
            go->AddComponent<UITextObserver>()->key = "Play";
        }
        {
            auto* go = Persistent("UITextObsOnMesh");
            s.uiTextOnMesh = go->AddComponent<engine::TextMesh>();
            go->AddComponent<UITextObserver>()->key = "Play";
        }
        {
            auto* go = Persistent("UITextObs3D");
            s.textMesh3D = go->AddComponent<engine::TextMesh>();
            auto* o = go->AddComponent<UITextObserver3D>();
            o->key = "Play";
            o->textHolder = s.textMesh3D;
        }
        s.image = AddSpriteObserver<ImageObserver, engine::Image>("ImageObs");
        s.sprite = AddSpriteObserver<SpriteeObserver, engine::SpriteRenderer>("SpriteObs");
        return s;
    }

    static void ExpectShown(const Shown& s, const std::string& text, const std::string& sprite) {
        EXPECT_EQ(s.textMesh->text, text);
        EXPECT_EQ(s.uiText->text, text);
        EXPECT_EQ(s.uiTextOnMesh->text, text);
        EXPECT_EQ(s.textMesh3D->text, text);
        EXPECT_EQ(s.image->sprite, sprite);
        EXPECT_EQ(s.sprite->sprite, sprite);
    }
};

TEST_F(LanguageTest, EveryObserverFollowsALanguageChange) {
    engine::PlayerPrefs::SetInt("LanguageIndex", 0);
    LanguageHandler* handler = StartLanguages();
    Shown s = AddEveryObserver();
    Step();
    // Index 0 is already the stored one, yet the observers are still blank at this point. Choosing
    // the current language again must refresh them all the same.
    handler->SetLanguageIndex(0);
    ExpectShown(s, "Play", "a");
    handler->SetLanguageIndex(1);
    ExpectShown(s, "Spielen", "b");
    // The name is matched without regard to case: the table holds upper-cased names, and "spanish"
    // still finds index 2.
    handler->SetLanguageIndex("spanish");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LanguageIndex"), 2);
    ExpectShown(s, "Jugar", "c");
    // An unknown name changes nothing, so the stored index stays at 2.
    handler->SetLanguageIndex("Klingon");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LanguageIndex"), 2);
}

TEST_F(LanguageTest, EveryObserverFollowsASceneLoad) {
    engine::PlayerPrefs::SetInt("LanguageIndex", 0);
    StartLanguages();
    Shown s = AddEveryObserver();
    Step();
    ExpectShown(s, "", "");  // enabled while the first scene counts as loading: no text yet
    // Writes the preference behind the handler's back, which refreshes nobody by itself. The load
    // that follows has to read the index again and pass it on, turning the blank texts into
    // "Spielen" and the sprites into "b".
    engine::PlayerPrefs::SetInt("LanguageIndex", 1);
    ASSERT_TRUE(app->LoadNow("UIScene"));
    ExpectShown(s, "Spielen", "b");
}

TEST_F(LanguageTest, AnObserverEnabledAfterTheSceneLoadIsFilledAtOnce) {
    engine::PlayerPrefs::SetInt("LanguageIndex", 1);
    StartLanguages();
    ASSERT_TRUE(app->LoadNow("UIScene"));
    auto* go = app->CreateObject("Late");
    go->SetActive(false);  // a scene sets the key before the observer is enabled
    auto* text = go->AddComponent<engine::Text>();
    go->AddComponent<UITextObserver>()->key = "Wait";
    // No frame is stepped between this call and the check, so the text has to be written while the
    // object is being enabled.
    go->SetActive(true);
    EXPECT_EQ(text->text, "Bitte warten");
}

// A direct lookup answers a missing key with an empty string and never with the key itself.
// Localized, tested further down, is the one that falls back to the key.
TEST_F(LanguageTest, KeysMissingFromALanguageReadEmpty) {
    engine::PlayerPrefs::SetInt("LanguageIndex", 2);
    StartLanguages();
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Coins"), "");  // short line
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Only"), "");
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Wait"), "Espere");  // carriage return dropped
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Play"), "Jugar");   // the duplicate is ignored
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Nowhere"), "");
}

TEST_F(LanguageTest, AStoredIndexPastTheLanguagesReadsAsTheFirst) {
    engine::PlayerPrefs::SetInt("LanguageIndex", 99);
    StartLanguages();
    Shown s = AddEveryObserver();
    // Refreshes the observers at once, without a scene load or a new choice of language.
    LanguageHandler::UpdateLanguageText();
    ExpectShown(s, "Play", "a");
    EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Wait"), "Wait");
    // Six observers and a direct lookup all meet the index 99, but the problem is to be reported
    // once, not once per reader.
    expectedErrors = 1;
}

// Language index 2 needs a third sprite and the list has two, so the first one, "en", is shown in
// place of a read past the end.
TEST_F(LanguageTest, ASpriteListShorterThanTheLanguagesShowsItsFirst) {
    engine::PlayerPrefs::SetInt("LanguageIndex", 2);
    StartLanguages();
    auto* go = Persistent("ShortList");
    auto* image = go->AddComponent<engine::Image>();
    auto* o = go->AddComponent<ImageObserver>();
    o->targetImg = image;
    o->sourceSprites = {"en", "de"};
    LanguageHandler::UpdateLanguageText();
    EXPECT_EQ(image->sprite, "en");
    expectedErrors = 1;
}

// `stored` tells whether the first start writes "LanguageIndex"; `index` is the language in use
// either way.
struct LocaleCase {
    const char* locale;
    bool stored;
    int index;
    const char* play;
};

TEST_F(LanguageTest, TheFirstStartFollowsTheSystemLanguage) {
    const LocaleCase cases[] = {
        {"de_DE.UTF-8", true, 1, "Spielen"},
        {"es_ES.UTF-8", true, 2, "Jugar"},
        {"xx_XX.UTF-8", false, 0, "Play"},
        {"ja_JP.UTF-8", false, 0, "Play"},  // a known language the table lacks
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleGuard locale(c.locale);
        // Each case needs empty preferences. The German case stores index 1, and the Spanish one
        // would then read that choice and never look at its locale.
        FreshApp();
        OpenInterface();
        StartLanguages();
        // With no matching language the first one is used but not saved, so index 0 here comes
        // without a stored key.
        EXPECT_EQ(engine::PlayerPrefs::HasKey("LanguageIndex"), c.stored);
        EXPECT_EQ(LanguageHandler::CurrentIndex(), c.index);
        EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("Play"), c.play);
    }
}

TEST_F(LanguageTest, AStoredChoiceOutlivesTheSystemLanguage) {
    engine::PlayerPrefs::SetInt("LanguageIndex", 2);
    // The locale asks for German, index 1, so a result of 2 can come only from the stored choice.
    LocaleGuard locale("de_DE.UTF-8");
    StartLanguages();
    EXPECT_EQ(LanguageHandler::CurrentIndex(), 2);
}

TEST_F(LanguageTest, ReEnablingTheHandlerDoesNotSubscribeTwice) {
    engine::PlayerPrefs::SetInt("LanguageIndex", 0);
    LanguageHandler* handler = StartLanguages();
    auto* counter = Persistent("Counter")->AddComponent<CountingObserver>();
    handler->SetEnabled(false);
    handler->SetEnabled(true);
    handler->SetEnabled(false);
    handler->SetEnabled(true);
    // Adding the observer and toggling the handler may already have told it something; only the
    // scene load below is to be counted.
    counter->told = 0;
    ASSERT_TRUE(app->LoadNow("UIScene"));
    // A subscription left behind by either toggle would raise this above one.
    EXPECT_EQ(counter->told, 1);
    EXPECT_EQ(std::count(LanguageHandler::observers.begin(), LanguageHandler::observers.end(), counter), 1);
}

TEST_F(LanguageTest, TheServicesTextsGoThroughTheLanguage) {
    engine::PlayerPrefs::SetInt("LanguageIndex", 1);
    // The stored index is already 1, but without a handler there is no table to read, so the key
    // itself comes back.
    EXPECT_EQ(Localized("Wait"), "Wait");  // no languages yet: the English key
    StartLanguages();
    EXPECT_EQ(Localized("Wait"), "Bitte warten");
    EXPECT_EQ(Localized("Only"), "Only");  // missing in German: toasts show the key
    engine::Component::Destroy(Find("Languages"));
    // Lets the destruction take effect; from then on lookups fall back to the key, as they did
    // before the start.
    Step();
    EXPECT_EQ(Localized("Wait"), "Wait");
}

}  // namespace
}  // namespace game_test
