#pragma once
// The settings page: the options and about tabs, and the graphics quality buttons. The chosen
// quality is kept under "QualityLevel" (2 Low, 3 Medium, 4 High); the page's first frame shows
// that choice, or the level the renderer runs at when none is stored, and changes nothing.

#include <string>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class Settings1 : public engine::Component {
public:
    // Each tab's selectable look (a button) and its selected look.
    engine::Ref<engine::GameObject> OptionsBtn, OptionsDis, AboutBtn, AboutDis;
    engine::Ref<engine::GameObject> OptionsPage, AboutPage;
    engine::Ref<engine::Button> Low, Medium, High;
    // The quality buttons' selected looks.
    engine::Ref<engine::GameObject> LowDis, MediumDis, HighDis;

    void OnOptionsBtnClicked();
    void OnAboutBtnClicked();
    void OnLow();
    void OnMedium();
    void OnHigh();

    void Start() override;
    static void Reflect(engine::TypeBuilder<Settings1>& t);

private:
    void ShowTab(bool options);
    void ChooseQuality(int level);
    // Only the selected look of `level`'s button shows (none for a level the page does not offer).
    void ShowQuality(int level);
};
