#pragma once
// The current language: an index into the translation table's languages, stored under
// "LanguageIndex", and the observers that follow it when it changes or a scene has loaded.

#include <string>
#include <vector>

#include "platform/core/core.h"

class Observer;

class LanguageHandler : public engine::Component {
public:
    static constexpr const char* kIndexKey = "LanguageIndex";
    static std::vector<Observer*> observers;
    // Observers that enable while set wait for the scene-loaded refresh.
    static bool isSceneLoading;
    static LanguageHandler* _instance;

    static LanguageHandler* Instance();
    // The text of key in the current language, or the empty text.
    static std::string GetCurrentLanguageText(const std::string& key);
    // The stored index when it names a language, otherwise 0 (with one error line per bad value).
    static int CurrentIndex();

    // The start language: the stored one, or on a first start the system's.
    void SetLanguageIndex();
    void SetLanguageIndex(const std::string& language);
    void SetLanguageIndex(int indx);
    static void UpdateLanguageText();
    void OnLanguageChanged() { UpdateLanguageText(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<LanguageHandler>& t);

private:
    void OnSceneLoaded(engine::Scene scene);
    void OnSceneUnloaded(engine::Scene scene);
    bool loadedSubscribed_ = false;
    bool unloadedSubscribed_ = false;
};
