/*
 * Registers the game library's component types with the engine, each under the string by which
 * scenes name it. The calls are one flat run grouped by area, and the includes above supply the
 * class definitions they need. The types shown with it describe their own fields and handlers in a
 * static Reflect, so a new designer field is added there, while a new component type needs a line
 * here.
 */
#include "game/game.h"

#include "game/play/game_var.h"
#include "game/play/invoke_time_object.h"
#include "game/play/left_handed_layout.h"
#include "game/play/level_fail_screen.h"
#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
#include "game/play/score_text_behaviour.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/progression/daily_reward.h"
#include "game/progression/gun_info.h"
#include "game/progression/gun_selection.h"
#include "game/progression/level_selection.h"
#include "game/progression/model_turntable.h"
#include "game/progression/spin.h"
#include "game/progression/time_manager.h"
#include "game/progression/welcome_pop.h"
#include "game/progression/player_records.h"
#include "game/shooting/as_action_camera.h"
#include "game/shooting/as_action_preset.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/as_bullet_hiter.h"
#include "game/shooting/bullet_controller.h"
#include "game/shooting/camera_controller.h"
#include "game/shooting/fps_input_controller.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/hit_zones.h"
#include "game/shooting/how_to.h"
#include "game/shooting/look_at_object.h"
#include "game/shooting/main_camera_controller.h"
#include "game/shooting/move_final_cam.h"
#include "game/shooting/player_controller.h"
#include "game/shooting/player_movements.h"
#include "game/shooting/scope_animation.h"
#include "game/shooting/touch_controller.h"
#include "game/shooting/v_slider_ram.h"
#include "game/shooting/weapon_sway.h"
#include "game/shooting/zoom_script.h"
#include "game/targets/anim_stop.h"
#include "game/targets/bonus_level.h"
#include "game/targets/bonuslevel_gameobject.h"
#include "game/targets/enemy.h"
#include "game/targets/g_status.h"
#include "game/targets/ragdoll_replace.h"
#include "game/targets/giant_controller.h"
#include "game/targets/rigid_body_distractor.h"
#include "game/targets/self_destroy.h"
#include "game/targets/targets_behaviour.h"

using engine::TypeRegistry;

// Has to run before a scene that names one of these types is loaded. The strings are part of the
// scene data's format: renaming a class is harmless while its string stays the same.
void RegisterGameTypes() {
    // Level play.
    TypeRegistry::Register<Leveldata>("Leveldata");
    // Its thisThemeLevels list refers to Leveldata components, so a theme scene needs both types.
    TypeRegistry::Register<LevelManager>("LevelManager");
    TypeRegistry::Register<mGameManager>("mGameManager");
    // Writes its result to a static, so code reads the control scheme without a reference to the
    // component.
    TypeRegistry::Register<GameVar>("GameVar");
    // Its Reflect also registers SetActiveObjectFalse, the very name its OnEnable passes to
    // Invoke.
    TypeRegistry::Register<InvokeTimeObject>("InvokeTimeObject");
    // LevelManager and LevelFailScreen reach this one through its static instanceRef and check it
    // for null.
    TypeRegistry::Register<UIManager>("UIManager");
    TypeRegistry::Register<ScoreTextBehaviour>("ScoreTextBehaviour");
    TypeRegistry::Register<UI_Handler>("UI_Handler");
    // Has no fields or handlers to describe, yet needs its entry so that a scene can hold it.
    TypeRegistry::Register<LevelFailScreen>("LevelFailScreen");
    // Takes only its list of rects from the scene; whether they are mirrored at the moment is
    // private state that starts as false.
    TypeRegistry::Register<LeftHandedLayout>("LeftHandedLayout");
    // Shooting.
    TypeRegistry::Register<GunController>("GunController");
    // The string repeats the class's spelling, double d included. Correcting it here alone would
    // cut off scenes that use it.
    TypeRegistry::Register<GunHanddle>("GunHanddle");
    TypeRegistry::Register<Gun>("Gun");
    TypeRegistry::Register<FPSInputController>("FPSInputController");
    TypeRegistry::Register<AS_BulletHiter>("AS_BulletHiter");
    TypeRegistry::Register<BulletController>("BulletController");
    TypeRegistry::Register<AS_Bullet>("AS_Bullet");
    TypeRegistry::Register<TouchController>("TouchController");
    TypeRegistry::Register<PlayerMovements>("PlayerMovements");
    // Lower case in the string as in the class, unlike PlayerMovements above; weaponSway and
    // vSliderRam below also begin with a small letter.
    TypeRegistry::Register<playercontroller>("playercontroller");
    TypeRegistry::Register<MainCameraController>("MainCameraController");
    TypeRegistry::Register<weaponSway>("weaponSway");
    TypeRegistry::Register<vSliderRam>("vSliderRam");
    TypeRegistry::Register<CameraController>("CameraController");
    TypeRegistry::Register<ZoomScript>("ZoomScript");
    TypeRegistry::Register<LookAtObject>("LookAtObject");
    TypeRegistry::Register<ScopeAnimation>("ScopeAnimation");
    // Targets and actors.
    TypeRegistry::Register<TargetsBehaviour>("TargetsBehaviour");
    TypeRegistry::Register<Enemy>("Enemy");
    // LevelManager searches the scene for this type and shows or hides the object that carries it.
    TypeRegistry::Register<GiantController>("GiantController");
    TypeRegistry::Register<RigidBodyDistractor>("RigidBodyDistractor");
    TypeRegistry::Register<SelfDestroy>("SelfDestroy");
    TypeRegistry::Register<gStatus>("gStatus");
    TypeRegistry::Register<AnimStop>("AnimStop");
    TypeRegistry::Register<RagdollReplace>("RagdollReplace");
    // Not to be confused with BonusLevel on the next line: they are two types with two names.
    // Whether a level counts as a bonus level is decided by neither, but by isbonuslevel in
    // Leveldata.
    TypeRegistry::Register<BonuslevelGameobject>("BonuslevelGameobject");
    TypeRegistry::Register<BonusLevel>("BonusLevel");
    // Bullet flight, hit zones and the bullet camera.
    TypeRegistry::Register<Hit_Body>("Hit_Body");
    TypeRegistry::Register<Hit_Head>("Hit_Head");
    TypeRegistry::Register<Hit_Lungs>("Hit_Lungs");
    TypeRegistry::Register<AS_ActionCamera>("AS_ActionCamera");
    TypeRegistry::Register<AP_BulletFollowPreset>("AP_BulletFollowPreset");
    TypeRegistry::Register<AP_FastHit>("AP_FastHit");
    TypeRegistry::Register<AP_HitSlowPreset>("AP_HitSlowPreset");
    TypeRegistry::Register<AP_SlowHitPreset>("AP_SlowHitPreset");
    TypeRegistry::Register<MoveFinalCam>("MoveFinalCam");
    TypeRegistry::Register<HowTo>("HowTo");
    // Progression.
    TypeRegistry::Register<LevelSelection>("LevelSelection");
    TypeRegistry::Register<Levelinfo>("Levelinfo");
    TypeRegistry::Register<GunSelection>("GunSelection");
    TypeRegistry::Register<Guninfo>("Guninfo");
    TypeRegistry::Register<ModelTurntable>("ModelTurntable");
    TypeRegistry::Register<TimeManager>("TimeManager");
    TypeRegistry::Register<DailyReward>("DailyReward");
    TypeRegistry::Register<welcome_Pop>("welcome_Pop");
    TypeRegistry::Register<PlayerRecords>("PlayerRecords");
    // InvokeTimeObject closes the spin popup through this type's static instance when its page is
    // SPINPAGE.
    TypeRegistry::Register<Spin>("Spin");
}
