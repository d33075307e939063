#pragma once
// Scene parts that follow the language: each holds a key and is told its text whenever the
// language changes or a scene has loaded.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class Observer : public engine::Component {
public:
    std::string key;

    virtual void OnLanguageChanged(const std::string& value) { (void)value; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<Observer>& t);
};

// Sets a world text; the scenes name it TextObserver or UITextObserver3D.
class TextMeshObserver : public Observer {
public:
    engine::Ref<engine::TextMesh> textHolder;
    void OnLanguageChanged(const std::string& value) override;

protected:
    template <class T>
    static void ReflectTextMesh(engine::TypeBuilder<T>& t) {
        t.Field("key", &Observer::key).Field("textHolder", &TextMeshObserver::textHolder);
    }
};

class TextObserver : public TextMeshObserver {
public:
    static void Reflect(engine::TypeBuilder<TextObserver>& t) { ReflectTextMesh(t); }
};

class UITextObserver3D : public TextMeshObserver {
public:
    static void Reflect(engine::TypeBuilder<UITextObserver3D>& t) { ReflectTextMesh(t); }
};

// On an interface text, or on a world text when its object has no interface text.
class UITextObserver : public Observer {
public:
    engine::Ref<engine::Text> textHolder;
    void OnLanguageChanged(const std::string& value) override;
    static void Reflect(engine::TypeBuilder<UITextObserver>& t);
};

// Spreads a word over a row of one-letter texts, centred, `spacing` canvas units apart; letters
// past the word's end are blanked (the loading screen's letters pop one by one).
class LetterRowObserver : public Observer {
public:
    std::vector<engine::Ref<engine::Text>> letters;
    float spacing = 42.0f;

    void OnLanguageChanged(const std::string& value) override;
    static void Reflect(engine::TypeBuilder<LetterRowObserver>& t);
};

// The current language's picture of a list, or the first when the list is shorter (one error line).
const std::string* SpriteForLanguage(const std::vector<std::string>& sprites, const engine::Component& owner);

// A picture per language on an interface image or a world sprite; the text is not used.
template <class Target>
class SpriteListObserver : public Observer {
public:
    engine::Ref<Target> targetImg;
    std::vector<std::string> sourceSprites;

    void OnLanguageChanged(const std::string&) override {
        const std::string* sprite = SpriteForLanguage(sourceSprites, *this);
        if (targetImg && sprite) targetImg->sprite = *sprite;
    }

protected:
    template <class T>
    static void ReflectSprites(engine::TypeBuilder<T>& t) {
        t.Field("key", &Observer::key)
            .Field("targetImg", &SpriteListObserver::targetImg)
            .Field("sourceSprites", &SpriteListObserver::sourceSprites);
    }
};

class ImageObserver : public SpriteListObserver<engine::Image> {
public:
    static void Reflect(engine::TypeBuilder<ImageObserver>& t) { ReflectSprites(t); }
};

class SpriteeObserver : public SpriteListObserver<engine::SpriteRenderer> {
public:
    static void Reflect(engine::TypeBuilder<SpriteeObserver>& t) { ReflectSprites(t); }
};
