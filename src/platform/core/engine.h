#pragma once
// The engine: owns the objects of the running scene, the clock, delayed calls and routines,
// the modules (input, physics, rendering, audio, preferences...) and runs the frame.
//
// Frame order: pending scene load; clock; modules' frame start (input); first-frame hooks;
// physics steps (each: physics-step hooks, simulate, trigger exits); first-frame hooks of
// components created meanwhile; each-frame hooks; due delayed calls and routines; modules'
// update (animation, tweens, navigation, audio); after-frame hooks; UI pass and rendering;
// end-of-frame routines; pending destruction; modules' frame end (preference commit).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace engine {

// A subsystem plugged into the frame. Every hook is optional.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void OnFrameStart() {}
    // One physics step of the given length, after the physics-step hooks.
    virtual void OnSimulate(float step) { (void)step; }
    // After each physics step: report trigger exits.
    virtual void OnAfterSimulate() {}
    virtual void OnUpdate() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // An object is about to be destroyed (its components are still there).
    virtual void OnObjectDestroyed(GameObject& obj) { (void)obj; }
};

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

class Engine {
public:
    // assetsDir holds scenes/ (with scenes.json, the scene list); empty for none.
    explicit Engine(std::string assetsDir = "");
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the static facades (Time, GameObject::Find, SceneManager...) act on:
    // the most recently constructed one still alive.
    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame that took realDeltaSeconds of real time.
    void Step(float realDeltaSeconds);
    void Pause(bool paused);
    // Sends the quit hooks once; the main loop ends when QuitRequested() is true.
    void Quit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    Clock& GetClock() { return clock_; }
    Scheduler& GetScheduler() { return scheduler_; }
    const std::string& AssetsDir() const { return assetsDir_; }

    // ---- modules ----
    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto m = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *m;
        modules_.push_back(std::move(m));
        return ref;
    }
    // The module of type M, added (default-constructed) on first use.
    template <class M>
    M& GetOrAddModule() {
        if (M* m = GetModule<M>()) return *m;
        return AddModule<M>();
    }
    template <class M>
    M* GetModule() const {
        for (const auto& e : modules_)
            if (auto* m = dynamic_cast<M*>(e.get())) return m;
        return nullptr;
    }

    // ---- objects ----
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* obj, float delaySeconds);
    void Destroy(Component* component, float delaySeconds);
    void DontDestroyOnLoad(GameObject* obj);
    GameObject* Instantiate(const GameObject& original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation);
    const std::vector<GameObject*>& Roots() const { return roots_; }
    const std::vector<GameObject*>& Templates() const { return templates_; }
    // An object by path from the roots ("A/B") or from the templates ("@T/B"); inactive ones too.
    GameObject* FindByPath(std::string_view path) const;
    GameObject* FindActive(std::string_view nameOrPath) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    size_t ObjectCount() const { return objects_.size(); }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : roots_)
            if (T* c = r->GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : roots_) {
            auto part = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // ---- scenes ----
    const std::vector<std::string>& SceneList() const { return sceneList_; }
    int BuildIndexOf(std::string_view name) const;
    const Scene& ActiveScene() const { return activeScene_; }
    // Takes effect at the start of the next frame. False (with an error line) for a scene
    // that is not in the list.
    bool RequestLoad(std::string_view name);
    bool RequestLoad(int buildIndex);
    // Applies a requested load now instead of at the start of the next frame; false when none
    // was requested or the scene did not load.
    bool LoadPending();
    // Loads at once; false (with an error line naming the file) when the scene file is bad,
    // in which case the current scene stays as it was.
    bool LoadNow(std::string_view name);
    // Unloads the named (active) scene in the background: its objects go before the next frame.
    bool RequestUnload(std::string_view name);
    // Reads a scene file into the current scene's objects without replacing anything.
    bool LoadAdditive(const std::string& file);
    // Reads a scene file as a load does (the same error line when it is bad) without adding
    // anything to the running scene: true when it would load.
    bool CheckSceneFile(const std::string& file);
    Event<Scene>& SceneLoaded() { return sceneLoaded_; }
    Event<Scene>& SceneUnloaded() { return sceneUnloaded_; }

    // Internal to the core: lifecycle plumbing used by objects and components.
    void OnAttached(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    void SetObjectActive(GameObject& go, bool active);
    void Reparent(Transform& child, Transform* parent, bool worldPositionStays);
    // Adopts staged objects built by the scene loader and starts their lifecycle.
    void AdoptScene(std::vector<std::unique_ptr<GameObject>> objects, std::vector<GameObject*> roots,
                    std::vector<GameObject*> templates);
    std::unique_ptr<GameObject> MakeDetached(std::string name);

private:
    enum HookList { kUpdate, kLateUpdate, kFixedUpdate, kOnGUI, kPause, kQuit, kListCount };
    struct PendingDestroy {
        Ref<Object> target;
        bool isComponent;
        double due;
    };

    // By index: a module hook may add a module, which appends to the list.
    template <class F>
    void EachModule(F&& f) {
        for (size_t i = 0; i < modules_.size(); ++i) f(*modules_[i]);
    }
    void RefreshActive(GameObject& go, bool parentActive);
    void Awaken(Component& c);
    void EnableIfReady(Component& c);
    void DisableIfDelivered(Component& c);
    void RunStarts();
    void RunList(HookList list);
    void ProcessDestruction(bool all);
    void DestroyTree(GameObject& go, std::vector<GameObject*>& freed);
    void DestroyComponentNow(Component& c);
    void FreeObjects(const std::vector<GameObject*>& objs);
    void CompactLists();
    void UnloadActiveScene();
    void MarkActive(GameObject& go, bool parentActive);
    void WakeTree(GameObject& go);
    void ReadSceneList();
    GameObject* AddObject(std::unique_ptr<GameObject> go);

    std::string assetsDir_;
    Clock clock_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<EngineModule>> modules_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> templates_;
    std::vector<Component*> lists_[kListCount];
    std::vector<Component*> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;

    std::vector<std::string> sceneList_;
    Scene activeScene_;
    std::string pendingLoad_;
    std::vector<std::string> pendingUnload_;
    Event<Scene> sceneLoaded_;
    Event<Scene> sceneUnloaded_;

    bool quitRequested_ = false;
    bool quitSent_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
