/*
 * Each button plays the click first and then passes the press on to PluginManager; a missing
 * SoundControl or PluginManager drops only its own half of the press.
 */
#include "ui/menus/menu_btns.h"

#include "audio/sound_control.h"
#include "services/plugin_manager.h"

namespace {
void PlayClick() {
    if (SoundControl::_instance) SoundControl::_instance->PlayButtonClickSound();
}
}  // namespace

void menu_Btns::Mg() {
    PlayClick();
    if (PluginManager::Instance) PluginManager::Instance->MoreGames();
}

void menu_Btns::lb() {
    PlayClick();
    if (PluginManager::Instance) PluginManager::Instance->ShowLeaderboard();
}

void menu_Btns::ach() {
    PlayClick();
    if (PluginManager::Instance) PluginManager::Instance->ShowAcheivments();
}

void menu_Btns::Reflect(engine::TypeBuilder<menu_Btns>& t) {
    t.Method("Mg", &menu_Btns::Mg).Method("lb", &menu_Btns::lb).Method("ach", &menu_Btns::ach);
}
