/*
 * Keeps observers on LanguageHandler's list while they are enabled and writes the text they are
 * told into their targets. One that enables outside a scene load fetches its text at once; the
 * others wait for the handler's refresh. A key the table lacks arrives as empty text and blanks
 * the target. Picture observers ignore the text and choose by language index through
 * SpriteForLanguage.
 */
#include "ui/localization/observers.h"

#include <algorithm>

#include "ui/localization/language_handler.h"

void Observer::OnEnable() {
    auto& list = LanguageHandler::observers;
    // The search keeps an observer on the list once, so a change is not told to it twice.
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

namespace {
// The text's characters, each as its UTF-8 bytes; a stray continuation byte stays with its lead.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue a character: in C3 A9 the first opens a new string
        // and the second joins it. A continuation byte at the very start opens its own, as there
        // is no string to join yet.
        if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
        out.back().push_back(static_cast<char>(c));
    }
    return out;
}
}  // namespace

void LetterRowObserver::OnLanguageChanged(const std::string& value) {
    const std::vector<std::string> chars = Characters(value);
    const size_t shown = std::min(chars.size(), letters.size());
    if (shown < chars.size())
        engine::Debug::LogError(gameObject().Path() + ": \"" + value + "\" has more letters than the row");
    for (size_t i = 0; i < letters.size(); ++i) {
        engine::Text* letter = letters[i].Get();
        if (!letter) continue;
        letter->text = i < shown ? chars[i] : std::string();
        auto* rt = letter->GetComponent<engine::RectTransform>();
        // Three letters 42 apart land at -42, 0 and 42. The i < shown test also keeps shown - 1
        // from wrapping round when the word is empty.
        if (rt && i < shown)
            rt->anchoredPosition.x = (static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f) * spacing;
    }
}

void LetterRowObserver::Reflect(engine::TypeBuilder<LetterRowObserver>& t) {
    t.Field("key", &LetterRowObserver::key)
        .Field("letters", &LetterRowObserver::letters)
        .Field("spacing", &LetterRowObserver::spacing);
}

// The result points into sprites, so it holds only while that list is unchanged; an empty list
// gives null.
const std::string* SpriteForLanguage(const std::vector<std::string>& sprites, const engine::Component& owner) {
    if (sprites.empty()) return nullptr;
    const int index = LanguageHandler::CurrentIndex();
    if (index < static_cast<int>(sprites.size())) return &sprites[static_cast<size_t>(index)];
    engine::Debug::LogError(owner.gameObject().Path() + ": no picture for language " + std::to_string(index) +
                            ", showing the first");
    return &sprites.front();
}
