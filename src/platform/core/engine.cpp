/*
 * Runs the object world: it owns objects in objects_, links them into trees under roots_ or
 * templates_, and drives component hooks frame by frame. Step sets the order of a frame, while
 * RefreshActive turns trees on and off and, through Awaken, fills the hook lists that RunList
 * walks. Destroy only queues; ProcessDestruction later sends the last hooks, and FreeObjects
 * releases whole objects. Hook lists, roots and child links are raw pointers, so they must be
 * purged before an object is freed.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/core/log.h"

namespace engine {
namespace {
// The engine that Current() returns. An engine keeps the one before it in previous_ and puts it
// back when it ends, so nested engines should end in reverse order.
Engine* current = nullptr;

// Maps source objects of a copy to their copies.
class TableCopyMap final : public CopyMap {
public:
    std::unordered_map<const Object*, Object*> table;
    // An object outside the copied tree maps to itself, so the copy keeps pointing at the same
    // outside target as its source.
    Object* Map(Object* source) const override {
        auto it = table.find(source);
        return it == table.end() ? source : it->second;
    }
};
}  // namespace

Engine::Engine(std::string assetsDir) : assetsDir_(std::move(assetsDir)), scheduler_(clock_), previous_(current) {
    current = this;
    ReadSceneList();
}

// Queued destroys are carried out first, whatever their due time, then the remaining trees get
// their last hooks. Modules are cleared at the end because DestroyTree still calls them.
Engine::~Engine() {
    ProcessDestruction(true);
    std::vector<GameObject*> freed;
    // Roots are copied: destroying a tree edits the list.
    for (GameObject* r : std::vector<GameObject*>(roots_)) DestroyTree(*r, freed);
    for (GameObject* t : std::vector<GameObject*>(templates_)) DestroyTree(*t, freed);
    FreeObjects(freed);
    modules_.clear();
    if (current == this) current = previous_;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

Engine* Engine::TryCurrent() { return current; }

// ---------------------------------------------------------------- frame

void Engine::Step(float realDeltaSeconds) {
    // Scene changes come before the frame's hooks, so RunList is not walking a list while a scene
    // goes away.
    if (!pendingUnload_.empty()) {
        pendingUnload_.clear();
        UnloadActiveScene();
    }
    LoadPending();

    Clock& c = clock_;
    c.frameCount++;
    c.unscaledDeltaTime = realDeltaSeconds;
    // The cap applies before the scale: with a maximum of 0.1 and timeScale 0.5, a 0.3 second
    // frame advances time by 0.05 but unscaledTime by 0.3.
    c.deltaTime = std::min(realDeltaSeconds, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += realDeltaSeconds;
    c.realtimeSinceStartup += realDeltaSeconds;
    c.fixedAccumulator += c.deltaTime;

    EachModule([&](EngineModule& m) { m.OnFrameStart(); });
    RunStarts();

    // A little slack keeps a step from being lost to rounding when dt is a multiple of it.
    while (c.fixedAccumulator + 1e-7 >= c.fixedDeltaTime) {
        // With fixedDeltaTime 0.02, an accumulated 0.05 runs two steps and carries 0.01 into the
        // next frame. A short frame may run none.
        c.fixedAccumulator -= c.fixedDeltaTime;
        c.inFixedStep = true;
        RunList(kFixedUpdate);
        EachModule([&](EngineModule& m) { m.OnSimulate(c.fixedDeltaTime); });
        EachModule([&](EngineModule& m) { m.OnAfterSimulate(); });
        c.fixedTime += c.fixedDeltaTime;
        c.inFixedStep = false;
    }
    // Components added during the fixed steps are started now, so they take part in this frame's
    // Update.
    RunStarts();

    RunList(kUpdate);
    scheduler_.RunDueInvokes();
    scheduler_.ResumeRoutines(false);
    EachModule([&](EngineModule& m) { m.OnUpdate(); });
    RunList(kLateUpdate);
    RunList(kOnGUI);
    EachModule([&](EngineModule& m) { m.OnRender(); });
    // This second pass still comes before ProcessDestruction, so its routines can use objects
    // queued for destruction this frame.
    scheduler_.ResumeRoutines(true);
    ProcessDestruction(false);
    EachModule([&](EngineModule& m) { m.OnFrameEnd(); });
}

void Engine::Pause(bool paused) {
    // Walks a copy because a hook can awaken components, which appends to the live list.
    for (Component* comp : std::vector<Component*>(lists_[kPause]))
        if (comp && comp->IsAlive() && comp->IsActiveAndEnabled()) comp->OnApplicationPause(paused);
    EachModule([&](EngineModule& m) { m.OnApplicationPause(paused); });
}

void Engine::Quit() {
    // A hook that calls Quit again ends here, so the hooks are sent once.
    if (quitSent_) return;
    quitSent_ = true;
    quitRequested_ = true;
    for (Component* comp : std::vector<Component*>(lists_[kQuit]))
        if (comp && comp->IsAlive() && comp->IsActiveAndEnabled()) comp->OnApplicationQuit();
    EachModule([&](EngineModule& m) { m.OnApplicationQuit(); });
}

void Engine::RunStarts() {
    // The size is read again each turn, so a component awakened by a Start hook can start in this
    // same pass. Inactive or disabled ones stay queued for a later one.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* comp = pendingStart_[i];
        if (!comp || comp->started_ || comp->destroying_ || !comp->IsActiveAndEnabled()) continue;
        comp->started_ = true;
        pendingStart_[i] = nullptr;
        if (comp->type_->hooks & kHookStart) comp->Start();
    }
    std::erase_if(pendingStart_, [](Component* comp) { return comp == nullptr || comp->started_; });
}

void Engine::RunList(HookList list) {
    auto& v = lists_[list];
    // Index loop: hooks may add components, which appends to the list.
    for (size_t i = 0; i < v.size(); ++i) {
        Component* comp = v[i];
        // Disabled and inactive components keep their place in the list and are skipped. One added
        // during Update has not started yet, so its first LateUpdate comes next frame at the
        // earliest.
        if (!comp->started_ || !comp->enabled_ || !comp->owner_->activeInHierarchy_) continue;
        switch (list) {
            case kUpdate: comp->Update(); break;
            case kLateUpdate: comp->LateUpdate(); break;
            case kFixedUpdate: comp->FixedUpdate(); break;
            case kOnGUI: comp->OnGUI(); break;
            default: break;
        }
    }
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnAttached(Component& c) {
    // On an inactive object nothing happens yet; RefreshActive wakes the component when the object
    // becomes active.
    if (c.owner_->activeInHierarchy_) {
        Awaken(c);
        EnableIfReady(c);
    }
}

// Takes effect once in a component's life: it joins the list of each frame hook its type overrides
// and the start queue, then gets Awake. The flag is set first, since Awake can switch objects and
// lead back here.
void Engine::Awaken(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    uint32_t h = c.type_->hooks;
    if (h & kHookUpdate) lists_[kUpdate].push_back(&c);
    if (h & kHookLateUpdate) lists_[kLateUpdate].push_back(&c);
    if (h & kHookFixedUpdate) lists_[kFixedUpdate].push_back(&c);
    if (h & kHookOnGUI) lists_[kOnGUI].push_back(&c);
    if (h & kHookOnApplicationPause) lists_[kPause].push_back(&c);
    if (h & kHookOnApplicationQuit) lists_[kQuit].push_back(&c);
    pendingStart_.push_back(&c);
    if (h & kHookAwake) c.Awake();
}

// enableDelivered_ pairs the hooks: a second OnEnable is sent only after an OnDisable. Enabling a
// component that has not awoken sends nothing yet.
void Engine::EnableIfReady(Component& c) {
    if (c.enableDelivered_ || !c.enabled_ || !c.awoken_ || c.destroying_ || !c.owner_->activeInHierarchy_) return;
    c.enableDelivered_ = true;
    if (c.type_->hooks & kHookOnEnable) c.OnEnable();
}

void Engine::DisableIfDelivered(Component& c) {
    if (!c.enableDelivered_) return;
    c.enableDelivered_ = false;
    if (c.type_->hooks & kHookOnDisable) c.OnDisable();
}

// Disabling a component does not stop its coroutines, whereas switching its object off does.
void Engine::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (enabled)
        EnableIfReady(c);
    else
        DisableIfDelivered(c);
}

void Engine::SetObjectActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    Transform* p = go.transform.Parent();
    // A root has no parent to ask, so it counts as under an active one unless it is a template.
    RefreshActive(go, p ? p->gameObject().activeInHierarchy_ : !go.template_);
}

// Recomputes the active state from the parent's state, the object's own switch and the template
// and destroying flags, then passes it down. An unchanged result ends the walk, since the children
// depend on nothing else above them.
void Engine::RefreshActive(GameObject& go, bool parentActive) {
    bool now = parentActive && go.activeSelf_ && !go.template_ && !go.destroying_;
    if (now == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = now;
    // Index loops throughout: hooks may add components or children.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (now) {
            Awaken(c);
            // Awake may have switched the object off, and then OnEnable must not follow.
            if (go.activeInHierarchy_) EnableIfReady(c);
        } else {
            DisableIfDelivered(c);
            // Switching the object on again does not restart these routines. Unlike the destroy
            // paths, this does not cancel Invokes.
            scheduler_.StopAll(c);
        }
    }
    // A hook above may have switched the object again; its own call handled the children.
    if (go.activeInHierarchy_ != now) return;
    for (size_t i = 0; i < go.transform.children_.size(); ++i)
        RefreshActive(go.transform.children_[i]->gameObject(), go.activeInHierarchy_);
}

// Moves a subtree under a new parent, or to the roots when parent is null. A parent inside the
// moved subtree is refused because it would close a loop.
void Engine::Reparent(Transform& child, Transform* parent, bool worldPositionStays) {
    GameObject& go = child.gameObject();
    if (parent == child.parent_) return;
    if (parent && parent->IsChildOf(child)) {
        Debug::LogError("SetParent: '" + parent->gameObject().Path() + "' is inside '" + go.Path() + "'");
        return;
    }
    // World values are computed through the old parent, so they must be read before the link
    // changes.
    Vector3 pos = child.Position();
    Quaternion rot = child.Rotation();
    Vector3 scale = child.LossyScale();
    bool wasRoot = child.parent_ == nullptr;
    child.Unlink();
    if (wasRoot) std::erase(go.template_ ? templates_ : roots_, &go);
    if (parent) {
        child.parent_ = parent;
        parent->children_.push_back(&child);
    } else {
        roots_.push_back(&go);
    }
    // A copy parented into a template would itself never run; only the template flag of the root matters.
    if (worldPositionStays) {
        child.SetPosition(pos);
        child.SetRotation(rot);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // Dividing by the parent's scale keeps the world size: 6 under a parent of 2 becomes local
        // 3. Where the parent's scale is zero, the world value is kept.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        child.localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    RefreshActive(go, parent ? parent->gameObject().activeInHierarchy_ : true);
}

// Takes ownership and records the index in slot_, which lets FreeObjects remove the object without
// a search.
GameObject* Engine::AddObject(std::unique_ptr<GameObject> go) {
    go->slot_ = objects_.size();
    objects_.push_back(std::move(go));
    return objects_.back().get();
}

std::unique_ptr<GameObject> Engine::MakeDetached(std::string name) {
    return std::make_unique<GameObject>(*this, std::move(name));
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    GameObject* go = AddObject(MakeDetached(std::move(name)));
    if (parent) {
        go->transform.parent_ = parent;
        parent->children_.push_back(&go->transform);
    } else {
        roots_.push_back(go);
    }
    RefreshActive(*go, parent ? parent->gameObject().activeInHierarchy_ : true);
    return go;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    // Only whole trees survive a load: the root of the object is kept.
    obj->transform.Root().gameObject().keptAlive_ = true;
}

// ---------------------------------------------------------------- copies

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    // Copies a tree in two passes and only then activates it, so hooks see finished fields. The
    // template flag is not copied, so the copy of a template can run.
    TableCopyMap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;

    // Pass 1: objects and components, so every reference target has its copy before fields are copied.
    std::function<GameObject*(const GameObject&, Transform*)> build = [&](const GameObject& src, Transform* into) {
        GameObject* dst = AddObject(MakeDetached(src.name_));
        dst->tag_ = src.tag_;
        dst->activeSelf_ = src.activeSelf_;
        dst->transform.localPosition_ = src.transform.localPosition_;
        dst->transform.localRotation_ = src.transform.localRotation_;
        dst->transform.localScale_ = src.transform.localScale_;
        if (into) {
            dst->transform.parent_ = into;
            into->children_.push_back(&dst->transform);
        }
        map.table[&src] = dst;
        map.table[&src.transform] = &dst->transform;
        pairs.emplace_back(&src, dst);
        for (const Transform* child : src.transform.children_) build(child->gameObject(), &dst->transform);
        return dst;
    };
    // Built without a parent: linking it at once would let a copy placed inside its own original
    // meet itself in the loop over children.
    GameObject* root = build(original, nullptr);
    root->name_ += "(Clone)";

    std::vector<std::pair<const Component*, Component*>> comps;
    for (auto& [src, dst] : pairs)
        for (const auto& c : src->components_) {
            // Such a component is left out of the copy. It gets no entry in the map, so copied
            // references to it keep pointing at the source's component.
            if (!c->type_->create) {
                Debug::LogError("Instantiate: component " + c->TypeName() + " of '" + src->Path() + "' cannot be copied");
                continue;
            }
            auto copy = c->type_->create();
            copy->owner_ = dst;
            copy->type_ = c->type_;
            copy->enabled_ = c->enabled_;
            map.table[c.get()] = copy.get();
            comps.emplace_back(c.get(), copy.get());
            dst->components_.push_back(std::move(copy));
        }

    // Pass 2: fields, with references into the copied tree remapped.
    for (auto& [src, dst] : comps) {
        const TypeInfo& t = *src->type_;
        void* d = t.self(dst);
        const void* s = t.self(const_cast<Component*>(src));
        for (const auto& f : t.fields) f.copy(d, s, map);
    }

    // Place it, then bring it to life the way a new object is.
    if (parent) {
        root->transform.parent_ = parent;
        parent->children_.push_back(&root->transform);
    } else {
        roots_.push_back(root);
    }
    // Without a position the root keeps the original's local one under its new parent. A given
    // position is in world space, so the parent link must already be made.
    if (position) root->transform.SetPosition(*position);
    if (rotation) root->transform.SetRotation(*rotation);
    RefreshActive(*root, parent ? parent->gameObject().activeInHierarchy_ : true);
    return root;
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(GameObject* obj, float delaySeconds) {
    // The due time is on the game clock, so timeScale 0 holds back delayed destroys, while a delay
    // of zero or less is due at the next ProcessDestruction.
    if (!obj || !obj->IsAlive()) return;
    pendingDestroy_.push_back({Ref<Object>(obj), false, clock_.time + std::max(0.0f, delaySeconds)});
}

void Engine::Destroy(Component* component, float delaySeconds) {
    if (!component || !component->IsAlive()) return;
    pendingDestroy_.push_back({Ref<Object>(component), true, clock_.time + std::max(0.0f, delaySeconds)});
}

// Each round runs the entries that are due, and what their hooks queue is seen by the next round.
// After 16 rounds the rest waits for the next call. With all set, due times are ignored.
void Engine::ProcessDestruction(bool all) {
    // Destroy hooks may destroy more; a bounded number of rounds keeps a cycle from hanging the frame.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy_) {
            if (!p.target) continue;
            (all || p.due <= clock_.time ? due : later).push_back(std::move(p));
        }
        // Stored before hooks run, so entries they queue are added to the list and not
        // overwritten.
        pendingDestroy_ = std::move(later);
        if (due.empty()) break;
        std::vector<GameObject*> freed;
        for (auto& p : due) {
            Object* o = p.target.Get();
            if (!o) continue;
            if (p.isComponent) {
                DestroyComponentNow(*static_cast<Component*>(o));
            } else {
                auto* go = static_cast<GameObject*>(o);
                // Objects are freed only when the round ends, so one that is queued twice, or went
                // with its parent, is still readable here and is skipped by the flag.
                if (!go->destroying_) DestroyTree(*go, freed);
            }
        }
        FreeObjects(freed);
    }
}

// Sends the last hooks to a whole tree without freeing it. Modules hear of a parent before its
// children, but OnDestroy reaches the children's components first.
void Engine::DestroyTree(GameObject& go, std::vector<GameObject*>& freed) {
    EachModule([&](EngineModule& m) { m.OnObjectDestroyed(go); });
    // Leaving the hierarchy first sends the disable hooks and stops the routines.
    bool wasRoot = go.transform.parent_ == nullptr;
    if (go.activeInHierarchy_) {
        // Set before RefreshActive, so that no OnDisable hook can make the object active again.
        go.destroying_ = true;
        RefreshActive(go, false);
    }
    go.destroying_ = true;
    for (size_t i = 0; i < go.transform.children_.size(); ++i) {
        GameObject& child = go.transform.children_[i]->gameObject();
        if (!child.destroying_) DestroyTree(child, freed);
    }
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroying_) continue;
        c.destroying_ = true;
        scheduler_.StopAll(c);
        scheduler_.CancelInvoke(c, nullptr);
        if (c.awoken_ && (c.type_->hooks & kHookOnDestroy)) c.OnDestroy();
    }
    if (wasRoot) std::erase(go.template_ ? templates_ : roots_, &go);
    freed.push_back(&go);
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    DisableIfDelivered(c);
    c.destroying_ = true;
    scheduler_.StopAll(c);
    scheduler_.CancelInvoke(c, nullptr);
    if (c.awoken_ && (c.type_->hooks & kHookOnDestroy)) c.OnDestroy();
    // A single component is freed at once by the erase below, so its raw pointers must leave the
    // hook lists first.
    CompactLists();
    auto& comps = c.owner_->components_;
    std::erase_if(comps, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// Shifts the remaining entries, so it must not run while RunList or RunStarts walks a list by
// index.
void Engine::CompactLists() {
    auto dead = [](Component* comp) { return comp == nullptr || comp->destroying_; };
    for (auto& l : lists_) std::erase_if(l, dead);
    std::erase_if(pendingStart_, dead);
}

void Engine::FreeObjects(const std::vector<GameObject*>& objs) {
    if (objs.empty()) return;
    CompactLists();
    // The list holds children before their parents; detaching a parent first leaves each child free.
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        GameObject* go = *it;
        go->transform.MarkDestroyed();
        go->MarkDestroyed();
        for (auto& c : go->components_) c->MarkDestroyed();
        go->transform.Unlink();
        for (Transform* child : go->transform.children_) child->parent_ = nullptr;
        go->transform.children_.clear();
    }
    for (GameObject* go : objs) {
        size_t slot = go->slot_;
        // Fills the gap with the last entry: freeing slot 1 of 5 moves the object from slot 4 into
        // slot 1 and updates its slot_. The pop then deletes the freed object.
        if (slot != objects_.size() - 1) {
            std::swap(objects_[slot], objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
    }
}

// ---------------------------------------------------------------- finding

GameObject* Engine::FindByPath(std::string_view path) const {
    // A leading @ selects the templates. In Canvas/Panel/Title, Canvas must name a root and the
    // rest is looked up below it; if that fails, other roots of the same name are tried.
    const std::vector<GameObject*>* list = &roots_;
    if (!path.empty() && path.front() == '@') {
        list = &templates_;
        path.remove_prefix(1);
    }
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : *list) {
        if (r->name_ != head || r->destroying_) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform.Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// A plain name matches at any depth, while a slash makes it a path from a root: /Canvas finds only
// a root named Canvas. If the first match of a path is inactive, the result is null.
GameObject* Engine::FindActive(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        GameObject* go = FindByPath(nameOrPath);
        return go && go->activeInHierarchy_ ? go : nullptr;
    }
    // Depth-first in hierarchy order, as the scene lists its objects.
    std::function<GameObject*(GameObject*)> search = [&](GameObject* go) -> GameObject* {
        if (!go->activeInHierarchy_) return nullptr;
        if (go->name_ == nameOrPath) return go;
        for (Transform* c : go->transform.children_)
            if (GameObject* hit = search(&c->gameObject())) return hit;
        return nullptr;
    };
    for (GameObject* r : roots_)
        if (GameObject* hit = search(r)) return hit;
    return nullptr;
}

// Lists parents before their children in hierarchy order. Inactive objects are skipped with their
// whole subtree, and no match gives an empty list.
std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!go->activeInHierarchy_) return;
        if (go->tag_ == tag) out.push_back(go);
        for (Transform* c : go->transform.children_) walk(&c->gameObject());
    };
    for (GameObject* r : roots_) walk(r);
    return out;
}

}  // namespace engine
