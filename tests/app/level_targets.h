#pragma once
// The targets of a running shipped level as a player aims at them: best first, an animal by its
// head.

#include <algorithm>
#include <string>
#include <vector>

#include "game/shooting/hit_zones.h"
#include "game/targets/targets_behaviour.h"
#include "platform/core/core.h"

namespace shipped_test {

struct Aim {
    std::string path;
    int score;
};

inline std::vector<Aim> TargetsOf(const engine::GameObject& level) {
    std::vector<Aim> out;
    for (TargetsBehaviour* t : level.GetComponentsInChildren<TargetsBehaviour>()) {
        const engine::GameObject& go = t->gameObject();
        bool animalZone = go.GetComponent<Hit_Body>() || go.GetComponent<Hit_Lungs>();
        if (!animalZone) out.push_back({go.Path(), t->scoreOnThisObject});
    }
    std::stable_sort(out.begin(), out.end(), [](const Aim& a, const Aim& b) { return a.score > b.score; });
    return out;
}

}  // namespace shipped_test
