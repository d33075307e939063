#pragma once
// Where the cameras of an interface slot draw, for the cameras and the frame gather (internal to
// platform/render).

#include "platform/render/render.h"

namespace engine::detail {

// In the render module's pixels: the interface's pixels carried onto the frame the way the
// interface pass carries them, for the frame when the two sizes differ.
struct SlotTarget {
    bool shown = false;
    ViewportRect rect;
    bool clipped = false;
    ViewportRect clip;
};

SlotTarget SlotTargetOf(const CameraSlot& slot, const RenderModule& module);

// The part of `target` a normalized rect (clamped to 0..1) covers.
ViewportRect PartOf(const ViewportRect& target, const ViewportRect& normalized);

}  // namespace engine::detail
