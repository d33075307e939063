/*
 * Turns field values into DataValue and back, and keeps the table that finds component types by
 * name. A FieldInfo resolves an object pointer to a member address and passes it to the codec of
 * the member's type; the Read functions here check the value first and, on a mismatch, return
 * false with the reason in err. ReadRecord, WriteRecord and CopyRecord apply such fields to a
 * whole object. Object references are written as paths, and the Assign functions fill them in
 * later, when the deferred lookup has found the object.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>

#include "platform/core/game_object.h"

namespace engine {
namespace {
// A number a float can hold (converting one beyond it is undefined).
bool InFloatRange(double d) { return std::isnan(d) || std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()); }
// A function-local static is built on first use, so types can register during static
// initialisation whatever the order of the source files. std::less<> lets Lookup search with a
// string_view without building a string.
std::map<std::string, TypeInfo*, std::less<>>& Table() {
    static std::map<std::string, TypeInfo*, std::less<>> table;
    return table;
}

// The caller's out needs room for maxCount floats, and count tells it which of the allowed lengths
// arrived. A bad element can leave out partly filled, so callers pass a local array and touch the
// field only on success.
bool ReadNumbers(const DataValue& v, float* out, size_t minCount, size_t maxCount, size_t& count, std::string& err,
                 const char* what) {
    if (!v.IsArray() || v.Size() < minCount || v.Size() > maxCount) {
        err = ExpectedError(what, v);
        return false;
    }
    count = v.Size();
    for (size_t i = 0; i < count; ++i) {
        const DataValue& e = v.AsArray()[i];
        if (!e.IsNumber() || !InFloatRange(e.AsNumber())) {
            err = ExpectedError(what, v);
            return false;
        }
        out[i] = static_cast<float>(e.AsNumber());
    }
    return true;
}

DataValue Numbers(std::initializer_list<float> values) {
    DataValue a = DataValue::MakeArray();
    for (float f : values) a.Push(DataValue(f));
    return a;
}
}  // namespace

namespace detail {
// A replacement keeps the slot of the earlier field, so the order WriteRecord follows does not
// shift. Only the address of ops is stored, so it must outlive the list; OpsOf::kOps has static
// storage.
void AddField(std::vector<FieldInfo>& fields, const char* name, const FieldOps& ops,
              void* (*address)(void*, const MemberBytes&), const MemberBytes& member) {
    FieldInfo info{name, &ops, address, member};
    for (auto& f : fields)
        if (f.name == info.name) {
            f = std::move(info);
            return;
        }
    fields.push_back(std::move(info));
}
}  // namespace detail

// The result points into the fields vector, so adding a field afterwards can invalidate it. Null
// means no such name.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// The first match wins: unlike AddField, the builder's AddMethod appends without looking for an
// equal name.
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

std::string ExpectedError(const char* what, const DataValue& got) {
    std::string s = std::string("expected ") + what + ", got " + got.KindName();
    // Appended piece by piece: g++ 12 misreports a restrict overlap on chained operator+ here.
    if (got.IsString()) s.append(" \"").append(got.AsString()).append("\"");
    if (got.IsNumber()) s.append(" ").append(got.ToJson());
    return s;
}

std::string ObjectPathOf(const GameObject* go) { return go ? go->Path() : std::string(); }

bool FieldCodec<int32_t>::Read(int32_t& f, const DataValue& v, FieldContext&, std::string& err) {
    // The floor test rejects 2.5 and also NaN, which is unequal to itself; the bounds reject
    // infinities. Both must come before the cast, which is undefined for a value outside the
    // int32_t range.
    if (!v.IsNumber() || v.AsNumber() != std::floor(v.AsNumber()) || v.AsNumber() < -2147483648.0 ||
        v.AsNumber() > 2147483647.0) {
        err = ExpectedError("a 32-bit integer", v);
        return false;
    }
    f = static_cast<int32_t>(v.AsNumber());
    return true;
}

bool FieldCodec<float>::Read(float& f, const DataValue& v, FieldContext&, std::string& err) {
    if (!v.IsNumber()) {
        err = ExpectedError("a number", v);
        return false;
    }
    // NaN passes this test and is stored, while an infinity exceeds the largest float and is
    // refused.
    if (!InFloatRange(v.AsNumber())) {
        err = ExpectedError("a number within the range of a float", v);
        return false;
    }
    f = static_cast<float>(v.AsNumber());
    return true;
}

bool FieldCodec<double>::Read(double& f, const DataValue& v, FieldContext&, std::string& err) {
    if (!v.IsNumber()) {
        err = ExpectedError("a number", v);
        return false;
    }
    f = v.AsNumber();
    return true;
}

bool FieldCodec<bool>::Read(bool& f, const DataValue& v, FieldContext&, std::string& err) {
    if (!v.IsBool()) {
        err = ExpectedError("true or false", v);
        return false;
    }
    f = v.AsBool();
    return true;
}

bool FieldCodec<std::string>::Read(std::string& f, const DataValue& v, FieldContext&, std::string& err) {
    if (!v.IsString()) {
        err = ExpectedError("a text", v);
        return false;
    }
    f = v.AsString();
    return true;
}

bool FieldCodec<Vector2>::Read(Vector2& f, const DataValue& v, FieldContext&, std::string& err) {
    float n[2];
    size_t c;
    if (!ReadNumbers(v, n, 2, 2, c, err, "[x, y]")) return false;
    f = {n[0], n[1]};
    return true;
}
DataValue FieldCodec<Vector2>::Write(const Vector2& f) { return Numbers({f.x, f.y}); }

bool FieldCodec<Vector3>::Read(Vector3& f, const DataValue& v, FieldContext&, std::string& err) {
    float n[3];
    size_t c;
    if (!ReadNumbers(v, n, 3, 3, c, err, "[x, y, z]")) return false;
    f = {n[0], n[1], n[2]};
    return true;
}
DataValue FieldCodec<Vector3>::Write(const Vector3& f) { return Numbers({f.x, f.y, f.z}); }

bool FieldCodec<Quaternion>::Read(Quaternion& f, const DataValue& v, FieldContext&, std::string& err) {
    float n[4];
    size_t c;
    if (!ReadNumbers(v, n, 3, 4, c, err, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]")) return false;
    // The element count alone decides the meaning: three numbers are Euler degrees, four are
    // quaternion components.
    f = c == 3 ? Quaternion::Euler(n[0], n[1], n[2]) : Quaternion{n[0], n[1], n[2], n[3]}.Normalized();
    return true;
}
// Writes the three-number form, so the output is read back through the Euler branch of Read.
DataValue FieldCodec<Quaternion>::Write(const Quaternion& f) {
    Vector3 e = f.EulerAngles();
    return Numbers({e.x, e.y, e.z});
}

bool FieldCodec<Color>::Read(Color& f, const DataValue& v, FieldContext&, std::string& err) {
    if (v.IsString()) {
        const std::string& s = v.AsString();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            unsigned long bits = std::strtoul(s.c_str() + 1, &end, 16);
            // strtoul stops at the first character it cannot use, so reaching the terminator means
            // the whole tail was consumed. "#12345g" stops at the g and falls through to the
            // error.
            if (end && *end == '\0') {
                // Adds an opaque alpha so that both lengths unpack with the same shifts: "#ff8000"
                // gives 0xff8000, then 0xff8000ff, which becomes 1, 0.502, 0, 1.
                if (s.size() == 7) bits = (bits << 8) | 0xFF;
                f = {((bits >> 24) & 0xFF) / 255.0f, ((bits >> 16) & 0xFF) / 255.0f, ((bits >> 8) & 0xFF) / 255.0f,
                     (bits & 0xFF) / 255.0f};
                return true;
            }
        }
        err = ExpectedError("a colour \"#rrggbb\" or \"#rrggbbaa\"", v);
        return false;
    }
    float n[4] = {0, 0, 0, 1};
    size_t c;
    if (!ReadNumbers(v, n, 3, 4, c, err, "a colour [r, g, b] or [r, g, b, a]")) return false;
    f = {n[0], n[1], n[2], c == 4 ? n[3] : 1.0f};
    return true;
}
DataValue FieldCodec<Color>::Write(const Color& f) { return Numbers({f.r, f.g, f.b, f.a}); }

namespace detail {
// Null and an empty text both yield an empty path, which the Ref codec treats as no reference and
// does not defer.
bool ReadObjectPath(const DataValue& v, std::string& path, std::string& err) {
    if (v.IsNull()) {
        path.clear();
        return true;
    }
    if (!v.IsString()) {
        err = ExpectedError("an object path or null", v);
        return false;
    }
    path = v.AsString();
    return true;
}

GameObject* OwnerOf(Object* target) {
    if (auto* go = dynamic_cast<GameObject*>(target)) return go;
    if (auto* t = dynamic_cast<Transform*>(target)) return &t->gameObject();
    if (auto* c = dynamic_cast<Component*>(target)) return &c->gameObject();
    return nullptr;
}

// A component is written as the path of its object, without its type; on reading, the field's own
// type selects what to take from that object.
DataValue WriteObjectRef(const Object* target) {
    if (!target) return {};
    GameObject* go = OwnerOf(const_cast<Object*>(target));
    return go ? DataValue(go->Path()) : DataValue();
}

// Takes the address of a member of go, so go must not be null.
bool AssignTransform(Ref<Transform>& f, GameObject* go) {
    f.Reset(&go->transform);
    return true;
}

bool AssignObject(Ref<GameObject>& f, GameObject* go) {
    f.Reset(go);
    return true;
}

// Stores the address, not a copy, so info must live as long as the table; TypeRegistry::Of
// supplies function-local statics. The name has to be final by now, because it becomes the key.
TypeInfo* Index(TypeInfo& info) {
    Table()[info.name] = &info;
    return &info;
}

const TypeInfo* Lookup(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

// The map is sorted, so the types come out in name order.
std::vector<const TypeInfo*> AllTypes() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : Table()) out.push_back(info);
    return out;
}

// Reduces a typeid name to its last part: "N6engine3GunE" demangles to "engine::Gun" and gives
// "Gun". If demangling fails, the mangled text is used instead. The demangler allocates with
// malloc, hence std::free as the deleter.
std::string DefaultTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace detail

// Fields without a key in v keep their present value, so defaults set by the constructor survive.
// Reading stops at the first error, and fields read before it keep their new values.
bool ReadRecord(void* self, const std::vector<FieldInfo>& fields, const DataValue& v, FieldContext& ctx,
                std::string& err) {
    if (!v.IsObject()) {
        err = ExpectedError("an object", v);
        return false;
    }
    for (const auto& [key, value] : v.AsObject()) {
        const FieldInfo* f = nullptr;
        // AddField keeps names unique, so at most one entry matches.
        for (const auto& fi : fields)
            if (fi.name == key) f = &fi;
        if (!f) {
            err = "unknown field '" + key + "'";
            return false;
        }
        if (!f->read(self, value, ctx, err)) {
            // Each level prefixes its own position, so a nested failure reads like "field 'guns':
            // element 2: field 'ammo': expected a number".
            err = "field '" + key + "': " + err;
            return false;
        }
    }
    return true;
}

DataValue WriteRecord(const void* self, const std::vector<FieldInfo>& fields) {
    DataValue out = DataValue::MakeObject();
    for (const auto& f : fields) out.Set(f.name, f.write(self));
    return out;
}

// Both pointers must be of the type the field list was built for, since MemberAddress casts them
// unchecked. The map redirects references between copied objects to their copies.
void CopyRecord(void* dst, const void* src, const std::vector<FieldInfo>& fields, const CopyMap& map) {
    for (const auto& f : fields) f.copy(dst, src, map);
}

}  // namespace engine
