#pragma once
// A scene object: name, tag, active flag, a transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

class Engine;

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Transform transform;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active only when it and every parent are active; templates never are.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Exists only to be copied: not part of the scene, never found, never updated.
    bool IsTemplate() const { return template_; }
    Engine& GetEngine() const { return engine_; }
    // "Root/Child/Leaf" (templates start with "@").
    std::string Path() const;

    // ---- components ----
    template <class T>
    T* AddComponent();
    // By registered type name; null (with an error line) for an unknown type.
    Component* AddComponent(std::string_view typeName);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // ---- finding objects of the current scene ----
    // Active objects only; a name with '/' is a path from a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // A new empty object at the scene root (or under parent).
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    // ---- copies ----
    // A deep copy: references into the copied hierarchy point into the copy.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend class SceneReader;
    Component* Attach(std::unique_ptr<Component> c, const TypeInfo& type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool keptAlive_ = false;
    bool destroying_ = false;
    size_t slot_ = 0;  // index in the engine's object table
    std::vector<std::unique_ptr<Component>> components_;
};

// Copies a component's object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    const GameObject& src = original.gameObject();
    GameObject* copy = GameObject::Instantiate(src, position, rotation, parent);
    const auto& a = src.Components();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].get() == &original) return static_cast<T*>(copy->Components()[i].get());
    return nullptr;
}

// ---- templates ----

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    return static_cast<T*>(Attach(std::make_unique<T>(), TypeRegistry::Of<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
                if (firstOnly) return;
            }
    for (Transform* child : transform.children_) {
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}

namespace detail {
template <class T>
bool AssignComponent(Ref<T>& f, GameObject* go, std::string& why) {
    T* c = go->GetComponent<T>();
    if (!c) {
        why = "object '" + go->Path() + "' has no component " + TypeRegistry::Of<T>().name;
        return false;
    }
    f.Reset(c);
    return true;
}
}  // namespace detail

}  // namespace engine
