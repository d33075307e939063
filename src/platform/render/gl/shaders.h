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
// The sky gradient with sun and clouds, drawn from a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// World-space effects: trails, particles, billboards, sprites and texts; premultiplied alpha.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
// The interface, in screen pixels; premultiplied alpha.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// A texture over the viewport (motion blur), optionally blurred a little.
extern const char* const kCopyVertex;
extern const char* const kCopyFragment;

}  // namespace engine::gl::shaders
