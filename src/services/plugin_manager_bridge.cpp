// The facade's forwards to the native bridge; each does nothing when the bridge is absent.

#include "services/bridge/vantry_lib_handler.h"
#include "services/plugin_manager.h"
#include "services/promo/slider_menu_ad_handler.h"

void PluginManager::ShowToast(const std::string& msg) {
    if (VantryLibHandler_Vantry::Instance) VantryLibHandler_Vantry::Instance->ShowToast(msg);
}

engine::Routine PluginManager::ShowDelayToast(float Delaytime, std::string msg) {
    co_await engine::WaitForSeconds{Delaytime};
    ShowToast(msg);
}

void PluginManager::ShowLoading() {
    if (VantryLibHandler_Vantry::Instance) VantryLibHandler_Vantry::Instance->ShowLoading();
}

void PluginManager::DismissLoading() {
    if (VantryLibHandler_Vantry::Instance) VantryLibHandler_Vantry::Instance->DismissLoading();
}

void PluginManager::NativeShare(::NativeShare nativeShare) {
    if (VantryLibHandler_Vantry::Instance) VantryLibHandler_Vantry::Instance->NativeSharing(nativeShare);
}

// Away from the main menu the player is asked the native way; the more-games corner keeps out
// of the dialog's way.
void PluginManager::ExitPage() {
    if (SliderMenuAdHandler::Instance) SliderMenuAdHandler::Instance->ShowMoreGamesSideOff();
    if (VantryLibHandler_Vantry::Instance) VantryLibHandler_Vantry::Instance->ShowExitDialog();
}
