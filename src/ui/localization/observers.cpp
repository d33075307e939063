#include "ui/localization/observers.h"

#include <algorithm>

#include "ui/localization/language_handler.h"

void Observer::OnEnable() {
    auto& list = LanguageHandler::observers;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    if (!LanguageHandler::isSceneLoading) OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(key));
}

void Observer::OnDisable() {
    auto& list = LanguageHandler::observers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Observer::Reflect(engine::TypeBuilder<Observer>& t) { t.Field("key", &Observer::key); }

void TextMeshObserver::OnLanguageChanged(const std::string& value) {
    if (textHolder) textHolder->text = value;
}

void UITextObserver::OnLanguageChanged(const std::string& value) {
    if (auto* text = GetComponent<engine::Text>())
        text->text = value;
    else if (auto* mesh = GetComponent<engine::TextMesh>())
        mesh->text = value;
}

void UITextObserver::Reflect(engine::TypeBuilder<UITextObserver>& t) {
    t.Field("key", &UITextObserver::key).Field("textHolder", &UITextObserver::textHolder);
}

const std::string* SpriteForLanguage(const std::vector<std::string>& sprites, const engine::Component& owner) {
    if (sprites.empty()) return nullptr;
    const int index = LanguageHandler::CurrentIndex();
    if (index < static_cast<int>(sprites.size())) return &sprites[static_cast<size_t>(index)];
    engine::Debug::LogError(owner.gameObject().Path() + ": no picture for language " + std::to_string(index) +
                            ", showing the first");
    return &sprites.front();
}
