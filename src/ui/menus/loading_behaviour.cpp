/*
 * Enabling the panel collects its animators, starts the letter loop and subscribes to scene loads.
 * A loaded scene either matches the chosen theme, and the game display goes up at once, or it
 * starts StopLoading. That coroutine ends the letter loop through isLoading and later opens the
 * main menu.
 */
#include "ui/menus/loading_behaviour.h"

#include "game/play/ui_handler.h"
#include "platform/core/core.h"

void LoadingBehaviour::OnEnable() {
    isLoading = true;
    letterAnimator.clear();
    // The letters are switched on after the panel's own enable, so inactive ones count too.
    for (engine::Animator* a : GetComponentsInChildren<engine::Animator>(true)) letterAnimator.emplace_back(a);
    StartCoroutine(AnimateLetters());
    if (!subscribed_) {
        sceneLoadedId_ = engine::SceneManager::SceneLoaded().Add([this](engine::Scene s) { OnSceneLoaded(s); });
        subscribed_ = true;
    }
}

void LoadingBehaviour::OnDisable() {
    // The handler captures this, so it must not outlive the enabled panel.
    if (subscribed_) engine::SceneManager::SceneLoaded().Remove(sceneLoadedId_);
    subscribed_ = false;
}

engine::Routine LoadingBehaviour::AnimateLetters() {
    while (isLoading) {
        // With no letters the inner loop would never wait, and the outer one would spin without
        // giving the frame back.
        if (letterAnimator.empty()) co_return;
        for (auto& letter : letterAnimator) {
            if (!isLoading) co_return;
            if (letter) letter->SetTrigger("AnimateText");
            co_await engine::WaitForSeconds{engine::Time::DeltaTime()};
        }
    }
}

void LoadingBehaviour::OnSceneLoaded(engine::Scene scene) {
    UI_Handler* ui = UI_Handler::_instance;
    if (ui && scene.name == ui->currentThemeName) {
        engine::Debug::Log("OnSceneLoaded: " + scene.name);
        // A pause or slow motion left over from before must not carry into the level.
        engine::Time::SetTimeScale(1.0f);
        ui->enableDisablePanels(ui->gameHud.Get(), true, nullptr);
    } else if (gameObject().ActiveInHierarchy()) {
        StartCoroutine(StopLoading());
    }
}

engine::Routine LoadingBehaviour::StopLoading() {
    // The wait is split in two: with loadingTime 10 the letters stop after 5 seconds and the menu
    // may open after 10.
    co_await engine::WaitForSeconds{loadingTime * 0.5f};
    isLoading = false;
    co_await engine::WaitForSeconds{loadingTime * 0.5f};
    engine::Debug::Log("OnLoadingFalse: " + std::to_string(loadingTime) +
                       ">>with current time:" + std::to_string(engine::Time::GameTime()));
    UI_Handler* ui = UI_Handler::_instance;
    // A level picked while the menu was still loading owns the screen by now.
    if (!ui || !ui->mainMenuPanel || (ui->currentPanel && ui->currentPanel != ui->loadingPanel)) co_return;
    ui->enableDisablePanels(&ui->mainMenuPanel->gameObject(), true, nullptr);
    ui->mainMenuPanel->CallAllAnims();
}

void LoadingBehaviour::Reflect(engine::TypeBuilder<LoadingBehaviour>& t) {
    t.Field("letterAnimator", &LoadingBehaviour::letterAnimator).Field("isLoading", &LoadingBehaviour::isLoading);
}
