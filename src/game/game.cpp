#include "game/game.h"

#include "audio/sound_control.h"
#include "game/play/game_var.h"
#include "game/play/invoke_time_object.h"
#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
#include "game/play/score_text_behaviour.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/progression/gun_selection.h"
#include "game/progression/level_selection.h"
#include "game/progression/spin.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/as_bullet_hiter.h"
#include "game/shooting/bullet_controller.h"
#include "game/shooting/fps_input_controller.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/main_camera_controller.h"
#include "game/shooting/player_controller.h"
#include "game/shooting/player_movements.h"
#include "game/shooting/touch_controller.h"
#include "game/targets/enemy.h"
#include "game/targets/giant_controller.h"
#include "game/targets/targets_behaviour.h"
#include "services/ad_manager.h"
#include "services/plugin_manager.h"
#include "ui/menus/button_anims.h"

using engine::TypeRegistry;

void RegisterGameTypes() {
    // Level play.
    TypeRegistry::Register<Leveldata>("Leveldata");
    TypeRegistry::Register<LevelManager>("LevelManager");
    TypeRegistry::Register<mGameManager>("mGameManager");
    TypeRegistry::Register<GameVar>("GameVar");
    TypeRegistry::Register<InvokeTimeObject>("InvokeTimeObject");
    TypeRegistry::Register<UIManager>("UIManager");
    TypeRegistry::Register<ScoreTextBehaviour>("ScoreTextBehaviour");
    TypeRegistry::Register<UI_Handler>("UI_Handler");
    // Shooting.
    TypeRegistry::Register<GunController>("GunController");
    TypeRegistry::Register<GunHanddle>("GunHanddle");
    TypeRegistry::Register<Gun>("Gun");
    TypeRegistry::Register<FPSInputController>("FPSInputController");
    TypeRegistry::Register<AS_BulletHiter>("AS_BulletHiter");
    TypeRegistry::Register<BulletController>("BulletController");
    TypeRegistry::Register<AS_Bullet>("AS_Bullet");
    TypeRegistry::Register<TouchController>("TouchController");
    TypeRegistry::Register<PlayerMovements>("PlayerMovements");
    TypeRegistry::Register<playercontroller>("playercontroller");
    TypeRegistry::Register<MainCameraController>("MainCameraController");
    // Targets and actors.
    TypeRegistry::Register<TargetsBehaviour>("TargetsBehaviour");
    TypeRegistry::Register<Enemy>("Enemy");
    TypeRegistry::Register<GiantController>("GiantController");
    // Progression.
    TypeRegistry::Register<LevelSelection>("LevelSelection");
    TypeRegistry::Register<Levelinfo>("Levelinfo");
    TypeRegistry::Register<GunSelection>("GunSelection");
    TypeRegistry::Register<Spin>("Spin");
    // Menus, sound and services.
    TypeRegistry::Register<ButtonAnims>("ButtonAnims");
    TypeRegistry::Register<SoundControl>("SoundControl");
    TypeRegistry::Register<ADManager>("ADManager");
    TypeRegistry::Register<PluginManager>("PluginManager");
}
