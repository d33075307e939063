/*
 * Chooses the current language, keeps its index in the preferences and hands the registered
 * observers their texts. Awake installs the services' lookup, Start settles the language, and each
 * SetLanguageIndex ends in UpdateLanguageText. Observers that enable while isSceneLoading is set
 * get their text from OnSceneLoaded instead. TextReader has to have its table before Start, or the
 * texts come out empty and the system's language finds no match.
 */
#include "ui/localization/language_handler.h"

#include <algorithm>
#include <cctype>

#include "platform/app/application.h"
#include "platform/prefs/prefs.h"
#include "services/text_lookup.h"
#include "ui/localization/observers.h"
#include "ui/localization/text_reader.h"

using engine::PlayerPrefs;
using Localization::TextReader;

// Pointers that are not owned: an observer adds itself when enabled and must leave when disabled.
std::vector<Observer*> LanguageHandler::observers;
bool LanguageHandler::isSceneLoading = true;
LanguageHandler* LanguageHandler::_instance = nullptr;

LanguageHandler* LanguageHandler::Instance() {
    if (!_instance) _instance = engine::Engine::Current().FindObjectOfType<LanguageHandler>();
    return _instance;
}

int LanguageHandler::CurrentIndex() {
    // One line per bad value, not one per observer and frame.
    static int reported = 0;
    const int index = PlayerPrefs::GetInt(kIndexKey, 0);
    if (index >= 0 && index < std::max(TextReader::numberOfLanguages, 1)) {
        // Clearing this lets the same bad value be logged again after a good one. 0 can stand for
        // nothing reported because index 0 passes the range test even without a table.
        reported = 0;
        return index;
    }
    if (index != reported) {
        engine::Debug::LogError(std::string(kIndexKey) + " " + std::to_string(index) +
                                " names no language; showing language 0");
        reported = index;
    }
    return 0;
}

std::string LanguageHandler::GetCurrentLanguageText(const std::string& key) {
    // CurrentIndex gives 0 even when there are no languages, so the empty table has to be caught
    // before indexing.
    if (!TextReader::Instance || TextReader::Instance->allLanguages.empty()) return {};
    const auto& texts = TextReader::Instance->allLanguages[static_cast<size_t>(CurrentIndex())].keyValuePair;
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
}

void LanguageHandler::SetLanguageIndex() {
    if (PlayerPrefs::HasKey(kIndexKey)) {
        UpdateLanguageText();
        return;
    }
    SetLanguageIndex(engine::Application::SystemLanguage());
}

void LanguageHandler::SetLanguageIndex(const std::string& language) {
    std::string wanted = language;
    // The table's names are upper-cased when parsed, so "English" must become "ENGLISH" to match.
    for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (TextReader::Instance) {
        const auto& languages = TextReader::Instance->allLanguages;
        for (size_t i = 0; i < languages.size(); ++i)
            if (languages[i].name == wanted) {
                PlayerPrefs::SetInt(kIndexKey, static_cast<int>(i));
                break;
            }
    }
    // Without a match nothing is stored, and the observers get the language the preferences
    // already name, or language 0.
    UpdateLanguageText();
}

void LanguageHandler::SetLanguageIndex(int indx) {
    PlayerPrefs::SetInt(kIndexKey, indx);
    UpdateLanguageText();
}

void LanguageHandler::UpdateLanguageText() {
    // An observer may disable another while being told, so walk a copy.
    const std::vector<Observer*> current = observers;
    // Each observer is looked up in the live list first, because one removed during the walk may
    // no longer exist.
    for (Observer* o : current)
        if (std::find(observers.begin(), observers.end(), o) != observers.end())
            o->OnLanguageChanged(GetCurrentLanguageText(o->key));
}

void LanguageHandler::Awake() {
    if (!_instance) _instance = this;
    // The services show the English key where the table has no text.
    SetTextLookup([](const std::string& english) {
        std::string text = GetCurrentLanguageText(english);
        return text.empty() ? english : text;
    });
}

void LanguageHandler::OnEnable() {
    // The flags prevent a double subscription: the unload one outlives OnDisable and is still
    // there at the next enable.
    if (!loadedSubscribed_) engine::SceneManager::SceneLoaded().Add(this, &LanguageHandler::OnSceneLoaded);
    if (!unloadedSubscribed_) engine::SceneManager::SceneUnloaded().Add(this, &LanguageHandler::OnSceneUnloaded);
    loadedSubscribed_ = unloadedSubscribed_ = true;
}

void LanguageHandler::Start() { SetLanguageIndex(); }

// The unload subscription stays until OnDestroy, so a disabled handler still notes that a scene
// went away.
void LanguageHandler::OnDisable() {
    if (loadedSubscribed_) engine::SceneManager::SceneLoaded().Remove(this, &LanguageHandler::OnSceneLoaded);
    loadedSubscribed_ = false;
}

void LanguageHandler::OnDestroy() {
    if (unloadedSubscribed_) engine::SceneManager::SceneUnloaded().Remove(this, &LanguageHandler::OnSceneUnloaded);
    unloadedSubscribed_ = false;
    // Only the handler that is the instance resets the shared state; another one going away must
    // not take the lookup with it.
    if (_instance != this) return;
    _instance = nullptr;
    isSceneLoading = true;
    SetTextLookup({});
}

void LanguageHandler::OnSceneLoaded(engine::Scene) {
    UpdateLanguageText();
    isSceneLoading = false;
}

void LanguageHandler::OnSceneUnloaded(engine::Scene) { isSceneLoading = true; }

void LanguageHandler::Reflect(engine::TypeBuilder<LanguageHandler>& t) {
    t.Method("OnLanguageChanged", &LanguageHandler::OnLanguageChanged);
}
