#pragma once
// The more-games corner of the main menu: a small icon of one promoted app that is not
// installed (shown only when a complete list of pictures is stored), which opens a carousel of
// all of them. The back key closes the carousel, and the icon then shows another app.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "services/bridge/stack_manager.h"

class SliderMenuAdHandler : public engine::Component {
public:
    static inline SliderMenuAdHandler* Instance = nullptr;

    engine::Ref<engine::GameObject> SliderMenuAd;      // the carousel panel
    engine::Ref<engine::GameObject> SliderMenuAdIcon;  // the icon (an Image); its parent is the corner
    int iconIndex = -1;                                // in pkgs; -1 for none
    std::vector<std::string> pkgs;                     // the stored apps not installed, in list order
    std::vector<engine::Ref<engine::Image>> Dots;      // the carousel's page marks
    ::CallMethod callMethod;

    void ShowMenuAdIcon();
    void ShowMenuAdSlider();
    engine::Routine LoadIcon(engine::Ref<engine::GameObject> icon);
    void OnIconClick();
    void OnSliderAdClose();
    void ShowMoreGamesSideOff();

    // A stored list fit to promote from now: online with the feature on it must be the
    // server's current list; otherwise any stored list will do.
    static bool ListEligible();
    // The position of a package in the stored list; -1 when it is not there.
    static int StoredIndexOf(const std::string& package);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<SliderMenuAdHandler>& t);

private:
    void RefreshPackages();
    void PickIcon();
    engine::Event<>::Id listListener_ = 0;
};
