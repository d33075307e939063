// Field codecs, designer fields and registration of the render components, and the
// scene-wide environment.

#include <cmath>

#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {
// Names are matched to enumerators by position, so each list must keep the order of its enum;
// swapping two entries would make existing data read as the wrong value.
constexpr auto kClearFlags = NamesInOrder("Skybox", "SolidColor", "DepthOnly", "Nothing");
constexpr auto kFogModes = NamesInOrder("Linear", "Exponential", "ExponentialSquared");
constexpr auto kLightTypes = NamesInOrder("Directional", "Point", "Spot");
constexpr auto kLightShadows = NamesInOrder("None", "Hard", "Soft");
constexpr auto kMeshShapes = NamesInOrder("Box", "Sphere", "Cylinder", "Capsule", "Cone", "Plane", "Lathe", "Composite");
constexpr auto kTextureKinds = NamesInOrder("None", "Wood", "Glass", "Terracotta", "Grass", "Sand", "Metal");
constexpr auto kParticleKinds =
    NamesInOrder("GlassShards", "WoodSplinters", "TerracottaChips", "Dust", "Feathers", "Blood");
}  // namespace

// These specialisations must come before the codec instantiations below, which look the tables up
// through EnumNames.
template <> struct EnumNames<CameraClearFlags> { static constexpr EnumTable table{"a clear flag", kClearFlags}; };
template <> struct EnumNames<FogMode> { static constexpr EnumTable table{"a fog mode", kFogModes}; };
template <> struct EnumNames<LightType> { static constexpr EnumTable table{"a light type", kLightTypes}; };
template <> struct EnumNames<LightShadows> { static constexpr EnumTable table{"a shadow kind", kLightShadows}; };
template <> struct EnumNames<MeshShape> { static constexpr EnumTable table{"a mesh shape", kMeshShapes}; };
template <> struct EnumNames<TextureKind> { static constexpr EnumTable table{"a texture kind", kTextureKinds}; };
template <> struct EnumNames<ParticleKind> { static constexpr EnumTable table{"a particle kind", kParticleKinds}; };

// The codec bodies live here, next to the name tables they need, and simply forward to
// NamedEnumCodec.
template <class E>
bool detail::RenderEnumCodec<E>::Read(E& f, const DataValue& v, FieldContext& ctx, std::string& err) {
    return NamedEnumCodec<E>::Read(f, v, ctx, err);
}

template <class E>
DataValue detail::RenderEnumCodec<E>::Write(const E& f) {
    return NamedEnumCodec<E>::Write(f);
}

// Since the bodies are not visible to other source files, each enum using this codec needs an
// instantiation here; leaving one out ends in a link error.
template struct detail::RenderEnumCodec<CameraClearFlags>;
template struct detail::RenderEnumCodec<FogMode>;
template struct detail::RenderEnumCodec<LightType>;
template struct detail::RenderEnumCodec<LightShadows>;
template struct detail::RenderEnumCodec<MeshShape>;
template struct detail::RenderEnumCodec<TextureKind>;
template struct detail::RenderEnumCodec<ParticleKind>;

// Accepts an array of four numbers or an object with named members. On failure err is set and f
// keeps its old value, because both branches build the result in a local first.
bool FieldCodec<ViewportRect>::Read(ViewportRect& f, const DataValue& v, FieldContext&, std::string& err) {
    // An array of any other length falls through to the error at the end.
    if (v.IsArray() && v.Size() == 4) {
        float n[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!v.AsArray()[i].IsNumber()) {
                err = ExpectedError("a rectangle [x, y, width, height]", v);
                return false;
            }
            n[i] = static_cast<float>(v.AsArray()[i].AsNumber());
        }
        f = {n[0], n[1], n[2], n[3]};
        return true;
    }
    if (v.IsObject()) {
        // Starting from the current value lets an object give only some members: {"width": 0.5}
        // changes the width and leaves x, y and height alone. An empty object succeeds and changes
        // nothing.
        ViewportRect r = f;
        for (const auto& [key, value] : v.AsObject()) {
            float* slot = key == "x"        ? &r.x
                          : key == "y"      ? &r.y
                          : key == "width"  ? &r.width
                          : key == "height" ? &r.height
                                            : nullptr;
            // An unknown key and a value that is not a number end in the same message, which names
            // the key.
            if (!slot || !value.IsNumber()) {
                err = "a rectangle takes numbers x, y, width and height, not '" + key + "'";
                return false;
            }
            *slot = static_cast<float>(value.AsNumber());
        }
        f = r;
        return true;
    }
    err = ExpectedError("a rectangle [x, y, width, height]", v);
    return false;
}

// Writes the array form, in the order Read takes it, whichever form the value was read from.
DataValue FieldCodec<ViewportRect>::Write(const ViewportRect& f) {
    DataValue out = DataValue::MakeArray();
    for (float n : {f.x, f.y, f.width, f.height}) out.Push(DataValue(n));
    return out;
}

// ---------------------------------------------------------------- environment

float EnvironmentDef::FogFactor(float distance) const {
    // The result is the share of the original colour that remains: 1 means no fog, 0 means fog
    // alone.
    if (!fog) return 1.0f;
    // A negative distance counts as 0; otherwise the exponential mode would return more than 1.
    distance = Mathf::Max(0.0f, distance);
    switch (fogMode) {
        case FogMode::Linear:
            // An empty or reversed range would divide by zero or flip the ramp, so it becomes a
            // hard step at the start distance: with both at 50, 49 gives 1 and 50 gives 0.
            if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.0f : 0.0f;
            // With start 10 and end 50, a distance of 30 gives 20 / 40 = 0.5; the clamp holds 1
            // before the start and 0 past the end.
            return Mathf::Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
        case FogMode::Exponential:
            // With density 0.02, a distance of 50 gives exp(-1), about 0.37.
            return std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared: {
            // Squaring keeps near things clearer and hides far ones sooner: with density 0.02, a
            // distance of 25 gives about 0.78 against 0.61 in the plain exponential mode, and 100
            // gives about 0.02 against 0.14.
            float k = fogDensity * distance;
            return std::exp(-k * k);
        }
    }
    // Reached only when fogMode holds a value outside the three modes.
    return 1.0f;
}

// Templated on the type being described so that the plain definition and the scene component share
// one field list; a field added here appears in both.
template <class T>
void EnvironmentDef::ReflectFields(TypeBuilder<T>& t) {
    using E = EnvironmentDef;
    t.Field("ambientLight", &E::ambientLight)
        .Field("fog", &E::fog)
        .Field("fogMode", &E::fogMode)
        .Field("fogColor", &E::fogColor)
        .Field("fogDensity", &E::fogDensity)
        .Field("fogStartDistance", &E::fogStartDistance)
        .Field("fogEndDistance", &E::fogEndDistance)
        .Field("sunDirection", &E::sunDirection)
        .Field("sunColor", &E::sunColor)
        .Field("sunIntensity", &E::sunIntensity)
        .Field("sunShadows", &E::sunShadows)
        .Field("skyTopColor", &E::skyTopColor)
        .Field("skyHorizonColor", &E::skyHorizonColor)
        .Field("skyBottomColor", &E::skyBottomColor);
}
// The template body is only in this file, so both users are instantiated here.
template void EnvironmentDef::ReflectFields<EnvironmentDef>(TypeBuilder<EnvironmentDef>&);
template void EnvironmentDef::ReflectFields<SceneEnvironment>(TypeBuilder<SceneEnvironment>&);

// Copies the EnvironmentDef part of the component over the module's settings as a whole. When
// several are enabled, the last one wins, and this copy is not repeated when a field of the
// component changes later.
void SceneEnvironment::OnEnable() {
    RenderModule::Of(gameObject().GetEngine()).Environment() = static_cast<const EnvironmentDef&>(*this);
}

void SceneEnvironment::Reflect(TypeBuilder<SceneEnvironment>& t) { EnvironmentDef::ReflectFields(t); }

// These static calls act on the current engine, so one must exist, and they add its render module
// if it is not there yet. The reference returned here is the module's own environment, so writing
// to it changes the scene at once.
EnvironmentDef& RenderSettings::Environment() { return RenderModule::Of(Engine::Current()).Environment(); }
void RenderSettings::SetScreenSize(int width, int height) {
    RenderModule::Of(Engine::Current()).SetScreenSize(width, height);
}
int RenderSettings::ScreenWidth() { return RenderModule::Of(Engine::Current()).ScreenWidth(); }
int RenderSettings::ScreenHeight() { return RenderModule::Of(Engine::Current()).ScreenHeight(); }
SunState RenderSettings::Sun() { return RenderModule::Of(Engine::Current()).Sun(); }

// ---------------------------------------------------------------- designer fields

void Camera::Reflect(TypeBuilder<Camera>& t) {
    // The strings are the names data uses for the fields and stand apart from the member names, so
    // renaming a member need not break data, while changing a string does. The rect goes through
    // the ViewportRect codec above.
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("interfaceSlot", &Camera::interfaceSlot);
}

void MotionBlur::Reflect(TypeBuilder<MotionBlur>& t) {
    t.Field("blurAmount", &MotionBlur::blurAmount).Field("extraBlur", &MotionBlur::extraBlur);
}

void Skybox::Reflect(TypeBuilder<Skybox>& t) {
    t.Field("topColor", &Skybox::topColor)
        .Field("horizonColor", &Skybox::horizonColor)
        .Field("bottomColor", &Skybox::bottomColor)
        .Field("material", &Skybox::material);
}

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

void MeshPart::Reflect(TypeBuilder<MeshPart>& t) {
    // A part has no parts field, so as described here a mesh nests one level deep and no further.
    t.Field("shape", &MeshPart::shape)
        .Field("offset", &MeshPart::offset)
        .Field("rotation", &MeshPart::rotation)
        .Field("scale", &MeshPart::scale)
        .Field("color", &MeshPart::color)
        .Field("profile", &MeshPart::profile)
        .Field("segments", &MeshPart::segments);
}

void MeshDef::Reflect(TypeBuilder<MeshDef>& t) {
    t.Field("shape", &MeshDef::shape)
        .Field("size", &MeshDef::size)
        .Field("segments", &MeshDef::segments)
        .Field("profile", &MeshDef::profile)
        .Field("parts", &MeshDef::parts);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    // Runs before the type's own fields, so the entries it adds come first; the billboard and the
    // trail do the same.
    ReflectRenderer(t);
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("transparency", &MeshRenderer::transparency);
}

void SpriteBillboard::Reflect(TypeBuilder<SpriteBillboard>& t) {
    ReflectRenderer(t);
    t.Field("sprite", &SpriteBillboard::sprite)
        .Field("size", &SpriteBillboard::size)
        .Field("color", &SpriteBillboard::color);
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    ReflectRenderer(t);
    // Besides its fields, the trail exposes Clear, so it can be called by name through the type
    // description.
    t.Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Method("Clear", &TrailRenderer::Clear);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    using P = ParticleSystem;
    // Unlike the three renderers above, this list does not go through ReflectRenderer, so anything
    // added there does not reach particle systems.
    t.Field("kind", &P::kind)
        .Field("playOnAwake", &P::playOnAwake)
        .Field("burstCount", &P::burstCount)
        .Field("rateOverTime", &P::rateOverTime)
        .Field("duration", &P::duration)
        .Field("loop", &P::loop)
        .Field("startSpeed", &P::startSpeed)
        .Field("speedVariation", &P::speedVariation)
        .Field("lifetime", &P::lifetime)
        .Field("lifetimeVariation", &P::lifetimeVariation)
        .Field("startSize", &P::startSize)
        .Field("sizeVariation", &P::sizeVariation)
        .Field("gravityModifier", &P::gravityModifier)
        .Field("drag", &P::drag)
        .Field("spreadAngle", &P::spreadAngle)
        .Field("color", &P::color)
        .Field("maxParticles", &P::maxParticles)
        .Field("randomSeed", &P::randomSeed)
        .Method("Play", &P::Play)
        .Method("Stop", &P::Stop)
        .Method("Clear", &P::Clear);
}

// Ties each component to the name it is looked up by. MeshDef and MeshPart are missing because
// they are values inside a MeshRenderer, not components. A new render component needs a line here
// as well as its Reflect.
void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<MotionBlur>("MotionBlur");
    TypeRegistry::Register<Skybox>("Skybox");
    TypeRegistry::Register<Light>("Light");
    TypeRegistry::Register<SceneEnvironment>("SceneEnvironment");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<SpriteBillboard>("SpriteBillboard");
    TypeRegistry::Register<TrailRenderer>("TrailRenderer");
    TypeRegistry::Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
