#pragma once
// The field registry: every component type registers its type name and its designer fields
// (and the handlers scenes and delayed calls name). One registry serves the scene loader
// (data to fields), template copies (fields copied, references remapped) and state dumps.
//
//   static void Reflect(TypeBuilder<Gun>& t) { t.Field("zoomFOV", &Gun::zoomFOV).Method("Fire", &Gun::Fire); }
//   TypeRegistry::Register<Gun>("Gun");

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/data_value.h"
#include "platform/core/math.h"
#include "platform/core/names.h"
#include "platform/core/object.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Lifecycle hooks a component type may override; only overridden hooks are ever called.
enum HookBit : uint32_t {
    kHookAwake = 1u << 0,
    kHookOnEnable = 1u << 1,
    kHookStart = 1u << 2,
    kHookUpdate = 1u << 3,
    kHookLateUpdate = 1u << 4,
    kHookFixedUpdate = 1u << 5,
    kHookOnGUI = 1u << 6,
    kHookOnDisable = 1u << 7,
    kHookOnDestroy = 1u << 8,
    kHookOnTriggerExit = 1u << 9,
    kHookOnApplicationPause = 1u << 10,
    kHookOnApplicationQuit = 1u << 11,
    kHookOnAnimatorIK = 1u << 12,
};

// Maps the objects of a copied hierarchy to their copies; anything else maps to itself.
class CopyMap {
public:
    virtual ~CopyMap() = default;
    virtual Object* Map(Object* source) const = 0;
};

// What a field reader needs from the scene loader.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Object references resolve once every object of the scene exists. assign returns false
    // (with a reason) when the object found is not of the kind the field needs.
    virtual void DeferReference(std::string path, std::function<bool(GameObject*, std::string& why)> assign) = 0;
};

namespace detail {
// Room for one member pointer: data members take one word, member functions two.
using MemberBytes = std::array<unsigned char, 2 * sizeof(void*)>;
}  // namespace detail

// How values of one field type are read, written and copied, given the field's address.
struct FieldOps {
    bool (*read)(void* field, const DataValue& in, FieldContext& ctx, std::string& error);
    DataValue (*write)(const void* field);
    void (*copy)(void* dst, const void* src, const CopyMap& map);
};

// One designer field: its name, its type's operations and the member it lives in.
struct FieldInfo {
    std::string name;
    const FieldOps* ops = nullptr;
    void* (*address)(void* self, const detail::MemberBytes& member) = nullptr;
    detail::MemberBytes member{};

    bool read(void* self, const DataValue& in, FieldContext& ctx, std::string& error) const {
        return ops->read(address(self, member), in, ctx, error);
    }
    DataValue write(const void* self) const { return ops->write(address(const_cast<void*>(self), member)); }
    void copy(void* dst, const void* src, const CopyMap& map) const {
        ops->copy(address(dst, member), address(const_cast<void*>(src), member), map);
    }
};

struct MethodInfo {
    std::string name;
    void (*invoke)(Component& self, const DataValue& arg, const detail::MemberBytes& fn) = nullptr;
    detail::MemberBytes fn{};

    // The argument is ignored by handlers that take none.
    void call(Component& self, const DataValue& arg) const { invoke(self, arg, fn); }
};

struct TypeInfo {
    std::string name;
    bool registered = false;
    uint32_t hooks = 0;
    std::unique_ptr<Component> (*create)() = nullptr;
    void* (*self)(Component*) = nullptr;  // the component as its own type, for field access
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
};

// ---- Field codecs: one per kind of designer field ----

template <class F, class Enable = void>
struct FieldCodec;

std::string ExpectedError(const char* what, const DataValue& got);
std::string ObjectPathOf(const GameObject* go);

template <class F>
struct PlainCopy {
    static void Copy(F& dst, const F& src, const CopyMap&) { dst = src; }
};

template <>
struct FieldCodec<int32_t> : PlainCopy<int32_t> {
    static bool Read(int32_t& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const int32_t& f) { return DataValue(f); }
};
template <>
struct FieldCodec<float> : PlainCopy<float> {
    static bool Read(float& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const float& f) { return DataValue(f); }
};
template <>
struct FieldCodec<double> : PlainCopy<double> {
    static bool Read(double& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const double& f) { return DataValue(f); }
};
template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static bool Read(bool& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const bool& f) { return DataValue(f); }
};
template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static bool Read(std::string& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const std::string& f) { return DataValue(f); }
};
template <>
struct FieldCodec<Vector2> : PlainCopy<Vector2> {
    static bool Read(Vector2& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const Vector2& f);
};
template <>
struct FieldCodec<Vector3> : PlainCopy<Vector3> {
    static bool Read(Vector3& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const Vector3& f);
};
// Rotations are written as Euler degrees [x, y, z]; [x, y, z, w] is read as a quaternion.
template <>
struct FieldCodec<Quaternion> : PlainCopy<Quaternion> {
    static bool Read(Quaternion& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const Quaternion& f);
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static bool Read(Color& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const Color& f);
};

// Enums without a name table travel as their integer value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E> && !NamedEnum<E>>> : PlainCopy<E> {
    static bool Read(E& f, const DataValue& v, FieldContext& ctx, std::string& err) {
        int32_t i = 0;
        if (!FieldCodec<int32_t>::Read(i, v, ctx, err)) return false;
        f = static_cast<E>(i);
        return true;
    }
    static DataValue Write(const E& f) { return DataValue(static_cast<int>(f)); }
};

// Enums with a name table (platform/core/names.h) read a name or a number and write the name.
template <class E>
struct NamedEnumCodec : PlainCopy<E> {
    static bool Read(E& f, const DataValue& v, FieldContext&, std::string& err) {
        int i = 0;
        if (!ReadEnumValue(EnumNames<E>::table, v, i, err)) return false;
        f = static_cast<E>(i);
        return true;
    }
    static DataValue Write(const E& f) { return WriteEnumValue(EnumNames<E>::table, static_cast<int>(f)); }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<NamedEnum<E>>> : NamedEnumCodec<E> {};

template <class F>
struct FieldCodec<std::vector<F>> {
    static bool Read(std::vector<F>& f, const DataValue& v, FieldContext& ctx, std::string& err) {
        if (!v.IsArray()) {
            err = ExpectedError("an array", v);
            return false;
        }
        const auto& a = v.AsArray();
        if constexpr (std::is_same_v<F, bool>) {
            f.assign(a.size(), false);
            for (size_t i = 0; i < a.size(); ++i) {
                bool b = false;
                if (!FieldCodec<bool>::Read(b, a[i], ctx, err)) return Fail(err, i);
                f[i] = b;
            }
        } else {
            // Sized first so deferred references point at elements that stay put.
            f.clear();
            f.resize(a.size());
            for (size_t i = 0; i < a.size(); ++i)
                if (!FieldCodec<F>::Read(f[i], a[i], ctx, err)) return Fail(err, i);
        }
        return true;
    }
    static DataValue Write(const std::vector<F>& f) {
        DataValue out = DataValue::MakeArray();
        for (size_t i = 0; i < f.size(); ++i) {
            if constexpr (std::is_same_v<F, bool>)
                out.Push(DataValue(static_cast<bool>(f[i])));
            else
                out.Push(FieldCodec<F>::Write(f[i]));
        }
        return out;
    }
    static void Copy(std::vector<F>& dst, const std::vector<F>& src, const CopyMap& map) {
        if constexpr (std::is_same_v<F, bool>) {
            dst = src;
        } else {
            dst.clear();
            dst.resize(src.size());
            for (size_t i = 0; i < src.size(); ++i) FieldCodec<F>::Copy(dst[i], src[i], map);
        }
    }

private:
    static bool Fail(std::string& err, size_t i) {
        err = "element " + std::to_string(i) + ": " + err;
        return false;
    }
};

template <class F, size_t N>
struct FieldCodec<std::array<F, N>> {
    static bool Read(std::array<F, N>& f, const DataValue& v, FieldContext& ctx, std::string& err) {
        if (!v.IsArray() || v.Size() > N) {
            err = ExpectedError(("an array of at most " + std::to_string(N)).c_str(), v);
            return false;
        }
        for (size_t i = 0; i < v.Size(); ++i)
            if (!FieldCodec<F>::Read(f[i], v.AsArray()[i], ctx, err)) {
                err = "element " + std::to_string(i) + ": " + err;
                return false;
            }
        return true;
    }
    static DataValue Write(const std::array<F, N>& f) {
        DataValue out = DataValue::MakeArray();
        for (const auto& e : f) out.Push(FieldCodec<F>::Write(e));
        return out;
    }
    static void Copy(std::array<F, N>& dst, const std::array<F, N>& src, const CopyMap& map) {
        for (size_t i = 0; i < N; ++i) FieldCodec<F>::Copy(dst[i], src[i], map);
    }
};

// Object and component references are written as object paths ("Root/Child/Leaf"); a path
// starting with "@" names a template ("@Bullet/Model").
namespace detail {
bool ReadObjectPath(const DataValue& v, std::string& path, std::string& err);
DataValue WriteObjectRef(const Object* target);
GameObject* OwnerOf(Object* target);
bool AssignTransform(Ref<Transform>& f, GameObject* go);
bool AssignObject(Ref<GameObject>& f, GameObject* go);
template <class T>
bool AssignComponent(Ref<T>& f, GameObject* go, std::string& why);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& f, const DataValue& v, FieldContext& ctx, std::string& err) {
        std::string path;
        if (!detail::ReadObjectPath(v, path, err)) return false;
        f.Reset();
        if (path.empty()) return true;
        Ref<T>* field = &f;
        ctx.DeferReference(path, [field](GameObject* go, std::string& why) {
            if constexpr (std::is_same_v<T, GameObject>) {
                return detail::AssignObject(*field, go);
            } else if constexpr (std::is_same_v<T, Transform>) {
                return detail::AssignTransform(*field, go);
            } else {
                return detail::AssignComponent(*field, go, why);
            }
        });
        return true;
    }
    static DataValue Write(const Ref<T>& f) { return detail::WriteObjectRef(f.Get()); }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const CopyMap& map) {
        T* target = src.Get();
        if (!target) {
            dst.Reset();
            return;
        }
        // The mapped object is of the same concrete type as the source.
        dst.Reset(static_cast<T*>(map.Map(target)));
    }
};

template <class T>
class TypeBuilder;

template <class R>
concept Reflectable = requires(TypeBuilder<R>& b) { R::Reflect(b); };

// The fields of a plain record (a struct with a static Reflect), built once.
template <class R>
const std::vector<FieldInfo>& RecordFields();

bool ReadRecord(void* self, const std::vector<FieldInfo>& fields, const DataValue& v, FieldContext& ctx,
                std::string& err);
DataValue WriteRecord(const void* self, const std::vector<FieldInfo>& fields);
void CopyRecord(void* dst, const void* src, const std::vector<FieldInfo>& fields, const CopyMap& map);

template <class R>
struct FieldCodec<R, std::enable_if_t<Reflectable<R> && !std::is_base_of_v<Component, R>>> {
    static bool Read(R& f, const DataValue& v, FieldContext& ctx, std::string& err) {
        return ReadRecord(&f, RecordFields<R>(), v, ctx, err);
    }
    static DataValue Write(const R& f) { return WriteRecord(&f, RecordFields<R>()); }
    static void Copy(R& dst, const R& src, const CopyMap& map) { CopyRecord(&dst, &src, RecordFields<R>(), map); }
};

// ---- Building a type's description ----

namespace detail {
template <class P>
MemberBytes BytesOf(P p) {
    static_assert(sizeof(P) <= sizeof(MemberBytes), "member pointer larger than expected");
    MemberBytes b{};
    std::memcpy(b.data(), &p, sizeof p);
    return b;
}
template <class P>
P PointerFrom(const MemberBytes& b) {
    P p;
    std::memcpy(&p, b.data(), sizeof p);
    return p;
}

// Instantiated once per field type, shared by every field of that type.
template <class F>
struct OpsOf {
    static bool Read(void* f, const DataValue& v, FieldContext& ctx, std::string& err) {
        return FieldCodec<F>::Read(*static_cast<F*>(f), v, ctx, err);
    }
    static DataValue Write(const void* f) { return FieldCodec<F>::Write(*static_cast<const F*>(f)); }
    static void Copy(void* dst, const void* src, const CopyMap& map) {
        FieldCodec<F>::Copy(*static_cast<F*>(dst), *static_cast<const F*>(src), map);
    }
    static constexpr FieldOps kOps{&Read, &Write, &Copy};
};

// Once per owner and field type: the member pointer itself is data, not code.
template <class T, class F>
void* MemberAddress(void* self, const MemberBytes& member) {
    return &(static_cast<T*>(self)->*PointerFrom<F T::*>(member));
}

template <class Arg>
Arg HandlerArgument(const DataValue& v) {
    if constexpr (std::is_same_v<Arg, bool>)
        return v.IsBool() ? v.AsBool() : (v.IsNumber() && v.AsNumber() != 0);
    else if constexpr (std::is_arithmetic_v<Arg> || std::is_enum_v<Arg>)
        return v.IsNumber() ? static_cast<Arg>(v.AsNumber()) : Arg{};
    else if constexpr (std::is_same_v<Arg, std::string>)
        return v.IsString() ? v.AsString() : std::string();
    else
        static_assert(sizeof(Arg) == 0, "handler argument must be a number, bool, enum or text");
}

template <class T>
void InvokeHandler(Component& c, const DataValue&, const MemberBytes& fn) {
    (static_cast<T&>(c).*PointerFrom<void (T::*)()>(fn))();
}
template <class T, class A>
void InvokeHandlerWith(Component& c, const DataValue& v, const MemberBytes& fn) {
    (static_cast<T&>(c).*PointerFrom<void (T::*)(A)>(fn))(HandlerArgument<std::remove_cvref_t<A>>(v));
}

// A field registered again under the same name replaces the earlier one.
void AddField(std::vector<FieldInfo>& fields, const char* name, const FieldOps& ops,
              void* (*address)(void*, const MemberBytes&), const MemberBytes& member);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(std::vector<FieldInfo>& fields, std::vector<MethodInfo>* methods) : fields_(fields), methods_(methods) {}

    // Members of T or of a base of T.
    template <class B, class F>
        requires std::is_base_of_v<B, T>
    TypeBuilder& Field(const char* name, F B::*member) {
        F T::*own = member;
        detail::AddField(fields_, name, detail::OpsOf<F>::kOps, &detail::MemberAddress<T, F>, detail::BytesOf(own));
        return *this;
    }

    // A handler that scenes bind (buttons, animation events) and delayed calls name.
    template <class B>
        requires std::is_base_of_v<B, T>
    TypeBuilder& Method(const char* name, void (B::*fn)()) {
        void (T::*own)() = fn;
        return AddMethod(name, &detail::InvokeHandler<T>, detail::BytesOf(own));
    }
    template <class B, class A>
        requires std::is_base_of_v<B, T>
    TypeBuilder& Method(const char* name, void (B::*fn)(A)) {
        void (T::*own)(A) = fn;
        return AddMethod(name, &detail::InvokeHandlerWith<T, A>, detail::BytesOf(own));
    }

private:
    TypeBuilder& AddMethod(const char* name, decltype(MethodInfo::invoke) invoke, const detail::MemberBytes& fn) {
        if (methods_) methods_->push_back({name, invoke, fn});
        return *this;
    }
    std::vector<FieldInfo>& fields_;
    std::vector<MethodInfo>* methods_;
};

template <class R>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> f;
        TypeBuilder<R> b(f, nullptr);
        R::Reflect(b);
        return f;
    }();
    return fields;
}

namespace detail {
template <class T>
uint32_t HookMaskOf();
TypeInfo* Index(TypeInfo& info);
const TypeInfo* Lookup(std::string_view name);
std::vector<const TypeInfo*> AllTypes();
std::string DefaultTypeName(const char* mangled);
}  // namespace detail

class TypeRegistry {
public:
    // The description of T; exists for every component type, registered or not.
    template <class T>
    static TypeInfo& Of() {
        static TypeInfo info = [] {
            TypeInfo i;
            i.name = detail::DefaultTypeName(typeid(T).name());
            i.hooks = detail::HookMaskOf<T>();
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                i.create = [] { return std::unique_ptr<Component>(new T()); };
            i.self = [](Component* c) -> void* { return static_cast<T*>(c); };
            return i;
        }();
        return info;
    }

    // Gives T its scene name and its fields. Registering again changes nothing.
    template <class T>
    static TypeInfo& Register(std::string name) {
        TypeInfo& info = Of<T>();
        if (info.registered) return info;
        info.name = std::move(name);
        if constexpr (Reflectable<T>) {
            TypeBuilder<T> b(info.fields, &info.methods);
            T::Reflect(b);
        }
        info.registered = true;
        detail::Index(info);
        return info;
    }

    static const TypeInfo* Find(std::string_view name) { return detail::Lookup(name); }
    static std::vector<const TypeInfo*> All() { return detail::AllTypes(); }
};

}  // namespace engine
