/*
 * Turns a hit on a target into a score and a visible break. The handlers write scoreOnThisObject
 * to the shared mGameManager::localScore and swap the intact object for the broken one, either
 * directly or through the break method for the target's type. Burst then plays the particles on
 * whatever is shown. It ignores inactive objects, so the broken look has to be active before Burst
 * is called.
 */
#include "game/targets/targets_behaviour.h"

#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
#include "game/play/ui_handler.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

using engine::GameObject;
using engine::ParticleKind;
using engine::ParticleSystem;
using engine::Vector3;
using TargetType = TargetsBehaviour::TargetType;

namespace {

// The look of the pieces each kind of target breaks into.
ParticleKind BreakKind(TargetType type) {
    switch (type) {
        case TargetType::BreakableBottle:
        case TargetType::breakableAnimatedBottle:
        case TargetType::Bottle: return ParticleKind::GlassShards;
        case TargetType::FLOWERPOTS: return ParticleKind::TerracottaChips;
        default: return ParticleKind::WoodSplinters;
    }
}

// A burst of shards, splinters or chips from the first particle component of the object shown
// after the break, when the scene gave it one. Only the look: no state of the target depends on it.
void Burst(GameObject* shown, TargetType type) {
    // Being active itself is not enough: a broken object under a hidden parent gets no burst, so
    // it must not sit below the object that its break method hides.
    if (!shown || !shown->ActiveInHierarchy()) return;
    ParticleSystem* ps = shown->GetComponentInChildren<ParticleSystem>();
    if (!ps) return;
    ParticleKind kind = BreakKind(type);
    // The colour is replaced only along with the kind, so a system that already has the right kind
    // keeps the colour the scene gave it.
    if (ps->kind != kind) {
        ps->kind = kind;
        ps->color = engine::DefaultParticleColor(kind);
    }
    ps->Play();
}

// The rotation that turns the world up axis onto normal.
engine::Quaternion UpTo(Vector3 normal) {
    Vector3 n = normal.Normalized();
    if (n.SqrMagnitude() < 1e-8f) return engine::Quaternion::Identity();
    Vector3 axis = Vector3::Cross(Vector3::Up(), n);
    // For a normal straight up or down the cross product vanishes and gives no axis, so those
    // cases are handled apart: no turn for up, a half turn for down. A wall normal of (0, 0, 1)
    // takes the general way, 90 degrees about x.
    if (axis.SqrMagnitude() < 1e-10f)
        return n.y > 0 ? engine::Quaternion::Identity() : engine::Quaternion::AngleAxis(180.0f, Vector3::Right());
    return engine::Quaternion::AngleAxis(Vector3::Angle(Vector3::Up(), n), axis.Normalized());
}

GameObject* Grandparent(const engine::Transform& t) {
    engine::Transform* parent = t.Parent();
    engine::Transform* grand = parent ? parent->Parent() : nullptr;
    return grand ? &grand->gameObject() : nullptr;
}

}  // namespace

void TargetsBehaviour::TakeHolderInBonusLevel() {
    // An assigned parentobj is kept. Awake and Start both call this, so a level that counts as a
    // bonus level only after Awake is still caught, and the second call does nothing once the
    // holder is set.
    if (!LevelManager::IsBonusLevel() || parentobj) return;
    if (engine::Transform* parent = transform().Parent()) parentobj.Reset(&parent->gameObject());
}

void TargetsBehaviour::Awake() { TakeHolderInBonusLevel(); }

void TargetsBehaviour::Start() {
    TakeHolderInBonusLevel();
    if (targetType == TargetType::breakableAnimatedBottle) _ANIM.Reset(GetComponent<engine::Animator>());
    if (UI_Handler::_instance) whichlevel = UI_Handler::_instance->selectedLevel;
}

void TargetsBehaviour::OnWoodenTarget(Vector3 hitPoint, Vector3 normal, GameObject* _bulletHole) {
    engine::Debug::Log(gameObject().Name());
    // Written before the type is looked at, so a target that does not break, such as WoodTarget,
    // scores as well. It replaces the previous value rather than adding to it.
    mGameManager::localScore = scoreOnThisObject;
    switch (targetType) {
        case TargetType::BreakableWoodtarget: WoodBreak(); break;
        case TargetType::BreakableWoodSingle:
            if (_bulletHole) {
                // A child of the target, so the hole travels with it.
                Burst(GameObject::Instantiate(*_bulletHole, hitPoint, UpTo(normal), &transform()), targetType);
            }
            break;
        case TargetType::Bottle: BottleBreak(); break;
        case TargetType::FLOWERPOTS:
            FlowerBreak();
            engine::Debug::Log("Flowwer");
            break;
        default: break;
    }
}

void TargetsBehaviour::OnBulletchampagneBottleHit(GameObject* bottle) {
    if (!bottle) return;
    // An animated bottle carries both looks itself: child 0 is the intact one and child 1 the
    // broken one. The bottle object stays active so that its animator can run, and only its
    // capsule is switched off to stop further hits. The child counts are checked because a missing
    // child would otherwise be dereferenced.
    if (targetType == TargetType::breakableAnimatedBottle) {
        engine::Transform& t = bottle->transform;
        if (t.ChildCount() > 1) t.GetChild(1)->gameObject().SetActive(true);
        if (_ANIM) _ANIM->SetEnabled(true);
        if (t.ChildCount() > 0) t.GetChild(0)->gameObject().SetActive(false);
        if (auto* capsule = bottle->GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
        if (t.ChildCount() > 1) Burst(&t.GetChild(1)->gameObject(), targetType);
        return;
    }
    mGameManager::localScore = scoreOnThisObject;
    bottle->SetActive(false);
    if (_breakedTarget) {
        _breakedTarget->SetActive(true);
        Burst(_breakedTarget.Get(), targetType);
    }
}

void TargetsBehaviour::OnBulletBottleHit() {
    gameObject().SetActive(false);
    mGameManager::localScore = scoreOnThisObject;
    // Nothing here activates _breakedTarget, so the burst plays only if it is already showing.
    Burst(_breakedTarget.Get(), targetType);
}

void TargetsBehaviour::WoodBreak() {
    if (woodbreak) woodbreak->SetActive(false);
    if (_breakedTarget) {
        _breakedTarget->SetActive(true);
        Burst(_breakedTarget.Get(), targetType);
    }
}

void TargetsBehaviour::BottleBreak() {
    if (_breakedTarget) _breakedTarget->SetActive(true);
    gameObject().SetActive(false);
    Burst(_breakedTarget.Get(), targetType);
}

void TargetsBehaviour::FlowerBreak() {
    engine::Debug::Log("break");
    if (_breakedTarget) {
        // Placed before it is shown, so the pieces appear where the pot is at the moment of the
        // hit, even if it has moved since the level began.
        _breakedTarget->transform.SetPosition(transform().Position());
        _breakedTarget->SetActive(true);
    }
    gameObject().SetActive(false);
    Burst(_breakedTarget.Get(), targetType);
}

void TargetsBehaviour::InstantiateBreakableObject() {
    // Hides the whole group two levels up, this target included. Despite the name no copy is made:
    // the object that _breakedTarget refers to is switched on, so it has to live outside that
    // group to be seen.
    if (GameObject* grand = Grandparent(transform())) grand->SetActive(false);
    if (_breakedTarget) {
        _breakedTarget->SetActive(true);
        Burst(_breakedTarget.Get(), targetType);
    }
}

void TargetsBehaviour::ForWoodSingle() {
    if (targetType != TargetType::BreakableWoodSingle) return;
    GameObject* grand = Grandparent(transform());
    if (!grand) return;
    // Only the renderer is switched off, because the broken copy is attached to this same object
    // and would vanish if the object were deactivated.
    if (auto* mesh = grand->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    if (_breakedTarget) Burst(GameObject::Instantiate(*_breakedTarget, &grand->transform), targetType);
    // A grandparent was found above, so the parent exists. Destroying it removes this target too,
    // while the copy survives because it hangs one level higher.
    Destroy(&transform().Parent()->gameObject());
}

// _ANIM is not listed, since Start fetches it from the object itself.
void TargetsBehaviour::Reflect(engine::TypeBuilder<TargetsBehaviour>& t) {
    t.Field("woodbreak", &TargetsBehaviour::woodbreak)
        .Field("targetType", &TargetsBehaviour::targetType)
        .Field("parentobj", &TargetsBehaviour::parentobj)
        .Field("_breakedTarget", &TargetsBehaviour::_breakedTarget)
        .Field("scoreOnThisObject", &TargetsBehaviour::scoreOnThisObject)
        .Field("whichlevel", &TargetsBehaviour::whichlevel)
        .Field("audioClip", &TargetsBehaviour::audioClip)
        .Field("isdesertobj", &TargetsBehaviour::isdesertobj)
        .Method("OnBulletBottleHit", &TargetsBehaviour::OnBulletBottleHit)
        .Method("WoodBreak", &TargetsBehaviour::WoodBreak)
        .Method("BottleBreak", &TargetsBehaviour::BottleBreak)
        .Method("FlowerBreak", &TargetsBehaviour::FlowerBreak)
        .Method("InstantiateBreakableObject", &TargetsBehaviour::InstantiateBreakableObject)
        .Method("ForWoodSingle", &TargetsBehaviour::ForWoodSingle);
}
