/*
 * Runs the more-games corner: it picks one stored app that is not installed, shows its icon, and
 * opens the carousel from it. ShowMenuAdIcon is the centre of it, run on enable, when a new list
 * is installed and when the carousel closes; it rebuilds pkgs, picks an index and loads that icon,
 * or hides the corner. The carousel builds its items from the same pkgs, so iconIndex also names
 * the item to open at. Picture files are numbered by the stored list instead, and StoredIndexOf
 * translates between the two.
 */
#include "services/promo/slider_menu_ad_handler.h"

#include <algorithm>

#include "services/bridge/stack_manager.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/promo/download_mini_games_task.h"
#include "services/promo/promo_files.h"
#include "services/promo/slider_view.h"
#include "services/server_data_handler.h"

namespace {

constexpr const char* kBackRecord = "SliderMenuAdHandler";

const std::vector<std::string>* StoredList() {
    return GameDataHandler::Instance ? &GameDataHandler::Instance->GameData.miniMoregames : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

void SliderMenuAdHandler::Awake() {
    // The first handler to wake keeps the place; a later one does not replace it.
    if (!Instance) Instance = this;
}

void SliderMenuAdHandler::OnDestroy() {
    // Only the registered handler clears the pointer, so a duplicate going away leaves the real
    // one reachable.
    if (Instance == this) Instance = nullptr;
}

void SliderMenuAdHandler::OnEnable() {
    // A list may be installed while the menu is showing, so the icon is picked again then.
    // OnDisable removes this listener, which captures the handler itself.
    listListener_ = DownloadMiniGamesTask::OnListInstalled.Add([this] { ShowMenuAdIcon(); });
    ShowMenuAdIcon();
}

void SliderMenuAdHandler::OnDisable() { DownloadMiniGamesTask::OnListInstalled.Remove(listListener_); }

bool SliderMenuAdHandler::ListEligible() {
    const std::vector<std::string>* stored = StoredList();
    if (!stored || stored->empty()) return false;
    const ServerDataHandler* data = ServerDataHandler::Instance;
    // With version 3 stored and version 4 on the server, nothing is promoted until the new list is
    // installed. Offline, or with the feature off, the versions are not compared.
    if (PluginManager::IsOnline() && data && data->CommonData.MiniMoreGames.isEnabled)
        return GameDataHandler::Instance->GameData.miniMoregamesVersion == data->CommonData.MiniMoreGames.version;
    return true;
}

int SliderMenuAdHandler::StoredIndexOf(const std::string& package) {
    const std::vector<std::string>* stored = StoredList();
    if (!stored) return -1;
    const auto it = std::ranges::find(*stored, package);
    // A package listed twice gives its first position.
    return it == stored->end() ? -1 : static_cast<int>(it - stored->begin());
}

void SliderMenuAdHandler::RefreshPackages() {
    // Built afresh each time, so an app installed meanwhile drops out.
    pkgs.clear();
    if (!ListEligible()) return;
    // A repeated package is taken once, so it gets one carousel item. StoredList is not null here,
    // since ListEligible has just checked it.
    for (const std::string& package : *StoredList())
        if (!Promo::IsInstalled(package) && std::ranges::find(pkgs, package) == pkgs.end()) pkgs.push_back(package);
}

void SliderMenuAdHandler::ShowMenuAdIcon() {
    RefreshPackages();
    if (pkgs.empty()) {
        // Clearing the index makes OnIconClick do nothing while there is no app to show.
        iconIndex = -1;
        return ShowMoreGamesSideOff();
    }
    PickIcon();
    StartCoroutine(LoadIcon(SliderMenuAdIcon));
}

void SliderMenuAdHandler::PickIcon() {
    // With 4 apps and index 2, the random part is 0 to 2, giving 3, 0 or 1 and never 2 again. This
    // relies on Range leaving out its upper bound, as does the plain pick, which would otherwise
    // run past the end of pkgs.
    const int count = static_cast<int>(pkgs.size());
    // Another app than the one just shown, when there is another.
    if (count > 1 && iconIndex >= 0 && iconIndex < count)
        iconIndex = (iconIndex + 1 + engine::Random::Range(0, count - 1)) % count;
    else
        iconIndex = engine::Random::Range(0, count);
}

engine::Routine SliderMenuAdHandler::LoadIcon(engine::Ref<engine::GameObject> icon) {
    if (!icon || iconIndex < 0 || iconIndex >= static_cast<int>(pkgs.size())) co_return;
    // The file number comes from the stored list: with A, B, C stored and B installed, C is at 1
    // in pkgs but its icon is file 2.
    auto picture = Promo::ReadPicture(Promo::IconFile(StoredIndexOf(pkgs[static_cast<size_t>(iconIndex)])));
    auto* image = icon->GetComponent<engine::Image>();
    // An icon that cannot be shown hides the whole corner instead of leaving an empty frame.
    if (!picture || !image) {
        ShowMoreGamesSideOff();
        co_return;
    }
    image->picture = picture;
    image->preserveAspect = true;
    icon->SetActive(true);
    if (engine::Transform* parent = icon->transform.Parent()) parent->gameObject().SetActive(true);
}

void SliderMenuAdHandler::ShowMenuAdSlider() {
    // The refresh comes before the panel is switched on, because the carousel reads pkgs in its
    // OnEnable.
    RefreshPackages();
    if (pkgs.empty() || !SliderMenuAd) return;
    SliderMenuAd->SetActive(true);
}

void SliderMenuAdHandler::OnIconClick() {
    if (iconIndex < 0 || !SliderMenuAd) return;
    // The panel goes on before SnapTo: the view's OnEnable builds the items and goes to item 0,
    // and SnapTo does nothing without items. pkgs is not rebuilt here, so iconIndex still means
    // the app whose icon was clicked.
    SliderMenuAd->SetActive(true);
    if (auto* view = SliderMenuAd->GetComponentInChildren<SliderView_Vantry>()) view->SnapTo(iconIndex);
    callMethod = CallMethod::Closing(kBackRecord, [self = engine::Ref<SliderMenuAdHandler>(this)] {
        if (self) self->OnSliderAdClose();
    });
    if (StackManager* stack = StackManager::Current()) stack->Push(callMethod);
}

void SliderMenuAdHandler::OnSliderAdClose() {
    // Only this record: another page may have put one above it.
    if (StackManager* stack = StackManager::Current()) stack->Remove(kBackRecord);
    SetActive(SliderMenuAd, false);
    ShowMenuAdIcon();
}

void SliderMenuAdHandler::ShowMoreGamesSideOff() {
    SetActive(SliderMenuAdIcon, false);
    // The parent holds the corner and is switched off too; LoadIcon switches both on again.
    if (SliderMenuAdIcon)
        if (engine::Transform* parent = SliderMenuAdIcon->transform.Parent()) parent->gameObject().SetActive(false);
}

void SliderMenuAdHandler::Reflect(engine::TypeBuilder<SliderMenuAdHandler>& t) {
    t.Field("SliderMenuAd", &SliderMenuAdHandler::SliderMenuAd)
        .Field("SliderMenuAdIcon", &SliderMenuAdHandler::SliderMenuAdIcon)
        .Field("Dots", &SliderMenuAdHandler::Dots)
        .Field("iconIndex", &SliderMenuAdHandler::iconIndex)
        .Method("ShowMenuAdIcon", &SliderMenuAdHandler::ShowMenuAdIcon)
        .Method("ShowMenuAdSlider", &SliderMenuAdHandler::ShowMenuAdSlider)
        .Method("OnIconClick", &SliderMenuAdHandler::OnIconClick)
        .Method("OnSliderAdClose", &SliderMenuAdHandler::OnSliderAdClose)
        .Method("ShowMoreGamesSideOff", &SliderMenuAdHandler::ShowMoreGamesSideOff);
}
