#pragma once
// Where the sun's shadow map looks: an orthographic box along the sun fitted around the part
// of a camera's view that shows shadows.

#include <array>

#include "platform/core/math.h"

namespace engine::gl {

// The eight corners of a perspective view between two distances (near ring first).
std::array<Vector3, 8> FrustumSlice(Vector3 position, Quaternion rotation, float fieldOfViewDeg, float aspect,
                                    float nearDistance, float farDistance);

// World to the shadow map's clip space (-1..1 on every axis, depth growing along the light).
// The box holds every corner and reaches `casterReach` further toward the sun, so objects
// between the sun and the view still cast. Its size is rounded and its origin moved in
// whole texels, so shadows hold still while the view turns a little.
Matrix4x4 FitSunShadow(Vector3 sunDirection, const std::array<Vector3, 8>& corners, int mapSize, float casterReach);

}  // namespace engine::gl
