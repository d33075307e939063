#pragma once
// GLSL sources of the GL backend, without their #version line: gl_util puts "330 core" or
// "300 es" in front, and every source is written to the common part of the two languages.

namespace engine::gl::shaders {

// Lit procedural meshes: sun with shadow map, hemisphere ambient, point and spot lights,
// triplanar detail textures, glass, fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, into the sun's shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The sky gradient with sun and clouds, drawn from a full-screen triangle on the far plane;
// CLOUDS 0 (none), 1 (from the noise texture) or 2 (four octaves of per-pixel noise).
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// World-space effects: trails, particles, billboards, sprites and texts; premultiplied alpha.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
// The interface, in screen pixels; premultiplied alpha.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// A full-screen triangle with texture coordinates over the viewport.
extern const char* const kCopyVertex;
// Motion blur: the view's box blended with the history's, written to the other history.
extern const char* const kBlurBlendFragment;

}  // namespace engine::gl::shaders
