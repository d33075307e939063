/*
 * Builds JSON values from the engine's state, for the whole run or for one object. Both dumps only
 * read, and component fields come from the registered type information, so a newly registered
 * field appears without a change here.
 */
#include "app/state_dump.h"

#include <variant>

#include "platform/prefs/prefs.h"

namespace app {
using engine::DataValue;

// The generic lambda is compiled for each type the entry can hold, so DataValue must be
// constructible from every one of them.
DataValue PrefValue(const engine::PrefEntry& entry) {
    return std::visit([](const auto& v) { return DataValue(v); }, entry.value);
}

DataValue DumpState(engine::Engine& engine) {
    DataValue out = DataValue::MakeObject();
    out.Set("frame", DataValue(static_cast<long long>(engine.GetClock().frameCount)));
    out.Set("time", DataValue(static_cast<float>(engine.GetClock().time)));
    out.Set("scene", DataValue(engine.ActiveScene().name));
    DataValue prefs = DataValue::MakeObject();
    // Without a current store, "prefs" is still written, as an empty object, so readers can rely
    // on the key.
    if (auto* store = engine::PreferenceStore::Current()) {
        for (const auto& e : store->Entries()) prefs.Set(e.key, PrefValue(e));
    }
    out.Set("prefs", std::move(prefs));
    return out;
}

DataValue DumpObject(const engine::GameObject& go) {
    DataValue out = DataValue::MakeObject();
    out.Set("object", DataValue(go.Path()));
    out.Set("tag", DataValue(go.Tag()));
    out.Set("activeSelf", DataValue(go.ActiveSelf()));
    out.Set("activeInHierarchy", DataValue(go.ActiveInHierarchy()));
    out.Set("position", engine::FieldCodec<engine::Vector3>::Write(go.transform.Position()));
    out.Set("rotation", engine::FieldCodec<engine::Quaternion>::Write(go.transform.Rotation()));
    DataValue comps = DataValue::MakeArray();
    // An array rather than an object keyed by type, so two components of the same type both
    // appear, in the object's own order.
    for (const auto& c : go.Components()) {
        DataValue entry = DataValue::MakeObject();
        entry.Set("type", DataValue(c->TypeName()));
        entry.Set("enabled", DataValue(c->Enabled()));
        const engine::TypeInfo& t = c->Type();
        DataValue fields = DataValue::MakeObject();
        // The field writers take the untyped pointer that the type's own self function returns, so
        // pass them this and not the component pointer. self takes a non-const component, hence
        // the cast.
        const void* self = t.self(const_cast<engine::Component*>(c.get()));
        for (const auto& f : t.fields) fields.Set(f.name, f.write(self));
        entry.Set("fields", std::move(fields));
        comps.Push(std::move(entry));
    }
    out.Set("components", std::move(comps));
    return out;
}

}  // namespace app
