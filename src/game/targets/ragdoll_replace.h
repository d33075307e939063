#pragma once
// The ragdoll that replaces an animal when it goes down. LootAtObject is the point the bullet
// camera should look at once the pose has been handed over.

#include "platform/core/core.h"

class RagdollReplace : public engine::Component {
public:
    engine::Ref<engine::GameObject> LootAtObject;

    static void Reflect(engine::TypeBuilder<RagdollReplace>& t) { t.Field("LootAtObject", &RagdollReplace::LootAtObject); }
};
