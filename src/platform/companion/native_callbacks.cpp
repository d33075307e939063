/*
 * Delivers a native callback in three steps: the method name must be on a fixed list, the target
 * is found by name, and the method is then called on its components in turn. A refusal at either
 * of the first two steps is logged and returns false.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/companion/companion.h"

namespace engine {

namespace {
// Native code may reach only these handlers, whatever object it names.
constexpr std::array<std::string_view, 7> kAllowedCallbacks = {
    "AlertCallback", "WebViewCallback", "OnShareAppNotFound", "OnRewardedVideoFinished",
    "OnRewardVideoMiddleClosed", "OnNoAdsFound", "OnAdmobInitialized"};
}  // namespace

bool IsAllowedNativeCallback(const std::string& method) {
    return std::find(kAllowedCallbacks.begin(), kAllowedCallbacks.end(), method) != kAllowedCallbacks.end();
}

bool SendNativeCallback(const std::string& objectName, const std::string& method, const std::string& arg) {
    if (!IsAllowedNativeCallback(method)) {
        Debug::LogError("native callback: \"" + method + "\" is not a callback native code may send");
        return false;
    }
    // Without a current engine there is no scene to search, so that case ends in the same error as
    // a missing object.
    GameObject* target = Engine::TryCurrent() ? GameObject::Find(objectName) : nullptr;
    if (!target) {
        Debug::LogError("native callback: " + method + " for \"" + objectName + "\", which is not in the scene");
        return false;
    }
    // A handler may add or remove components; the list is taken first.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->Components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& c : receivers)
        if (c) c->CallMethod(method, DataValue(arg));
    // True means the object was found, not that one of its components had a handler.
    return true;
}

}  // namespace engine
