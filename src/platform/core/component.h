#pragma once
// A behaviour attached to a scene object. Subclasses override the lifecycle hooks they need
// (public, with `override`); the engine calls only the hooks a type overrides.

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const TypeInfo& Type() const { return *type_; }
    const std::string& TypeName() const { return type_->name; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // ---- lifecycle hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // other is the collider component whose trigger volume this object has left.
    virtual void OnTriggerExit(Component& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnAnimatorIK(int layerIndex) { (void)layerIndex; }

    // ---- lookups on the owning object ----
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // ---- delayed calls by handler name, on game time ----
    void Invoke(const std::string& method, float seconds);
    void InvokeRepeating(const std::string& method, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // ---- timed routines owned by this component ----
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Calls a registered handler by name (buttons, animation events); false if there is none.
    bool CallMethod(std::string_view method, const DataValue& arg = {});

    // ---- object-level operations, as the component engine offers them everywhere ----
    static void Destroy(GameObject* obj, float delaySeconds = 0.0f);
    static void Destroy(Component* component, float delaySeconds = 0.0f);
    static void DontDestroyOnLoad(GameObject* obj);

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneReader;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable sent and OnDisable not yet
    bool destroying_ = false;
};

namespace detail {
template <class T>
uint32_t HookMaskOf() {
    uint32_t m = 0;
    // A hook not overridden resolves to Component's own member, whose pointer type names Component.
#define ENGINE_HOOK_BIT(hook, bit) \
    if constexpr (!std::is_same_v<decltype(&T::hook), decltype(&Component::hook)>) m |= bit;
    ENGINE_HOOK_BIT(Awake, kHookAwake)
    ENGINE_HOOK_BIT(OnEnable, kHookOnEnable)
    ENGINE_HOOK_BIT(Start, kHookStart)
    ENGINE_HOOK_BIT(Update, kHookUpdate)
    ENGINE_HOOK_BIT(LateUpdate, kHookLateUpdate)
    ENGINE_HOOK_BIT(FixedUpdate, kHookFixedUpdate)
    ENGINE_HOOK_BIT(OnGUI, kHookOnGUI)
    ENGINE_HOOK_BIT(OnDisable, kHookOnDisable)
    ENGINE_HOOK_BIT(OnDestroy, kHookOnDestroy)
    ENGINE_HOOK_BIT(OnTriggerExit, kHookOnTriggerExit)
    ENGINE_HOOK_BIT(OnApplicationPause, kHookOnApplicationPause)
    ENGINE_HOOK_BIT(OnApplicationQuit, kHookOnApplicationQuit)
    ENGINE_HOOK_BIT(OnAnimatorIK, kHookOnAnimatorIK)
#undef ENGINE_HOOK_BIT
    return m;
}
}  // namespace detail

}  // namespace engine
