/*
 * Forwards a component's calls to its owner object, the engine and the engine's scheduler. The
 * instance methods rely on owner_ or type_, which must be set before they are used.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform; }

void Component::SetEnabled(bool enabled) { owner_->GetEngine().SetComponentEnabled(*this, enabled); }

// False also when an ancestor is switched off, though enabled_ itself is unchanged.
bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

// A single call is passed on with a repeat rate of 0, so it shares the handler check below.
void Component::Invoke(const std::string& method, float seconds) { InvokeRepeating(method, seconds, 0.0f); }

void Component::InvokeRepeating(const std::string& method, float seconds, float repeatRate) {
    // Checked when scheduling, so an unknown name is reported at the call and nothing is queued.
    if (!type_->FindMethod(method)) {
        Debug::LogError("Invoke: " + TypeName() + " has no handler '" + method + "'");
        return;
    }
    owner_->GetEngine().GetScheduler().Invoke(*this, method, seconds, repeatRate);
}

// Null in place of a name stands for all of this component's handlers.
void Component::CancelInvoke() { owner_->GetEngine().GetScheduler().CancelInvoke(*this, nullptr); }
void Component::CancelInvoke(const std::string& method) {
    owner_->GetEngine().GetScheduler().CancelInvoke(*this, &method);
}
bool Component::IsInvoking(const std::string& method) const {
    return owner_->GetEngine().GetScheduler().IsInvoking(*this, &method);
}
bool Component::IsInvoking() const { return owner_->GetEngine().GetScheduler().IsInvoking(*this, nullptr); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Only the object's activity counts, not enabled_: a disabled component on an active object
    // may still start a routine.
    if (!owner_->ActiveInHierarchy()) {
        Debug::LogError("StartCoroutine: '" + owner_->Path() + "' is inactive; the routine does not run");
        return {};
    }
    return owner_->GetEngine().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) { owner_->GetEngine().GetScheduler().Stop(handle); }
void Component::StopAllCoroutines() { owner_->GetEngine().GetScheduler().StopAll(*this); }

// Runs the handler at once, without looking at enabled_ or the object's activity.
bool Component::CallMethod(std::string_view method, const DataValue& arg) {
    const MethodInfo* m = type_->FindMethod(method);
    if (!m) return false;
    m->call(*this, arg);
    return true;
}

void Component::Destroy(GameObject* obj, float delaySeconds) {
    // The engine only queues this, so the object stays usable until the queue is processed.
    if (obj) obj->GetEngine().Destroy(obj, delaySeconds);
}
void Component::Destroy(Component* component, float delaySeconds) {
    if (component) component->owner_->GetEngine().Destroy(component, delaySeconds);
}
void Component::DontDestroyOnLoad(GameObject* obj) {
    if (obj) obj->GetEngine().DontDestroyOnLoad(obj);
}

}  // namespace engine
