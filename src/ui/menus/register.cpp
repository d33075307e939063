#include "ui/menus/register.h"

#include "ui/menus/back_key.h"
#include "ui/menus/language_selection.h"
#include "ui/menus/loading_behaviour.h"
#include "ui/menus/loading_screen.h"
#include "ui/menus/menu_btns.h"
#include "ui/menus/menu_handler.h"

void RegisterMenuTypes() {
    engine::TypeRegistry::Register<Menu_Handler>("Menu_Handler");
    engine::TypeRegistry::Register<LoadingBehaviour>("LoadingBehaviour");
    engine::TypeRegistry::Register<LoadingScreen>("LoadingScreen");
    engine::TypeRegistry::Register<BackKey>("BackKey");
    engine::TypeRegistry::Register<menu_Btns>("menu_Btns");
    engine::TypeRegistry::Register<LanguageSelection>("LanguageSelection");
}
