#include "ui/transitions/register.h"

#include "ui/transitions/button_anims.h"

void RegisterTransitionTypes() { engine::TypeRegistry::Register<ButtonAnims>("ButtonAnims"); }
