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

class TextObserver : public Observer {
public:
    engine::Ref<engine::TextMesh> textHolder;
    void OnLanguageChanged(const std::string& value) override;
    static void Reflect(engine::TypeBuilder<TextObserver>& t);
};

// On an interface text, or on a world text when its object has no interface text.
class UITextObserver : public Observer {
public:
    engine::Ref<engine::Text> textHolder;
    void OnLanguageChanged(const std::string& value) override;
    static void Reflect(engine::TypeBuilder<UITextObserver>& t);
};

class UITextObserver3D : public Observer {
public:
    engine::Ref<engine::TextMesh> textHolder;
    void OnLanguageChanged(const std::string& value) override;
    static void Reflect(engine::TypeBuilder<UITextObserver3D>& t);
};

// A picture per language; the text is not used.
class ImageObserver : public Observer {
public:
    engine::Ref<engine::Image> targetImg;
    std::vector<std::string> sourceSprites;
    void OnLanguageChanged(const std::string& value) override;
    static void Reflect(engine::TypeBuilder<ImageObserver>& t);
};

class SpriteeObserver : public Observer {
public:
    engine::Ref<engine::SpriteRenderer> targetImg;
    std::vector<std::string> sourceSprites;
    void OnLanguageChanged(const std::string& value) override;
    static void Reflect(engine::TypeBuilder<SpriteeObserver>& t);
};

// The current language's picture of a list, or the first when the list is shorter (one error line).
const std::string* SpriteForLanguage(const std::vector<std::string>& sprites, const engine::Component& owner);
