/*
 * Lets tests check hook order by comparing plain strings: fixtures register Recorder and clear the
 * trail, the engine calls the hooks, and the test reads the entries back.
 */
#pragma once
// Test components that write every hook they receive into one shared trail.

#include <string>
#include <vector>

#include "platform/core/core.h"

namespace testing_support {

// The static inside an inline function is one object for the whole program, so the test files
// share its entries until one of them clears it.
inline std::vector<std::string>& Trail() {
    static std::vector<std::string> trail;
    return trail;
}

// Overrides every hook and records it as "<object>.<hook>".
class Recorder : public engine::Component {
public:
    std::string label;
    engine::Ref<engine::GameObject> other;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    void Pong() { Note("Pong"); }
    void Note(const std::string& what) { Trail().push_back(gameObject().Name() + "." + what); }

    // Scene files and Invoke reach these members by the names given here, so a renamed entry
    // breaks them.
    static void Reflect(engine::TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label).Field("other", &Recorder::other);
        t.Method("Ping", &Recorder::Ping).Method("Pong", &Recorder::Pong);
    }
};

// Overrides Update only.
class UpdateOnly : public engine::Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Fixtures call this in SetUp, so it runs again for each of their tests and registering the same
// name repeatedly has to work.
inline void RegisterTestTypes() { engine::TypeRegistry::Register<Recorder>("Recorder"); }

}  // namespace testing_support
