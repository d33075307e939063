#include "game/targets/targets_behaviour.h"

#include "game/play/m_game_manager.h"

void TargetsBehaviour::OnWoodenTarget(engine::Vector3, engine::Vector3, engine::GameObject*) {
    engine::Debug::Log(gameObject().Name());
    mGameManager::localScore = scoreOnThisObject;
}

void TargetsBehaviour::OnBulletchampagneBottleHit(engine::GameObject* bottle) {
    if (targetType == TargetType::breakableAnimatedBottle) return;
    mGameManager::localScore = scoreOnThisObject;
    if (bottle) bottle->SetActive(false);
    if (_breakedTarget) _breakedTarget->SetActive(true);
}

void TargetsBehaviour::OnBulletBottleHit() {
    gameObject().SetActive(false);
    mGameManager::localScore = scoreOnThisObject;
}

void TargetsBehaviour::Reflect(engine::TypeBuilder<TargetsBehaviour>& t) {
    t.Field("woodbreak", &TargetsBehaviour::woodbreak)
        .Field("targetType", &TargetsBehaviour::targetType)
        .Field("parentobj", &TargetsBehaviour::parentobj)
        .Field("_breakedTarget", &TargetsBehaviour::_breakedTarget)
        .Field("scoreOnThisObject", &TargetsBehaviour::scoreOnThisObject)
        .Field("whichlevel", &TargetsBehaviour::whichlevel)
        .Method("OnBulletBottleHit", &TargetsBehaviour::OnBulletBottleHit);
}
