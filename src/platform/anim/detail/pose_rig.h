#pragma once
// Sampling clips onto transforms, shared by the animator and the clip player. Internal to
// the animation module.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine::detail {

// One clip's contribution to a pose: time is unwrapped seconds into the clip.
struct ClipLayer {
    const AnimationClipData* clip = nullptr;
    double time = 0;
    float weight = 1;
    WrapMode mode = WrapMode::Loop;
};

// Default resolved against the player's fallback, and that against Loop.
WrapMode ResolveWrap(WrapMode clip, WrapMode fallback);
// Where the unwrapped time falls inside the clip.
float SampleTime(double time, float length, WrapMode mode);

// The events a clip passes while its time goes from `from` to `to`, in time order; `from`
// itself counts when the clip has just started.
struct PassedEvent {
    double at;
    AnimationEvent event;
};
void CollectEvents(const AnimationClipData& clip, WrapMode mode, double from, double to, bool includeFrom,
                   std::vector<PassedEvent>& out);
// Calls each event's handler on the object's components; one error line for a handler no
// component has.
void DispatchEvents(GameObject& go, const std::vector<PassedEvent>& events);

// The transforms a set of clips animates under one root, and the un-animated value of each
// property, so generators can add to it and an undriven property can return to it.
class PoseRig {
public:
    PoseRig(Transform& root, const std::vector<const AnimationClipData*>& clips, const std::string& owner);

    // Blends the layers by weight and writes the pose. With writeDefaults, properties the
    // clips leave alone go back to their un-animated values; otherwise they are not touched.
    // No layer with weight writes nothing.
    void Apply(const std::vector<ClipLayer>& layers, bool writeDefaults);

private:
    struct Pose {
        Vector3 pos;
        Quaternion rot;
        Vector3 scale;
        uint8_t touched = 0;
    };
    struct Target {
        Ref<Transform> transform;
        bool written = false;
        Pose base;
        Pose last;
    };
    struct Binding {
        std::vector<int> channels;
        std::vector<int> generators;
        std::vector<std::vector<int>> limbs;
    };

    int Bind(Transform& root, const std::string& path, const std::string& owner);
    void Evaluate(const ClipLayer& layer, const Binding& b, std::vector<Pose>& poses) const;

    std::vector<Target> targets_;
    std::unordered_map<std::string, int> byPath_;
    std::unordered_map<const AnimationClipData*, Binding> bindings_;
    std::vector<Pose> scratch_, sum_;
    std::vector<float> weights_[3];
};

}  // namespace engine::detail
