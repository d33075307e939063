/*
 * Ties a scene object to its engine: activation, lookup, creation and copying are forwarded there,
 * while the component list is kept here. Adding a component by type or by name ends in Attach,
 * which reports it to the engine. Static lookups and creation use the current engine, but copies
 * go through the engine of the original.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : transform(*this), engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    MarkDestroyed();
    // Frees components in the order they were attached, which the vector's own destruction would
    // not promise.
    for (auto& c : components_) c.reset();
}

void GameObject::SetActive(bool active) { engine_.SetObjectActive(*this, active); }

std::string GameObject::Path() const {
    std::string path = name_;
    // Built from the leaf up: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
    for (const Transform* p = transform.Parent(); p; p = p->Parent()) path = p->gameObject().Name() + "/" + path;
    // Only the root's flag decides the "@", so B under template T gives "@T/B".
    if (transform.Root().gameObject().template_) path = "@" + path;
    return path;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    Component* raw = c.get();
    // Owner, type and list entry must be set before OnAttached, so that code run from there can
    // use them.
    raw->owner_ = this;
    raw->type_ = &type;
    components_.push_back(std::move(c));
    engine_.OnAttached(*raw);
    return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->create) {
        Debug::LogError("AddComponent: unknown component type '" + std::string(typeName) + "' on '" + Path() + "'");
        return nullptr;
    }
    return Attach(type->create(), *type);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    // Compares exact names, so a base type's name does not match a derived component, unlike the
    // dynamic_cast in the template version.
    for (const auto& c : components_)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Current().FindActive(nameOrPath); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = Engine::Current().FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().FindAllWithTag(tag);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    return original.engine_.Instantiate(original, parent, nullptr, nullptr);
}

GameObject* GameObject::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                    Transform* parent) {
    // Points at this call's own parameters, so the pointers are valid only until it returns.
    return original.engine_.Instantiate(original, parent, &position, &rotation);
}

}  // namespace engine
