#pragma once
// The exit page: leaving the game from the main menu shows one promoted game's picture with
// quit, stay and install buttons, when the start-up fetched that picture and the game is not
// installed; otherwise the plain question (`question`) asks instead.

#include <memory>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "services/bridge/stack_manager.h"

class ExitGamePage : public engine::Component {
public:
    engine::Ref<engine::Image> exitTexture;
    engine::Ref<engine::GameObject> question;  // the plain "leave?" question
    ::CallMethod callMethod;

    // The exit page when there is a game to show on it, else the plain question.
    void OpenOrAsk();
    // A promoted game can be shown: its picture is down and it is not installed.
    static bool HasGameToShow();

    void onExitPage();
    void cancleQuit();
    void openExitgameURL();

    static void Reflect(engine::TypeBuilder<ExitGamePage>& t);
};
