/*
 * Registers six transition components, each under its class name; RestScale is not among them,
 * since RestScale::Of adds it from code when an object is first grown or shrunk.
 */
#include "ui/transitions/register.h"

#include "ui/transitions/button_anims.h"
#include "ui/transitions/grow_in.h"
#include "ui/transitions/move_ui_base.h"

void RegisterTransitionTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<MoveUIBase>("MoveUIBase");
    TypeRegistry::Register<ButtonAnims>("ButtonAnims");
    TypeRegistry::Register<tweening>("tweening");
    TypeRegistry::Register<popstween>("popstween");
    TypeRegistry::Register<congoTween>("congoTween");
    TypeRegistry::Register<levelcleartween>("levelcleartween");
}
