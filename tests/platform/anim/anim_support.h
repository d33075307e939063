#pragma once
// Small builders for clips and an object with named parts, shared by the animation tests.

#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/core/core.h"

namespace anim_support {

// A clip moving `path` in a straight line from `from` to `to` over its length.
inline engine::AnimationClipData Slide(std::string name, std::string path, float length, engine::Vector3 from,
                                       engine::Vector3 to, engine::WrapMode mode = engine::WrapMode::Default) {
    engine::AnimationClipData c;
    c.name = std::move(name);
    c.length = length;
    c.wrapMode = mode;
    engine::AnimationChannel ch;
    ch.path = std::move(path);
    ch.keys = {{0.0f, from}, {length, to}};
    c.channels.push_back(ch);
    return c;
}

inline float AngleBetween(engine::Quaternion a, engine::Quaternion b) { return engine::Quaternion::Angle(a, b); }

// Records the events and handler calls that reach an object, by handler name.
class EventLog : public engine::Component {
public:
    static inline std::vector<std::string> calls;
    static void Reflect(engine::TypeBuilder<EventLog>& t) {
        t.Method("Step", &EventLog::Step).Method("Count", &EventLog::Count);
    }
    void Step(std::string arg) { calls.push_back("Step " + arg); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
};

}  // namespace anim_support
