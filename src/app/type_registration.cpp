/*
 * Gathers the registration of the platform's, services' and game's types into a single call, so
 * that a program has one function to run before it uses them.
 */
#include "app/type_registration.h"

#include "audio/register.h"
#include "game/game.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/companion/companion.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "services/register.h"
#include "ui/localization/register.h"
#include "ui/menus/register.h"
#include "ui/transitions/register.h"

namespace app {

// Registers the platform's types first and the game's own after them. A module with a new register
// function needs its call added here, or its types stay unregistered by this path.
void RegisterAllTypes() {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    engine::RegisterTweenTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    engine::RegisterCompanionTypes();
    RegisterSoundTypes();
    RegisterServiceTypes();
    RegisterTransitionTypes();
    RegisterLocalizationTypes();
    RegisterGameTypes();
    RegisterMenuTypes();
}

}  // namespace app
