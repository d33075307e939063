#include "game/progression/level_selection.h"

#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;

std::string Levelinfo::StarKey() const { return gameObject().Name() + std::to_string(levelindex); }

std::string Levelinfo::BonusPlayedKey() const { return gameObject().Name() + "Bonus Level" + std::to_string(levelindex); }

void Levelinfo::Start() {
    if (!PlayerPrefs::HasKey(StarKey())) PlayerPrefs::SetInt(StarKey(), 0);
    stars = PlayerPrefs::GetInt(StarKey());
    if (isbonuslevel && !PlayerPrefs::HasKey(BonusPlayedKey())) PlayerPrefs::SetInt(BonusPlayedKey(), 0);
}

void Levelinfo::Reflect(engine::TypeBuilder<Levelinfo>& t) {
    t.Field("stars", &Levelinfo::stars)
        .Field("levelindex", &Levelinfo::levelindex)
        .Field("levelSelection", &Levelinfo::levelSelection)
        .Field("isbonuslevel", &Levelinfo::isbonuslevel)
        .Field("sublevels", &Levelinfo::sublevels)
        .Field("bonuscheck", &Levelinfo::bonuscheck);
}

Levelinfo* LevelSelection::InfoAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= allLevels.size() || !allLevels[index]) return nullptr;
    return allLevels[index]->GetComponent<Levelinfo>();
}

void LevelSelection::Start() {
    for (size_t i = 0; i < allLevels.size(); ++i)
        if (Levelinfo* info = InfoAt(static_cast<int>(i))) {
            info->levelindex = static_cast<int32_t>(i);
            info->levelSelection.Reset(this);
        }
}

void LevelSelection::Reflect(engine::TypeBuilder<LevelSelection>& t) {
    t.Field("totalLevels", &LevelSelection::totalLevels)
        .Field("allLevels", &LevelSelection::allLevels)
        .Field("unlockedlvels", &LevelSelection::unlockedlvels);
}
